#pragma once

#include "midi/MidiDeviceLayer.h"

#include <chrono>
#include <functional>
#include <limits>
#include <map>

/** The system's monotonic millisecond counter, to the nanosecond: the same clock as
    juce::Time::getMillisecondCounterHiRes, which resolves microseconds only. */
inline double preciseNowMs() noexcept
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** One message as a virtual output put it on the wire. */
struct WireMessage
{
    juce::MemoryBlock bytes;
    double queuedAtMs = 0.0;     // when the link queued it, on the devices' counter
    double dueMs = 0.0;          // when the link was to write it, likewise
    int samplePosition = 0;      // in the block it was queued with
    double deliveredAtMs = 0.0;  // when it was written, on the system's counter
};

/** MIDI devices that exist only in memory. Outputs hand what is written to them, on
    the writing thread, to whatever is connected to the output's identifier; inputs
    call their callback on the thread that delivers to them. Both can be made late
    from the environment (LateThreads.h).

    The device lists are edited and read on the message thread; delivery works from
    any thread. */
class VirtualMidiDevices final : public MidiDeviceLayer
{
public:
    using Receiver = std::function<void (const WireMessage&)>;

    VirtualMidiDevices()   { outputsFlowing.signal(); }
    ~VirtualMidiDevices() override;

    juce::Array<juce::MidiDeviceInfo> inputs, outputs;

    /** Opening a device with this identifier fails. */
    juce::StringArray refusedIdentifiers;

    /** Any thread. Everything written to outputs with this identifier goes to the receiver. */
    void connectReceiver (const juce::String& outputIdentifier, Receiver receiver);

    /** Any thread. Calls every started input with this identifier, on the calling thread. */
    void deliverToInput (const juce::String& inputIdentifier, const juce::MidiMessage& message);

    /** Any thread. Holds the counter at this value, so that what the plug-in sends is due at
        known times; messages due later than it wait until the counter moves on. NaN lets
        the counter run with the system's again. */
    void holdMillisecondCounter (double ms) noexcept   { heldCounterMs = ms; }

    /** Any thread. While stalled, every write to an output blocks inside the output, as
        when the thread writing is not scheduled, until the stall ends. */
    void stallOutputs (bool shouldStall);

    /** Any thread. Writes blocked in a stalled output right now. */
    int getNumStalledWrites() const noexcept   { return numStalledWrites; }

    /** Any thread. Holds a MIDI-input thread up in the middle of its work: the first time
        afterwards that a thread delivering to an input reads the counter while `when`
        holds (asked on that thread), it stops inside the read until releaseInputThread()
        or for holdLimitMs at most, as when that thread is not scheduled. */
    void holdInputThread (std::function<bool()> when, int holdLimitMs);
    /** Any thread. True once an input thread has been held since holdInputThread(). */
    bool hasHeldInputThread() const noexcept   { return inputThreadHeld; }
    /** Any thread. Lets a held input thread go on, and drops a hold not reached yet. */
    void releaseInputThread();

    /** Any thread. Ports opened and not yet destroyed. */
    int getNumOpenOutputs() const noexcept   { return numOpenOutputs; }
    int getNumOpenInputs() const;

    /** How often the device lists were asked for. */
    int numListQueries = 0;

    double getMillisecondCounterHiRes() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override    { ++numListQueries; return inputs; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override   { ++numListQueries; return outputs; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    class Input;
    class Output;

    void transmit (const juce::String& outputIdentifier, const WireMessage& message);
    void holdInputThreadIfAsked();

    juce::CriticalSection receiverLock, inputLock;
    std::map<juce::String, Receiver> receivers;
    juce::Array<Input*> openInputs;
    juce::WaitableEvent outputsFlowing { true };
    std::atomic<int> numOpenOutputs { 0 }, numStalledWrites { 0 };
    std::atomic<double> heldCounterMs { std::numeric_limits<double>::quiet_NaN() };

    juce::CriticalSection holdLock;
    std::function<bool()> holdCondition;   // empty while no hold waits; guarded by holdLock
    int holdLimitMs = 0;                   // guarded likewise
    std::atomic<bool> holdArmed { false }, inputThreadHeld { false };
    juce::WaitableEvent holdReleased;
};
