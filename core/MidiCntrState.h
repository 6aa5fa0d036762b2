#pragma once

#include "AutoBank.h"
#include "DelayTable.h"
#include "HandlerComp.h"
#include "PackedMidiEvent.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

class MidiCntrState;

/** Told about every event word the model posts, on the posting thread and with the
    model's lock held: implementations only trigger an asynchronous update. */
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void midiCntrStateChanged (MidiCntrState& model) = 0;
};

/** Host parameter indices and their fixed layout. */
namespace HostParameter
{
    constexpr int numParameters     = 315;
    constexpr int numSoundParams    = 56;
    constexpr int program           = 56;
    constexpr int firstController   = 57;
    constexpr int modWheel          = 58;
    constexpr int bank              = 89;
    constexpr int firstAftertouch   = 185;
    constexpr int pitchBend         = 313;
    constexpr int channelPressure   = 314;
    constexpr int valueIndexOffset  = 17;   // sound parameter h edits program value h + 17
    constexpr int highestBank       = 7;    // "H-XL": reachable only from inside the plug-in
}

/** The one model object of a plug-in instance: settings, the eight banks and the
    edit buffer, the host parameter tables, the event queue and its listeners.

    Threads: the message thread (construction, destruction, editor, timers), the
    host's parameter and audio threads and the MIDI-input thread all enter it.
    Scalars are atomics, programs live in AutoBanks that lock themselves, and the
    model's recursive lock guards the event queue, the listeners, the note state,
    the pending host MIDI and the HandlerComp queue. The settings list has a lock
    of its own, held across each write of the settings file.

    Start-up reads the settings file and the bank store from the data folder;
    destruction writes the settings, then the bank store. */
