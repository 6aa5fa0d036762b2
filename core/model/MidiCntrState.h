#pragma once

#include "files/CoalescingWriter.h"
#include "files/SafeFileWrite.h"
#include "midi/AudioThreadLock.h"
#include "midi/DelayTable.h"
#include "midi/HostNoteQueue.h"
#include "midi/MIDI_PORTS_Control.h"
#include "model/AutoBank.h"
#include "model/HandlerComp.h"
#include "model/OwedAnswers.h"
#include "model/PackedMidiEvent.h"
#include "model/ReservedQueue.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

class MidiCntrState;

/** Told of the event words that the message thread and the MIDI-input thread post, on
    the posting thread, once the word is queued and while no lock that the host's audio
    thread takes is held: implementations only wake the message thread, which drains the
    queue. What any other thread posts (the host's audio thread among them, which must
    not allocate or post a message) tells no listener: the reader finds it through
    MidiCntrState::takeQuietPosts(). Told under the listeners' lock, so a listener is
    told nothing once removeListener() has returned. */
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
}

/** What a running program or bank transfer does; kept in the model so that the
    MIDI-input thread can drive a bank receive by itself. */
namespace TransferMode
{
    constexpr int none             = -1;
    constexpr int receiveBank      = 0;
    constexpr int receiveAllBanks  = 50;
    constexpr int transmitBank     = 100;
    constexpr int transmitAllBanks = 150;
}

/** The one model object of a plug-in instance: settings, the eight banks and the
    edit buffer, the host parameter tables, the event queue and its listeners, and
    the MIDI link to the synthesizer.

    Threads: the message thread (construction, destruction, editor, timers), the
    host's parameter and audio threads and the MIDI-input thread all enter it.
    Scalars are atomics, programs live in AutoBanks that lock themselves, and the
    model's recursive lock, which the audio thread takes, guards the event queue,
    the note state, the pending host MIDI and the HandlerComp queue. The listeners
    have a lock of their own, and so has the settings list, held across each write
    of the settings file, and a bank receive's steps and the end of a transfer.

    Start-up reads the settings file and the bank store from the data folder and
    opens the MIDI ports named in the port-names file. A change to banks A to G is
    written to the bank store in the background soon after; destruction closes the
    ports, then writes the settings and the bank store where they changed. */
class MidiCntrState final : public juce::MidiInputCallback
{
public:
    /** How the plug-in passes MIDI on: the instrument forwards the host's MIDI to the
        synthesizer, sends controllers after the output delay and takes the clock-output
        setting; Orvalen Korvex Control drops the host's MIDI, sends everything at once
        and leaves the clock output off. */
    enum class MidiPath { instrument, control };

    /** Message thread. The ports are opened on the given devices. */
    explicit MidiCntrState (MidiDeviceLayer& deviceLayer = MidiDeviceLayer::getSystemLayer(),
                            MidiPath path = MidiPath::instrument);
    ~MidiCntrState() override;

    const MidiPath midiPath;

    //==============================================================================
    // MIDI from the synthesizer. MIDI-input thread.
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    /** Notes go to the host's MIDI output, everything else becomes a host parameter change. */
    void handleMidiForHost (const juce::MidiMessage& message);
    /** word: a controller in the event-word layout. True when it was taken as a
        touch-surface or sound-parameter controller. */
    bool handleAssignableController (int word);
    bool handleParameterController (int controller, int value);
    /** One complete SysEx message. */
    void handleSysex (const juce::uint8* message, int size);
    void receiveProgramDump (const juce::uint8* message, int size);

    /** An unterminated SysEx message longer than this is dropped. */
    static constexpr int maxSysexBytes = 65536;

    //==============================================================================
    // Events. Any thread; take the model's lock.
    /** Queues the word, then tells the listeners, or leaves it to be found through
        takeQuietPosts() (see MidiCntrStateListener). */
    void postPackedEvent (juce::int32 word);
    void postHostController (int channel, int controller, int value);
    void postHostNoteOff (int channel, int note);
    /** Copies and empties the event queue; the reader works on the copy. The model's
        lock is held only to swap the queue with a spare, the copy is made outside it. */
    juce::Array<juce::int32> takeEvents()   { return eventQueue.take(); }
    /** Any thread, without locking or allocating: true once after words were posted that
        told no listener; the reader then drains the queue. */
    bool takeQuietPosts() noexcept   { return quietPosts.exchange (false); }
    /** Any thread; take the listeners' lock, and so wait for a listener being told. */
    void addListener (MidiCntrStateListener* listener);
    void removeListener (MidiCntrStateListener* listener);

