/*
 * Keeps the controller's model. It reads and writes a settings list, holds program banks with a
 * saved store, and has an edit holder whose edit array is the current program. It also keeps a
 * queue of packed events that listeners drain. Host MIDI enters processHostMidi under the model's
 * lock; each message is checked as whole, filtered toward the synth with its data bytes masked,
 * and mirrored as packed events. Queued notes are then spread across the block. Bank changes
 * notify a writer that saves the store later, and the destructor closes the inputs before the
 * final save, so no MIDI thread writes into a bank while it is saved.
 */
#include "model/MidiCntrState.h"
#include "files/DataFolder.h"
#include "files/SafeFileWrite.h"
#include "files/SettingsFile.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The series used for factory banks whenever no store is taken.
    constexpr int factorySeriesAtStart = 0;

    constexpr char bankStoreOpenMarker[]  = "*OrvalenData >";
    constexpr char bankStoreCloseMarker[] = "< OrvalenData";

    // The store's size is both markers without their terminating nul plus every stored bank image.
    // Changing either marker or the bank count stops the build here.
    static_assert (MidiCntrState::bankStoreSize == sizeof (bankStoreOpenMarker) - 1
                                                   + MidiCntrState::numStoredBanks * (size_t) ProgramLayout::bankImageBytes
                                                   + sizeof (bankStoreCloseMarker) - 1);

    // True only for a store of exactly the right size that begins and ends with the two markers;
    // loadBanks uses a false result to rewrite the store.
    bool hasStandardMarkers (const juce::MemoryBlock& store) noexcept
    {
        constexpr auto openSize = sizeof (bankStoreOpenMarker) - 1, closeSize = sizeof (bankStoreCloseMarker) - 1;
        const auto* bytes = static_cast<const char*> (store.getData());

        return store.getSize() == MidiCntrState::bankStoreSize
            && std::memcmp (bytes, bankStoreOpenMarker, openSize) == 0
            && std::memcmp (bytes + store.getSize() - closeSize, bankStoreCloseMarker, closeSize) == 0;
    }

    constexpr int bankSelectLsb = 32, allNotesOff = 123;

    /** A data byte with its top bit set is not MIDI: such a message touches no state. */
    bool hasSevenBitData (const juce::MidiMessage& message) noexcept
    {
        if (message.isSysEx())
            return true;

        const auto* data = message.getRawData();

        // Checks from the first data byte onward; for example, 90 3C 80 is refused, which keeps a
        // velocity byte above 127 out of noteState and out of the events.
        for (int i = 1; i < message.getRawDataSize(); ++i)
            if (data[i] >= 0x80)
                return false;

        return true;
    }

    /** A message with every byte its status asks for, and a SysEx message F0, data
        bytes, F7. On the wire a message cut short takes its missing bytes from the next
        one, and any status byte but F7 ends a SysEx message, so one without its end, or
        with a status byte among its data, would have the synthesizer read what follows,
        of it or after it, as other messages. */
    bool isWholeMessage (const juce::MidiMessage& message) noexcept
    {
        const auto* data = message.getRawData();
        const auto size = message.getRawDataSize();

        // An empty message is not whole, and neither is one that begins with a data byte.
        if (size <= 0 || data[0] < 0x80)
            return false;

        // A lone F7 fails because the message must start with F0; F0 7E F7 passes, while F0 7E 90
        // F7 does not.
        if (data[0] == 0xf0 || data[0] == 0xf7)
            return size >= 2 && data[0] == 0xf0 && data[size - 1] == 0xf7
                && std::all_of (data + 1, data + size - 1, [] (juce::uint8 byte) { return byte < 0x80; });

        // A channel message needs the length its status asks for: C0 needs 2 bytes and 90 needs 3.
        return size >= juce::MidiMessage::getMessageLengthFromFirstByte (data[0]);
    }

    /** The message as the synthesizer may receive it: no stray status bytes among the data. */
    void addMasked (juce::MidiBuffer& out, const juce::MidiMessage& message, int samplePosition)
    {
        const auto size = message.getRawDataSize();

        // SysEx and anything longer than three bytes are passed on unchanged; isWholeMessage has
        // already checked the SysEx data bytes.
        if (message.isSysEx() || size > 3)
        {
            out.addEvent (message, samplePosition);
            return;
        }

        juce::uint8 bytes[3] {};
        std::copy_n (message.getRawData(), size, bytes);

        // The top bit of each data byte is cleared, so no data byte can act as a status byte on
        // the wire; 90 3C 90 goes out as 90 3C 10.
        for (int i = 1; i < size; ++i)
            bytes[i] &= 0x7f;

        out.addEvent (bytes, size, samplePosition);
    }

    // Words belonging to a bank or program transfer, which dropStaleEvents never removes.
    bool isTransferEvent (juce::int32 word) noexcept
    {
        switch (PackedMidiEvent::kindOf (word))
        {
            case PackedMidiEvent::bankReceiveFinished:
            case PackedMidiEvent::bankProgramStored:
            case PackedMidiEvent::programDumpStored:
            case PackedMidiEvent::bankReceiveEnded:
                return true;
            default:
                return false;
        }
    }

    bool isWideValue (int valueIndex) noexcept
    {
        // A wide value keeps its setting in the high byte: getProgramValue shifts it down by 8,
        // and setProgramValue multiplies by 256.
        return valueIndex >= ProgramLayout::firstWideValue && valueIndex <= ProgramLayout::lastWideValue;
    }

    constexpr int firstExtraValue = 69;

    bool isExtraValue (int valueIndex) noexcept
    {
        // Value indices 69 to 72 are kept in extraValues, not in the edit array.
        return valueIndex >= firstExtraValue && valueIndex < firstExtraValue + 4;
    }

    template <typename Element>
    int lookup (const juce::Array<Element>& table, int index) noexcept
    {
        // Any index outside the table gives 0. For parameterMax, that means notifyHostOfHostValue
        // posts nothing.
        return juce::isPositiveAndBelow (index, table.size()) ? (int) table.getUnchecked (index) : 0;
    }
}

