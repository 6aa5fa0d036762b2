/*
 * Checks AutoBank through its name, category, byte-image, SysEx dump and factory-bank calls. A
 * bank holds 128 program slots of 200 16-bit values each, plus one edit program. Test records come
 * from recordOf, and editBufferDumpOf turns them into 149-byte edit-buffer dumps. In the bank
 * image each slot takes 400 bytes, so a value's byte offset is 400 * slot + 2 * value index. A
 * bank file is 128 dumps back to back, so its bytes are found at 149 * record + byte. Calls with a
 * wrong size or slot are expected to leave the whole image as it was.
 */
#include "model/AutoBank.h"
#include "codec/SysexMessages.h"
#include "model/VrelOrvBanks.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a record holding numValues copies of fill. A slot accepts 200 values; 199 and 201 are
    // used below to be refused.
    ProgramRecord recordOf (int numValues, int fill)
    {
        ProgramRecord record;
        record.insertMultiple (0, (juce::int16) fill, numValues);
        return record;
    }

    // Packs the record and wraps it as an edit-buffer dump, passing 0 as the last argument.
    // storeDump and setEditBufferFromDump both take the result.
    juce::MemoryBlock editBufferDumpOf (const ProgramRecord& record)
    {
        return SysexMessages::makeEditBufferDump (packProgram (record), 0);
    }
}

TEST (AutoBankNames, AreCutPaddedAndMappedToStoredCodes)
{
    struct Case { juce::String given, expected; };

    // Each name is cut or padded with spaces to exactly 24 characters. The accented letter and the
    // tab both come out as spaces, and an empty name becomes 24 spaces.
    const Case cases[] =
    {
        { "Thirty characters of name here", "Thirty characters of na " },
        { "Exactly twenty-four char",       "Exactly twenty-four char" },
        { "Bass",                           "Bass                    " },
        { juce::String::fromUTF8 ("Caf\xc3\xa9"), "Caf                     " },   // code 233
        { "Tab\there",                      "Tab here                " },
        { "",                               "                        " },
    };

    // The same slot and the edit buffer are renamed in every round, so each case must also fully
    // overwrite the longer name before it.
    AutoBank bank (0);

    for (const auto& c : cases)
    {
        bank.setProgramName (5, c.given);
        bank.setEditBufferName (c.given);
        EXPECT_EQ (bank.getProgramName (5), c.expected) << c.given;
        EXPECT_EQ (bank.getEditBufferName(), c.expected) << c.given;
    }
}

TEST (AutoBankNames, ProgramNameKeepsHighBytesAndEditNameShowsLowByte)
{
    AutoBank bank (0);
    auto record = recordOf (200, 0);
    // Name characters sit in the low bytes of the values from index 151 on. Naming slot 3 "Z"
    // turns 0x1241 into 0x125a: the high byte 0x12 is kept and 0x5a is written below it.
    record.set (151, (juce::int16) 0x1241);
    bank.storeProgram (3, record);
    bank.setProgramName (3, "Z");
    EXPECT_EQ (bank.getProgram (3)[151], 0x125a);

    // Unpacking stores codes of 128 and more as negative values; they are shown from their low byte.
    auto edit = recordOf (200, 0);
    // 0xe9 - 256 is -23, whose low byte is 0xe9. The edit name shows it as that character,
    // followed by the 'x' from value 152.
    edit.set (151, (juce::int16) (0xe9 - 256));
    edit.set (152, 'x');
    bank.setEditProgram (edit);
    EXPECT_EQ (bank.getEditBufferName(), juce::String::charToString ((juce::juce_wchar) 0xe9) + "x");
}

TEST (AutoBankCategories, NamesOnlyForZeroToThirtyOne)
{
    // Only indices 0 to 31 have names; 32 and -1 both give an empty string.
    EXPECT_EQ (categoryName (0), "- Not Assigned -");
    EXPECT_EQ (categoryName (21), "Borrant");
    EXPECT_EQ (categoryName (31), "Sound FX");
    EXPECT_EQ (categoryName (32), "");
    EXPECT_EQ (categoryName (-1), "");

    AutoBank bank (0);
    bank.setCategory (9, 27);
    EXPECT_EQ (bank.getCategory (9), 27);
    EXPECT_EQ (bank.getCategoryName (9), "Soft Bass");
    // The category lives in byte 300 of the slot's 400 bytes, which is the low byte of value 150.
    // The round-trip test below sets it through that value.
    EXPECT_EQ (bank.getProgramBytes (9)[300], 27);
}

