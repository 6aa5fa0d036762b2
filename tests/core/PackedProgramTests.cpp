/*
 * Pins the packed form of a program record. packProgram turns a record into a fixed-length byte
 * array, and unpackProgram reads such bytes back into a record of ProgramLayout::numValues values.
 * The helpers treat the bytes as a stream of 7-bit groups: stream bit n sits in byte n / 7 at bit
 * n % 7, so expectations can be written as bit numbers or as byte masks. Most tests compare
 * against zeroPacked, the packing of an all-zero record. They cover single values, the name, dirty
 * and short input, and round trips both ways. The random data comes from seeded juce::Random, so
 * any failure repeats.
 */
#include "codec/PackedProgram.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    using ByteMap = std::map<int, int>;   // byte index -> value or bit mask

    // The baseline record: numValues zeros.
    ProgramRecord zeroRecord()
    {
        ProgramRecord record;
        record.insertMultiple (0, 0, ProgramLayout::numValues);
        return record;
    }

    // Starts from an empty record; unpackProgram sizes it to numValues.
    ProgramRecord unpacked (const PackedProgram& packed)
    {
        ProgramRecord record;
        unpackProgram (packed.data(), packed.size(), record);
        return record;
    }

    // Reads exactly nameLength characters with no terminator check, so the string passed must be
    // at least that long.
    void setName (ProgramRecord& record, const char* name)
    {
        for (int k = 0; k < ProgramLayout::nameLength; ++k)
            record.set (ProgramLayout::nameIndex + k, (juce::int16) name[k]);
    }

    // Bit 672 is byte 96, mask 0x01; bit 767 is byte 109, mask 1 << 4 = 0x10.
    void setStreamBit (PackedProgram& packed, int bit, bool on)
    {
        const auto mask = (juce::uint8) (1 << (bit % 7));
        auto& byte = packed[(size_t) (bit / 7)];
        byte = on ? (juce::uint8) (byte | mask) : (juce::uint8) (byte & ~mask);
    }

    bool streamBit (const PackedProgram& packed, int bit)
    {
        return ((packed[(size_t) (bit / 7)] >> (bit % 7)) & 1) != 0;
    }

    // Each byte is drawn from 0 to 0x7f, so the input never has bit 7 set.
    PackedProgram randomPacked (juce::Random& random)
    {
        PackedProgram packed;
        for (auto& byte : packed)
            byte = (juce::uint8) random.nextInt (0x80);
        return packed;
    }

    // The reference that every XOR comparison and round trip below is measured from.
    const PackedProgram zeroPacked = packProgram (zeroRecord());
}

TEST (PackedProgram, ZeroRecordPacksToInvertedZerosAndFixedBits)
{
    const ByteMap expected { { 86, 0x40 }, { 87, 0x7f }, { 88, 0x7f }, { 89, 0x7f }, { 90, 0x7f },
                             { 91, 0x7b }, { 92, 0x37 }, { 94, 0x40 }, { 95, 0x07 }, { 109, 0x10 } };

    for (int i = 0; i < (int) zeroPacked.size(); ++i)
    {
        const auto it = expected.find (i);
        EXPECT_EQ (zeroPacked[(size_t) i], it == expected.end() ? 0 : it->second) << "byte " << i;
    }

    // A record with no values at all packs the same as one of numValues zeros.
    EXPECT_EQ (packProgram ({}), zeroPacked) << "an empty record reads as zeros";
}