    static constexpr int maxQueuedEvents = 65536;

    //==============================================================================
    // Note state. Any thread; takes the model's lock.
    /** Releases every note the host holds and drops the notes waiting for the host. */
    void clearNoteState();
    int getNoteState (int note) const;

    /** Queues a note for the host's next audio block, stamped in milliseconds of a
        64-bit counter that never wraps, and drops queued notes older than 500 ms. */
    void queueNoteForHost (const juce::MidiMessage& message, juce::int64 stampMs);
    void queueNoteForHost (const juce::MidiMessage& message);

    //==============================================================================
    // Host MIDI. Audio thread; takes the model's lock.
    /** Puts the host's MIDI that goes on to the synthesizer into toSynth, its data bytes
        masked to 7 bits and its positions moved into the block where a host put them
        outside, mirrors all of it into the model, and replaces it by the notes waiting
        for the host, spread over the block. A message cut short, and a SysEx message
        that is not F0 to F7 with data bytes between, is neither passed on nor mirrored.
        A block of no samples keeps the notes for the next block. On the Control path
        the host's MIDI is dropped unread. */
    void processHostMidi (juce::MidiBuffer& midi, int numSamples, juce::MidiBuffer& toSynth);

    /** True when a whole host message goes on to the synthesizer; keeps the note state. Lock held. */
    bool filterHostMidi (const juce::MidiMessage& message);

    /** Mirrors one host message into the model and the event queue. Lock held. */
    void postHostMidi (const juce::MidiMessage& message);

    //==============================================================================
    // Sample rate and output delay.
    /** The delay in ms in force for the current sample rate; 0 on the Control path,
        which keeps the delays in the settings but sends nothing late. Any thread. */
    int getOutputDelayMs() const noexcept
    {
        return midiPath == MidiPath::instrument ? delayTable.getDelayMs (sampleRateIndex) : 0;
    }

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

    //==============================================================================
    // MIDI to the synthesizer, on the model's MIDI channel.
    /** The controller bytes of a sound-parameter change, sent after the output delay.
        Host-parameter or message thread. */
    void sendParameterToSynth (int valueIndex, int value);

    /** Who set a performance parameter: the host, or the plug-in itself, whose changes
        for the host the processor applies as it passes them on. */
    enum class ValueSource { host, plugIn };

    /** A performance parameter (host index 56..314) to the synthesizer and the model.
        While a bank transfer runs, a bank or program the host selects waits for its end,
        and the plug-in's own selection, which the model has made already, goes nowhere.
        Host-parameter or message thread. */
    void sendPerformanceParameter (int hostIndex, int value, ValueSource source);
    /** Makes the bank current and selects it on the synthesizer. Message or MIDI-input thread. */
    void sendBankSelect (int channel, int bank);
    /** Any thread. */
    void sendProgramSelect (int channel, int bank, int program, bool send, bool notifyHost);
    /** The on-screen keyboard. Message thread; takes the model's lock when the note goes to the host. */
    void sendKeyboardNoteOn (int channel, int note, int velocity, bool toHost);
    void sendKeyboardNoteOff (int channel, int note, bool toHost);

    /** Asks for the synthesizer's edit buffer and marks it unanswered. Message thread. */
    void requestEditBuffer();
    /** Type 5 asks for the edit buffer, type 6 for a stored program. Message or MIDI-input
        thread; type 6 takes the transfer lock. */
    void sendDumpRequest (int type, int program);

    static constexpr int editBufferRequestType = 5;
    static constexpr int programRequestType    = 6;

    //==============================================================================
    // Ports, chosen by name. Message thread only.
    /** Menu index 0 is "NONE", k the k-th device of the system now. */
    void selectInputPort (int menuIndex);
    void selectOutputPort (int menuIndex);
    /** Opens the device of this name, or closes the port for none. The port's name is
        then what is really open: "NONE" when the device is gone or failed to open. */
    void selectInputPort (const PortName& port);
    void selectOutputPort (const PortName& port);
    /** Mode 0 reads the port-names file, mode 1 writes it; a missing file is written,
        and so is one that holds under 3 bytes or more than maxPortNamesFileBytes. */
    void loadOrSavePortNames (int mode);
    static juce::File getPortsSettingsFile();

    /** Far more than the three names the plug-in writes: a larger file is damaged or not ours. */
    static constexpr size_t maxPortNamesFileBytes = 65536;

    MIDI_PORTS_Control& getPorts() const noexcept   { return *ports; }