TEST (AutoBankImage, ValuesAreStoredLowByteFirst)
{
    AutoBank bank (0);
    auto record = recordOf (200, 0);
    record.set (0, (juce::int16) 0x1234);
    record.set (199, (juce::int16) -2);
    bank.storeProgram (127, record);

    const auto image = bank.getBankImage();
    const auto* bytes = static_cast<const juce::uint8*> (image.getData());
    // Slot 127 starts at byte 400 * 127 = 50800. 0x1234 is stored as 0x34 then 0x12. -2, that is
    // 0xfffe, fills the slot's last two bytes with 0xfe then 0xff, and getProgram reads it back as
    // -2.
    EXPECT_EQ (bytes[400 * 127], 0x34);
    EXPECT_EQ (bytes[400 * 127 + 1], 0x12);
    EXPECT_EQ (bytes[400 * 127 + 398], 0xfe);
    EXPECT_EQ (bytes[400 * 127 + 399], 0xff);
    EXPECT_EQ (bank.getProgram (127)[199], -2);
}

TEST (AutoBankImage, WrongSizesAndSlotsChangeNothing)
{
    AutoBank bank (0);
    const auto before = bank.getBankImage();

    // Each call below is wrong by one thing. Either its size is one off (199 or 201 values, 51199
    // image bytes, 399 slot bytes, a 150-byte dump, or 19071 bytes, one short of 128 dumps of
    // 149), or its slot is outside 0 to 127.
    bank.storeProgram (0, recordOf (199, 7));
    bank.storeProgram (0, recordOf (201, 7));
    bank.storeProgram (128, recordOf (200, 7));
    bank.storeProgram (-1, recordOf (200, 7));
    bank.setBankImage (juce::MemoryBlock (51199, true).getData(), 51199);
    bank.setProgramBytes (0, juce::MemoryBlock (399, true).getData(), 399);
    bank.setProgramBytes (128, juce::MemoryBlock (400, true).getData(), 400);
    bank.setCategory (128, 3);
    bank.setProgramName (-1, "x");
    bank.storeDump (0, juce::MemoryBlock (150, true).getData(), 150);
    bank.importRawBank (juce::MemoryBlock (19071, true).getData(), 19071);
    bank.loadProgramToEditBuffer (200);
    bank.storeEditBuffer (128);

    // Out-of-range reads give an empty record and category 0.
    EXPECT_EQ (bank.getBankImage(), before);
    EXPECT_EQ (bank.getProgram (200).size(), 0);
    EXPECT_EQ (bank.getCategory (128), 0);
}

TEST (AutoBankDumps, EditBufferKeepsUncarriedValuesWhileSlotsClearThem)
{
    AutoBank bank (0);
    auto record = recordOf (200, 0);
    record.set (130, (juce::int16) 0x1234);
    record.set (20, (juce::int16) 0x4000);
    // Value 130 is set here but, as the asserts below show, no dump carries it; value 20 is
    // carried.
    bank.setEditProgram (record);
    bank.storeProgram (4, record);

    auto incoming = recordOf (200, 0);
    incoming.set (20, (juce::int16) 0x7f00);
    const auto dump = editBufferDumpOf (incoming);

    // Loading into the edit buffer overwrites only the carried values, so value 130 keeps 0x1234
    // while value 20 takes 0x7f00.
    bank.setEditBufferFromDump (dump.getData(), dump.getSize());
    EXPECT_EQ (bank.getEditValue (130), 0x1234);
    EXPECT_EQ (bank.getEditValue (20), 0x7f00);

    // Storing the same dump into slot 4 rebuilds the whole slot, so the uncarried value 130 falls
    // back to 0.
    bank.storeDump (4, dump.getData(), dump.getSize());
    EXPECT_EQ (bank.getProgram (4)[130], 0);
    EXPECT_EQ (bank.getProgram (4)[20], 0x7f00);
}

