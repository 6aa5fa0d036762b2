/*
 * Draws a transfer's progress box over the darkened editor. The box is a grey track, a blue fill
 * whose width follows the value, a text label and a CANCEL button. resized centres the 400 x 40
 * box and places every child relative to its corner. setProgress clamps the value, stores the text
 * and resizes only the fill. The CANCEL button carries cancelCommand, and the box itself does not
 * listen to it.
 */
#include "ProgBar.h"
#include "ControlPainting.h"

ProgBar::ProgBar (int editorWidth, int editorHeight)
    : cancelButton (std::make_unique<StsBut> ("CANCEL", cancelCommand, StsButStyle::textButtonWhite)),
      label (std::make_unique<juce::Label> ("-", "-")),
      track (std::make_unique<juce::TextButton>()),
      fill (std::make_unique<juce::TextButton>())
{
    track->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    track->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9b9ba6));
    addAndMakeVisible (*track);

    fill->setConnectedEdges (juce::Button::ConnectedOnRight);
    fill->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    fill->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff113f48));
    addAndMakeVisible (*fill);

    label->setFont (ControlPainting::kitFont (18.0f, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*label);

    // Only the size counts here; resized moves the button to its place below the bar.
    cancelButton->setup (0, 0, 60, barHeight);
    addAndMakeVisible (*cancelButton);

    // Giving the box the editor's size runs resized, which centres the box.
    setBounds (0, 0, editorWidth, editorHeight);
}

void ProgBar::resized()
{
    // For example, an 800 x 600 editor puts the corner at 200, 280.
    boxX = (getWidth() - boxWidth) / 2;
    boxY = (getHeight() - boxHeight) / 2;
    track->setBounds (boxX, boxY, trackWidth, barHeight);
    // The fill's width is 3 pixels per step, so 127 gives 381 pixels inside the 384-pixel track.
    fill->setBounds (boxX, boxY, pixelsPerStep * value, barHeight);
    // The label starts 8 pixels past the track's end and reaches x 480 within the box.
    label->setBounds (boxX + 392, boxY, 88, barHeight);
    cancelButton->setTopLeftPosition (boxX + 319, boxY + 40);
}

void ProgBar::setProgress (int newValue, const juce::String& newText)
{
    // Out-of-range steps are held at the ends. For example, 200 shows as 127 and -5 shows as 0.
    value = juce::jlimit (minimum, maximum, newValue);
    label->setText (newText, juce::dontSendNotification);
    text = newText;
    fill->setSize (pixelsPerStep * value, barHeight);
}

void ProgBar::paint (juce::Graphics& g)
{
    // The editor is dimmed, then a black rounded plate is drawn under the track buttons, which are
    // drawn over it.
    g.fillAll (juce::Colour (0x55000000));
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (track->getBounds().toFloat(), 10.0f);
}
