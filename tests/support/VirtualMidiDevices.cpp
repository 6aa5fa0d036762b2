#include "VirtualMidiDevices.h"

#include <cmath>
#include <list>

class VirtualMidiDevices::Input final : public MidiInputPort
{
public:
    Input (VirtualMidiDevices& d, const juce::String& id, juce::MidiInputCallback* cb)
        : devices (d), identifier (id), callback (cb)
    {
        const juce::ScopedLock sl (devices.inputLock);
        devices.openInputs.add (this);
    }

    ~Input() override
    {
        const juce::ScopedLock sl (devices.inputLock);
        devices.openInputs.removeFirstMatchingValue (this);
    }

    void start() override   { const juce::ScopedLock sl (devices.inputLock); started = true; }
    void stop() override    { const juce::ScopedLock sl (devices.inputLock); started = false; }

    VirtualMidiDevices& devices;
    const juce::String identifier;
    juce::MidiInputCallback* const callback;
    bool started = false;
};

class VirtualMidiDevices::Output final : public MidiOutputPort,
                                         private juce::Thread
{
public:
    Output (VirtualMidiDevices& d, const juce::String& id)
        : juce::Thread ("virtual midi out"), devices (d), identifier (id)
    {
        ++devices.numOpenOutputs;
    }

    ~Output() override
    {
        stopThread (5000);
        --devices.numOpenOutputs;
    }

    void startBackgroundThread() override   { startThread(); }
    void stopBackgroundThread() override    { stopThread (5000); }

    void clearAllPendingMessages() override
    {
        const juce::ScopedLock sl (lock);
        devices.numUndelivered -= (int) pending.size();
        pending.clear();
    }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double sampleRate) override
    {
        const auto queuedAt = preciseNowMs();

        {
            const juce::ScopedLock sl (lock);

            for (const auto metadata : buffer)
            {
                WireMessage message;
                message.bytes = { metadata.data, (size_t) metadata.numBytes };
                message.queuedAtMs = queuedAt;
                message.dueMs = startMs + metadata.samplePosition * 1000.0 / sampleRate;
                message.samplePosition = metadata.samplePosition;

                // After every message due at the same time or earlier, as the real output does;
                // sought from the back, where a new message nearly always goes, so that a long
                // queue does not keep the sending thread from the lock.
                auto after = std::find_if (pending.rbegin(), pending.rend(),
                                           [due = message.dueMs] (const WireMessage& m) { return m.dueMs <= due; });
                pending.insert (after.base(), std::move (message));
                ++devices.numUndelivered;
            }
        }

        notify();
    }

    void sendNow (const juce::uint8* data, int numBytes) override
    {
        WireMessage message;
        message.bytes = { data, (size_t) numBytes };
        message.queuedAtMs = message.deliveredAtMs = preciseNowMs();
        message.direct = true;
        devices.transmit (identifier, message);
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            WireMessage next;
            int waitMs = 100;

            {
                const juce::ScopedLock sl (lock);

                if (! pending.empty())
                {
                    const auto untilDue = pending.front().dueMs - preciseNowMs();

                    if (untilDue <= 0.0)
                    {
                        next = std::move (pending.front());
                        pending.pop_front();
                        waitMs = 0;
                    }
                    else
                    {
                        waitMs = juce::jmax (1, (int) std::ceil (untilDue));
                    }
                }
            }

            if (waitMs > 0)
            {
                wait (waitMs);
                continue;
            }

            next.deliveredAtMs = preciseNowMs();
            devices.transmit (identifier, next);
            --devices.numUndelivered;
        }

        // Like the system's outputs, a stopped thread leaves nothing queued.
        clearAllPendingMessages();
    }

    VirtualMidiDevices& devices;
    const juce::String identifier;
    juce::CriticalSection lock;
    std::list<WireMessage> pending;
};

VirtualMidiDevices::~VirtualMidiDevices()
{
    jassert (numOpenOutputs == 0 && openInputs.isEmpty());
}

double VirtualMidiDevices::getMillisecondCounterHiRes()
{
    const auto held = heldCounterMs.load();
    return std::isnan (held) ? preciseNowMs() : held;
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

        if (auto found = receivers.find (outputIdentifier); found != receivers.end())
            receiver = found->second;
    }

    if (receiver)
        receiver (message);
}

void VirtualMidiDevices::deliverToInput (const juce::String& inputIdentifier, const juce::MidiMessage& message)
{
    // Holding the lock through the callback lets stop() and destruction wait for it.
    const juce::ScopedLock sl (inputLock);

    for (auto* input : openInputs)
        if (input->started && input->identifier == inputIdentifier && input->callback != nullptr)
            input->callback->handleIncomingMidiMessage (nullptr, message);
}

int VirtualMidiDevices::getNumOpenInputs() const
{
    const juce::ScopedLock sl (inputLock);
    return openInputs.size();
}

std::unique_ptr<MidiInputPort> VirtualMidiDevices::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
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
