/*
 * Builds the latency panel: a read-only label with the host's sample rate and a delay slider,
 * backed by this panel's own copy of the per-index delay table. setValues fills the label, the
 * table and the slider from the model's values. Each slider change writes the slider's
 * whole-number value into the table at the current index and then sends a bare change message.
 * Changes from the label are ignored.
 */
#include "MIDI_Sync.h"
#include "ControlPainting.h"

namespace
{
    const juce::Colour captionColour { 0xfff3f3f3 };
    constexpr float captionHeight = 12.0f;
}

MIDI_Sync::MIDI_Sync()
    : sampleRateLabel (std::make_unique<StsLabel>()),
      delaySlider (std::make_unique<RateSlider>()),
      delayLabel (std::make_unique<juce::Label> (juce::String(), "Delay:"))
{
    sampleRateLabel->setTextAndFont ({}, "Arial", captionHeight);
    sampleRateLabel->setBoxColours (juce::Colour (0xff282828), juce::Colour (0xff575757));
    sampleRateLabel->setBounds (76, 30, 60, 14);
    addAndMakeVisible (sampleRateLabel.get());
    sampleRateLabel->addChangeListener (this);

    delayLabel->setFont (ControlPainting::kitFont (captionHeight));
    delayLabel->setJustificationType (juce::Justification::centredLeft);
    delayLabel->setEditable (false);
    delayLabel->setColour (juce::Label::textColourId, captionColour);
    delayLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    delayLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    delayLabel->setBounds (26, 48, 150, 24);
    addAndMakeVisible (delayLabel.get());

    addAndMakeVisible (delaySlider.get());
    delaySlider->addChangeListener (this);
    delaySlider->setBounds (76, 50, 200, 18);

    setSize (400, 200);
}

void MIDI_Sync::setValues (int newMode, int hostSampleRate, int newSampleRateIndex, const juce::Array<int>& newDelays)
{
    mode = newMode;
    sampleRateIndex = newSampleRateIndex;
    delays = newDelays;

    sampleRateLabel->setText (juce::String (hostSampleRate) + " Hz");
    // An index outside the table shows 0. For example, index 2 with a table of two entries puts
    // the slider at 0.
    delaySlider->setValue (juce::isPositiveAndBelow (sampleRateIndex, delays.size()) ? delays[sampleRateIndex] : 0);
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The rate's name is only shown: a click on it does nothing.
    if (source != delaySlider.get() || sampleRateIndex < 0)
        return;

    // The slider's value is cut to a whole number. For example, 12.7 is stored as 12.
    const auto delay = (int) delaySlider->value;

    // An index at or past the end adds the value as a new last entry. Any other index overwrites
    // its own entry.
    if (sampleRateIndex < delays.size())
        delays.set (sampleRateIndex, delay);
    else
        delays.add (delay);

    sendChangeMessage();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setFont (ControlPainting::kitFont (captionHeight));
    g.setColour (captionColour);
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
}