    /** Input name, output name, and a third name that is always "NONE". Message thread. */
    juce::StringArray portNames;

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
    /** Takes those four numbers from a program's values 83, 87, 91 and 94. Any thread. */
    void setAssignableControllers (const ProgramRecord& program) noexcept;

    AutoBank* getBank (int bank) const noexcept;
    AutoBank& getEditHolder() const noexcept   { return *editHolder; }
    HandlerComp& getHandlerComp() const noexcept { return *handlerComp; }
    AudioThreadCriticalSection& getLock() noexcept  { return lock; }

    static constexpr int numBanks = 8;

    //==============================================================================
    std::atomic<int> currentBank { 0 }, currentProgram { 0 }, hostProgram { 0 };
    std::atomic<int> midiChannel { 1 }, deviceId { 0 };
    std::atomic<int> keyboardBaseNote { 48 }, keyboardVelocity { 100 };
    std::atomic<bool> editorBuilt { false }, aboutShown { false }, settingsMissing { false };
    std::atomic<bool> connectionCheckOpen { false }, hostSlotOpen { false }, synthAnswered { false };
    std::atomic<bool> keyboardToHost { true }, clockOutput { false };

    /** A running transfer; set by the editor, read and advanced on the MIDI-input thread. */
    std::atomic<bool> transferActive { false }, receivingBank { false }, transferTimerOn { false };
    std::atomic<int> transferMode { TransferMode::none }, timerTask { 0 }, transferProgram { 0 }, transferBank { 0 };

    /** Starts a bank transfer of this TransferMode from this bank: marks the transfer and
        selects the bank on the synthesizer; a receive also asks for its program 0, and
        runs on from there on the MIDI-input thread, while the editor's timer steps a
        transmit. From here until endTransfer() the host's bank and program selections
        wait: the synthesizer answers a request, and stores a dump, in the bank it has
        selected. Message thread. */
    void startBankTransfer (int mode, int bank);

    /** Ends any transfer: clears the active and receiving flags and the mode. A bank
        receive stores and asks for nothing once this has returned, so whatever it asked
        for went out before anything sent next. The answer to its last request, should
        it still come within lateAnswerMs, and before any other dump or program change
        outside a receive, is stored nowhere, not even by a receive started meanwhile.

        When a transfer was active and returnBank is a bank number, the synthesizer goes
        back to that bank on the current program; cut short, the model goes there too and
        loads that program into the edit buffer as selecting it does. Then the bank and
        program the host selected while it ran are selected as the host asked,
        and the host's selections go out at once again.

        True when a transfer was active. Message thread; takes the transfer lock. */
    bool endTransfer (int returnBank = noBank, bool cutShort = false);

    static constexpr int noBank = -1;

    /** How long after the end of a receive a dump of the program it asked for last is
        taken for the late answer: a dump takes some 50 ms on the wire. */
    static constexpr double lateAnswerMs = 1000.0;

    //==============================================================================
    // Settings. Any thread; every read, change and write takes the settings lock.
    juce::String getSetting (int index) const;
    /** Changes an entry of the list; an index outside the list changes nothing. */
    void setSetting (int index, const juce::String& text);
    juce::StringArray getSettings() const;
    /** Writes the current list to the settings file; false when the file could not be written. */
    bool writeSettings();

    //==============================================================================
    // Bank store: banks A to G between two marker texts. Any thread; the writes take
    // the store's own lock. Read at start-up; written in the background about a second
    // after banks A to G change (a burst of changes, such as a bank receive, once) and
    // at destruction when the file lacks a change.
    juce::MemoryBlock buildBankStore() const;
    /** Replaces the bank store file; false when it could not be written. */
    bool saveBankStore();
    /** The background writes of the bank store so far. */
    int getNumBankStoreWrites() const noexcept   { return bankStoreWriter.getNumWrites(); }