MidiCntrState::MidiCntrState (MidiDeviceLayer& deviceLayer, MidiPath path)
    : midiPath (path), devices (deviceLayer)
{
    initialise();
}

MidiCntrState::~MidiCntrState()
{
    // The input goes first, after a callback in progress has returned: a dump arriving
    // now is stored into a bank and answered with the next request through the ports.
    // Then no MIDI thread writes into the banks while they are saved and deleted.
    ports->closeInputs();
    ports.reset();

    // Stopping the writer first makes the saves below the last writes of the settings and the
    // store.
    bankStoreWriter.stop();
    writeSettingsIfChanged();
    saveBankStoreIfBehind();

    // The banks are destroyed in reverse order of creation, before handlerComp and the edit
    // holder.
    for (auto i = banks.size(); i-- > 0;)
        banks[i].reset();

    handlerComp.reset();
    editHolder.reset();
}

void MidiCntrState::initialise()
{
    buildHostParameterTables();
    const auto settingsFromDefaults = readSettings();

    {
        const juce::ScopedLock sl (settingsLock);

        // numWorkingEntries entries of "0" are appended after the stored ones.
        for (int i = 0; i < SettingsFile::numWorkingEntries; ++i)
            settings.add ("0");

        const auto channel = settings[SettingsFile::midiChannel].getIntValue();

        // A channel outside 1 to 16, including the "0" that readSettings pads a short file with,
        // falls back to 1 and is written back into the list.
        if (channel >= 1 && channel <= 16)
        {
            midiChannel = channel;
        }
        else
        {
            midiChannel = 1;
            settings.set (SettingsFile::midiChannel, "1");
        }
    }

    for (int i = 0; i < numBanks; ++i)
        banks[(size_t) i] = std::make_unique<AutoBank> (i);

    // The banks must exist before loadBanks fills them from the store or from the factory data.
    loadBanks();

    editHolder = std::make_unique<AutoBank> (0);
    // The edit holder starts with every slot and its edit array set from the default template.
    editHolder->initialiseBank();

    // handlerComp guards its queue with the model's lock.
    handlerComp = std::make_unique<HandlerComp> (lock);

    openSavedPorts();

    if (midiPath == MidiPath::instrument)
        clockOutput = getSetting (SettingsFile::clockOutput).getIntValue() == 1;

    loadOutputDelays();

    // The defaults text is kept only when start-up built the list from the defaults, so
    // writeSettingsIfChanged can later write that text without flushing it.
    if (settingsFromDefaults)
    {
        const juce::ScopedLock sl (settingsLock);
        defaultSettingsText = SettingsFile::joinSettings (settings);
    }
}

