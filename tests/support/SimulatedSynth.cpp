/*
 * Simulates the synthesizer: what the plug-in writes to one virtual output is recorded and run
 * byte by byte through a small MIDI parser, which applies program change, bank select, paired
 * MSB/LSB controllers and switch controllers to the edit buffer and acts on SysEx requests and
 * dumps. Answers and explicit sends go to OutThread, which keeps a time-ordered queue and delivers
 * each message to the virtual input when it falls due. One lock guards all synth state; receive
 * holds it through parsing and answering. The fault settings change or hold back the dumps it
 * sends.
 */
#include "SimulatedSynth.h"
#include "codec/SysexMessages.h"
#include "midi/JuceMidiDeviceLayer.h"

#include <atomic>
#include <list>
#include <memory>
#include <thread>

namespace
{
    struct SoundController
    {
        // valueIndex is the edit-buffer index the controller writes; controller is its MSB
        // controller number.
        int valueIndex, controller;
    };

    // The instrument's own controller layout: the MSB controller of each
    // continuous sound parameter (its LSB is 32 higher)...
    constexpr SoundController continuousControllers[] =
    {
        { 17, 3 },  { 18, 5 },  { 19, 6 },  { 20, 8 },  { 21, 10 }, { 22, 12 }, { 23, 9 },
        { 24, 11 }, { 25, 13 }, { 26, 20 }, { 27, 14 }, { 28, 15 }, { 29, 16 }, { 30, 17 },
        { 31, 18 }, { 32, 19 }, { 33, 21 }, { 34, 27 }, { 35, 22 }, { 37, 23 }, { 38, 24 },
        { 39, 25 }, { 40, 26 }, { 41, 28 }, { 42, 29 }, { 43, 30 }, { 44, 31 }, { 45, 7 },
    };

    struct SwitchController
    {
        // step is the span of controller values that makes one switch position; inverted swaps
        // positions 0 and 1.
        int valueIndex, controller, step;
        bool inverted;
    };

    // ...and the controller of each switch, with the controller step of one position.
    constexpr SwitchController switchControllers[] =
    {
        { 46, 67, 32, false }, { 47, 68, 16, false }, { 48, 69, 16, false }, { 49, 70, 32, false },
        { 50, 71, 16, false }, { 51, 72, 16, false }, { 52, 73, 32, false }, { 53, 74, 16, false },
        { 54, 75, 16, false }, { 55, 76, 16, false }, { 56, 77, 127, false }, { 57, 78, 127, false },
        { 58, 79, 127, true }, { 59, 80, 127, true }, { 60, 81, 127, false }, { 61, 82, 127, false },
        { 62, 83, 127, false }, { 63, 84, 127, false }, { 64, 85, 127, false }, { 65, 86, 127, false },
        { 66, 87, 127, false }, { 67, 88, 127, false }, { 68, 65, 127, false },
    };

    // Program change and channel pressure are two bytes long; every other status is taken as
    // three.
    int messageLength (juce::uint8 status) noexcept
    {
        switch (status & 0xf0)
        {
            case 0xc0: case 0xd0: return 2;
            default:              return 3;
        }
    }
}

//==============================================================================
class SimulatedSynth::OutThread final : public juce::Thread
{
public:
    OutThread (VirtualMidiDevices& d, const juce::String& id) : juce::Thread ("synth midi out"), devices (d), identifier (id)
    {
        // The thread runs from construction; every message it delivers goes to the one input
        // identifier.
        startThread();
    }

    ~OutThread() override   { stopThread (5000); }

    void add (const juce::MidiMessage& message, int delayMs)
    {
        // Counted before queueing, so hasSentEverything cannot report true between this call and
        // delivery.
        ++unsent;

        {
            const juce::ScopedLock sl (lock);
            const auto due = juce::Time::getMillisecondCounterHiRes() + delayMs;
            // Inserted after every entry due at or before it, so messages due at the same time
            // leave in the order they were added, as the split dumps need.
            auto position = std::find_if (queue.begin(), queue.end(), [due] (const auto& e) { return e.first > due; });
            queue.insert (position, { due, message });
        }

        // Wakes run so a message due sooner than the current wait is not held back.
        notify();
    }