    static constexpr const char* bankStoreFileName = "vokorvexdata.dat";
    /** A store of the wrong size is kept under this name (numbered when taken) before the factory banks replace it. */
    static constexpr const char* rejectedBankStoreFileName = "vokorvexdata rejected.dat";
    static constexpr int bankStoreQuietMs = 1000, bankStoreLongestDelayMs = 10000;
    static constexpr int numStoredBanks = 7;
    static constexpr size_t bankStoreSize = 14 + numStoredBanks * ProgramLayout::bankImageBytes + 13;

private:
    void initialise();
    /** True when the list starts from the defaults: no file, or one that gave too few entries. */
    bool readSettings();
    bool writeSettingsIfChanged();
    bool replaceSettingsFile (const juce::String& text, FileDurability durability);   // settings lock held
    void loadBanks();
    /** Writes the store unless the file holds every change already. */
    bool saveBankStoreIfBehind();
    void buildHostParameterTables();
    void dropStaleEvents();   // lock held
    /** Any thread, without locking or allocating: true on the message thread and the
        thread that delivers MIDI from the synthesizer, which are never the host's audio
        thread. Every other thread that posts (the host's audio and parameter threads)
        may be it. */
    bool isMessageOrMidiInputThread() const noexcept;
    void sendEditBufferDump();
    void openSavedPorts();
    void readPortNames();
    void writePortNames();
    void keepOpenPortName (int index, const PortName& open);
    void joinSysex (const juce::uint8* data, int size);   // MIDI-input thread
    void receiveBankProgram (int program, const juce::uint8* body);   // MIDI-input thread, transfer lock held
    /** Another message from the synthesizer outside a receive: a dump of a program that an
        ended receive asked for is the synthesizer's own from now on. MIDI-input thread. */
    void forgetOwedAnswers();

    /** While a bank transfer runs, keeps a bank or program the host selects (-1: not part
        of it) for the transfer's end and returns true; false when none runs. Any thread,
        without locking or allocating. */
    bool keepHostSelection (int bank, int program) noexcept;
    /** Sends the synthesizer back after a transfer, then selects what the host kept
        waiting and lets its selections go out at once again. Message thread. */
    void returnAfterTransfer (int returnBank, bool cutShort);
    /** Selects what the host selected while a transfer ran, as its calls would have. */
    void selectKeptHostSelection (juce::uint32 kept);

    AudioThreadCriticalSection lock;

    // Makes a bank receive's step (store an answer, ask for the next) and the end of
    // the transfer exclusive, so that no request follows the end.
    juce::CriticalSection transferLock;
    int awaitedProgram = -1;    // the program the running receive asked for last and has not got; guarded by transferLock
    OwedAnswers owedAnswers;    // those of receives that ended, on the devices' counter; guarded likewise

    // The host's selection while a bank transfer runs, in one word: a flag that selections
    // wait, the bank + 1 in bits 0..7 and the program + 1 in bits 8..15 (0: none).
    std::atomic<juce::uint32> hostSelection { 0 };

    juce::CriticalSection settingsLock;
    juce::StringArray settings;
    juce::String settingsOnDisk;        // the text last read or written; guarded by settingsLock
    juce::String defaultSettingsText;   // the list start-up made from the defaults, if it did; guarded likewise
    ReservedQueue<juce::int32> eventQueue { lock, maxQueuedEvents };   // the audio thread posts too
    // Held while the listeners are told; never taken by the audio thread, so that it
    // never waits for a listener waking the message thread.
    juce::CriticalSection listenerLock;
    juce::Array<MidiCntrStateListener*> listeners;   // guarded by listenerLock
    std::atomic<bool> quietPosts { false };
    std::array<juce::uint8, 128> noteState {};
    HostNoteQueue pendingHostMidi;        // guarded by the lock
    HostNoteQueue blockNotes;             // audio thread
    DelayTable delayTable;

    std::atomic<juce::Thread::ThreadID> midiInputThread { nullptr };   // the last to deliver MIDI

    // MIDI-input thread only.
    juce::Array<juce::uint8> sysexBuffer;
    int pendingMsbIndex = 0, pendingMsbValue = 0;

    juce::Array<juce::int16> parameterMax, parameterTextKind;
    juce::Array<juce::uint16> valueToHost, hostToValue;
    std::array<std::atomic<int>, 4> extraValues {};
    std::array<std::atomic<int>, 4> assignableControllers { -1, -1, -1, -1 };

    juce::CriticalSection bankStoreLock;
    bool bankStoreFromFactory = false;   // no store was read at start-up; guarded by bankStoreLock
    bool bankStoreBehind = false;        // the file is not as written: not read, read with other markers, or the last write failed; guarded likewise
    // Outlives the banks, whose changes it hears.
    CoalescingWriter bankStoreWriter { [this] { saveBankStore(); }, bankStoreQuietMs, bankStoreLongestDelayMs };

    std::array<std::unique_ptr<AutoBank>, numBanks> banks;
    std::unique_ptr<AutoBank> editHolder;
    std::unique_ptr<HandlerComp> handlerComp;
    MidiDeviceLayer& devices;
    std::unique_ptr<MIDI_PORTS_Control> ports;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