//==============================================================================
bool MidiCntrState::readSettings()
{
    const auto file = getDataFile (SettingsFile::fileName);
    const juce::ScopedLock sl (settingsLock);

    const auto missing = ! file.existsAsFile();

    // A missing file is first created from the defaults, so the read below always has a file to
    // read.
    if (missing)
        replaceSettingsFile (SettingsFile::joinSettings (SettingsFile::defaultEntries()), FileDurability::leftToTheSystem);

    const auto content = SettingsFile::readSettingsFile (file);
    settingsOnDisk = content.toString();
    auto entries = SettingsFile::splitSettings (content);

    // Two entries or fewer count as no settings: the defaults are used and true is returned, just
    // as for a missing file.
    if (entries.size() <= 2)
    {
        settings = SettingsFile::defaultEntries();
        settingsMissing = true;
        return true;
    }

    // Entries beyond numStoredEntries are dropped, and a short list is padded with "0", so exactly
    // numStoredEntries remain.
    entries.removeRange (SettingsFile::numStoredEntries, entries.size());

    while (entries.size() < SettingsFile::numStoredEntries)
        entries.add ("0");

    settings = entries;
    return missing;
}

juce::String MidiCntrState::getSetting (int index) const
{
    const juce::ScopedLock sl (settingsLock);
    // An index outside the list gives the empty string.
    return settings[index];
}

void MidiCntrState::setSetting (int index, const juce::String& text)
{
    const juce::ScopedLock sl (settingsLock);

    // An index outside the list is ignored, so the list never grows here.
    if (juce::isPositiveAndBelow (index, settings.size()))
        settings.set (index, text);
}

juce::StringArray MidiCntrState::getSettings() const
{
    const juce::ScopedLock sl (settingsLock);
    return settings;
}

bool MidiCntrState::writeSettings()
{
    // The lock spans the write, so two writers never interleave and the last one
    // to finish always leaves the latest list on disk.
    const juce::ScopedLock sl (settingsLock);
    return replaceSettingsFile (SettingsFile::joinSettings (settings), FileDurability::flushedToDisk);
}

bool MidiCntrState::writeSettingsIfChanged()
{
    const juce::ScopedLock sl (settingsLock);
    const auto text = SettingsFile::joinSettings (settings);

    // Nothing is written when the text matches what was last read or written and the file still
    // exists.
    if (text == settingsOnDisk && getDataFile (SettingsFile::fileName).existsAsFile())
        return true;

    // A list still as start-up made it from the defaults loses nothing with the file.
    return replaceSettingsFile (text, text == defaultSettingsText ? FileDurability::leftToTheSystem
                                                                  : FileDurability::flushedToDisk);
}

bool MidiCntrState::replaceSettingsFile (const juce::String& text, FileDurability durability)
{
    if (! SettingsFile::writeSettingsText (getDataFile (SettingsFile::fileName), text, durability))
        return false;

    // settingsOnDisk is updated only after a successful write, so a failed write is tried again by
    // the next writeSettingsIfChanged.
    settingsOnDisk = text;
    return true;
}

//==============================================================================
void MidiCntrState::loadBanks()
{
    // Only the length is checked: a store of exactly the right size is taken whatever its markers say.
    const auto file = getDataFile (bankStoreFileName);
    juce::MemoryBlock store;

    // Only a file of exactly bankStoreSize bytes is read. A short read empties the block, which
    // then counts as no store.
    if (file.existsAsFile() && file.getSize() == (juce::int64) bankStoreSize)
    {
        juce::FileInputStream in (file);
        store.setSize (bankStoreSize);

        if (in.read (store.getData(), (int) bankStoreSize) != (int) bankStoreSize)
            store.reset();
    }

    if (store.isEmpty() && file.existsAsFile() && file.getSize() > 0)
    {
        // A damaged or foreign store is kept for the user to recover; the factory banks take its place.
        file.moveFileTo (getDataFile (rejectedBankStoreFileName).getNonexistentSibling());
    }

    // Each stored bank reads its own slice of the one store, or, when no store was taken, factory
    // bank i of the start-up series.
    for (int i = 0; i < numStoredBanks; ++i)
    {
        if (! store.isEmpty())
            banks[(size_t) i]->setBankFromStore (store.getData(), store.getSize());
        else
            banks[(size_t) i]->loadFactoryBank (factorySeriesAtStart, i);
    }

    // "H-XL" is never stored: it starts from the factory programs every time.
    banks[numBanks - 1]->loadFactoryBank (factorySeriesAtStart, 0);

    {
        // A store taken with other marker bytes is written again with the standard ones.
        const juce::ScopedLock sl (bankStoreLock);
        bankStoreFromFactory = store.isEmpty();
        // A set bankStoreBehind makes the first saveBankStoreIfBehind write the store.
        bankStoreBehind = bankStoreFromFactory || ! hasStandardMarkers (store);
    }

    // The handlers are set only after loading, so loading itself marks no change. Banks from
    // numStoredBanks onward get no handler.
    for (int i = 0; i < numStoredBanks; ++i)
        banks[(size_t) i]->onImageChanged = [this] { bankStoreWriter.changed(); };
}