// Each case lists only the bits that flip against zeroPacked, so the remaining bytes must match
// the zero packing exactly.
TEST (PackedProgram, SingleValuesLandOnTheirBits)
{
    struct Case { int index; int value; ByteMap changedBits; };

    const Case cases[] =
    {
        { 75, 3, { { 91, 0x04 }, { 95, 0x20 } } },
        { 75, 1, { { 91, 0x04 } } },
        { 74, 1, { { 95, 0x10 } } },
        { 74, 2, { { 95, 0x08 } } },
        { 124, 8, { { 92, 0x08 } } },
        { 124, 64, { { 92, 0x40 } } },
        { 110, 1, { { 141, 0x40 } } },
        { 101, 64, { { 141, 0x20 } } },
        { 16, -1, { { 9, 0x7e }, { 10, 0x7f }, { 11, 0x07 } } },                 // 65,535
        { 46, 3, { { 86, 0x40 }, { 87, 0x01 } } },                               // inverted: clears its bits
        { 56, 1, { { 90, 0x20 } } },
        { 0, 0x7f, { { 0, 0x3f } } },                                            // only the field's width is taken
        { 73, 5, {} },                                                           // always sent as 1111
        { ProgramLayout::nameIndex + 11, 0xff, { { 108, 0x70 }, { 109, 0x0f } } }, // eighth bit is fixed
        { ProgramLayout::nameIndex + 23, 0xa0, { { 123, 0x05 } } },
        { 130, 0x1234, {} },                                                     // not carried
    };

    for (const auto& c : cases)
    {
        auto record = zeroRecord();
        record.set (c.index, (juce::int16) c.value);
        const auto packed = packProgram (record);

        for (int i = 0; i < (int) packed.size(); ++i)
        {
            const auto it = c.changedBits.find (i);
            EXPECT_EQ (packed[(size_t) i] ^ zeroPacked[(size_t) i], it == c.changedBits.end() ? 0 : it->second)
                << "value " << c.index << " = " << c.value << ", byte " << i;
        }
    }
}

// 7 characters of 8 bits are 56 bits, which fill exactly 8 bytes of 7 bits. The 24-character name
// starts at stream bit 672, byte 96, and runs through byte 123.
TEST (PackedProgram, NamePacksSevenCharactersToEightBytes)
{
    auto record = zeroRecord();
    setName (record, "Preset      Default PROG");
    const auto packed = packProgram (record);

    const std::vector<int> expected { 0x50, 0x64, 0x15, 0x1b, 0x57, 0x0c, 0x1d, 0x10, 0x20, 0x40, 0x00, 0x01, 0x02, 0x14,
                                      0x51, 0x32, 0x66, 0x42, 0x55, 0x63, 0x46, 0x0e, 0x08, 0x28, 0x52, 0x1e, 0x1d, 0x02 };

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (packed[96 + i], expected[i]) << "byte " << 96 + i;
}

TEST (PackedProgram, EveryPackedByteIsBelow0x80)
{
    // Random 16-bit values fill every field beyond its width. ASSERT stops at the first byte that
    // reaches 0x80.
    juce::Random random (17);

    for (int trial = 0; trial < 200; ++trial)
    {
        ProgramRecord record;
        for (int i = 0; i < ProgramLayout::numValues; ++i)
            record.add ((juce::int16) random.nextInt());

        for (auto byte : packProgram (record))
            ASSERT_LT (byte, 0x80);
    }
}

TEST (PackedProgram, ZeroBytesUnpackToInvertedDefaults)
{
    // All-zero bytes read back as all ones for the inverted fields: width 2 gives 3 and width 3
    // gives 7. Values 56 to 68 read 1, and everything else 0.
    const std::map<int, int> expected { { 46, 3 }, { 49, 3 }, { 52, 3 },
                                        { 47, 7 }, { 48, 7 }, { 50, 7 }, { 51, 7 }, { 53, 7 }, { 54, 7 }, { 55, 7 } };
    const PackedProgram zeros {};
    const auto record = unpacked (zeros);

    ASSERT_EQ (record.size(), ProgramLayout::numValues);

    for (int i = 0; i < ProgramLayout::numValues; ++i)
    {
        const auto it = expected.find (i);
        const auto want = it != expected.end() ? it->second : (i >= 56 && i <= 68 ? 1 : 0);
        EXPECT_EQ (record[i], want) << "value " << i;
    }
}

TEST (PackedProgram, UnpackKeepsValuesThePackedFormDoesNotCarry)
{
    auto record = zeroRecord();
    // The record is already numValues long, so unpacking only overwrites the carried values. The
    // rest keep 0x1234.
    record.fill ((juce::int16) 0x1234);
    const PackedProgram zeros {};
    unpackProgram (zeros.data(), zeros.size(), record);

    for (int i = 0; i < ProgramLayout::numValues; ++i)
    {
        const auto carried = i <= 114 || (i >= 120 && i <= 125) || (i >= 150 && i <= 174);
        EXPECT_EQ (record[i] == 0x1234, ! carried) << "value " << i;
    }
}

