#pragma once

#include "audio/ParDes.h"
#include "model/MidiCntrState.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in processor of "Orvalen Korvex": holds the model, answers the host's
    legacy parameter, program and chunk calls, and turns the parameter changes
    the model queues into host notifications with change gestures.

    It is built once for each plug-in. Orvalen Korvex Control's has no MIDI clock,
    and gives its model the Control path: the host's MIDI dropped, controllers sent
    at once. */
class KorvexAudioProcessor final : public juce::AudioProcessor,
                                   public juce::ChangeBroadcaster,
                                   public juce::ChangeListener,
                                   private juce::Timer
{
public:
    /** The model opens its MIDI ports on the given devices. */
    explicit KorvexAudioProcessor (MidiDeviceLayer& deviceLayer = MidiDeviceLayer::getSystemLayer());
    ~KorvexAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override     { return "Orvalen Korvex"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override    { return 0.0; }
    bool acceptsMidi() const override               { return true; }
    bool producesMidi() const override              { return true; }

    /** Defined by the editor library, which sits above the core: the core builds
        and links without any window. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                 { return true; }

    //==============================================================================
    // Host programs and state chunks. The host's dispatcher thread, normally its
    // message thread; whole programs are read and written through the self-locking
    // AutoBank, so timers running meanwhile never see a torn program.
    int getNumPrograms() override                   { return ProgramLayout::programsPerBank; }
    int getCurrentProgram() override;
    /** Loads the host program, or while the editor's host-program slot dialog is
        open, only selects it and leaves the editor a command to show it. */
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    /** Renames the host program and loads it; nothing while the slot dialog is open. */
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** The command the processor leaves the editor: show the current host program. */
    static constexpr juce::uint8 showHostProgramCommand = 180;

    /** Any thread; takes the audio callback lock. Returns the commands left for
        the editor, oldest first, and empties the queue. */
    juce::Array<juce::uint8> takeCommandBytes();

    //==============================================================================
    // The legacy parameter interface. Any thread: the host's parameter or audio
    // thread, and the message thread through the drain below.
    int getNumParameters() override                 { return HostParameter::numParameters; }
    float getParameter (int index) override;
    void setParameter (int index, float newValue) override;
    const juce::String getParameterName (int index) override;
    const juce::String getParameterText (int index) override;
    using AudioProcessor::getParameterName;
    using AudioProcessor::getParameterText;

    const juce::String getInputChannelName (int channelIndex) const override   { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override  { return juce::String (channelIndex + 1); }
    bool isInputChannelStereoPair (int) const override                         { return true; }
    bool isOutputChannelStereoPair (int) const override                        { return true; }

    //==============================================================================
    /** Message thread: drains the model's parameter queue towards the host. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Message thread: applies one change of the plug-in's own and tells the host about
        it with its change gesture. */
    void notifyHostOfParameterChange (int index, float normalisedValue);

    MidiCntrState& getModel() noexcept               { return model; }

    /** Audio or dispatcher thread: the model's sample rate and its index in the delay table. */
    void updateSampleRateIndex (int sampleRate);

    /** Editor size: read when the editor opens, written on every resize. Message thread.
        0 until the first editor decides it from the main display: asking for the displays
        earlier would cost every load of the plug-in, scans included. */
    int editorWidth = 0, editorHeight = 0;

    /** The editor size for a main display whose user area is this wide (0: no display). */
    static juce::Rectangle<int> initialEditorSize (int displayWidth) noexcept;

private:
    /** Saving a chunk keeps the edited sound in the current host program. */
    void storeEditBufferInHostProgram();
    /** setParameter() for a value from the host or of the plug-in's own. */
    void applyParameter (int index, float newValue, MidiCntrState::ValueSource source);
    void timerCallback() override;
    void beginParameterGestureIfClosed (int index);
    void endParameterGestureIfOpen (int index);
    /** The value held for a host index from 56 up; 0 when none is held. */
    int heldPerformanceValue (int index) const noexcept;
    /** The clock follows the clock-output setting from the next block. Dispatcher thread. */
    void takeClockSetting();

    static constexpr int numTrackedIndices = 1000;
    static constexpr int forgottenValue = -1;   // outside every parameter's range

    ParDes parentComponent;
    MidiCntrState model;
    juce::Array<juce::uint8> commandBytes;   // guarded by the audio callback lock
    std::array<bool, numTrackedIndices> gestureOpen {};
    juce::Array<int> gestureCloseQueue;
    double lastSoundChangeMs = 0.0;
    std::array<std::atomic<int>, numTrackedIndices> performanceValues {};
    juce::MidiBuffer synthMidi;   // audio thread: what one block sends the synthesizer

    struct ClockSource;
    std::unique_ptr<ClockSource> clock;   // none in Orvalen Korvex Control

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvexAudioProcessor)
};