juce::MemoryBlock MidiCntrState::buildBankStore() const
{
    // The markers are written without their nul, giving the size the static_assert checks.
    juce::MemoryOutputStream out (bankStoreSize);
    out.write (bankStoreOpenMarker, sizeof (bankStoreOpenMarker) - 1);

    for (int i = 0; i < numStoredBanks; ++i)
        out << banks[(size_t) i]->getBankImage();

    out.write (bankStoreCloseMarker, sizeof (bankStoreCloseMarker) - 1);
    return out.getMemoryBlock();
}

bool MidiCntrState::saveBankStore()
{
    const juce::ScopedLock sl (bankStoreLock);

    // Factory banks that nobody changed are what a lost file gives back anyway.
    const auto durability = bankStoreFromFactory && bankStoreWriter.getNumChanges() == 0 ? FileDurability::leftToTheSystem
                                                                                          : FileDurability::flushedToDisk;
    // A failed write leaves bankStoreBehind set, so the next saveBankStoreIfBehind tries again.
    bankStoreBehind = ! replaceFileContent (getDataFile (bankStoreFileName), buildBankStore(), durability);
    return ! bankStoreBehind;
}

bool MidiCntrState::saveBankStoreIfBehind()
{
    const juce::ScopedLock sl (bankStoreLock);

    // Nothing is written when the store is current, no change is waiting for the writer and the
    // file exists.
    if (! bankStoreBehind && ! bankStoreWriter.hasUnwrittenChanges() && getDataFile (bankStoreFileName).existsAsFile())
        return true;

    return saveBankStore();
}

//==============================================================================
void MidiCntrState::postPackedEvent (juce::int32 word)
{
    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);

        // A full queue is thinned before the append rather than grown past maxQueuedEvents.
        if (eventQueue.items().size() >= (size_t) maxQueuedEvents)
            dropStaleEvents();

        eventQueue.items().push_back (word);
    }

    // Waking the message thread allocates and makes a system call: the audio thread
    // must not, nor wait for another thread doing it under a lock it takes.
    if (AudioThreadLocks::heldByThisThread > 0 || ! isMessageOrMidiInputThread())
    {
        // quietPosts records that listeners were not called for this word.
        quietPosts = true;
        return;
    }

    const juce::ScopedLock sl (listenerLock);

    // Listeners are called newest-added first under listenerLock, so addListener and
    // removeListener wait until the calls end.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->midiCntrStateChanged (*this);
}

void MidiCntrState::dropStaleEvents()
{
    // While no editor drains the queue, the host-MIDI mirror words go first; only
    // when they are not enough do the oldest other words go, never a transfer's.
    // One pass each and no shrinking: this runs on the audio thread too.
    auto& queued = eventQueue.items();
    const auto begin = queued.begin();
    auto end = std::remove_if (begin, queued.end(), PackedMidiEvent::isHostMidi);

    // For example, with maxQueuedEvents of 1000: if 800 words remain after the mirror words are
    // removed, excess is 800 − 500 = 300, and the first 300 non-transfer words are removed. If
    // only 700 remain, which is below 750, none of them are removed.
    if (end - begin >= maxQueuedEvents * 3 / 4)
    {
        auto excess = (end - begin) - maxQueuedEvents / 2;

        end = std::remove_if (begin, end, [&excess] (juce::int32 word)
        {
            if (excess <= 0 || isTransferEvent (word))
                return false;

            --excess;
            return true;
        });
    }

    queued.erase (end, queued.end());
}

