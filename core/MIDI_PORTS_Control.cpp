/*
 * Keeps the lists of MIDI input and output devices, tracks one selected input and one selected
 * output, and sends MIDI to the selected output. Outgoing messages are built as MidiBuffers with
 * every event at sample 0 and handed to the port's sendBlockOfMessages under lock, which also
 * guards the output list, the output selection and outputOpen. Output ports are held by
 * shared_ptr, so a replaced or closed port is destroyed outside the lock, and a long sysex keeps
 * its own share while sending. Audio-block sends go through audioTimeline and audioOutbox instead
 * of the port.
 */
#include "MIDI_PORTS_Control.h"

#include <cmath>

namespace
{
    // The unsigned cast turns negatives into large values, so only 0..16 pass; channelBits then
    // maps both 0 and 1 to bits 0, and e.g. channel 10 to 9.
    bool isChannelAccepted (int channel) noexcept   { return (unsigned int) channel <= 16u; }

    juce::uint8 channelBits (int channel) noexcept  { return (juce::uint8) juce::jlimit (0, 15, channel - 1); }

    // Keeps the low seven bits: 130 becomes 2 and -1 becomes 127.
    juce::uint8 dataByte (int value) noexcept       { return (juce::uint8) (value & 0x7f); }

    constexpr double immediateRate = 1000.0;   // with every event at sample 0, any rate will do

    juce::StringArray namesOf (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list)
    {
        juce::StringArray names;

        for (const auto* entry : list)
            names.add (entry->deviceInfo.name);

        return names;
    }
}

MIDI_PORTS_Control::MIDI_PORTS_Control (MidiDeviceLayer& deviceLayer) : devices (deviceLayer) {}

// Immediate sends are stamped to the whole millisecond, delayed ones finer.
double MIDI_PORTS_Control::immediateStartMs() const        { return std::floor (devices.getMillisecondCounterHiRes()); }
double MIDI_PORTS_Control::delayedStartMs (int delayMs) const  { return devices.getMillisecondCounterHiRes() + delayMs; }

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // Ports are closed first; the output list then leaves under the lock with outputOpen cleared,
    // so no sender can reach it, and its entries are released after the lock.
    closeInputs();

    if (selectedOutput >= 0)
        closeDevice (false, selectedOutput);

    DeviceList released;

    {
        const juce::ScopedLock sl (lock);
        outputOpen = false;
        released.swapWith (outputDevices);
    }

    released.clear();
    inputDevices.clear();
}

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& list, bool isInput) const
{
    // Compares sizes, then entries in order, so a reordered list also counts as changed.
    const auto& kept = isInput ? inputDevices : outputDevices;

    if (list.size() != kept.size())
        return true;

    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i) != kept.getObjectPointerUnchecked (i)->deviceInfo)
            return true;

    return false;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto list = isInput ? devices.getAvailableInputs() : devices.getAvailableOutputs();

    if (! hasDeviceListChanged (list, isInput))
        return;

    auto& kept = listFor (isInput);
    DeviceList rebuilt;

    // Rebuilds in the system's order, reusing an existing entry for each device so its open port
    // survives; the contains check gives two identical devices two distinct entries.
    for (const auto& info : list)
    {
        MidiDeviceListEntry::Ptr entry;

        for (auto* candidate : kept)
        {
            if (candidate->deviceInfo == info && ! rebuilt.contains (candidate))
            {
                entry = candidate;
                break;
            }
        }

        rebuilt.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (info)));
    }

    {
        // The selection keeps naming the same device, so no sender can reach an
        // entry it did not choose; a device that went away closes the selection.
        const juce::ScopedLock sl (lock);
        auto& selected = isInput ? selectedInput : selectedOutput;
        // kept[selected] is null for -1 or an index past the list, so the selection then becomes
        // -1.
        const auto* selectedEntry = kept[selected].get();
        kept.swapWith (rebuilt);
        selected = selectedEntry != nullptr ? kept.indexOf (selectedEntry) : -1;

        if (selected < 0)
        {
            if (isInput)
                inputOpen = false;
            else
                outputOpen = false;
        }
    }

    // The entries that were not carried over close their ports here, outside the lock.
}

