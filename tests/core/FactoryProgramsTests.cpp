/*
 * Checks the embedded factory program data in VrelOrvBanks against its generator and against rules
 * for framing, names and sound. allRecords walks every series, bank and slot and returns
 * FactoryRecord views that point straight into the embedded bytes. unpacked() decodes a record's
 * packed body into a ProgramRecord, which nameOf and knob read through ProgramLayout. The tests
 * only read these tables, so they can run in any order. A failing case is labelled by series, bank
 * and slot through SCOPED_TRACE.
 */
#include "FactoryDesign.h"
#include "codec/PackedProgram.h"
#include "model/VrelOrvBanks.h"

#include <gtest/gtest.h>

namespace
{
    // A view of one embedded record: bytes points at its first byte inside the series data and
    // stays valid as long as that data does.
    struct FactoryRecord
    {
        int series, bank, slot;
        const juce::uint8* bytes;

        ProgramRecord unpacked() const
        {
            ProgramRecord record;
            // Only the packed body is decoded. It starts packedOffset bytes into the record and is
            // sizeof (PackedProgram) long, so the dump header and trailer are skipped.
            unpackProgram (bytes + VrelOrvBanks::packedOffset, sizeof (PackedProgram), record);
            return record;
        }

        juce::String where() const
        {
            // Label for SCOPED_TRACE, for example "series 4 bank 2 slot 17".
            return "series " + juce::String (series) + " bank " + juce::String (bank) + " slot " + juce::String (slot);
        }
    };

    std::vector<FactoryRecord> allRecords()
    {
        std::vector<FactoryRecord> records;

        for (int series = 0; series < VrelOrvBanks::numSeries; ++series)
        {
            const auto data = VrelOrvBanks::getSeries (series);

            // Series differ in their bank count (7 or 1, as SeriesHaveTheirBanksAndSizes shows),
            // so it is asked per series. A record sits at bank * bankBytes + slot * recordBytes
            // from the series start.
            for (int bank = 0; bank < VrelOrvBanks::numBanksInSeries (series); ++bank)
                for (int slot = 0; slot < VrelOrvBanks::recordsPerBank; ++slot)
                    records.push_back ({ series, bank, slot,
                                         data.bytes + bank * VrelOrvBanks::bankBytes + slot * VrelOrvBanks::recordBytes });
        }

        return records;
    }

    juce::String nameOf (const ProgramRecord& record)
    {
        juce::String name;

        // Builds the name from one value per character, starting at nameIndex, so the result
        // always has nameLength characters with its spaces kept.
        for (int k = 0; k < ProgramLayout::nameLength; ++k)
            name += juce::String::charToString ((juce::juce_wchar) ProgramLayout::valueAt (record, ProgramLayout::nameIndex + k));

        return name;
    }

    int knob (const ProgramRecord& record, int index)
    {
        // The cast to uint16 before the shift keeps the high byte in 0..255 even for negative
        // stored values: 0x4200 gives 66 and a stored -1 (0xFFFF) gives 255.
        return (juce::uint16) ProgramLayout::valueAt (record, index) >> 8;
    }
}

TEST (FactoryPrograms, SeriesHaveTheirBanksAndSizes)
{
    struct Case { int series; int banks; size_t size; };

    // Series -1 and 8 lie outside the range and must report no banks, size 0 and a null pointer.
    // The seven-bank sizes exceed the one-bank sizes by 6 × 19072 bytes.
    const Case cases[] = {
        { 0, 7, 136576 }, { 1, 1, 22144 }, { 2, 1, 22144 }, { 3, 1, 22144 },
        { 4, 7, 136576 }, { 5, 1, 22144 }, { 6, 1, 22144 }, { 7, 1, 22144 },
        { -1, 0, 0 }, { 8, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.series);
        const auto data = VrelOrvBanks::getSeries (c.series);
        EXPECT_EQ (VrelOrvBanks::numBanksInSeries (c.series), c.banks);
        EXPECT_EQ (data.size, c.size);
        // Size 0 and a null pointer must go together in both directions.
        EXPECT_EQ (data.bytes == nullptr, c.size == 0);
    }
}

TEST (FactoryPrograms, CommittedFilesAreWhatTheGeneratorMakes)
{
    for (int series = 0; series < VrelOrvBanks::numSeries; ++series)
    {
        SCOPED_TRACE (series);
        const auto embedded = VrelOrvBanks::getSeries (series);
        const auto generated = FactoryDesign::buildSeries (series);

        // ASSERT ends this series before memcmp could read past the shorter block.
        ASSERT_EQ (generated.getSize(), embedded.size);
        EXPECT_EQ (std::memcmp (generated.getData(), embedded.bytes, embedded.size), 0)
            << "run the regenerate_factory_programs target and commit core/factory";
    }

    // Like getSeries, the generator returns an empty block for a series outside the range.
    EXPECT_EQ (FactoryDesign::buildSeries (8).getSize(), 0u);

    const auto images = FactoryDesign::buildStartUpBankImages();
    // The start-up images are seven whole bank images back to back, and image n must match bank n
    // of series 0.
    ASSERT_EQ (images.getSize(), (size_t) 7 * ProgramLayout::bankImageBytes);

    for (int bank = 0; bank < 7; ++bank)
        EXPECT_EQ (std::memcmp (static_cast<const char*> (images.getData()) + bank * ProgramLayout::bankImageBytes,
                                VrelOrvBanks::getBankImage (0, bank), (size_t) ProgramLayout::bankImageBytes), 0)
            << "bank " << bank << ": run the regenerate_factory_programs target and commit core/factory";
}

