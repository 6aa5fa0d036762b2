/*
 * Keeps the available MIDI inputs and outputs as lists of shared entries, opens a selected input
 * and output by index or name, and sends channel messages, SysEx and the MIDI of audio blocks to
 * the open output through the outbox. The output list, the selected output, outputOpen and
 * lastControllerBytes change under lock, which the audio thread takes too, while ports are opened
 * and destroyed outside it. The outbox is started on a new port before the selection names it, and
 * stopped before a port it used is destroyed.
 */
#include "midi/MIDI_PORTS_Control.h"

#include <cmath>

namespace
{
    // The unsigned cast turns a negative channel into a huge value, so only 0 to 16 pass, and
    // channelBits then sends channel 0 as channel 1.
    bool isChannelAccepted (int channel) noexcept   { return (unsigned int) channel <= 16u; }

    juce::uint8 channelBits (int channel) noexcept  { return (juce::uint8) juce::jlimit (0, 15, channel - 1); }

    // Keeps the low seven bits: 200 becomes 72.
    juce::uint8 dataByte (int value) noexcept       { return (juce::uint8) (value & 0x7f); }

    juce::StringArray namesOf (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list)
    {
        juce::StringArray names;

        for (const auto* entry : list)
            names.add (entry->deviceInfo.name);

        return names;
    }
}

MIDI_PORTS_Control::MIDI_PORTS_Control (MidiDeviceLayer& deviceLayer) : devices (deviceLayer) {}

// Inputs are stopped first; the output list is then taken out under the lock, and its entries,
// with their ports, are released only after outbox.stop().
MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeInputs();

    if (selectedOutput >= 0)
        closeDevice (false, selectedOutput);

    DeviceList released;

    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);
        outputOpen = false;
        released.swapWith (outputDevices);
    }

    outbox.stop();
    released.clear();
    inputDevices.clear();
}

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& list, bool isInput) const
{
    // Entries are compared in order, so the same devices in another order count as a change and
    // rebuild the list.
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

    // Existing entries are carried over so their open ports survive, and the contains check gives
    // each of two identical devices its own entry. With kept [A, B] and a new list [B, A, C],
    // rebuilt is [B, A, new C], and a selection of 0 becomes 1.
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

    bool outputGone = false;

    {
        // The selection keeps naming the same device, so no sender can reach an
        // entry it did not choose; a device that went away closes the selection.
        const AudioThreadCriticalSection::ScopedLockType sl (lock);
        auto& selected = isInput ? selectedInput : selectedOutput;
        // With selected at -1, kept[-1] gives a null entry, so the selection stays -1.
        const auto* selectedEntry = kept[selected].get();
        kept.swapWith (rebuilt);
        selected = selectedEntry != nullptr ? kept.indexOf (selectedEntry) : -1;

        if (selected < 0)
        {
            if (isInput)
                inputOpen = false;
            else
                outputGone = outputOpen.exchange (false);
        }
    }

    // outputGone is true only when the output was open, so the outbox is stopped once, outside the
    // lock.
    if (outputGone)
        outbox.stop();

    // The entries that were not carried over close their ports here, outside the lock.
}

void MIDI_PORTS_Control::openDevice (bool isInput, int index, juce::MidiInputCallback* callback)
{
    if (isInput)
    {
        // An index outside the list, -1 included, leaves the input closed and unselected.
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

    outputNames = namesOf (outputDevices);

    auto entry = outputDevices[index];
    std::shared_ptr<MidiOutputPort> opened;

    // The device is opened before the lock is taken, so the audio thread never waits on it.
    if (entry != nullptr)
        opened = devices.openOutput (entry->deviceInfo.identifier);

    // The outbox ends on the port it replaces everything it started there, then writes
    // to the new port before any sender can post for it.
    if (opened != nullptr)
        outbox.start (opened);

    std::shared_ptr<MidiOutputPort> replaced;

    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);
        selectedOutput = -1;
        outputOpen = false;

        if (entry != nullptr)
        {
            // When the new port fails to open, the entry's old port is still taken out and
            // destroyed, so the entry ends closed.
            replaced = std::exchange (entry->outDevice, opened);

            if (opened != nullptr)
            {
                selectedOutput = index;
                outputOpen = true;
            }
        }
    }

    if (opened == nullptr)
        outbox.stop();

    // The replaced port is destroyed here, outside the lock.
}

