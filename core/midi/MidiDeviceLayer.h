#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** An opened MIDI input. Once started, the device calls its callback on its own
    MIDI-input thread; after stop() or destruction returns, no call is in progress. */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    /** Message thread. */
    virtual void start() = 0;
    /** Message thread. */
    virtual void stop() = 0;
};

/** What the MIDI link knew of a message when it wrote it: when it queued it and when
    it was due, on the layer's millisecond counter, and its sample position in the
    audio block it came with (0 for any other). The system's devices write the bytes
    whatever these say; simulated ones record them. */
struct MidiWriteTiming
{
    double queuedMs = 0.0, dueMs = 0.0;
    int samplePosition = 0;
};

/** An opened MIDI output that writes bytes at once. The link writes to it from one
    thread at a time: its sending thread, or the closer of the output once that thread
    has stopped. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** Writes the bytes to the device on the calling thread before returning. They may
        be a piece of a longer SysEx message: its pieces come one straight after another,
        with the same timing. */
    virtual void sendNow (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) = 0;
};

/** The system's MIDI devices: the one seam between the MIDI link and the outside
    world. Message thread only, except where said. */
class MidiDeviceLayer
{
public:
    virtual ~MidiDeviceLayer() = default;

    /** Any thread, the audio thread included, without locking: the millisecond counter
        on which the link stamps its messages and measures when they are due. */
    virtual double getMillisecondCounterHiRes() = 0;

    /** Devices in system order; names may repeat. */
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    /** Null when the device cannot be opened. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    /** The layer over the computer's own MIDI devices; lives as long as the program. */
    static MidiDeviceLayer& getSystemLayer();
};