void MidiCntrState::postHostController (int channel, int controller, int value)
{
    // Controller and value share one payload: controller 7 with value 100 gives 7 × 128 + 100 =
    // 996.
    if (juce::isPositiveAndBelow (controller, 128))
        postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::hostController, channel, controller * 128 + (value & 0x7f)));
}

void MidiCntrState::postHostNoteOff (int channel, int note)
{
    if (juce::isPositiveAndBelow (note, 128))
        postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::hostNoteOff, channel, note));
}

bool MidiCntrState::isMessageOrMidiInputThread() const noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread() || juce::Thread::getCurrentThreadId() == midiInputThread.load();
}

void MidiCntrState::addListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void MidiCntrState::clearNoteState()
{
    const AudioThreadCriticalSection::ScopedLockType sl (lock);
    // The note table and any notes waiting for the host are cleared together under one lock.
    noteState.fill (0);
    pendingHostMidi.clear();
}

int MidiCntrState::getNoteState (int note) const
{
    const AudioThreadCriticalSection::ScopedLockType sl (lock);
    return juce::isPositiveAndBelow (note, (int) noteState.size()) ? noteState[(size_t) note] : 0;
}

void MidiCntrState::queueNoteForHost (const juce::MidiMessage& message, juce::int64 stampMs)
{
    const AudioThreadCriticalSection::ScopedLockType sl (lock);
    pendingHostMidi.add (message, stampMs);
}

void MidiCntrState::queueNoteForHost (const juce::MidiMessage& message)
{
    // Stamps the note with the current time; processHostMidi spreads the notes across the block by
    // these stamps.
    queueNoteForHost (message, HostNoteQueue::nowMs());
}

//==============================================================================
void MidiCntrState::processHostMidi (juce::MidiBuffer& midi, int numSamples, juce::MidiBuffer& toSynth)
{
    {
        const AudioThreadCriticalSection::ScopedLockType sl (lock);

        // On the control path the host's incoming MIDI is dropped whole, so only queued notes
        // reach the block.
        if (midiPath == MidiPath::control)
            midi.clear();

        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();

            // The model takes nothing from a message it cannot read whole, nor passes it on.
            if (! isWholeMessage (message))
                continue;

            // A position outside the block, from a host's broken offset, would have the
            // output hold every later block behind it, or play a note-off before its note-on.
            if (filterHostMidi (message))
                addMasked (toSynth, message, juce::jlimit (0, juce::jmax (0, numSamples - 1), metadata.samplePosition));

            // Every whole message is mirrored, including those held back from the synth.
            postHostMidi (message);
        }

        // A block of no samples has nowhere to put the notes: they wait for the next one.
        if (numSamples > 0)
            pendingHostMidi.swapWith (blockNotes);
    }

    // The host's messages are now in toSynth, so the buffer carries only the queued notes from
    // here on.
    midi.clear();

    if (blockNotes.isEmpty())
        return;

    // The notes keep their order and spacing, stretched or squeezed onto the block.
    const auto& notes = blockNotes.getEvents();
    const auto first = notes.front().stampMs;
    // The +1 keeps the span positive when there is a single note or all stamps are equal.
    const auto span = (double) (notes.back().stampMs - first + 1);

    for (const auto& note : notes)
    {
        // For example, with 512 samples and stamps of 0, 5 and 10 ms, the span is 11, giving
        // positions 0, 233 (232.7) and 465 (465.45).
        const auto position = std::nearbyint ((double) numSamples / span * (double) (note.stampMs - first));
        midi.addEvent (note.message, juce::jlimit (0, numSamples - 1, (int) position));
    }

    // blockNotes is left empty for the next swap.
    blockNotes.clear();
}

bool MidiCntrState::filterHostMidi (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff())
    {
        // noteState tracks notes by number only, so the same note number on different channels
        // shares one entry.
        if (hasSevenBitData (message))
            noteState[(size_t) message.getNoteNumber()] = message.isNoteOn() ? 1 : 0;

        return true;
    }

    if (message.isController())
    {
        const auto controller = message.getControllerNumber() & 0x7f;
        // Only controllers 1, 2 and 89 or higher pass to the synth; the others are only mirrored.
        return controller == 1 || controller == 2 || controller >= 89;
    }

    // Program changes never reach the synth from here, because postHostMidi turns them into a
    // program selection. Every other message passes.
    return ! message.isProgramChange();
}

