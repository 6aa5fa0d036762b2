/*
 * Draws a two-frame lamp with a caption beside it and flips `isOn` on presses left of
 * lampEndWidth, announcing each flip with a change message.
 */
#include "SwitchLED.h"
#include "ControlPainting.h"

SwitchLED::SwitchLED (const juce::String& captionText, float captionHeight)
    : label (captionText),
      fontHeight (captionHeight),
      lampImage ("lamp_button_strip_png")
{
    setBounds (54, 21, 100, 15);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    if (e.x >= lampEndWidth)
        return;

    isOn = ! isOn;
    sendChangeMessage();
    repaint();
}

void SwitchLED::paint (juce::Graphics& g)
{
    ControlPainting::drawFrame (g, lampImage.get(), isOn ? 1 : 0, 15, 14, 9, { 0, 5, 14, 9 });

    g.setColour (textColour);
    g.setFont (ControlPainting::kitFont (fontHeight));
    // The caption area reaches past the 100-pixel width the constructor sets.
    g.drawText (label, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}