TEST (PackedProgram, UnpackResizesTheRecordTo200Values)
{
    // Sizes below 200 are padded with 0. At 200 and 250 the uncarried value 199 keeps its 7, and
    // 250 is cut down to 200.
    for (int initialSize : { 0, 10, 200, 250 })
    {
        ProgramRecord record;
        record.insertMultiple (0, 7, initialSize);
        unpackProgram (zeroPacked.data(), zeroPacked.size(), record);

        EXPECT_EQ (record.size(), ProgramLayout::numValues) << initialSize;
        EXPECT_EQ (record[199], initialSize > 199 ? 7 : 0) << initialSize;
    }
}

TEST (PackedProgram, UnpackMasksBitSevenOfEveryByte)
{
    juce::Random random (3);
    const auto clean = randomPacked (random);
    auto dirty = clean;

    for (auto& byte : dirty)
        byte |= 0x80;

    // Setting bit 7 of every byte must change nothing, so unpacking ignores it.
    EXPECT_EQ (unpacked (dirty), unpacked (clean));
}

TEST (PackedProgram, ShortInputReadsMissingBytesAsZero)
{
    juce::Random random (5);
    const auto full = randomPacked (random);

    for (size_t length : { size_t (0), size_t (1), size_t (50), size_t (142) })
    {
        PackedProgram truncated {};
        // Bytes past the length are zero in the reference, while full.data() still holds random
        // bytes there, so those bytes must go unread.
        std::copy_n (full.begin(), length, truncated.begin());

        ProgramRecord record;
        unpackProgram (full.data(), length, record);
        EXPECT_EQ (record, unpacked (truncated)) << length;
    }

    ProgramRecord record;
    // A null pointer with length 0 reads the same as all-zero input.
    unpackProgram (nullptr, 0, record);
    EXPECT_EQ (record, unpacked ({}));
}

TEST (PackedProgram, UnpackReadsNameCodes)
{
    struct Case { int character; int code; int expected; };

    const Case cases[] =
    {
        { 0, 0x41, 0x41 },
        { 0, 0xa0, 0xa0 - 256 },
        { 22, 0xff, -1 },
        { 11, 0xc1, 0x41 },   // eighth bit dropped
        { 23, 0xa0, ' ' },
        { 23, 0xc1, ' ' },
        { 23, 0x7f, 0x7f },
    };

    for (const auto& c : cases)
    {
        PackedProgram packed {};
        // Character c's 8 bits start at stream bit 672 + 8 * c, lowest bit first.
        for (int j = 0; j < 8; ++j)
            setStreamBit (packed, 672 + 8 * c.character + j, ((c.code >> j) & 1) != 0);

        EXPECT_EQ (unpacked (packed)[ProgramLayout::nameIndex + c.character], c.expected)
            << "character " << c.character << " code " << c.code;
    }
}

TEST (PackedProgram, PackingWhatWasUnpackedGivesTheBytesBack)
{
    // Stream bits that no value carries. They come back cleared even though the random input may
    // set them. Bit 6 is the one left over by value 0's 6-bit field.
    const std::vector<std::pair<int, int>> unusedBits { { 6, 6 }, { 22, 22 }, { 38, 38 }, { 54, 54 }, { 671, 671 },
                                                        { 866, 867 }, { 871, 871 }, { 887, 887 }, { 903, 903 },
                                                        { 919, 919 }, { 924, 926 }, { 943, 943 }, { 950, 951 },
                                                        { 958, 961 }, { 982, 985 }, { 1000, 1000 } };
    // Bits 664 to 667 are byte 94 mask 0x40 and byte 95 mask 0x07, and 767 is byte 109 mask 0x10:
    // the same set bits the zero-record test expects.
    const int fixedBits[] { 664, 665, 666, 667, 767 };
    // 672 + 8 * 23 = 856, the first bit of the last name character.
    constexpr int lastCharacterBit = 672 + 8 * 23;

    juce::Random random (11);

    for (int trial = 0; trial < 500; ++trial)
    {
        const auto original = randomPacked (random);
        auto expected = original;

        for (auto [first, last] : unusedBits)
            for (int bit = first; bit <= last; ++bit)
                setStreamBit (expected, bit, false);

        for (auto bit : fixedBits)
            setStreamBit (expected, bit, true);

        // If that character's eighth bit is set, it repacks as 1 << 5 = 0x20, a space, matching
        // how unpacking turns such codes into ' '.
        if (streamBit (expected, lastCharacterBit + 7))
            for (int j = 0; j < 8; ++j)
                setStreamBit (expected, lastCharacterBit + j, j == 5);

        ASSERT_EQ (packProgram (unpacked (original)), expected) << "trial " << trial;
    }
}

