/*
 * Holds each program of a bank as 16-bit values, written low byte first into a fixed byte image,
 * with one edit array beside it. Every read and write takes the holder's lock. Changes to the
 * image go through changeImage, so onImageChanged fires only after the lock is released. Programs
 * come in by unpacking dumps or packed programs into a ProgramRecord, converting that to
 * ProgramValues and writing the slot. They go out by packing a slot or the edit array into SysEx
 * built by SysexMessages.
 */
#include "model/AutoBank.h"
#include "codec/SysexMessages.h"
#include "model/ParameterText.h"
#include "model/VrelOrvBanks.h"

namespace
{
    constexpr int nameLength = ProgramLayout::nameLength;

    /** The 24 character codes a name is stored as: longer names keep their first
        23 characters, shorter ones are padded with spaces, and a character outside
        codes 20..159 becomes a space. */
    std::array<int, nameLength> nameCodes (const juce::String& name)
    {
        // A 25-character name is cut to its first 23 characters and padded with one space to 24. A
        // name of exactly 24 characters is kept whole.
        auto text = name.length() > nameLength ? name.substring (0, nameLength - 1) : name;
        text = text.paddedRight (' ', nameLength);

        std::array<int, nameLength> codes {};

        for (int k = 0; k < nameLength; ++k)
        {
            const auto c = (int) text[k];
            // Codes outside the range, including any non-Latin character, become a space, so every
            // code fits the single byte that setProgramName writes per character.
            codes[(size_t) k] = (c >= 20 && c <= 159) ? c : 32;
        }

        return codes;
    }

    juce::String nameFromCodes (const std::array<int, nameLength>& codes)
    {
        juce::String name;

        // Only the low byte of each value is read. Zero bytes are skipped rather than ending the
        // name, so trailing space padding stays in the returned text.
        for (auto code : codes)
            if ((code & 0xff) != 0)
                name += juce::String::charToString ((juce::juce_wchar) (code & 0xff));

        return name;
    }

    // Byte offset of a slot's record in the image: slot 2 starts at 2 ×
    // ProgramLayout::recordBytes. Callers check isSlot first.
    size_t slotOffset (int slot) noexcept   { return (size_t) slot * ProgramLayout::recordBytes; }

    ProgramRecord toRecord (const AutoBank::ProgramValues& values)
    {
        return ProgramRecord (values.data(), (int) values.size());
    }

    AutoBank::ProgramValues toValues (const ProgramRecord& record) noexcept
    {
        AutoBank::ProgramValues values;

        for (int i = 0; i < ProgramLayout::numValues; ++i)
            values[(size_t) i] = (juce::int16) ProgramLayout::valueAt (record, i);

        return values;
    }

    ProgramRecord unpackDump (const juce::uint8* dump)
    {
        ProgramRecord record;
        // The record is first filled with numValues zeros, so entries the packed form does not set
        // stay 0.
        record.insertMultiple (0, 0, ProgramLayout::numValues);
        unpackProgram (dump + SysexMessages::editBufferDumpPackedOffset, std::tuple_size<PackedProgram>::value, record);
        return record;
    }
}

juce::String categoryName (int category)
{
    static const char* const names[] =
    {
        "- Not Assigned -", "Piano", "Organs", "Strings", "Clav", "Pads", "Soft Lead", "Bright Lead",
        "Res Lead", "Sync", "Brass", "Horn", "Instruments", "Evolution", "Motion", "Interval",
        "Synth", "Vox", "Bells", "Sequence", "Percussion", "Borrant", "Classic", "Generic",
        "Harmonics", "Ring", "Noise", "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Sound FX"
    };

    return juce::isPositiveAndBelow (category, (int) std::size (names)) ? names[category] : "";
}

ProgramRecord renamedProgram (const ProgramRecord& program, const juce::String& name, int category)
{
    auto renamed = program;
    // The record grows to at least numValues entries, so the category and name indices exist; a
    // longer record keeps its extra entries.
    renamed.resize (juce::jmax (renamed.size(), ProgramLayout::numValues));
    renamed.set (ProgramLayout::categoryIndex, (juce::int16) category);

    const auto codes = nameCodes (name);

    for (int k = 0; k < nameLength; ++k)
        renamed.set (ProgramLayout::nameIndex + k, (juce::int16) codes[(size_t) k]);

    return renamed;
}

juce::MemoryBlock makeDefaultProgram()
{
    const auto& templateBytes = SysexMessages::defaultProgramTemplate();
    return { templateBytes.data(), templateBytes.size() };
}

//==============================================================================
AutoBank::AutoBank (int index) : bankIndex (index) {}

juce::String AutoBank::getBankName() const
{
    return "Program Bank " + bankLetter (bankIndex);
}