void MidiCntrState::postHostMidi (const juce::MidiMessage& message)
{
    if (! hasSevenBitData (message))
        return;

    const auto channel = message.getChannel();

    if (message.isController())
    {
        const auto controller = message.getControllerNumber();
        const auto value = message.getControllerValue();

        // While a bank transfer runs, the host's bank and program wait for its end.
        if (controller == bankSelectLsb)
        {
            if (! keepHostSelection (value, -1))
                currentBank = value;

            return;
        }

        // Controller 0, bank select MSB, is ignored.
        if (controller == 0)
            return;

        postHostController (channel, controller, value);

        // All notes off also posts a note-off event for each of the 128 notes on that channel.
        if (controller == allNotesOff)
            for (int note = 0; note < 128; ++note)
                postHostNoteOff (channel, note);
    }
    else if (message.isProgramChange())
    {
        const auto program = message.getProgramChangeNumber();

        // exchange stores the new program, and the selection is skipped when the host repeats the
        // program already current.
        if (! keepHostSelection (-1, program) && program != currentProgram.exchange (program))
            selectProgram (currentBank, program, true, false);
    }
    else if (message.isNoteOn())
    {
        // Note and velocity share one payload: note 60 with velocity 100 gives 60 × 128 + 100 =
        // 7780.
        postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::hostNoteOn, channel,
                                                          message.getNoteNumber() * 128 + message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        postHostNoteOff (channel, message.getNoteNumber());
    }
    else if (message.isPitchWheel())
    {
        postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::hostPitchBend, channel, message.getPitchWheelValue()));
    }
}

//==============================================================================
void MidiCntrState::loadOutputDelays()
{
    const juce::ScopedLock sl (settingsLock);
    delayTable.loadFromSettings (settings);
    // Reading the table from settings always returns bufferRangeMode to 0.
    bufferRangeMode = 0;
}

void MidiCntrState::setOutputDelays (int mode, const juce::Array<int>& delaysMs)
{
    bufferRangeMode = mode;
    // The table changes before settingsLock is taken; only storing it into the list holds the
    // lock.
    delayTable.setDelays (delaysMs);

    const juce::ScopedLock sl (settingsLock);
    delayTable.storeInSettings (settings, mode);
}

//==============================================================================
void MidiCntrState::buildHostParameterTables()
{
    parameterMax.clearQuick();
    parameterTextKind.clearQuick();

    // Indices 0 to 28 get a maximum of 255; 29, 32 and 35 get 3; the rest of 30 to 38 get 5; and
    // 39 to 51 get 1. Bank and pitchBend, when above 51, get 6 and 16383, and every other index
    // gets 127. Because of the chain's order, 29, 32 and 35 are matched before the test for 38 or
    // below.
    for (int h = 0; h < 556; ++h)
    {
        int maximum = 127;

        if (h <= 28)                            maximum = 255;
        else if (h == 29 || h == 32 || h == 35) maximum = 3;
        else if (h <= 38)                       maximum = 5;
        else if (h <= 51)                       maximum = 1;
        else if (h == HostParameter::bank)      maximum = 6;
        else if (h == HostParameter::pitchBend) maximum = 16383;

        parameterMax.add ((juce::int16) maximum);
    }

    static constexpr juce::int16 textKinds[HostParameter::numSoundParams] =
    {
        17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17,   // 0..20
        18, 18, 17, 17, 17, 18, 17, 17,                                                       // 21..28
        46, 47, 48, 49, 47, 18, 49, 53, 53, 53,                                               // 29..38
        58, 58, 56, 59, 58, 58, 58, 58, 58, 65, 66, 67, 68,                                   // 39..51
        222, 222, 222, 222                                                                    // 52..55
    };

    // Only the sound parameters have a text kind; any other host index reads 0 through lookup.
    parameterTextKind.addArray (textKinds, HostParameter::numSoundParams);

    valueToHost.clearQuick();
    hostToValue.clearQuick();

    for (int i = 0; i < 1000; ++i)
    {
        // Value indices 17 to 516 map to host index i − valueIndexOffset, and host indices up to
        // 499 map back by adding it. Every other index maps to 0.
        valueToHost.add ((juce::uint16) (i >= 17 && i <= 516 ? i - HostParameter::valueIndexOffset : 0));
        hostToValue.add ((juce::uint16) (i <= 499 ? i + HostParameter::valueIndexOffset : 0));
    }
}

