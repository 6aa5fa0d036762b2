/*
 * Stands in for the system's MIDI ports, in process: an output the plug-in writes to passes each
 * write as a WireMessage to the receiver connected for its identifier, and deliverToInput calls
 * the callback of every started input with the matching identifier. Tests can stall output writes,
 * pin the millisecond counter, hold the next input-thread read of it until released, and refuse
 * identifiers. Inputs register in openInputs under inputLock, which deliveries also hold; outputs
 * only keep a count.
 */
#include "VirtualMidiDevices.h"
#include "LateThreads.h"

#include <cmath>

namespace
{
    // How many deliveries to inputs are in progress on this thread: a read of the
    // counter inside one is a read by a MIDI-input thread.
    thread_local int deliveriesOnThisThread = 0;
}

class VirtualMidiDevices::Input final : public MidiInputPort
{
public:
    Input (VirtualMidiDevices& d, const juce::String& id, juce::MidiInputCallback* cb)
        : devices (d), identifier (id), callback (cb)
    {
        // Registered under the lock deliveries hold, so an input joins only between deliveries.
        const juce::ScopedLock sl (devices.inputLock);
        devices.openInputs.add (this);
    }

    ~Input() override
    {
        const juce::ScopedLock sl (devices.inputLock);
        // Takes the lock deliveries hold, so an input is never destroyed in the middle of its
        // callback.
        devices.openInputs.removeFirstMatchingValue (this);
    }

    void start() override   { const juce::ScopedLock sl (devices.inputLock); started = true; }
    void stop() override    { const juce::ScopedLock sl (devices.inputLock); started = false; }

    VirtualMidiDevices& devices;
    const juce::String identifier;
    juce::MidiInputCallback* const callback;
    bool started = false;
};

class VirtualMidiDevices::Output final : public MidiOutputPort
{
public:
    Output (VirtualMidiDevices& d, const juce::String& id) : devices (d), identifier (id)
    {
        ++devices.numOpenOutputs;
    }

    ~Output() override
    {
        --devices.numOpenOutputs;
    }

    void sendNow (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) override
    {
        // wait(0) tests the event without blocking; a stalled write counts itself and blocks until
        // stallOutputs(false).
        if (! devices.outputsFlowing.wait (0))
        {
            ++devices.numStalledWrites;
            devices.outputsFlowing.wait();
            --devices.numStalledWrites;
        }

        if (const auto delayMs = LateThreads::portWriteDelayMs(); delayMs > 0)
            juce::Thread::sleep (delayMs);

        WireMessage message;
        message.bytes = { data, (size_t) numBytes };
        message.queuedAtMs = timing.queuedMs;
        message.dueMs = timing.dueMs;
        message.samplePosition = timing.samplePosition;
        // The time the write reached the wire, after any stall or delay.
        message.deliveredAtMs = preciseNowMs();
        devices.transmit (identifier, message);
    }

private:
    VirtualMidiDevices& devices;
    const juce::String identifier;
};

VirtualMidiDevices::~VirtualMidiDevices()
{
    // Every port opened from here must be closed before the devices go.
    jassert (numOpenOutputs == 0 && openInputs.isEmpty());
}

double VirtualMidiDevices::getMillisecondCounterHiRes()
{
    // Only a read made inside a delivery, on an input thread, can be held, and only while a hold
    // is armed.
    if (holdArmed && deliveriesOnThisThread > 0)
        holdInputThreadIfAsked();

    const auto held = heldCounterMs.load();
    // NaN means the counter is not pinned and real time is read.
    return std::isnan (held) ? preciseNowMs() : held;
}

void VirtualMidiDevices::holdInputThread (std::function<bool()> when, int limitMs)
{
    // The event and the flag are reset before arming, so a held thread waits for a new release.
    holdReleased.reset();
    inputThreadHeld = false;

    {
        const juce::ScopedLock sl (holdLock);
        holdCondition = std::move (when);
        holdLimitMs = limitMs;
    }

    // Armed last, once the condition and the limit are in place.
    holdArmed = true;
}

void VirtualMidiDevices::releaseInputThread()
{
    {
        const juce::ScopedLock sl (holdLock);
        holdCondition = nullptr;
        holdArmed = false;
    }

    holdReleased.signal();
}

void VirtualMidiDevices::holdInputThreadIfAsked()
{
    std::function<bool()> when;
    int limitMs = 0;

    {
        const juce::ScopedLock sl (holdLock);
        when = holdCondition;
        limitMs = holdLimitMs;
    }

    // The condition is copied under the lock and run outside it, so it can take other locks.
    if (! when || ! when())
        return;

    {
        // Only the first thread to get here is held.
        const juce::ScopedLock sl (holdLock);

        // Checked again: another thread or a release may have disarmed the hold since the copy.
        if (! holdArmed)
            return;

        holdCondition = nullptr;
        holdArmed = false;
    }

    inputThreadHeld = true;
    // Blocks until releaseInputThread signals or limitMs passes.
    holdReleased.wait (limitMs);
}

void VirtualMidiDevices::stallOutputs (bool shouldStall)
{
    if (shouldStall)
        outputsFlowing.reset();
    else
        outputsFlowing.signal();
}

void VirtualMidiDevices::connectReceiver (const juce::String& outputIdentifier, Receiver receiver)
{
    const juce::ScopedLock sl (receiverLock);
    receivers[outputIdentifier] = std::move (receiver);
}

void VirtualMidiDevices::transmit (const juce::String& outputIdentifier, const WireMessage& message)
{
    Receiver receiver;

    {
        const juce::ScopedLock sl (receiverLock);

        // The receiver is copied under the lock and called outside it, so it can take its own lock
        // or reconnect.
        if (auto found = receivers.find (outputIdentifier); found != receivers.end())
            receiver = found->second;
    }

    if (receiver)
        receiver (message);
}

void VirtualMidiDevices::deliverToInput (const juce::String& inputIdentifier, const juce::MidiMessage& message)
{
    if (const auto delayMs = LateThreads::inputDelayMs(); delayMs > 0)
        juce::Thread::sleep (delayMs);

    // Holding the lock through the callback lets stop() and destruction wait for it.
    const juce::ScopedLock sl (inputLock);
    // Marks this thread as an input thread for getMillisecondCounterHiRes until the callbacks
    // return.
    ++deliveriesOnThisThread;

    for (auto* input : openInputs)
        if (input->started && input->identifier == inputIdentifier && input->callback != nullptr)
            input->callback->handleIncomingMidiMessage (nullptr, message);

    --deliveriesOnThisThread;
}

int VirtualMidiDevices::getNumOpenInputs() const
{
    const juce::ScopedLock sl (inputLock);
    return openInputs.size();
}

std::unique_ptr<MidiInputPort> VirtualMidiDevices::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
    // A refused identifier yields an empty pointer, as a port that cannot be opened.
    if (refusedIdentifiers.contains (identifier))
        return {};

    return std::make_unique<Input> (*this, identifier, callback);
}

std::unique_ptr<MidiOutputPort> VirtualMidiDevices::openOutput (const juce::String& identifier)
{
    if (refusedIdentifiers.contains (identifier))
        return {};

    return std::make_unique<Output> (*this, identifier);
}
