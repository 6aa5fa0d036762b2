#pragma once

#include "midi/AudioBlockTimeline.h"
#include "midi/AudioThreadLock.h"
#include "midi/MidiDeviceLayer.h"
#include "midi/MidiOutbox.h"
#include "midi/PortName.h"

#include <array>

/** One device of a device list, with the ports opened on it. Shared by reference
    count between the lists; destroying it closes its output first, then its input. */
class MidiDeviceListEntry final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : deviceInfo (info) {}

    juce::MidiDeviceInfo deviceInfo;
    std::unique_ptr<MidiInputPort> inDevice;
    /** Shared with the outbox while it is the output the outbox writes to. */
    std::shared_ptr<MidiOutputPort> outDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceListEntry)
};

/** The one opened MIDI input and output towards the synthesizer, the lists of the
    system's devices, and the typed senders.

    Ports are chosen, opened and closed on the message thread only. The senders are
    called from the message, host-parameter, audio and MIDI-input threads: each posts
    its messages to the outbox, whose thread writes them to the output chosen when they
    are due, and none allocates. The link's lock guards the choice of the output and the
    memory of the last controller bytes; a port change swaps outputs under it while
    opening the new device and destroying the old one outside it. */
class MIDI_PORTS_Control final
{
public:
    explicit MIDI_PORTS_Control (MidiDeviceLayer& deviceLayer);
    /** Message thread: closes the input, then the output. */
    ~MIDI_PORTS_Control();

    //==============================================================================
    // Ports. Message thread only.
    void updateDeviceList (bool isInput);
    bool hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& devices, bool isInput) const;
    /** Opens entry index of the input or output list; an opened input calls the callback. */
    void openDevice (bool isInput, int index, juce::MidiInputCallback* callback = nullptr);
    /** Brings the list up to date with the system and opens the device of this name
        in it; with no such device, nothing opens and no port of the kind is current. */
    void openDevice (bool isInput, const PortName& port, juce::MidiInputCallback* callback = nullptr);
    void closeDevice (bool isInput, int index);
    /** Closes every opened input, each after a callback in progress has returned, so
        that nothing calls back into the owner afterwards. */
    void closeInputs();

    /** The device whose port is open and current; none while the port is closed. */
    PortName getOpenPort (bool isInput) const;

    /** Bring the list up to date with the system and take its names, so that a
        position in the names is the same device as in the list. */
    void refreshMidiInputNames();
    void refreshMidiOutputNames();
    const juce::StringArray& getInputNames() const noexcept    { return inputNames; }
    const juce::StringArray& getOutputNames() const noexcept   { return outputNames; }

    int getSelectedInput() const noexcept    { return selectedInput; }
    int getSelectedOutput() const noexcept   { return selectedOutput; }
    int getSelectedThird() const noexcept    { return selectedThird; }
    bool isInputOpen() const noexcept        { return inputOpen; }
    /** Any thread. */
    bool isOutputOpen() const noexcept       { return outputOpen; }

    //==============================================================================
    // Senders. Any thread, the audio thread included; none allocates, and each does
    // nothing while the output is closed. Channels are 1..16; 0 goes out on channel 1,
    // and a channel outside 0..16 drops the message.

    /** Audio thread: the messages of one audio block, each due at its sample
        position from the block's start on the output's timeline, which is when the
        block arrived plus delayMs. Call it for every block, with messages or without,
        so that the timeline knows each block's length. */
    void sendAudioBlock (const juce::MidiBuffer& messages, int numSamples, int delayMs, double sampleRate) noexcept;

    /** The host's thread, while it sends no audio block (suspending the plug-in): a
        note-off for every note the audio blocks started and did not end, due after
        everything the blocks sent, so after its note-on even while that still waits. */
    void endAudioBlockNotes (int delayMs);

    void sendController (int channel, int controller, int value);
    /** Program outside 0..127: dropped; the channel is not tested. */
    void sendProgramChange (int channel, int program);
    void sendPitchBend (int channel, int value);
    /** The velocity's low byte, 127 when that is 128 or more. */
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendPolyAftertouch (int channel, int note, int value);
    void sendChannelPressure (int channel, int value);

    /** Sent like any message, whatever its length: the outbox writes a long one in
        pieces of 256 bytes. False when it is longer than the outbox can hold: then it
        is refused whole, whether an output is open or not, and nothing of it is sent. */
    bool sendSysex (juce::MemoryBlock message);

    /** The controller bytes of one sound-parameter change: (controller, value) or two
        such pairs. Bytes equal to the last ones sent are not sent again, whatever the
        channel; otherwise they go out now, or delayMs later when that is above 0. */
    void sendControllerBytes (int channel, const juce::uint8* bytes, int numBytes, int delayMs);

    /** Any thread: messages sent and not yet written to the output. */
    int getNumMessagesWaiting() const noexcept   { return outbox.getNumWaiting(); }

    /** Any thread: messages dropped because the output was held up for too long. */
    int getNumMessagesDropped() const noexcept   { return outbox.getNumDropped(); }

    /** Any thread: true once after the output has caught up with messages dropped: the
        synthesizer needs the clock's position again. */
    bool takeClockResendRequest() noexcept       { return outbox.takeClockResendRequest(); }

private:
    using DeviceList = juce::ReferenceCountedArray<MidiDeviceListEntry>;

    DeviceList& listFor (bool isInput) noexcept   { return isInput ? inputDevices : outputDevices; }
    /** A message due at once or delayMs from now. */
    void sendShort (const juce::uint8* data, int numBytes, int delayMs = 0) noexcept;
    void sendShortNow (std::initializer_list<juce::uint8> bytes) noexcept   { sendShort (bytes.begin(), (int) bytes.size()); }

    MidiDeviceLayer& devices;
    int selectedOutput = -1, selectedInput = -1, selectedThird = -1;
    DeviceList inputDevices, outputDevices;
    juce::StringArray inputNames, outputNames;
    bool inputOpen = false;
    std::atomic<bool> outputOpen { false };

    static constexpr int noByte = 1000;   // equals no byte, so the first controller send always goes out
    std::array<int, 4> lastControllerBytes { noByte, noByte, noByte, noByte };

    AudioThreadCriticalSection lock;

    // The audio thread's, and the host's while it sends no block.
    AudioBlockTimeline audioTimeline;
    SoundingNotes audioBlockNotes;   // what the blocks sent to the output left sounding
    // Its thread runs while an output is open; it writes to that output.
    MidiOutbox outbox { devices };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