    bool hasSentEverything() const noexcept   { return unsent == 0; }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            juce::MidiMessage next;
            int waitMs = 100;

            {
                const juce::ScopedLock sl (lock);

                if (! queue.empty())
                {
                    const auto untilDue = queue.front().first - juce::Time::getMillisecondCounterHiRes();
                    // A message 0.3 ms from due still waits 1 ms; only a message already due is
                    // taken.
                    waitMs = untilDue <= 0.0 ? 0 : juce::jmax (1, (int) std::ceil (untilDue));

                    if (waitMs == 0)
                    {
                        next = queue.front().second;
                        queue.pop_front();
                    }
                }
            }

            if (waitMs > 0)
            {
                wait (waitMs);
            }
            else
            {
                // Delivered outside the lock so add can run while the plug-in's callback is busy;
                // unsent only drops once that callback has returned.
                devices.deliverToInput (identifier, next);
                --unsent;
            }
        }
    }

    VirtualMidiDevices& devices;
    const juce::String identifier;
    juce::CriticalSection lock;
    std::list<std::pair<double, juce::MidiMessage>> queue;
    std::atomic<int> unsent { 0 };   // a message counts until the plug-in's input callback has returned from it
};

//==============================================================================
SimulatedSynth::SimulatedSynth (VirtualMidiDevices& d, const juce::String& listensToOutput, const juce::String& talksToInput)
    : devices (d), outputIdentifier (listensToOutput), inputIdentifier (talksToInput)
{
    // Banks 0 to 6 load factory series 4, program set i, and bank 7 series 1, set 0.
    for (int i = 0; i < numBanks; ++i)
    {
        banks[(size_t) i] = std::make_unique<AutoBank> (i);

        if (i < 7)
            banks[(size_t) i]->loadFactoryBank (4, i);
        else
            banks[(size_t) i]->loadFactoryBank (1, 0);
    }

    editBuffer = banks[0]->getProgram (0);
    // The thread exists before the receiver is connected, so the first request heard can already
    // be answered.
    outThread = std::make_unique<OutThread> (devices, inputIdentifier);
    devices.connectReceiver (outputIdentifier, [this] (const WireMessage& m) { receive (m); });
}

SimulatedSynth::~SimulatedSynth()
{
    // Disconnected first so no receive can run while the thread is torn down.
    devices.connectReceiver (outputIdentifier, {});
    outThread.reset();
}

void SimulatedSynth::setFaults (const Faults& newFaults)
{
    const juce::ScopedLock sl (lock);
    faults = newFaults;
    // answerLimit counts answers from this call on.
    answers = 0;
}

ProgramRecord SimulatedSynth::getEditBuffer() const   { const juce::ScopedLock sl (lock); return editBuffer; }
void SimulatedSynth::setEditBuffer (const ProgramRecord& record)  { const juce::ScopedLock sl (lock); editBuffer = record; }
int SimulatedSynth::getCurrentBank() const       { const juce::ScopedLock sl (lock); return bank; }
int SimulatedSynth::getCurrentProgram() const    { const juce::ScopedLock sl (lock); return program; }
int SimulatedSynth::getNumRequests() const       { const juce::ScopedLock sl (lock); return requests; }

ProgramRecord SimulatedSynth::getProgram (int bankIndex, int slot) const
{
    return juce::isPositiveAndBelow (bankIndex, numBanks) ? banks[(size_t) bankIndex]->getProgram (slot) : ProgramRecord();
}

std::vector<WireMessage> SimulatedSynth::getReceived() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

