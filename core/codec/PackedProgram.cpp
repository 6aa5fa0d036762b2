/*
 * Converts a program record to and from its packed byte form, in which each byte carries seven
 * data bits and the stream's bits run end to end across the bytes, low bit first. One constant
 * table, built at compile time, maps every carried record value to the stream bits it occupies,
 * its width and its encoding. packProgram walks that table writing bits into a zeroed buffer, then
 * forces a few bits set. unpackProgram walks the same table reading through a BitStream, which
 * first gathers the bytes' seven-bit groups into 64-bit words.
 */
#include "codec/PackedProgram.h"

namespace
{
    enum class FieldKind : juce::uint8
    {
        plain,
        inverted,       // sent as (2^width - 1) - value
        character,      // name code; 128 and above come back negative
        lastCharacter   // final name code; 128 and above come back as a space
    };

    /** A run of consecutive stream bits holding one value, low bit first. Values whose
        bits are scattered have one single-bit field per bit, placed by valueShift. */
    struct Field
    {
        short firstBit = 0;
        short index = 0;
        juce::uint8 width = 0;
        // Where the field's low bit lands in the value: a field with valueShift 6 carries the
        // value's bit 6.
        juce::uint8 valueShift = 0;
        FieldKind kind = FieldKind::plain;
    };

    constexpr auto inverted = FieldKind::inverted;

    // Entries are { firstBit, index, width, valueShift, kind }; indices that appear more than once
    // (74, 75, 124) are the scattered values, each of their fields carrying one bit.
    constexpr Field irregularFields[] =
    {
        { 0, 0, 6 },   { 7, 2, 1 },    { 8, 1, 6 },    { 14, 3, 2 },   { 16, 4, 6 },   { 23, 5, 1 },
        { 24, 6, 6 },  { 30, 7, 2 },   { 32, 8, 6 },   { 39, 9, 1 },   { 40, 10, 6 },  { 46, 11, 2 },
        { 48, 12, 6 }, { 55, 13, 1 },  { 56, 14, 6 },  { 62, 15, 2 },  { 64, 16, 16 }, { 80, 150, 5 },
        { 85, 111, 3 },  { 88, 102, 4 },  { 92, 103, 4 },  { 96, 104, 16 }, { 112, 105, 7 },
        { 119, 106, 1 }, { 120, 107, 1 }, { 121, 108, 1 }, { 122, 112, 1 }, { 123, 113, 1 },
        { 124, 120, 2 }, { 126, 121, 7 }, { 133, 122, 7 }, { 140, 123, 4 },

        { 608, 46, 2, 0, inverted }, { 610, 47, 3, 0, inverted }, { 613, 48, 3, 0, inverted },
        { 616, 49, 2, 0, inverted }, { 618, 50, 3, 0, inverted }, { 621, 51, 3, 0, inverted },
        { 624, 52, 2, 0, inverted }, { 626, 53, 3, 0, inverted }, { 629, 54, 3, 0, inverted },
        { 632, 55, 3, 0, inverted }, { 635, 56, 1, 0, inverted }, { 636, 57, 1, 0, inverted },
        { 637, 58, 1, 0, inverted }, { 638, 59, 1, 0, inverted }, { 639, 75, 1, 0 },
        { 640, 60, 1, 0, inverted }, { 641, 61, 1, 0, inverted }, { 642, 62, 1, 0, inverted },
        { 643, 63, 1, 0, inverted }, { 644, 64, 1, 0, inverted }, { 645, 65, 1, 0, inverted },
        { 646, 66, 1, 0, inverted }, { 647, 124, 1, 3 },          { 648, 67, 1, 0, inverted },
        { 649, 68, 1, 0, inverted }, { 650, 124, 1, 6 },          { 651, 125, 1 },
        { 652, 69, 3 }, { 655, 70, 3 }, { 658, 71, 3 }, { 661, 72, 3 }, { 664, 73, 4 },
        { 668, 74, 1, 1 }, { 669, 74, 1, 0 }, { 670, 75, 1, 1 },

        { 864, 76, 2 },  { 868, 77, 1 },  { 869, 78, 1 },  { 870, 79, 1 },  { 872, 80, 5 },
        { 877, 81, 2 },  { 879, 82, 1 },  { 880, 83, 7 },  { 888, 84, 5 },  { 893, 85, 2 },
        { 895, 86, 1 },  { 896, 87, 7 },  { 904, 88, 5 },  { 909, 89, 2 },  { 911, 90, 1 },
        { 912, 91, 7 },  { 920, 92, 4 },  { 927, 93, 1 },  { 928, 94, 7 },  { 935, 114, 1 },
        { 936, 95, 7 },  { 944, 96, 3 },  { 947, 97, 3 },  { 952, 98, 6 },  { 962, 99, 7 },
        { 969, 109, 7 }, { 976, 100, 6 }, { 986, 101, 7 }, { 993, 110, 7 }
    };

    constexpr int firstWideBit = 144;
    constexpr int firstNameBit = 672;
    constexpr int shortNameCharacter = 11;   // its eighth bit is a fixed bit
    constexpr int numWideValues = ProgramLayout::lastWideValue - ProgramLayout::firstWideValue + 1;

