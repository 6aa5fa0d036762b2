#include "KorvexAudioProcessor.h"

KorvexAudioProcessor::KorvexAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                       .withOutput ("Output", juce::AudioChannelSet::stereo()))
{
}

KorvexAudioProcessor::~KorvexAudioProcessor() = default;
