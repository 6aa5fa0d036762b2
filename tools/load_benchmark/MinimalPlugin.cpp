/*
 * Builds a JUCE audio plug-in with stereo input and output, no audio or MIDI processing, 315 float
 * parameters and JUCE's generic editor. The host's only entry point is createPluginFilter, which
 * returns a new processor. The constructor registers every parameter, and the editor builds its
 * controls from those parameters. All other overrides return fixed values or do nothing.
 */
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    /** As little as a JUCE plug-in can be: 315 parameters, stereo in and out, and
        JUCE's generic editor. */
    class MinimalProcessor final : public juce::AudioProcessor
    {
    public:
        MinimalProcessor()
            : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                               .withOutput ("Output", juce::AudioChannelSet::stereo()))
        {
            // Parameter IDs run from "p0" to "p314" with version hint 1. Each parameter has range
            // 0 to 1 and default 0, and addParameter gives the processor ownership of it.
            for (int i = 0; i < 315; ++i)
                addParameter (new juce::AudioParameterFloat ({ "p" + juce::String (i), 1 }, "Parameter " + juce::String (i), 0.0f, 1.0f, 0.0f));
        }

        const juce::String getName() const override                         { return "Korvex Minimal Plugin"; }
        void prepareToPlay (double, int) override                           {}
        void releaseResources() override                                    {}
        using AudioProcessor::processBlock;
        // The audio buffer and MIDI buffer are left exactly as they arrive.
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                        { return 0.0; }
        bool acceptsMidi() const override                                   { return true; }
        bool producesMidi() const override                                  { return true; }
        // The generic editor creates one control per registered parameter, so it shows all 315.
        juce::AudioProcessorEditor* createEditor() override                 { return new juce::GenericAudioProcessorEditor (*this); }
        bool hasEditor() const override                                     { return true; }
        int getNumPrograms() override                                       { return 1; }
        int getCurrentProgram() override                                    { return 0; }
        void setCurrentProgram (int) override                               {}
        const juce::String getProgramName (int) override                    { return {}; }
        void changeProgramName (int, const juce::String&) override          {}
        // No state is written, so parameter values are not saved by the host.
        void getStateInformation (juce::MemoryBlock&) override              {}
        void setStateInformation (const void*, int) override                {}
    };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MinimalProcessor();
}