void MIDI_PORTS_Control::openDevice (bool isInput, int index, juce::MidiInputCallback* callback)
{
    if (isInput)
    {
        // The input selection is cleared first, so a failed open or an index outside the list
        // leaves no input selected.
        selectedInput = -1;
        inputOpen = false;
        inputNames = namesOf (inputDevices);

        if (auto entry = inputDevices[index])
        {
            entry->inDevice = devices.openInput (entry->deviceInfo.identifier, callback);

            if (entry->inDevice != nullptr)
            {
                inputOpen = true;
                entry->inDevice->start();
                selectedInput = index;
            }
        }

        return;
    }

    // The port is opened and its thread started before taking the lock, so senders wait only for
    // the swap.
    outputNames = namesOf (outputDevices);

    auto entry = outputDevices[index];
    std::shared_ptr<MidiOutputPort> opened;

    if (entry != nullptr)
    {
        opened = devices.openOutput (entry->deviceInfo.identifier);

        if (opened != nullptr)
            opened->startBackgroundThread();
    }

    std::shared_ptr<MidiOutputPort> replaced;

    {
        const juce::ScopedLock sl (lock);
        selectedOutput = -1;
        outputOpen = false;

        if (entry != nullptr)
        {
            // The entry takes the new port even when opening failed, so a failed open also drops
            // the entry's old port.
            replaced = std::exchange (entry->outDevice, opened);

            if (opened != nullptr)
            {
                selectedOutput = index;
                outputOpen = true;
            }
        }
    }

    // The replaced port (its sending thread stopped) is destroyed here, outside the lock.
}

void MIDI_PORTS_Control::openDevice (bool isInput, const PortName& port, juce::MidiInputCallback* callback)
{
    updateDeviceList (isInput);
    // Refreshing first means the name is looked up among the current devices; any index outside
    // the list opens nothing.
    openDevice (isInput, port.findIn (namesOf (listFor (isInput))), callback);
}

PortName MIDI_PORTS_Control::getOpenPort (bool isInput) const
{
    if (! (isInput ? inputOpen : outputOpen.load()))
        return {};

    return PortName::at (namesOf (isInput ? inputDevices : outputDevices), isInput ? selectedInput : selectedOutput);
}

void MIDI_PORTS_Control::closeDevice (bool isInput, int index)
{
    auto entry = listFor (isInput)[index];

    if (entry == nullptr)
        return;

    if (isInput)
    {
        if (entry->inDevice != nullptr)
        {
            entry->inDevice->stop();
            entry->inDevice.reset();
            inputOpen = false;
        }

        return;
    }

    // The port leaves the entry under the lock; this local share destroys it after the lock is
    // released, unless a sysex sender still holds one.
    std::shared_ptr<MidiOutputPort> closed;

    {
        const juce::ScopedLock sl (lock);
        closed = std::move (entry->outDevice);

        // outputOpen is cleared only when the closed port was the selected one.
        if (closed != nullptr && index == selectedOutput)
            outputOpen = false;
    }
}

void MIDI_PORTS_Control::closeInputs()
{
    for (int i = 0; i < inputDevices.size(); ++i)
        closeDevice (true, i);
}

void MIDI_PORTS_Control::refreshMidiInputNames()
{
    updateDeviceList (true);
    inputNames = namesOf (inputDevices);
}

void MIDI_PORTS_Control::refreshMidiOutputNames()
{
    updateDeviceList (false);
    outputNames = namesOf (outputDevices);
}

//==============================================================================
void MIDI_PORTS_Control::queue (const juce::MidiBuffer& buffer, double startMs, double sampleRate)
{
    const juce::ScopedLock sl (lock);
    queueLocked (buffer, startMs, sampleRate);
}

void MIDI_PORTS_Control::queueLocked (const juce::MidiBuffer& buffer, double startMs, double sampleRate)
{
    // Callers hold lock. With no selection the lookup gives null and nothing is sent; a rate of 0
    // or less falls back to immediateRate.
    if (! outputOpen)
        return;

    if (auto entry = outputDevices[selectedOutput])
        if (entry->outDevice != nullptr)
            entry->outDevice->sendBlockOfMessages (buffer, startMs, sampleRate > 0.0 ? sampleRate : immediateRate);
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    // Events sit at sample 0 and start at the current whole millisecond, so they are due at once.
    queue (buffer, immediateStartMs(), immediateRate);
}

void MIDI_PORTS_Control::sendAudioBlock (const juce::MidiBuffer& messages, int numSamples, int delayMs, double sampleRate) noexcept
{
    // The timeline advances on every block, even an empty one or with the output closed, so block
    // start times stay continuous; only non-empty blocks with an open output reach the outbox.
    const auto lastPosition = messages.isEmpty() ? -1 : messages.getLastEventTime();
    const auto startMs = audioTimeline.startBlock (devices.getMillisecondCounterHiRes(), delayMs, numSamples, sampleRate, lastPosition);

    if (outputOpen && ! messages.isEmpty())
        audioOutbox.post (messages, startMs, sampleRate);
}

