/*
 * Adapts JUCE's MIDI devices to the layer's port interfaces. Input messages pass through
 * JuceInputPort, which forwards them to the caller's callback only while started, under a lock
 * that stop() also takes, so none reaches the callback once stop() has returned. Output writes
 * pass through a SysexPieceJoiner and go out at once when it yields a complete message.
 * getSystemLayer hands every caller the same layer object.
 */
#include "midi/JuceMidiDeviceLayer.h"

namespace
{
    constexpr juce::uint8 sysexStart = 0xf0;
    constexpr juce::uint8 sysexEnd   = 0xf7;
    constexpr juce::uint8 realTimeFirst = 0xf8;   // real-time messages may come inside a SysEx message

    /** JUCE's input, whose stop() does not wait for a callback already running:
        every message passes through here under a lock that stop() takes too. */
    class JuceInputPort final : public MidiInputPort,
                                private juce::MidiInputCallback
    {
    public:
        explicit JuceInputPort (juce::MidiInputCallback& target) : callback (target) {}

        // stop() dereferences input, so a port whose device failed to open skips it.
        ~JuceInputPort() override
        {
            if (input != nullptr)
                stop();
        }

        bool open (const juce::String& identifier)
        {
            input = juce::MidiInput::openDevice (identifier, this);
            return input != nullptr;
        }

        // Marking the port started before the device starts keeps the first messages from being
        // dropped.
        void start() override
        {
            {
                const juce::ScopedLock sl (callbackLock);
                started = true;
            }

            input->start();
        }

        void stop() override
        {
            // Stopping the device before taking the lock lets a callback already running finish;
            // once the lock is held, none is inside the forwarding code, and later ones see
            // started false.
            input->stop();
            const juce::ScopedLock sl (callbackLock);
            started = false;
        }

    private:
        // JUCE's MIDI-input thread.
        void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
        {
            const juce::ScopedLock sl (callbackLock);

            if (started)
                callback.handleIncomingMidiMessage (source, message);
        }

        void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes, double timestamp) override
        {
            const juce::ScopedLock sl (callbackLock);

            if (started)
                callback.handlePartialSysexMessage (source, data, numBytes, timestamp);
        }

        juce::MidiInputCallback& callback;
        juce::CriticalSection callbackLock;
        bool started = false;   // guarded by the lock
        std::unique_ptr<juce::MidiInput> input;
    };

    /** JUCE's output, written to at once: its own sending thread is never started, for it
        drops whatever it gets to more than 200 ms late. */
    class JuceOutputPort final : public MidiOutputPort
    {
    public:
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

        void sendNow (const juce::uint8* data, int numBytes, const MidiWriteTiming&) override
        {
            // The timing is not used; while a SysEx message is still arriving in pieces the joiner
            // returns nothing and nothing is written.
            const auto message = joiner.add (data, numBytes);

            if (! message.isEmpty())
                output->sendMessageNow (juce::MidiMessage (message.getData(), (int) message.getSize()));
        }

    private:
        std::unique_ptr<juce::MidiOutput> output;
        SysexPieceJoiner joiner;   // one writer at a time, as for every output of the layer
    };
}

// For example, F0 01 02 is kept and returns nothing, then 03 F7 is appended and F0 01 02 03 F7
// returns; an F8 in between returns alone and leaves the pieces pending, while a 90 drops them.
juce::MemoryBlock SysexPieceJoiner::add (const juce::uint8* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return {};

    const auto first = data[0];

    if (first == sysexStart)
    {
        pending.reset();
    }
    else if (first >= 0x80 && first != sysexEnd)
    {
        if (first < realTimeFirst)
            pending.reset();

        return { data, (size_t) numBytes };
    }
    else if (pending.isEmpty())
    {
        return {};
    }

    pending.append (data, (size_t) numBytes);

    if (data[numBytes - 1] != sysexEnd)
        return {};

    juce::MemoryBlock whole;
    // Swapping leaves pending empty, so the next write must start a new message to be kept.
    whole.swapWith (pending);
    return whole;
}

juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceLayer::getAvailableInputs()   { return juce::MidiInput::getAvailableDevices(); }
juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceLayer::getAvailableOutputs()  { return juce::MidiOutput::getAvailableDevices(); }

std::unique_ptr<MidiInputPort> JuceMidiDeviceLayer::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
    if (callback == nullptr)
        return {};

    auto input = std::make_unique<JuceInputPort> (*callback);
    // A device that fails to open destroys the port with input still null.
    return input->open (identifier) ? std::move (input) : nullptr;
}

std::unique_ptr<MidiOutputPort> JuceMidiDeviceLayer::openOutput (const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<JuceOutputPort> (std::move (output));

    return {};
}

MidiDeviceLayer& MidiDeviceLayer::getSystemLayer()
{
    static JuceMidiDeviceLayer layer;
    return layer;
}