ProgramRecord AutoBank::getEditProgram() const
{
    ProgramValues values;

    {
        // Only the copy into stack storage happens under the lock. The heap-backed record is built
        // after the lock is released, so a holder of the lock on the audio thread never waits on
        // an allocation.
        const AudioThreadSpinLock::ScopedLockType sl (lock);
        values = editValues;
    }

    return toRecord (values);
}

void AutoBank::setEditProgram (const ProgramRecord& record)
{
    setEditValues (toValues (record));
}

juce::uint32 AutoBank::getEditLoadCount() const
{
    const AudioThreadSpinLock::ScopedLockType sl (lock);
    return editLoads;
}

int AutoBank::getEditValue (int index) const
{
    const AudioThreadSpinLock::ScopedLockType sl (lock);
    // An index outside the program's values reads as 0.
    return juce::isPositiveAndBelow (index, ProgramLayout::numValues) ? editValues[(size_t) index] : 0;
}

void AutoBank::setEditValue (int index, int value)
{
    const AudioThreadSpinLock::ScopedLockType sl (lock);

    // Editing a single value does not change editLoads; only setEditValues counts a whole program
    // taken.
    if (juce::isPositiveAndBelow (index, ProgramLayout::numValues))
        editValues[(size_t) index] = (juce::int16) value;
}

juce::String AutoBank::getEditBufferName() const
{
    std::array<int, nameLength> codes {};

    {
        const AudioThreadSpinLock::ScopedLockType sl (lock);

        // The name codes are copied under the lock, and the string is built after it, which keeps
        // string allocation outside the locked region.
        for (int k = 0; k < nameLength; ++k)
            codes[(size_t) k] = editValues[(size_t) (ProgramLayout::nameIndex + k)];
    }

    return nameFromCodes (codes);
}

void AutoBank::setEditBufferName (const juce::String& name)
{
    // The codes are worked out before the lock is taken, so the string work does not hold it.
    const auto codes = nameCodes (name);

    const AudioThreadSpinLock::ScopedLockType sl (lock);

    for (int k = 0; k < nameLength; ++k)
        editValues[(size_t) (ProgramLayout::nameIndex + k)] = (juce::int16) codes[(size_t) k];
}

//==============================================================================
AutoBank::ProgramValues AutoBank::readValues (int slot) const noexcept
{
    ProgramValues values {};
    // Each value is two bytes, low byte first: bytes 34 12 read back as 0x1234, and FF FF reads as
    // -1 after the int16 cast.
    const auto* bytes = bankImage.data() + slotOffset (slot);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::int16) (bytes[2 * i] | (bytes[2 * i + 1] << 8));

    return values;
}

void AutoBank::writeSlot (int slot, const ProgramValues& values) noexcept
{
    auto* bytes = bankImage.data() + slotOffset (slot);

    for (size_t i = 0; i < values.size(); ++i)
    {
        // The value is taken as unsigned before it is split, so -1 is written as FF FF and reads
        // back as -1 through readValues.
        const auto value = (juce::uint16) values[i];
        bytes[2 * i]     = (juce::uint8) (value & 0xff);
        bytes[2 * i + 1] = (juce::uint8) (value >> 8);
    }
}

juce::MemoryBlock AutoBank::copyOfImage (size_t offset, size_t size) const
{
    // The block is allocated before the lock is taken, so only the memcpy runs under it. The
    // callers shown pass either a checked slot's range or the whole image.
    juce::MemoryBlock copy (size);

    const AudioThreadSpinLock::ScopedLockType sl (lock);
    std::memcpy (copy.getData(), bankImage.data() + offset, size);
    return copy;
}

AutoBank::ProgramValues AutoBank::getProgramValues (int slot) const noexcept
{
    if (! isSlot (slot))
        return {};

    const AudioThreadSpinLock::ScopedLockType sl (lock);
    return readValues (slot);
}

void AutoBank::setEditValues (const ProgramValues& values) noexcept
{
    const AudioThreadSpinLock::ScopedLockType sl (lock);

    // A program equal to the one already held is not counted, so selecting the same slot twice in
    // a row raises the count at most once.
    if (editValues != values)
    {
        editValues = values;
        ++editLoads;
    }
}

ProgramRecord AutoBank::getProgram (int slot) const
{
    return isSlot (slot) ? toRecord (getProgramValues (slot)) : ProgramRecord();
}

void AutoBank::storeProgram (int slot, const ProgramRecord& record)
{
    // A record of any other length is ignored, not padded or truncated. Output from renamedProgram
    // passes only when it holds exactly numValues entries.
    if (! isSlot (slot) || record.size() != ProgramLayout::numValues)
        return;

    // The conversion runs before the lock, so the lambda under the lock only writes bytes.
    const auto values = toValues (record);
    changeImage ([&] { writeSlot (slot, values); });
}