    // Appends the regular runs after the irregular ones: wide value k takes 16 bits from bit 144 +
    // 16k (k = 2 starts at bit 176), and name character k takes 8 bits from bit 672 + 8k, except
    // character 11, whose 7 bits end at bit 766 and leave bit 767 to fixedBits.
    constexpr auto makeFieldTable()
    {
        std::array<Field, std::size (irregularFields) + numWideValues + ProgramLayout::nameLength> table {};
        size_t n = 0;

        for (auto& field : irregularFields)
            table[n++] = field;

        for (int k = 0; k < numWideValues; ++k)
            table[n++] = { short (firstWideBit + 16 * k), short (ProgramLayout::firstWideValue + k), 16 };

        for (int k = 0; k < ProgramLayout::nameLength; ++k)
            table[n++] = { short (firstNameBit + 8 * k),
                           short (ProgramLayout::nameIndex + k),
                           juce::uint8 (k == shortNameCharacter ? 7 : 8),
                           0,
                           k == ProgramLayout::nameLength - 1 ? FieldKind::lastCharacter : FieldKind::character };
        return table;
    }

    constexpr auto fields = makeFieldTable();

    // Value 73's four bits and the eighth bit of name character 11 always go out set.
    constexpr int fixedBits[] = { 664, 665, 666, 667, 767 };

    /** The packed bytes' 7-bit groups laid end to end, so that a field of up to 16
        bits is read with two shifts instead of bit by bit. */
    class BitStream final
    {
    public:
        BitStream (const juce::uint8* bytes, size_t numBytes) noexcept
        {
            // Input shorter than a packed program leaves the missing bits 0, and bytes past that
            // length are ignored; each byte's top bit is dropped.
            for (size_t i = 0; i < std::min (numBytes, std::tuple_size<PackedProgram>::value); ++i)
            {
                const auto bit = i * 7;
                const auto group = (juce::uint64) (bytes[i] & 0x7f);
                words[bit / 64] |= group << (bit % 64);

                // A group starting above bit 57 of a word spills into the next: byte 9 starts at
                // bit 63, so its low bit goes to word 0 and its other six bits to bits 0 to 5 of
                // word 1.
                if (bit % 64 > 57)
                    words[bit / 64 + 1] |= group >> (64 - bit % 64);
            }
        }

        int read (int firstBit, int width) const noexcept
        {
            const auto word = (size_t) firstBit / 64;
            const auto shift = (unsigned) firstBit % 64;
            const auto low = words[word] >> shift;
            // A shift of 0 is kept apart because shifting a 64-bit value by 64 is undefined.
            const auto high = shift == 0 ? 0 : words[word + 1] << (64 - shift);
            return (int) ((low | high) & ((1u << width) - 1));
        }

    private:
        // One word more than the 1,001 bits need, so a field at the end reads a zero high word.
        std::array<juce::uint64, std::tuple_size<PackedProgram>::value * 7 / 64 + 2> words {};
    };

    // ORs the low width bits into the buffer, stream bit s going to bit s % 7 of byte s / 7, so no
    // byte's top bit is ever set here.
    void writeBits (PackedProgram& bytes, int firstBit, int width, int bits) noexcept
    {
        for (int j = 0; j < width; ++j)
        {
            if (((bits >> j) & 1) != 0)
            {
                const auto s = firstBit + j;
                bytes[(size_t) (s / 7)] |= (juce::uint8) (1 << (s % 7));
            }
        }
    }

    int decode (const Field& field, int bits) noexcept
    {
        switch (field.kind)
        {
            // Undoes the packing's inversion: width 3 and bits 5 give 7 - 5 = 2.
            case FieldKind::inverted:      return ((1 << field.width) - 1) - bits;
            // Restores the sign: bits 200 come back as -56, which packProgram wrote as 200 through
            // its 16-bit cast.
            case FieldKind::character:     return bits >= 128 ? bits - 256 : bits;
            case FieldKind::lastCharacter: return bits >= 128 ? ' ' : bits;
            case FieldKind::plain:         break;
        }

        return bits;
    }
}

PackedProgram packProgram (const ProgramRecord& record) noexcept
{
    PackedProgram packed {};

    for (auto& field : fields)
    {
        const auto mask = (1 << field.width) - 1;
        // The 16-bit cast keeps a negative value's low bits, so a character of -56 packs as 200.
        const auto value = (int) (juce::uint16) ProgramLayout::valueAt (record, field.index);
        auto bits = (value >> field.valueShift) & mask;

        if (field.kind == FieldKind::inverted)
            bits = mask - bits;

        writeBits (packed, field.firstBit, field.width, bits);
    }

    // ORed after the fields, so these bits are set whatever the record holds; value 73's four-bit
    // field therefore always packs as 15.
    for (auto bit : fixedBits)
        writeBits (packed, bit, 1, 1);

    return packed;
}

void unpackProgram (const juce::uint8* bytes, size_t numBytes, ProgramRecord& record)
{
    // Only the values the table carries are written below; any other value keeps what the record
    // already held.
    record.resize (ProgramLayout::numValues);

    const BitStream stream (bytes, numBytes);
    auto* values = record.getRawDataPointer();

    // Scattered values gather their bits from several fields, so every carried value starts at 0.
    for (auto& field : fields)
        values[field.index] = 0;

    for (auto& field : fields)
    {
        const auto value = decode (field, stream.read (field.firstBit, field.width));
        // Multiplying rather than shifting keeps a negative character value well defined; with
        // shift 0 it lands unchanged on the zeroed slot, while each field of a scattered value
        // adds its own bit.
        values[field.index] = (juce::int16) (values[field.index] | value * (1 << field.valueShift));
    }
}