TEST (AutoBankDumps, BankExportImportRoundTrip)
{
    AutoBank source (2), target (3);
    // The fixed seed gives the same values on every run.
    juce::Random random (42);

    for (int slot = 0; slot < 128; ++slot)
    {
        auto record = recordOf (200, 0);
        // One random value per slot, spread over indices 17 to 45 and set only in its high byte.
        // Value 150 holds the category, 0 to 31.
        record.set (17 + slot % 29, (juce::int16) (random.nextInt (256) << 8));
        record.set (150, (juce::int16) (slot % 32));
        source.storeProgram (slot, record);
        source.setProgramName (slot, "Program " + juce::String (slot));
    }

    const auto dumps = source.exportBankDumps();
    ASSERT_EQ (dumps.getSize(), AutoBank::bankDumpsSize);

    const auto* bytes = static_cast<const juce::uint8*> (dumps.getData());
    // Record 5 starts at 149 * 5 = 745. It has F0 first, 0x02 at byte 4 (the same type the
    // edit-buffer dump below carries) and F7 at byte 148.
    EXPECT_EQ (bytes[149 * 5], 0xf0);
    EXPECT_EQ (bytes[149 * 5 + 4], 0x02);
    EXPECT_EQ (bytes[149 * 5 + 148], 0xf7);

    target.importRawBank (dumps.getData(), dumps.getSize());

    for (int slot = 0; slot < 128; ++slot)
    {
        EXPECT_EQ (target.getProgramName (slot), source.getProgramName (slot));
        EXPECT_EQ (target.getCategory (slot), slot % 32);
        EXPECT_EQ (target.getProgram (slot)[17 + slot % 29], source.getProgram (slot)[17 + slot % 29]);
    }
}

