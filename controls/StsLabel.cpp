/*
 * Draws one line of text over an optional box, with fill and border chosen by boxMode, and reports
 * presses inside it with a change message. The setters only store state, and only setText()
 * repaints.
 */
#include "StsLabel.h"

void StsLabel::setTextAndFont (const juce::String& newText, const juce::String& newFontName, float height)
{
    text = newText;
    fontName = newFontName;
    fontHeight = height;
    textColour = juce::Colours::white;
    justification = juce::Justification::centred;
    fontStyle = juce::Font::plain;
}

void StsLabel::setBoxColours (juce::Colour background, juce::Colour border)
{
    backgroundColour = background;
    borderColour = border;
    boxMode = filledAndBordered;
}

void StsLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void StsLabel::paint (juce::Graphics& g)
{
    // The modes are ordered, so the bordered mode also fills.
    if (boxMode >= filled)
        g.fillAll (backgroundColour);

    if (boxMode >= filledAndBordered)
    {
        g.setColour (borderColour);
        g.drawRect (getLocalBounds());
    }

    // The font height is used as given, with no zoom.
    g.setFont (juce::Font (fontName.isNotEmpty() ? fontName : juce::Font::getDefaultSansSerifFontName(), fontHeight, fontStyle));
    g.setColour (textColour);
    g.drawText (text, getLocalBounds(), juce::Justification (justification), false);
}

void StsLabel::mouseDown (const juce::MouseEvent& e)
{
    if (e.x >= 1 && e.x < getWidth() && e.y > 0 && e.y < getHeight())
        sendChangeMessage();
}