void MIDI_PORTS_Control::sendShortNow (std::initializer_list<juce::uint8> bytes)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (bytes.begin(), (int) bytes.size(), 0);
    sendNow (buffer);
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xb0 + channelBits (channel)), dataByte (controller), dataByte (value) });
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (juce::isPositiveAndBelow (program, 128))
        sendShortNow ({ (juce::uint8) (0xc0 + channelBits (channel)), dataByte (program) });
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    // The 14-bit value goes out as its low seven bits, then its high seven; e.g. 8192 gives 0x00,
    // 0x40.
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xe0 + channelBits (channel)), dataByte (value), dataByte (value >> 7) });
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    // Velocity is taken modulo 256 and capped at 127: 200 sends 127, 300 sends 44.
    const auto lowByte = velocity & 0xff;

    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0x90 + channelBits (channel)), dataByte (note), (juce::uint8) (lowByte >= 128 ? 127 : lowByte) });
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)
{
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0x80 + channelBits (channel)), dataByte (note), 0 });
}

void MIDI_PORTS_Control::sendPolyAftertouch (int channel, int note, int value)
{
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xa0 + channelBits (channel)), dataByte (note), dataByte (value) });
}

void MIDI_PORTS_Control::sendChannelPressure (int channel, int value)
{
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xd0 + channelBits (channel)), dataByte (value) });
}

//==============================================================================
void MIDI_PORTS_Control::sendSysex (juce::MemoryBlock message)
{
    const auto size = (int) message.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());

    if (size == 0)
        return;

    // A message that fits one piece goes out as one event. A longer one bypasses the port's queue:
    // pending messages are dropped, the sending thread stops, the bytes go through the port's
    // sendNow in pieces of sysexPieceSize with a shorter last piece, and the thread restarts.
    if (size <= sysexPieceSize)
    {
        juce::MidiBuffer buffer;
        buffer.addEvent (bytes, size, 0);
        sendNow (buffer);
        return;
    }

    // Holding a share of the port keeps it alive through a port change, without
    // keeping the lock, and so every other sender, waiting for the thread to stop.
    std::shared_ptr<MidiOutputPort> output;

    {
        const juce::ScopedLock sl (lock);

        if (auto entry = outputDevices[selectedOutput]; outputOpen && entry != nullptr)
            output = entry->outDevice;
    }

    if (output == nullptr)
        return;

    output->clearAllPendingMessages();
    output->stopBackgroundThread();

    for (int i = 0; i < size; i += sysexPieceSize)
        output->sendNow (bytes + i, juce::jmin (sysexPieceSize, size - i));

    output->startBackgroundThread();
}

// Sends one controller message per byte pair, two pairs when at least four bytes are given, extra
// bytes ignored. Pairs equal to the last ones sent are skipped; the check and the record happen
// under the lock with the send, and with the output closed nothing is recorded, so the same pair
// goes out once it opens. A delay of 0 or less sends at once.
void MIDI_PORTS_Control::sendControllerBytes (int channel, juce::MemoryBlock bytes, int delayMs, int sampleRate)
{
    if (bytes.getSize() < 2)
        return;

    const auto numBytes = bytes.getSize() >= 4 ? 4 : 2;
    const auto status = (juce::uint8) (0xb0 + channelBits (channel));
    std::array<int, 4> sent {};
    juce::MidiBuffer buffer;

    for (int i = 0; i < numBytes; i += 2)
    {
        sent[(size_t) i]     = (juce::int8) bytes[i];
        sent[(size_t) i + 1] = (juce::int8) bytes[i + 1];
        const juce::uint8 message[] = { status, dataByte (bytes[i]), dataByte (bytes[i + 1]) };
        buffer.addEvent (message, 3, 0);
    }

    const juce::ScopedLock sl (lock);

    if (! outputOpen || std::equal (sent.begin(), sent.begin() + numBytes, lastControllerBytes.begin()))
        return;

    std::copy (sent.begin(), sent.begin() + numBytes, lastControllerBytes.begin());

    if (delayMs <= 0)
        queueLocked (buffer, immediateStartMs(), immediateRate);
    else
        queueLocked (buffer, delayedStartMs (delayMs), sampleRate);
}
