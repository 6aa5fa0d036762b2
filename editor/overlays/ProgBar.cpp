#include "ProgBar.h"
#include "ControlPainting.h"

ProgBar::ProgBar (int editorWidth, int editorHeight)
    : cancelButton (std::make_unique<StsBut> ("CANCEL", cancelCommand, StsButStyle::textButtonWhite)),
      label (std::make_unique<juce::Label> ("-", "-")),
      track (std::make_unique<juce::TextButton>()),
      fill (std::make_unique<juce::TextButton>()),
      boxX ((editorWidth - boxWidth) / 2),
      boxY ((editorHeight - boxHeight) / 2)
{
    track->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    track->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9b9ba6));
    track->setBounds (boxX, boxY, trackWidth, barHeight);
    addAndMakeVisible (*track);

    fill->setConnectedEdges (juce::Button::ConnectedOnRight);
    fill->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    fill->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff113f48));
    fill->setBounds (boxX, boxY, 0, barHeight);
    addAndMakeVisible (*fill);

    label->setFont (ControlPainting::kitFont (18.0f, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label->setBounds (boxX + 392, boxY, 88, barHeight);
    addAndMakeVisible (*label);

    cancelButton->setup (boxX + 319, boxY + 40, 60, barHeight);
    addAndMakeVisible (*cancelButton);

    setBounds (0, 0, editorWidth, editorHeight);
}

void ProgBar::setProgress (int newValue, const juce::String& newText)
{
    value = juce::jlimit (minimum, maximum, newValue);
    label->setText (newText, juce::dontSendNotification);
    text = newText;
    fill->setBounds (fill->getX(), fill->getY(), pixelsPerStep * value, barHeight);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x55000000));
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (track->getBounds().toFloat(), 10.0f);
}
