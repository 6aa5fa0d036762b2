/*
 * Factory the JUCE plug-in wrapper calls to create each instance: a new KorvexAudioProcessor.
 */
#include "audio/KorvexAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvexAudioProcessor();
}