class MidiCntrState final : public juce::MidiInputCallback
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    //==============================================================================
    // MIDI from the synthesizer (MIDI-input thread).
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    //==============================================================================
    // Events. Any thread; take the model's lock.
    void postPackedEvent (juce::int32 word);
    void postHostController (int channel, int controller, int value);
    void postHostNoteOff (int channel, int note);
    /** Copies and empties the event queue; the reader works on the copy. */
    juce::Array<juce::int32> takeEvents();
    void addListener (MidiCntrStateListener* listener);
    void removeListener (MidiCntrStateListener* listener);

    static constexpr int maxQueuedEvents = 65536;

    //==============================================================================
    // Note state. Any thread; takes the model's lock.
    /** Releases every note the host holds and drops the notes waiting for the host. */
    void clearNoteState();
    int getNoteState (int note) const;

    /** Queues a note for the host's next audio block, stamped in milliseconds of the
        system's millisecond counter, and drops queued notes older than 500 ms. */
    void queueNoteForHost (const juce::MidiMessage& message, juce::uint32 stampMs);
    void queueNoteForHost (const juce::MidiMessage& message);

    //==============================================================================
    // Host MIDI. Audio thread; takes the model's lock.
    /** Forwards the host's MIDI to the synthesizer through the filter, mirrors it into
        the model, and replaces it by the notes waiting for the host, spread over the
        block. A block of no samples keeps those notes for the next block. */
    void processHostMidi (juce::MidiBuffer& midi, int numSamples, int sampleRate);

    /** True when a host message goes on to the synthesizer; keeps the note state. Lock held. */
    bool filterHostMidi (const juce::MidiMessage& message);

    /** Mirrors one host message into the model and the event queue. Lock held. */
    void postHostMidi (const juce::MidiMessage& message);

    /** Host MIDI that passed the filter in the last block, data bytes masked to 7 bits. Audio thread. */
    const juce::MidiBuffer& getForwardedHostMidi() const noexcept   { return forwardedHostMidi; }

    //==============================================================================
    // Sample rate and output delay.
    /** The delay in ms in force for the current sample rate. Any thread. */
    int getOutputDelayMs() const noexcept    { return delayTable.getDelayMs (sampleRateIndex); }

    /** Takes the delays from the settings, writing the default timing block first when
        it is missing. Start-up, message thread. */
    void loadOutputDelays();

    /** The user's delays from the clock and latency settings. Message thread. */
    void setOutputDelays (int mode, const juce::Array<int>& delaysMs);

    const DelayTable& getDelayTable() const noexcept   { return delayTable; }

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> sampleRateIndex { 0 }, blockSize { 0 }, bufferRangeMode { 0 };

    //==============================================================================
    // Parameter tables and values. Any thread.
    int getParameterMax (int hostIndex) const noexcept;
    int getParameterTextKind (int hostIndex) const noexcept;
    int valueToHostIndex (int valueIndex) const noexcept;
    int hostToValueIndex (int hostIndex) const noexcept;

    /** The current value of a program value index: 17..45 as 8-bit values, 69..72 from the extra values. */
    int getProgramValue (int valueIndex) const;
    /** Stores a value by the same rule. */
    void setProgramValue (int valueIndex, int value);

    /** Queue a program value (or a host value) for the host through HandlerComp. */
    void notifyHostOfValue (int valueIndex, int value);
    void notifyHostOfHostValue (int hostIndex, int value);

    /** What a performance parameter (host index 56..314) does to the model. */
    void sendPerformanceParameter (int hostIndex, int value);

    //==============================================================================
    // Programs and banks. Any thread.
    /** Loads a program of a bank into the edit buffer; a bank outside 0..7 or a
        program outside 0..127 has nothing to load and is ignored. */
    void selectProgram (int bank, int program, bool send, bool notifyHost);

    /** Loads the current host program into the edit buffer, takes the touch-surface
        controller numbers from it, sends it to the synthesizer and announces the reload.
        Any thread that may change the edit buffer; a host program outside 0..127 loads nothing. */
    void loadCurrentProgram();

    /** The controller numbers of the touch surface's X, Y, A and G outputs; -1 for none. */
    int getAssignableController (int output) const noexcept;

    AutoBank* getBank (int bank) const noexcept;
    AutoBank& getEditHolder() const noexcept   { return *editHolder; }
    HandlerComp& getHandlerComp() const noexcept { return *handlerComp; }
    juce::CriticalSection& getLock() noexcept  { return lock; }

    static constexpr int numBanks = 8;

    //==============================================================================
    std::atomic<int> currentBank { 0 }, currentProgram { 0 }, hostProgram { 0 };
    std::atomic<int> midiChannel { 1 }, deviceId { 0 };
    std::atomic<int> keyboardBaseNote { 48 }, keyboardVelocity { 100 };
    std::atomic<bool> editorBuilt { false }, aboutShown { false }, settingsMissing { false };
    std::atomic<bool> connectionCheckOpen { false }, hostSlotOpen { false }, synthAnswered { false };
    std::atomic<bool> keyboardToHost { true }, clockOutput { false };

    //==============================================================================
    // Settings. Any thread; every read, change and write takes the settings lock.
    juce::String getSetting (int index) const;
    /** Changes an entry of the list; an index outside the list changes nothing. */
    void setSetting (int index, const juce::String& text);
    juce::StringArray getSettings() const;
    /** Writes the current list to the settings file; false when the file could not be written. */
    bool writeSettings() const;

    //==============================================================================
    // Bank store: banks A to G between two marker texts. Thread that creates and
    // destroys the model.
    juce::MemoryBlock buildBankStore() const;
    /** Replaces the bank store file; false when it could not be written. */
    bool saveBankStore() const;

    static constexpr const char* bankStoreFileName = "vokorvexdata.dat";
    static constexpr int numStoredBanks = 7;
    static constexpr size_t bankStoreSize = 14 + numStoredBanks * ProgramLayout::bankImageBytes + 13;

private:
    void initialise();
    void readSettings();
    void loadBanks();
    void buildHostParameterTables();
    void dropStaleEvents();   // lock held
    void sendEditBufferDump();

    juce::CriticalSection lock;
    juce::CriticalSection settingsLock;
    juce::StringArray settings;
    std::vector<juce::int32> eventQueue;   // reserved once: the audio thread posts too
    juce::Array<MidiCntrStateListener*> listeners;
    std::array<juce::uint8, 128> noteState {};
    juce::MidiBuffer pendingHostMidi;     // guarded by the lock
    juce::MidiBuffer blockNotes, forwardedHostMidi;   // audio thread
    DelayTable delayTable;

    juce::Array<juce::int16> parameterMax, parameterTextKind;
    juce::Array<juce::uint16> valueToHost, hostToValue;
    std::array<std::atomic<int>, 4> extraValues {};
    std::array<std::atomic<int>, 4> assignableControllers { -1, -1, -1, -1 };

    std::array<std::unique_ptr<AutoBank>, numBanks> banks;
    std::unique_ptr<AutoBank> editHolder;
    std::unique_ptr<HandlerComp> handlerComp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