std::vector<juce::MemoryBlock> SimulatedSynth::getReceivedMessages() const
{
    const juce::ScopedLock sl (lock);
    std::vector<juce::MemoryBlock> messages;
    // Collects pieces of SysEx in order; a non-empty result is one whole message.
    SysexPieceJoiner joiner;

    // As the system's output port joins what it is given before it puts it on the wire.
    for (const auto& m : received)
    {
        auto message = joiner.add (static_cast<const juce::uint8*> (m.bytes.getData()), (int) m.bytes.getSize());

        if (! message.isEmpty())
            messages.push_back (std::move (message));
    }

    return messages;
}

void SimulatedSynth::clearReceived()
{
    const juce::ScopedLock sl (lock);
    received.clear();
}

//==============================================================================
void SimulatedSynth::receive (const WireMessage& message)
{
    // Recording and parsing happen under one lock, so a reader never sees a message recorded whose
    // effects are not applied.
    const juce::ScopedLock sl (lock);
    received.push_back (message);

    for (size_t i = 0; i < message.bytes.getSize(); ++i)
        parse ((juce::uint8) message.bytes[i]);
}

void SimulatedSynth::parse (juce::uint8 byte)
{
    // Real-time bytes are dropped wherever they come, even inside SysEx, so dumps split with 0xFE
    // and 0xF8 still parse.
    if (byte >= 0xf8)
        return;

    if (byte == 0xf0)
    {
        parsing.replaceAll (&byte, 1);
        inSysex = true;
        return;
    }

    if (inSysex)
    {
        parsing.append (&byte, 1);

        if (byte == 0xf7)
        {
            inSysex = false;
            applySysex (parsing);
        }

        return;
    }

    // A new status byte starts a message and sets how many bytes it needs.
    if (byte >= 0x80)
    {
        parsing.replaceAll (&byte, 1);
        expectedLength = messageLength (byte);
        return;
    }

    // Data bytes with no status before them are ignored.
    if (parsing.isEmpty())
        return;

    parsing.append (&byte, 1);

    if ((int) parsing.getSize() == expectedLength)
    {
        applyChannelMessage (static_cast<const juce::uint8*> (parsing.getData()), expectedLength);
        // Keeps the status byte so further data bytes reuse it.
        parsing.setSize (1);   // running status
    }
}

void SimulatedSynth::applyChannelMessage (const juce::uint8* bytes, int size)
{
    // Two-byte messages have no second data byte; 0 stands in.
    const int d1 = bytes[1], d2 = size > 2 ? bytes[2] : 0;

    if ((bytes[0] & 0xf0) == 0xc0)
    {
        // The program number is kept even when the bank is out of range and nothing is loaded.
        program = d1;

        if (juce::isPositiveAndBelow (bank, numBanks))
            editBuffer = banks[(size_t) bank]->getProgram (program);

        return;
    }

    if ((bytes[0] & 0xf0) != 0xb0)
        return;

    // Controller 32 selects the bank here; no other bank controller is read.
    if (d1 == 32)
    {
        bank = d2;
        return;
    }

    for (const auto& c : continuousControllers)
    {
        if (d1 == c.controller)
        {
            pendingMsbController = d1;
            pendingMsbValue = d2;
            return;
        }

        if (d1 == c.controller + 32 && pendingMsbController == c.controller)
        {
            // The 14-bit value is cut to 8 bits and put in the high byte: MSB 10 and LSB 64 give
            // 1344, then 21, then 5376. The pending MSB is not cleared, so a later LSB alone
            // reuses it.
            editBuffer.set (c.valueIndex, (juce::int16) (((pendingMsbValue * 128 + d2) / 64) * 256));
            return;
        }
    }

    for (const auto& s : switchControllers)
    {
        if (d1 == s.controller)
        {
            // With step 32, value 70 is position 2; with step 127 and inversion, value 127 is
            // position 1 and is stored as 0.
            const auto position = d2 / s.step;
            editBuffer.set (s.valueIndex, (juce::int16) (s.inverted ? 1 - position : position));
            return;
        }
    }
}