TEST (FactoryPrograms, RecordsAreFramedAsDumpsAroundSevenBitPackedBytes)
{
    const juce::uint8 editBufferHead[] = { 0xF0, 0x04, 0x01, 0x00, 0x02 };

    for (const auto& r : allRecords())
    {
        SCOPED_TRACE (r.where());
        // Series 4 stores its banks after the first in edit-buffer form. Every other record, bank
        // 0 of series 4 included, uses the program form, whose fifth byte is the slot number.
        const bool editBufferForm = r.series == 4 && r.bank > 0;

        if (editBufferForm)
        {
            EXPECT_EQ (std::memcmp (r.bytes, editBufferHead, sizeof (editBufferHead)), 0);
            // 0xF7 ends a MIDI system exclusive message, so these records are complete 149-byte
            // messages.
            EXPECT_EQ (r.bytes[148], 0xF7);
        }
        else
        {
            const juce::uint8 programHead[] = { 0x04, 0x01, 0x00, 0x03, (juce::uint8) r.slot };
            EXPECT_EQ (std::memcmp (r.bytes, programHead, sizeof (programHead)), 0);
            EXPECT_EQ (r.bytes[148], 0x00);
        }

        // The packed body must consist of MIDI data bytes, each below 0x80. ASSERT_LT ends the
        // test at the first bad byte instead of reporting every one.
        for (int i = VrelOrvBanks::packedOffset; i < VrelOrvBanks::packedOffset + (int) sizeof (PackedProgram); ++i)
            ASSERT_LT (r.bytes[i], 0x80) << "byte " << i;
    }
}

TEST (FactoryPrograms, EveryProgramHasACategoryAndANameOfItsOwnInItsBank)
{
    std::map<std::pair<int, int>, juce::StringArray> namesByBank;

    for (const auto& r : allRecords())
    {
        SCOPED_TRACE (r.where());
        const auto record = r.unpacked();
        const auto name = nameOf (record);

        // Categories run from 1 to 31. Names must be printable ASCII from space to tilde, exactly
        // nameLength long and not blank after trimming. They must be unique within one series and
        // bank but may repeat across banks.
        EXPECT_GE (record[ProgramLayout::categoryIndex], 1);
        EXPECT_LE (record[ProgramLayout::categoryIndex], 31);
        EXPECT_TRUE (name.containsOnly (" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")) << name;
        EXPECT_EQ (name.length(), ProgramLayout::nameLength);
        EXPECT_FALSE (name.trim().isEmpty());

        auto& names = namesByBank[{ r.series, r.bank }];
        EXPECT_FALSE (names.contains (name)) << name;
        names.add (name);
    }
}

TEST (FactoryPrograms, NameTableListsTheFirstBank)
{
    for (int series = 0; series < VrelOrvBanks::numSeries; ++series)
    {
        SCOPED_TRACE (series);
        const auto data = VrelOrvBanks::getSeries (series);
        // The name table fills the last nameTableBytes of each series block and holds nameLength
        // bytes for each slot of the first bank.
        const auto* table = data.bytes + data.size - (size_t) VrelOrvBanks::nameTableBytes;

        // Stepping by 17 samples slots 0, 17, 34 and so on.
        for (int slot = 0; slot < VrelOrvBanks::recordsPerBank; slot += 17)
        {
            const FactoryRecord first { series, 0, slot, data.bytes + slot * VrelOrvBanks::recordBytes };
            const juce::String tableName (reinterpret_cast<const char*> (table + slot * ProgramLayout::nameLength),
                                          (size_t) ProgramLayout::nameLength);
            EXPECT_EQ (tableName, nameOf (first.unpacked()));
        }
    }
}

// The sound design follows the instrument's controls: basses sit at the lowest
// footage with short envelopes, pads swell and fade slowly, nothing is silent.
TEST (FactoryPrograms, ProgramsSoundLikeTheirCategory)
{
    using namespace FactoryDesign;

    for (const auto& r : allRecords())
    {
        SCOPED_TRACE (r.where());
        const auto record = r.unpacked();
        const auto category = record[ProgramLayout::categoryIndex];

        // A program counts as audible when at least one oscillator or the noise source is switched
        // on (value 1) and its level's high byte is above zero.
        const bool audible = (record[osc1On] == 1 && knob (record, osc1Level) > 0)
                          || (record[osc2On] == 1 && knob (record, osc2Level) > 0)
                          || (record[osc3On] == 1 && knob (record, osc3Level) > 0)
                          || (record[noiseOn] == 1 && knob (record, noiseLevel) > 0);
        EXPECT_TRUE (audible);
        // If sustain and decay were both zero, a note would fall silent at once.
        EXPECT_GT (knob (record, volumeSustain) + knob (record, volumeDecay), 0);

        for (auto octave : { osc1Octave, osc2Octave, osc3Octave })
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (record[octave] - foot1, foot8 - foot1));

        if (category >= 27 && category <= 30)   // the basses
        {
            EXPECT_EQ (record[osc1Octave], foot8);
            EXPECT_EQ (record[osc2Octave], foot8);
            EXPECT_LT (knob (record, filterDecay), 128);
            EXPECT_LT (knob (record, volumeAttack), 10);
            EXPECT_LT (knob (record, volumeRelease), 50);
        }

        if (category == 5)                       // pads
        {
            EXPECT_GT (knob (record, volumeAttack), 120);
            EXPECT_GT (knob (record, volumeRelease), 150);
            EXPECT_EQ (record[releaseOn], 1);
        }
    }
}
