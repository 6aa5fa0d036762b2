/*
 * Adapts JUCE's MIDI input and output devices to the MidiInputPort and MidiOutputPort interfaces,
 * and provides the one system layer that lists and opens them. Each port owns its JUCE device
 * through a unique_ptr, so the device lives exactly as long as the port. The output port's sendNow
 * passes bytes through a SysexPieceJoiner under a lock, so a system-exclusive message sent in
 * several pieces reaches the device as one message once its last piece arrives.
 */
#include "JuceMidiDeviceLayer.h"

namespace
{
    constexpr juce::uint8 sysexStart = 0xf0;
    constexpr juce::uint8 sysexEnd   = 0xf7;

    class JuceInputPort final : public MidiInputPort
    {
    public:
        explicit JuceInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}

        void start() override  { input->start(); }
        void stop() override   { input->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> input;
    };

    class JuceOutputPort final : public MidiOutputPort
    {
    public:
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

        void startBackgroundThread() override     { output->startBackgroundThread(); }
        void stopBackgroundThread() override      { output->stopBackgroundThread(); }
        void clearAllPendingMessages() override   { output->clearAllPendingMessages(); }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double sampleRate) override
        {
            output->sendBlockOfMessages (buffer, startMs, sampleRate);
        }

        void sendNow (const juce::uint8* data, int numBytes) override
        {
            const juce::ScopedLock sl (joinerLock);
            const auto message = joiner.add (data, numBytes);

            if (! message.isEmpty())
                output->sendMessageNow (juce::MidiMessage (message.getData(), (int) message.getSize()));
        }

    private:
        std::unique_ptr<juce::MidiOutput> output;
        juce::CriticalSection joinerLock;
        SysexPieceJoiner joiner;
    };
}

// Returns a finished message or an empty block. A piece starting with 0xf0 discards any unfinished
// message and starts a new one; a piece without it, while nothing is pending, is a whole short
// message returned unchanged; anything else is appended. E.g. pieces F0 41 10 then 42 F7 give
// nothing, then F0 41 10 42 F7.
juce::MemoryBlock SysexPieceJoiner::add (const juce::uint8* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return {};

    if (data[0] == sysexStart)
        pending.reset();
    else if (pending.isEmpty())
        return { data, (size_t) numBytes };

    pending.append (data, (size_t) numBytes);

    if (data[numBytes - 1] != sysexEnd)
        return {};

    juce::MemoryBlock whole;
    // Swapping hands over the collected bytes and leaves pending empty, so the next piece that
    // does not start with 0xf0 is again a short message.
    whole.swapWith (pending);
    return whole;
}

juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceLayer::getAvailableInputs()   { return juce::MidiInput::getAvailableDevices(); }
juce::Array<juce::MidiDeviceInfo> JuceMidiDeviceLayer::getAvailableOutputs()  { return juce::MidiOutput::getAvailableDevices(); }

std::unique_ptr<MidiInputPort> JuceMidiDeviceLayer::openInput (const juce::String& identifier, juce::MidiInputCallback* callback)
{
    if (auto input = juce::MidiInput::openDevice (identifier, callback))
        return std::make_unique<JuceInputPort> (std::move (input));

    return {};
}

std::unique_ptr<MidiOutputPort> JuceMidiDeviceLayer::openOutput (const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<JuceOutputPort> (std::move (output));

    return {};
}

MidiDeviceLayer& MidiDeviceLayer::getSystemLayer()
{
    // A function-local static is built once, on first use, and lives until the program ends.
    static JuceMidiDeviceLayer layer;
    return layer;
}
