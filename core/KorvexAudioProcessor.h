/*
 * Declares the processor as a JUCE AudioProcessor named "Orvalen Korvex" that accepts and produces
 * MIDI, has no tail and offers 128 programs.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvexAudioProcessor final : public juce::AudioProcessor
{
public:
    KorvexAudioProcessor();
    ~KorvexAudioProcessor() override;

    using AudioProcessor::processBlock;

    const juce::String getName() const override { return "Orvalen Korvex"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    /* This count bounds the program index that setCurrentProgram accepts. */
    int getNumPrograms() override { return 128; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