void SimulatedSynth::applySysex (const juce::MemoryBlock& message)
{
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());
    const auto size = message.getSize();

    // Byte 4 holds the message type and byte 5 the slot; anything too short or from another maker
    // or instrument is ignored.
    if (size < 6 || bytes[1] != SysexMessages::manufacturerId || bytes[2] != SysexMessages::instrumentId)
        return;

    const auto type = bytes[4];

    if (type == SysexMessages::editBufferRequestType && size == SysexMessages::editBufferRequestSize)
    {
        answer (SysexMessages::makeEditBufferDump (packProgram (editBuffer), 0));
    }
    else if (type == SysexMessages::programRequestType && size == SysexMessages::programRequestSize
             && juce::isPositiveAndBelow (bank, numBanks))
    {
        answer (SysexMessages::makeProgramDump (banks[(size_t) bank]->packProgramSlot (bytes[5]), bytes[5], 0));
    }
    else if (type == SysexMessages::editBufferDumpType && size == SysexMessages::editBufferDumpSize)
    {
        unpackProgram (bytes + SysexMessages::editBufferDumpPackedOffset, std::tuple_size<PackedProgram>::value, editBuffer);
    }
    else if (type == SysexMessages::programDumpType && size == SysexMessages::programDumpSize
             && juce::isPositiveAndBelow (bank, numBanks))
    {
        // The dump is stored from the byte after F0 into the current bank's slot named in byte 5.
        banks[(size_t) bank]->storeDump (bytes[5], bytes + 1, SysexMessages::editBufferDumpSize);
    }
}

void SimulatedSynth::answer (juce::MemoryBlock dump)
{
    // Every request is counted, even one that goes unanswered.
    ++requests;

    if (faults.silent || (faults.answerLimit >= 0 && answers >= faults.answerLimit))
        return;

    ++answers;
    sendDump (std::move (dump), faults.answerDelayMs);
}

//==============================================================================
void SimulatedSynth::send (const juce::MidiMessage& message, int delayMs)
{
    outThread->add (message, delayMs);
}

bool SimulatedSynth::hasSentEverything() const
{
    return outThread->hasSentEverything();
}

void SimulatedSynth::sendEditBufferDump()
{
    const juce::ScopedLock sl (lock);
    sendDump (SysexMessages::makeEditBufferDump (packProgram (editBuffer), 0), 0);
}

void SimulatedSynth::sendProgramDump (int slot)
{
    const juce::ScopedLock sl (lock);

    if (juce::isPositiveAndBelow (bank, numBanks))
        sendDump (SysexMessages::makeProgramDump (banks[(size_t) bank]->packProgramSlot (slot), slot, 0), 0);
}

void SimulatedSynth::sendDump (juce::MemoryBlock dump, int delayMs)
{
    if (faults.dumpSizeChange < 0)
        dump.removeSection (dump.getSize() - 1 + (size_t) faults.dumpSizeChange, (size_t) -faults.dumpSizeChange);
    else if (faults.dumpSizeChange > 0)
        dump.insert (juce::MemoryBlock ((size_t) faults.dumpSizeChange, true).getData(), (size_t) faults.dumpSizeChange, dump.getSize() - 1);

    if (! faults.foreignHeader.empty())
        dump.copyFrom (faults.foreignHeader.data(), 1, faults.foreignHeader.size());

    if (! faults.splitWithRealtime)
    {
        send (juce::MidiMessage (dump.getData(), (int) dump.getSize()), delayMs);
        return;
    }

    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());
    // A 100-byte dump goes out as 33, 33 and 34 bytes, with 0xFE and 0xF8 between; all share one
    // delay, so the queue keeps them in order.
    const auto third = (int) dump.getSize() / 3;
    const juce::uint8 activeSensing = 0xfe, clock = 0xf8;

    send (juce::MidiMessage (bytes, third), delayMs);
    send (juce::MidiMessage (&activeSensing, 1), delayMs);
    send (juce::MidiMessage (bytes + third, third), delayMs);
    send (juce::MidiMessage (&clock, 1), delayMs);
    send (juce::MidiMessage (bytes + 2 * third, (int) dump.getSize() - 2 * third), delayMs);
}