int MidiCntrState::getParameterMax (int hostIndex) const noexcept       { return lookup (parameterMax, hostIndex); }
int MidiCntrState::getParameterTextKind (int hostIndex) const noexcept  { return lookup (parameterTextKind, hostIndex); }
int MidiCntrState::valueToHostIndex (int valueIndex) const noexcept     { return lookup (valueToHost, valueIndex); }
int MidiCntrState::hostToValueIndex (int hostIndex) const noexcept      { return lookup (hostToValue, hostIndex); }

int MidiCntrState::getProgramValue (int valueIndex) const
{
    // Four values beyond the edit array are kept in extraValues.
    if (isExtraValue (valueIndex))
        return extraValues[(size_t) (valueIndex - firstExtraValue)];

    const auto stored = (juce::uint16) editHolder->getEditValue (valueIndex);
    // A wide value keeps its setting in the high byte, so a stored 0x3200 reads as 50. The uint16
    // cast stops a negative stored value from sign-extending.
    return isWideValue (valueIndex) ? stored >> 8 : stored;
}

void MidiCntrState::setProgramValue (int valueIndex, int value)
{
    if (isExtraValue (valueIndex))
        extraValues[(size_t) (valueIndex - firstExtraValue)] = value;
    else
        editHolder->setEditValue (valueIndex, isWideValue (valueIndex) ? value * 256 : value);
}

void MidiCntrState::notifyHostOfValue (int valueIndex, int value)
{
    if (juce::isPositiveAndBelow (valueIndex, ProgramLayout::numValues))
        notifyHostOfHostValue (valueToHostIndex (valueIndex), value);
}

void MidiCntrState::notifyHostOfHostValue (int hostIndex, int value)
{
    const auto maximum = getParameterMax (hostIndex);

    // Values go to the host divided by the index's maximum: 64 out of 127 gives about 0.504. An
    // index with no maximum sends nothing.
    if (maximum > 0)
        handlerComp->postParameterChange (hostIndex, (float) value / (float) maximum);
}

//==============================================================================
void MidiCntrState::selectProgram (int bank, int program, bool send, bool notifyHost)
{
    auto* source = getBank (bank);

    // An unknown bank, or a program outside 0 to programsPerBank − 1, changes nothing.
    if (source == nullptr || ! juce::isPositiveAndBelow (program, ProgramLayout::programsPerBank))
        return;

    currentBank = bank;
    currentProgram = program;
    // The values travel through getProgramValues and setEditValues, the pair that uses no heap; a
    // load is counted only when the program differs.
    editHolder->setEditValues (source->getProgramValues (program));
    postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0));
    sendProgramSelect (midiChannel, bank, program, send, notifyHost);
}

void MidiCntrState::loadCurrentProgram()
{
    // hostProgram is read once into slot, so the check and the use see the same number.
    const int slot = hostProgram;

    if (! juce::isPositiveAndBelow (slot, ProgramLayout::programsPerBank))
        return;

    const auto program = editHolder->getProgram (slot);
    editHolder->setEditProgram (program);
    // The assignable controllers follow the loaded program before its dump is sent.
    setAssignableControllers (program);
    sendEditBufferDump();
    postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0));
}

void MidiCntrState::sendEditBufferDump()
{
    ports->sendSysex (editHolder->buildEditBufferDump ((juce::uint8) deviceId.load()));
}

int MidiCntrState::getAssignableController (int output) const noexcept
{
    // An output outside the array gives -1.
    return juce::isPositiveAndBelow (output, (int) assignableControllers.size()) ? assignableControllers[(size_t) output].load() : -1;
}

void MidiCntrState::setAssignableControllers (const ProgramRecord& program) noexcept
{
    static constexpr int controllerValues[] = { 83, 87, 91, 94 };   // touch surface X, Y, A, G

    // The order X, Y, A, gate matches the value indices that AutoBank's getTouch…Controller
    // methods read.
    for (size_t i = 0; i < assignableControllers.size(); ++i)
        assignableControllers[i] = (juce::uint16) ProgramLayout::valueAt (program, controllerValues[i]);
}

AutoBank* MidiCntrState::getBank (int bank) const noexcept
{
    return juce::isPositiveAndBelow (bank, numBanks) ? banks[(size_t) bank].get() : nullptr;
}
