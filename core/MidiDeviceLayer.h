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

/** An opened MIDI output with a sending thread that delivers queued messages in
    order of due time. Destruction stops the thread. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** Any thread. */
    virtual void startBackgroundThread() = 0;
    /** Any thread; waits up to 5 s for the sending thread, which discards whatever is still queued. */
    virtual void stopBackgroundThread() = 0;
    /** Any thread. */
    virtual void clearAllPendingMessages() = 0;

    /** Any thread. Each event is due at millisecondCounterToStartAt plus its sample
        position converted at the given rate. */
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer, double millisecondCounterToStartAt,
                                      double samplesPerSecondForBuffer) = 0;

    /** Writes raw bytes to the device at once, on the calling thread, bypassing the
        queue. The bytes may be a piece of a longer SysEx message. */
    virtual void sendNow (const juce::uint8* data, int numBytes) = 0;
};

/** The system's MIDI devices: the one seam between the MIDI link and the outside
    world. Message thread only, except where said. */
class MidiDeviceLayer
{
public:
    virtual ~MidiDeviceLayer() = default;

    /** Any thread, the audio thread included, without locking: the millisecond counter
        on which the outputs' sending threads measure due times. */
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