void AutoBank::loadProgramToEditBuffer (int slot)
{
    if (isSlot (slot))
        setEditProgram (getProgram (slot));
}

void AutoBank::storeEditBuffer (int slot)
{
    if (! isSlot (slot))
        return;

    // editValues is read inside the lock that changeImage takes, so the stored program is the edit
    // array as it stood at one moment.
    changeImage ([&] { writeSlot (slot, editValues); });
}

juce::MemoryBlock AutoBank::getProgramBytes (int slot) const
{
    return isSlot (slot) ? copyOfImage (slotOffset (slot), (size_t) ProgramLayout::recordBytes) : juce::MemoryBlock();
}

void AutoBank::setProgramBytes (int slot, const void* data, size_t size)
{
    // Bytes beyond one record are ignored; only the first recordBytes are copied.
    if (! isSlot (slot) || data == nullptr || size < (size_t) ProgramLayout::recordBytes)
        return;

    changeImage ([&] { std::memcpy (bankImage.data() + slotOffset (slot), data, (size_t) ProgramLayout::recordBytes); });
}

int AutoBank::getCategory (int slot) const
{
    if (! isSlot (slot))
        return 0;

    const AudioThreadSpinLock::ScopedLockType sl (lock);
    // Only the low byte of the category value is read. setCategory writes only that byte and
    // leaves the high byte as it was.
    return bankImage[slotOffset (slot) + 2 * ProgramLayout::categoryIndex];
}

void AutoBank::setCategory (int slot, int category)
{
    if (! isSlot (slot))
        return;

    changeImage ([&] { bankImage[slotOffset (slot) + 2 * ProgramLayout::categoryIndex] = (juce::uint8) category; });
}

juce::String AutoBank::getProgramName (int slot) const
{
    if (! isSlot (slot))
        return {};

    std::array<int, nameLength> codes {};

    {
        const AudioThreadSpinLock::ScopedLockType sl (lock);

        for (int k = 0; k < nameLength; ++k)
            codes[(size_t) k] = bankImage[slotOffset (slot) + (size_t) (2 * (ProgramLayout::nameIndex + k))];
    }

    return nameFromCodes (codes);
}

void AutoBank::setProgramName (int slot, const juce::String& name)
{
    if (! isSlot (slot))
        return;

    const auto codes = nameCodes (name);

    changeImage ([&]
    {
        for (int k = 0; k < nameLength; ++k)
            bankImage[slotOffset (slot) + (size_t) (2 * (ProgramLayout::nameIndex + k))] = (juce::uint8) codes[(size_t) k];
    });
}

//==============================================================================
juce::MemoryBlock AutoBank::getBankImage() const
{
    return copyOfImage (0, bankImage.size());
}

void AutoBank::setBankImage (const void* data, size_t size)
{
    // An image of any size other than exactly the bank's leaves the bank unchanged and fires no
    // onImageChanged.
    if (data == nullptr || size != bankImage.size())
        return;

    changeImage ([&] { std::memcpy (bankImage.data(), data, bankImage.size()); });
}

void AutoBank::setBankFromStore (const void* storeData, size_t storeSize)
{
    constexpr size_t headerBytes = 14;
    // The store is a 14-byte header followed by the bank images in bank order; for example, bank 2
    // reads from byte 14 + 2 × the image size.
    const auto offset = headerBytes + (size_t) bankIndex * bankImage.size();

    // A store too short to reach this bank's image leaves the bank as it was.
    if (storeData != nullptr && storeSize >= offset + bankImage.size())
        setBankImage (static_cast<const juce::uint8*> (storeData) + offset, bankImage.size());
}

void AutoBank::initialiseProgram (int slot)
{
    if (! isSlot (slot))
        return;

    const auto& templateBytes = SysexMessages::defaultProgramTemplate();
    ProgramRecord record;
    record.insertMultiple (0, 0, ProgramLayout::numValues);
    // The template's packed program is unpacked into zeros and then stored through storeProgram,
    // which reports one image change.
    unpackProgram (templateBytes.data(), std::tuple_size<PackedProgram>::value, record);
    storeProgram (slot, record);
}

void AutoBank::initialiseBank()
{
    // Slot 0 gets the template first, and the loop then copies that record into every other slot.
    // initialiseBank therefore reports two image changes.
    initialiseProgram (0);

    changeImage ([&]
    {
        for (int slot = 1; slot < ProgramLayout::programsPerBank; ++slot)
            std::memcpy (bankImage.data() + slotOffset (slot), bankImage.data(), (size_t) ProgramLayout::recordBytes);

        // The edit array takes slot 0's values inside the same lock, and this is not counted as a
        // load.
        editValues = readValues (0);
    });
}