void MIDI_PORTS_Control::openDevice (bool isInput, const PortName& port, juce::MidiInputCallback* callback)
{
    // The list is refreshed first so the index found matches the names and entries the overload
    // above uses.
    updateDeviceList (isInput);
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

    std::shared_ptr<MidiOutputPort> closed;
    bool wasSelected = false;

    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);
        closed = std::move (entry->outDevice);
        // Only the selected output stops the outbox; closing another entry's port leaves sending
        // to the selected one untouched.
        wasSelected = closed != nullptr && index == selectedOutput;

        if (wasSelected)
            outputOpen = false;
    }

    // The outbox lets go of the port before it is destroyed here.
    if (wasSelected)
        outbox.stop();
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
void MIDI_PORTS_Control::sendShort (const juce::uint8* data, int numBytes, int delayMs) noexcept
{
    // With no output open nothing is posted and the clock is not read.
    if (! outputOpen)
        return;

    // Messages sent at once are stamped to the whole millisecond, delayed ones finer.
    const auto now = devices.getMillisecondCounterHiRes();
    // At 1000.7 ms, no delay gives a due time of 1000.0, and a 5 ms delay gives 1005.7.
    outbox.post (data, numBytes, { now, delayMs > 0 ? now + delayMs : std::floor (now), 0 });
}

void MIDI_PORTS_Control::sendAudioBlock (const juce::MidiBuffer& messages, int numSamples, int delayMs, double sampleRate) noexcept
{
    const auto lastPosition = messages.isEmpty() ? -1 : messages.getLastEventTime();
    const auto now = devices.getMillisecondCounterHiRes();
    // The timeline is advanced before the open check, so blocks played while the output is closed
    // still set where the next block follows on.
    const auto placement = audioTimeline.startBlock (now, delayMs, numSamples, sampleRate, lastPosition);

    if (! outputOpen)
        return;

    // Each message goes to audioBlockNotes, whose leave() later yields the endings
    // endAudioBlockNotes sends.
    for (const auto metadata : messages)
        audioBlockNotes.admit (metadata.data, metadata.numBytes);

    outbox.post (messages, placement.startMs, placement.msPerSample, now);
}

void MIDI_PORTS_Control::endAudioBlockNotes (int delayMs)
{
    juce::MidiBuffer endings;
    // Endings go at sample position 0, and zero samples with a zero sample rate make every one due
    // at the block's start.
    audioBlockNotes.leave ([&endings] (const SoundingNotes::Message& message) { endings.addEvent (message.data(), (int) message.size(), 0); });

    // Placed like a block of no samples: after the last message of the blocks before.
    if (! endings.isEmpty())
        sendAudioBlock (endings, 0, delayMs, 0.0);
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xb0 + channelBits (channel)), dataByte (controller), dataByte (value) });
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    // Only the program is checked: channelBits clamps any channel into 1 to 16, so channel 0 or 20
    // still sends.
    if (juce::isPositiveAndBelow (program, 128))
        sendShortNow ({ (juce::uint8) (0xc0 + channelBits (channel)), dataByte (program) });
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    // The value goes as its low seven bits, then the next seven: 8192 sends 00 40.
    if (isChannelAccepted (channel))
        sendShortNow ({ (juce::uint8) (0xe0 + channelBits (channel)), dataByte (value), dataByte (value >> 7) });
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    // Velocity keeps its low byte, and 128 to 255 are capped at 127: 300 sends 44 and 200 sends
    // 127.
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
bool MIDI_PORTS_Control::sendSysex (juce::MemoryBlock message)
{
    // A message longer than the outbox's longest is refused; one that fits returns true even when
    // no output is open, since sendShort then drops it.
    if (message.getSize() > (size_t) outbox.getLongestMessage())
        return false;

    sendShort (static_cast<const juce::uint8*> (message.getData()), (int) message.getSize());
    return true;
}

void MIDI_PORTS_Control::sendControllerBytes (int channel, const juce::uint8* bytes, int numBytes, int delayMs)
{
    if (bytes == nullptr || numBytes < 2)
        return;

    // Three bytes count as two, and more than four as four.
    const auto count = numBytes >= 4 ? 4 : 2;
    const auto status = (juce::uint8) (0xb0 + channelBits (channel));
    std::array<int, 4> sent {};

    // Stored as signed bytes for the repeat check, while the data bytes sent are masked: 200 is
    // kept as -56 and sent as 72.
    for (int i = 0; i < count; ++i)
        sent[(size_t) i] = (juce::int8) bytes[i];

    // Posted under the lock, so that two threads' controllers reach the synthesizer in
    // the order in which they changed the memory.
    const AudioThreadCriticalSection::ScopedLockType sl (lock);

    // Bytes identical to the last ones sent are dropped, and lastControllerBytes changes only when
    // something is sent.
    if (! outputOpen || std::equal (sent.begin(), sent.begin() + count, lastControllerBytes.begin()))
        return;

    std::copy (sent.begin(), sent.begin() + count, lastControllerBytes.begin());

    // Each pair becomes a controller message: bytes 7, 100, 10, 64 on channel 1 send B0 07 64 and
    // B0 0A 40.
    for (int i = 0; i < count; i += 2)
    {
        const juce::uint8 message[] = { status, dataByte (bytes[i]), dataByte (bytes[i + 1]) };
        sendShort (message, 3, delayMs);
    }
}