TEST (PackedProgram, UnpackingWhatWasPackedGivesTheValuesBack)
{
    // Width of each carried value below the name; 124 is handled apart.
    std::map<int, int> widths { { 0, 6 }, { 1, 6 }, { 2, 1 }, { 3, 2 }, { 4, 6 }, { 5, 1 }, { 6, 6 }, { 7, 2 },
                                { 8, 6 }, { 9, 1 }, { 10, 6 }, { 11, 2 }, { 12, 6 }, { 13, 1 }, { 14, 6 }, { 15, 2 },
                                { 16, 16 }, { 46, 2 }, { 47, 3 }, { 48, 3 }, { 49, 2 }, { 50, 3 }, { 51, 3 },
                                { 52, 2 }, { 53, 3 }, { 54, 3 }, { 55, 3 }, { 73, 4 }, { 74, 2 }, { 75, 2 },
                                { 76, 2 }, { 77, 1 }, { 78, 1 }, { 79, 1 }, { 80, 5 }, { 81, 2 }, { 82, 1 },
                                { 83, 7 }, { 84, 5 }, { 85, 2 }, { 86, 1 }, { 87, 7 }, { 88, 5 }, { 89, 2 },
                                { 90, 1 }, { 91, 7 }, { 92, 4 }, { 93, 1 }, { 94, 7 }, { 95, 7 }, { 96, 3 },
                                { 97, 3 }, { 98, 6 }, { 99, 7 }, { 100, 6 }, { 101, 7 }, { 102, 4 }, { 103, 4 },
                                { 104, 16 }, { 105, 7 }, { 106, 1 }, { 107, 1 }, { 108, 1 }, { 109, 7 },
                                { 110, 7 }, { 111, 3 }, { 112, 1 }, { 113, 1 }, { 114, 1 }, { 120, 2 },
                                { 121, 7 }, { 122, 7 }, { 123, 4 }, { 125, 1 }, { 150, 5 } };

    // The wide values and value 104 are full 16-bit values. Values 56 to 68 take 1 bit and 69 to
    // 72 take 3.
    for (int i = ProgramLayout::firstWideValue; i <= ProgramLayout::lastWideValue; ++i)
        widths[i] = 16;
    for (int i = 56; i <= 68; ++i)
        widths[i] = 1;
    for (int i = 69; i <= 72; ++i)
        widths[i] = 3;

    juce::Random random (23);

    for (int trial = 0; trial < 500; ++trial)
    {
        ProgramRecord record;
        for (int i = 0; i < ProgramLayout::numValues; ++i)
            record.add ((juce::int16) random.nextInt());

        // Each carried value is masked to its width, while uncarried values keep their random
        // contents.
        for (auto [index, width] : widths)
            record.set (index, (juce::int16) (random.nextInt() & ((1 << width) - 1)));

        // Value 124 is drawn from 0, 8, 64 and 72, with 0 weighted extra; those are the only bits
        // the single-value cases show for it.
        record.set (124, (juce::int16) (random.nextInt (4) == 0 ? 0 : 8 * random.nextInt (2) + 64 * random.nextInt (2)));

        for (int k = 0; k < ProgramLayout::nameLength; ++k)
            record.set (ProgramLayout::nameIndex + k, (juce::int16) random.nextInt (256));

        auto expected = record;
        // Value 73 always unpacks as 15, whatever was packed.
        expected.set (73, 15);

        for (int k = 0; k < ProgramLayout::nameLength; ++k)
        {
            const auto code = record[ProgramLayout::nameIndex + k];
            // Character 11 loses its eighth bit, character 23 turns codes of 128 and up into a
            // space, and the other characters read codes above 127 as negative.
            const auto back = k == 11 ? code & 0x7f : (code < 128 ? code : (k == 23 ? ' ' : code - 256));
            expected.set (ProgramLayout::nameIndex + k, (juce::int16) back);
        }

        // result starts as a copy of record, so the values the packed form does not carry already
        // match expected.
        auto result = record;
        const auto packed = packProgram (record);
        unpackProgram (packed.data(), packed.size(), result);

        ASSERT_EQ (result, expected) << "trial " << trial;
    }
}