TEST (AutoBankDumps, ABankFileIsTakenOnlyWhenEveryRecordIsAnEditBufferDump)
{
    AutoBank source (4);
    source.loadFactoryBank (1, 0);
    const auto file = source.exportBankDumps();

    struct Case { const char* what; size_t offset; int byte; bool accepted; };

    // Each case changes one byte of a copy. "as written" puts F0 where F0 already is, so that file
    // is untouched. Only the device byte, byte 3, may differ and still be accepted. Changing the
    // maker, instrument or type byte, the first F0, or any record's closing F7 gets the whole file
    // refused.
    const Case cases[] =
    {
        { "as written",                          0,              0xf0, true  },
        { "a SysEx tool's device byte",          149 * 7 + 3,    0x10, true  },
        { "no F0 on the first record",           0,              0x00, false },
        { "another maker on record 64",          149 * 64 + 1,   0x05, false },
        { "another instrument on record 64",     149 * 64 + 2,   0x02, false },
        { "a program-dump type on record 127",   149 * 127 + 4,  0x03, false },
        { "a request type on record 3",          149 * 3 + 4,    0x05, false },
        { "no F7 ending the last record",        19071,          0x00, false },
        { "record 10 ending in a data byte",     149 * 10 + 148, 0x7f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = file;
        bytes[c.offset] = (char) c.byte;

        AutoBank target (2);
        // initialiseBank gives a known image to compare against when the import is refused.
        target.initialiseBank();
        const auto before = target.getBankImage();

        EXPECT_EQ (AutoBank::isBankFile (bytes.getData(), bytes.getSize()), c.accepted);
        EXPECT_EQ (target.importRawBank (bytes.getData(), bytes.getSize()), c.accepted);
        // An accepted file, even one with an altered device byte, exports back equal to the
        // unaltered file. A refused one leaves the image untouched.
        EXPECT_EQ (target.exportBankDumps() == file, c.accepted);
        EXPECT_EQ (target.getBankImage() == before, ! c.accepted);
    }

    // Both a right-sized block with no SysEx framing and a null pointer are refused.
    juce::MemoryBlock otherBytes (AutoBank::bankDumpsSize);
    otherBytes.fillWith (0x41);
    EXPECT_FALSE (AutoBank::isBankFile (otherBytes.getData(), otherBytes.getSize()));
    EXPECT_FALSE (AutoBank::isBankFile (nullptr, AutoBank::bankDumpsSize));
}

TEST (AutoBankDefaults, InitialiseBankFillsEverySlotAndTheEditArray)
{
    AutoBank bank (0);
    bank.initialiseBank();

    for (int slot = 0; slot < 128; ++slot)
    {
        EXPECT_EQ (bank.getProgramName (slot), "Preset      Default PROG");
        EXPECT_EQ (bank.getCategory (slot), 0);
    }

    EXPECT_EQ (bank.getEditBufferName(), "Preset      Default PROG");
    // After initialisation every slot holds the same default, so the edit program matches slot 77.
    // Value 17 is compared as unsigned because 39680 does not fit a positive int16.
    EXPECT_EQ (bank.getEditProgram(), bank.getProgram (77));
    EXPECT_EQ ((juce::uint16) bank.getEditValue (17), 39680);
    EXPECT_EQ (bank.getTouchGateController(), 127);
}

TEST (AutoBankDefaults, EditBufferDumpOfDefaultProgram)
{
    AutoBank bank (0);
    bank.initialiseBank();

    // Bytes 0 to 4 form the header, with F0 first and type 0x02 last. The 143 packed bytes follow,
    // and F7 closes byte 148.
    const auto dump = bank.buildEditBufferDump (0);
    ASSERT_EQ (dump.getSize(), 149u);
    const auto* bytes = static_cast<const juce::uint8*> (dump.getData());
    const auto& templateBytes = SysexMessages::defaultProgramTemplate();

    EXPECT_EQ (bytes[0], 0xf0);
    EXPECT_EQ (bytes[4], 0x02);
    EXPECT_EQ (bytes[148], 0xf7);

    for (size_t i = 0; i < 143; ++i)
    {
        // Only three packed bytes of the default program differ from the template.
        const auto expected = i == 94 ? 0x40 : i == 95 ? 0x3f : i == 109 ? 0x14 : templateBytes[i];
        EXPECT_EQ (bytes[5 + i], expected) << "packed byte " << i;
    }

    // A program dump is five bytes longer, 154 in all. Byte 3 takes the last argument, 3, and byte
    // 5 takes 0x7f.
    const auto programDump = bank.buildProgramDump (127, 127, 3);
    ASSERT_EQ (programDump.getSize(), 154u);
    EXPECT_EQ (static_cast<const juce::uint8*> (programDump.getData())[3], 3);
    EXPECT_EQ (static_cast<const juce::uint8*> (programDump.getData())[5], 0x7f);
}

TEST (AutoBankNamesBankLetters, FollowTheBankIndex)
{
    // The bank index picks the letter: 0 gives A and 7 gives H.
    EXPECT_EQ (AutoBank (0).getBankName(), "Program Bank A");
    EXPECT_EQ (AutoBank (7).getBankName(), "Program Bank H");
}

TEST (AutoBankFactory, LoadsOnlyBanksTheSeriesHolds)
{
    AutoBank bank (0);
    bank.initialiseBank();
    const auto before = bank.getBankImage();

    // None of these three requests changes the image, series 8 and -1 included. Bank 6 of series 0
    // does change it and replaces the default names.
    bank.loadFactoryBank (1, 3);
    bank.loadFactoryBank (8, 0);
    bank.loadFactoryBank (-1, 0);
    EXPECT_EQ (bank.getBankImage(), before);

    bank.loadFactoryBank (0, 6);
    EXPECT_NE (bank.getBankImage(), before);
    EXPECT_NE (bank.getProgramName (0), "Preset      Default PROG");
}

TEST (AutoBankFactory, EveryFactoryBankLoadsAsItsRecordsStoredAsDumps)
{
    for (int series = 0; series < VrelOrvBanks::numSeries; ++series)
    {
        // Loading each factory bank must equal storing each of its raw records through storeDump.
        // Record data is read from bank * bankBytes + slot * recordBytes in the series data.
        const auto data = VrelOrvBanks::getSeries (series);

        for (int bank = 0; bank < VrelOrvBanks::numBanksInSeries (series); ++bank)
        {
            AutoBank loaded (0), fromDumps (0);
            loaded.loadFactoryBank (series, bank);

            for (int slot = 0; slot < VrelOrvBanks::recordsPerBank; ++slot)
                fromDumps.storeDump (slot, data.bytes + bank * VrelOrvBanks::bankBytes + slot * VrelOrvBanks::recordBytes,
                                     (size_t) VrelOrvBanks::recordBytes);

            EXPECT_EQ (loaded.getBankImage(), fromDumps.getBankImage()) << "series " << series << " bank " << bank;
        }
    }
}
