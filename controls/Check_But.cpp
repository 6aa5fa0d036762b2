/*
 * Implements the check box. A press flips the state, shows the pressed picture until the mouse is
 * released, and broadcasts a change message. Painting picks one of three pictures, each loaded the
 * first time it is drawn. The caption is drawn either by the box or by the owner through
 * paintLabelInParent().
 */
#include "Check_But.h"
#include "ControlPainting.h"

Check_But::Check_But()
    : tickedImage ("check_box_ticked_png"),
      emptyImage ("check_box_empty_png"),
      pressedImage ("check_box_pressed_png")
{
    setSize (30, 30);
}

void Check_But::setup (const juce::String& newLabel, float newFontHeight)
{
    label = newLabel;
    fontHeight = newFontHeight;
    textColour = juce::Colours::white;
    labelInside = false;
    setBounds (20, 200, 100, 15);
}

void Check_But::setChecked (bool state)
{
    isChecked = state;
    repaint();
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    // The state flips on press, not on release, so the owner hears of it before the mouse-up;
    // setChecked() is the path that changes it without a message.
    isChecked = ! isChecked;
    repaint();
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void Check_But::drawLabel (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (textColour);
    g.setFont (ControlPainting::kitFont (fontHeight));
    g.drawText (label, area, juce::Justification::centredLeft, true);
}

void Check_But::paintLabelInParent (juce::Graphics& parentGraphics) const
{
    if (! labelInside)
        drawLabel (parentGraphics, { getX() + 30, getY(), 300, 15 });
}

void Check_But::paint (juce::Graphics& g)
{
    if (labelInside)
        drawLabel (g, { 30, 0, 300, 15 });

    // Pressed takes precedence over the state, so while the button is held the pressed picture
    // shows whichever way the box flipped.
    const auto& picture = (pressed ? pressedImage : isChecked ? tickedImage : emptyImage).get();
    g.drawImage (picture, 2, 2, 20, 11, 0, 0, picture.getWidth(), picture.getHeight());
}
