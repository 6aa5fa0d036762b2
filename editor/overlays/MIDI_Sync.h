#pragma once

#include "RateSlider.h"
#include "StsLabel.h"

/** The clock and latency settings in the lower part of the MIDI settings window:
    the host's sample rate and a millisecond slider for the output delay used at
    that rate. It edits its own copy of the delay table and reports each slider
    step with a bare change message; the hub then hands `mode` and `delays` to the
    model. Message thread only. */
class MIDI_Sync final : public juce::Component,
                        public juce::ChangeListener,
                        public juce::ChangeBroadcaster
{
public:
    MIDI_Sync();

    /** Shows the host's sample rate and the delay of its index (clamped to the
        slider's 0 to 1000), sending nothing. Rates share an index (48000 Hz uses
        the 44100 Hz entry), so the rate shown is the host's own, not the index's. */
    void setValues (int newMode, int hostSampleRate, int newSampleRateIndex, const juce::Array<int>& newDelays);

    void paint (juce::Graphics&) override;

    const std::unique_ptr<StsLabel> sampleRateLabel;
    const std::unique_ptr<RateSlider> delaySlider;
    const std::unique_ptr<juce::Label> delayLabel;

    /** The model's output-delay mode, handed back unchanged. */
    int mode = 0;
    /** The index whose entry the slider edits. */
    int sampleRateIndex = 0;
    juce::Array<int> delays;

    int panelWidth = 320, panelHeight = 80;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
