#include "audio/KorvexAudioProcessor.h"

// The programs that test the core link neither the editor nor the controls, so
// their processor opens no window.
juce::AudioProcessorEditor* KorvexAudioProcessor::createEditor()
{
    return nullptr;
}
