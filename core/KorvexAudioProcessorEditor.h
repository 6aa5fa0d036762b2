#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvexAudioProcessor;

/** The editor window: opens at the size the processor keeps. */
class KorvexAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit KorvexAudioProcessorEditor (KorvexAudioProcessor& processor);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvexAudioProcessorEditor)
};