void AutoBank::loadFactoryBank (int series, int bankInSeries)
{
    // A bank number beyond what the series holds does nothing.
    if (! juce::isPositiveAndBelow (bankInSeries, VrelOrvBanks::numBanksInSeries (series)))
        return;

    // When the series provides a ready-made image, it is taken whole; otherwise the bank is built
    // from the series' dump records.
    if (const auto* image = VrelOrvBanks::getBankImage (series, bankInSeries))
    {
        setBankImage (image, bankImage.size());
        return;
    }

    const auto data = VrelOrvBanks::getSeries (series);
    const auto firstRecord = (size_t) bankInSeries * ProgramLayout::programsPerBank;

    // Data too short for this bank's records leaves the bank unchanged; for example, bank 1 needs
    // records up to index 2 × programsPerBank.
    if (data.size < (firstRecord + ProgramLayout::programsPerBank) * VrelOrvBanks::recordBytes)
        return;

    for (int slot = 0; slot < ProgramLayout::programsPerBank; ++slot)
        storeDump (slot, data.bytes + (firstRecord + (size_t) slot) * VrelOrvBanks::recordBytes, VrelOrvBanks::recordBytes);
}

//==============================================================================
void AutoBank::setEditBufferFromDump (const void* dump, size_t size)
{
    if (dump == nullptr || size != SysexMessages::editBufferDumpSize)
        return;

    // Unpacking straight into the edit array keeps the values the packed form does not carry.
    auto record = getEditProgram();
    unpackProgram (static_cast<const juce::uint8*> (dump) + SysexMessages::editBufferDumpPackedOffset,
                   std::tuple_size<PackedProgram>::value, record);
    // setEditProgram counts a load only when the unpacked values differ from those already held.
    setEditProgram (record);
}

void AutoBank::storeDump (int slot, const void* dump, size_t size)
{
    // A null dump, or a dump of any other size, stores nothing.
    if (dump != nullptr && size == SysexMessages::editBufferDumpSize)
        storeProgram (slot, unpackDump (static_cast<const juce::uint8*> (dump)));
}

void AutoBank::storePackedProgram (int slot, const PackedProgram& packed)
{
    ProgramRecord record;
    record.insertMultiple (0, 0, ProgramLayout::numValues);
    // The packed array is unpacked from its own start, whereas a dump is first offset to its
    // packed part.
    unpackProgram (packed.data(), packed.size(), record);
    storeProgram (slot, record);
}

PackedProgram AutoBank::packProgramSlot (int slot) const
{
    return packProgram (getProgram (slot));
}

juce::MemoryBlock AutoBank::buildEditBufferDump (juce::uint8 deviceByte) const
{
    return SysexMessages::makeEditBufferDump (packProgram (getEditProgram()), deviceByte);
}

juce::MemoryBlock AutoBank::buildBankProgramEditDump (int slot) const
{
    // Bank records are always built with device byte 0.
    return SysexMessages::makeEditBufferDump (packProgramSlot (slot), 0);
}

juce::MemoryBlock AutoBank::buildProgramDump (int slot, int programNumber, juce::uint8 deviceByte) const
{
    return SysexMessages::makeProgramDump (packProgramSlot (slot), programNumber, deviceByte);
}

juce::MemoryBlock AutoBank::exportBankDumps() const
{
    // Appends each slot's edit-buffer dump in slot order, which is the layout importRawBank reads
    // back.
    juce::MemoryOutputStream out (bankDumpsSize);

    for (int slot = 0; slot < ProgramLayout::programsPerBank; ++slot)
        out << getProgramDump (slot);

    return out.getMemoryBlock();
}

bool AutoBank::isBankFile (const void* data, size_t size) noexcept
{
    using namespace SysexMessages;

    // Any size other than exactly bankDumpsSize is refused before a single byte is read.
    if (data == nullptr || size != bankDumpsSize)
        return false;

    // The length alone would take any 19,072 bytes for 128 programs.
    for (size_t offset = 0; offset < size; offset += editBufferDumpSize)
    {
        const auto* record = static_cast<const juce::uint8*> (data) + offset;

        // Byte 3, the device byte, is not checked, so records made for any device number are
        // accepted.
        if (record[0] != 0xf0 || record[1] != manufacturerId || record[2] != instrumentId
             || record[4] != editBufferDumpType || record[editBufferDumpSize - 1] != 0xf7)
            return false;
    }

    return true;
}

bool AutoBank::importRawBank (const void* data, size_t size)
{
    if (! isBankFile (data, size))
        return false;

    // Slot n reads from byte n × editBufferDumpSize of the file.
    for (int slot = 0; slot < ProgramLayout::programsPerBank; ++slot)
        storeDump (slot, static_cast<const juce::uint8*> (data) + (size_t) slot * SysexMessages::editBufferDumpSize,
                   SysexMessages::editBufferDumpSize);

    return true;
}
