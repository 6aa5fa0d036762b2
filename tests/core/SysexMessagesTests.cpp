/*
 * Checks the byte layout of SysEx edit buffer and program dumps and of their requests. It also
 * covers how incoming messages are classified and how the default program template unpacks and
 * packs again. Expected messages are built from a five-byte header, the packed program body and
 * 0xf7. They are compared as int vectors, so a mismatch prints its bytes as numbers.
 */
#include "codec/SysexMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace SysexMessages;

namespace
{
    std::vector<int> bytesOf (const juce::MemoryBlock& message)
    {
        // Widens the raw bytes to int so that they compare with the header and body vectors.
        const auto* data = static_cast<const juce::uint8*> (message.getData());
        return { data, data + message.getSize() };
    }

    std::vector<int> header (int deviceByte, int type)
    {
        // The start byte, two fixed bytes, the device byte, and the message type at index 4.
        return { 0xf0, 0x04, 0x01, deviceByte, type };
    }

    /** A packed program whose every byte differs from its neighbours. */
    PackedProgram countingPacked()
    {
        PackedProgram packed;
        // Steps of 5 modulo 128 keep each byte below 0x80, and a shifted body then shows as a
        // mismatch.
        for (size_t i = 0; i < packed.size(); ++i)
            packed[i] = (juce::uint8) ((i * 5 + 1) & 0x7f);
        return packed;
    }

    std::vector<int> concat (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> result;
        for (auto& part : parts)
            result.insert (result.end(), part.begin(), part.end());
        return result;
    }

    ProgramRecord unpackedTemplate()
    {
        ProgramRecord record;
        // Unpacks the first sizeof (PackedProgram) bytes of the template into a record.
        unpackProgram (defaultProgramTemplate().data(), sizeof (PackedProgram), record);
        return record;
    }
}

TEST (SysexMessages, EditBufferDumpLayout)
{
    const auto packed = countingPacked();
    const std::vector<int> body (packed.begin(), packed.end());

    // The dump is the 5 header bytes, then the packed body, then 0xf7.
    EXPECT_EQ (bytesOf (makeEditBufferDump (packed, 0x10)), concat ({ header (0x10, 2), body, { 0xf7 } }));
}

TEST (SysexMessages, ProgramDumpLayout)
{
    const auto packed = countingPacked();
    const std::vector<int> body (packed.begin(), packed.end());

    // Type 3 puts the program number after the header and adds four zero bytes between the body
    // and 0xf7.
    EXPECT_EQ (bytesOf (makeProgramDump (packed, 42, 0x10)),
               concat ({ header (0x10, 3), { 42 }, body, { 0, 0, 0, 0, 0xf7 } }));
}

TEST (SysexMessages, RequestLayouts)
{
    // Requests carry no body: type 5 ends right after the header, and type 6 adds the program
    // number.
    EXPECT_EQ (bytesOf (makeEditBufferRequest (0x10)), concat ({ header (0x10, 5), { 0xf7 } }));
    EXPECT_EQ (bytesOf (makeProgramRequest (0x10, 99)), concat ({ header (0x10, 6), { 99, 0xf7 } }));
}

TEST (SysexMessages, ProgramNumbersStayInsideTheDataRange)
{
    // Program numbers are clamped to 0 to 127 rather than masked, so 128 and 1000 give 0x7f and -1
    // gives 0.
    const std::pair<int, int> cases[] { { 0, 0x00 }, { 127, 0x7f }, { 128, 0x7f }, { 1000, 0x7f }, { -1, 0x00 } };

    for (auto [program, expected] : cases)
    {
        // An empty packed program is enough, since only the program number byte is checked.
        EXPECT_EQ (bytesOf (makeProgramDump ({}, program, 0))[programNumberOffset], expected) << program;
        EXPECT_EQ (bytesOf (makeProgramRequest (0, program))[programNumberOffset], expected) << program;
    }
}

TEST (SysexMessages, NoByteInsideAMessageReachesBit7)
{
    PackedProgram allOnes;
    allOnes.fill (0xff);
    // 0x85 has bit 7 set; only its low 7 bits, 0x05, may reach the message.
    const juce::uint8 device = 0x85;

    const juce::MemoryBlock messages[] { makeEditBufferDump (allOnes, device), makeProgramDump (allOnes, 300, device),
                                         makeEditBufferRequest (device), makeProgramRequest (device, 300) };

    for (const auto& message : messages)
    {
        const auto bytes = bytesOf (message);
        EXPECT_EQ (bytes.front(), 0xf0);
        EXPECT_EQ (bytes.back(), 0xf7);
        EXPECT_EQ (bytes[3], 0x05) << "device byte keeps its low 7 bits";

        // The start and end bytes are skipped. Every byte between them, including the 0xff body
        // bytes and program 300, stays below 0x80.
        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            EXPECT_LT (bytes[i], 0x80) << "byte " << i << " of " << bytes.size();
    }
}

TEST (SysexMessages, ClassifiesByTypeThenLength)
{
    struct Case { size_t size; int type; DumpKind expected; };

    // The length picks the kind when the type is 2 or 3. A 149-byte message (5 + 143 + 1) is an
    // edit buffer dump and a 154-byte one (5 + 1 + 143 + 4 + 1) is a program dump, whichever of
    // the two types it carries. Any other type or length gives none.
    const Case cases[] =
    {
        { 149, 2, DumpKind::editBuffer },
        { 149, 3, DumpKind::editBuffer },
        { 154, 3, DumpKind::program },
        { 154, 2, DumpKind::program },
        { 150, 2, DumpKind::none },
        { 148, 2, DumpKind::none },
        { 153, 3, DumpKind::none },
        { 149, 5, DumpKind::none },
        { 154, 6, DumpKind::none },
        { 149, 0, DumpKind::none },
        { 5, 2, DumpKind::none },
    };

    for (const auto& c : cases)
    {
        std::vector<juce::uint8> message (c.size, 0x7f);   // bytes 1..3 deliberately wrong
        message.front() = 0xf0;
        message.back() = 0xf7;
        // Only the type byte is set, which shows that the header's fixed and device bytes play no
        // part.
        message[4] = (juce::uint8) c.type;

        EXPECT_EQ (classifyDump (message.data(), message.size()), c.expected) << c.size << " bytes, type " << c.type;
    }
}

TEST (SysexMessages, ShortMessagesHaveNoTypeAndAreNoDump)
{
    const juce::uint8 message[] { 0xf0, 0x04, 0x01, 0x00, 0x02, 0xf7 };

    // Below five bytes there is no type byte at index 4, so the type reads 0 and the message is no
    // dump.
    for (size_t size = 0; size < 5; ++size)
    {
        EXPECT_EQ (messageType (message, size), 0) << size;
        EXPECT_EQ (classifyDump (message, size), DumpKind::none) << size;
    }

    EXPECT_EQ (messageType (message, 5), 2);
    // A null pointer with size 0 is handled like any other short message.
    EXPECT_EQ (messageType (nullptr, 0), 0);
}

TEST (SysexMessages, BuiltDumpsAreRecognised)
{
    const auto editBuffer = makeEditBufferDump (countingPacked(), 1);
    const auto program = makeProgramDump (countingPacked(), 5, 1);

    // Dumps built by this code pass the same classifier.
    EXPECT_EQ (classifyDump (static_cast<const juce::uint8*> (editBuffer.getData()), editBuffer.getSize()), DumpKind::editBuffer);
    EXPECT_EQ (classifyDump (static_cast<const juce::uint8*> (program.getData()), program.getSize()), DumpKind::program);
}

TEST (DefaultProgramTemplate, UnpacksToTheDefaultProgram)
{
    // Values missing from this map are expected to be 0.
    const std::map<int, int> expected
    {
        { 0, 3 }, { 1, 38 }, { 4, 7 }, { 5, 1 }, { 6, 27 }, { 8, 1 }, { 10, 26 }, { 12, 5 }, { 14, 25 },
        { 17, 39680 }, { 18, 26624 }, { 19, 5632 }, { 21, 32768 }, { 22, 32768 },
        { 23, 45056 }, { 24, 45056 }, { 25, 45056 },
        { 26, 32768 }, { 27, 32768 }, { 28, 32768 }, { 29, 32768 }, { 30, 32768 }, { 31, 32768 }, { 32, 32768 },
        { 34, 49152 }, { 35, 65520 }, { 36, 32768 }, { 39, 65520 }, { 40, 40960 }, { 43, 65520 }, { 44, 40960 },
        { 45, 49152 }, { 50, 5 }, { 51, 5 }, { 53, 2 }, { 54, 2 }, { 55, 2 }, { 61, 1 },
        { 73, 4 }, { 74, 3 }, { 75, 3 }, { 80, 17 }, { 81, 1 }, { 84, 18 }, { 85, 1 }, { 88, 19 }, { 89, 1 },
        { 94, 127 }, { 95, 24 }, { 99, 64 }, { 101, 64 }, { 102, 1 }, { 103, 8 }, { 105, 48 }, { 106, 1 },
        { 107, 1 }, { 109, 64 }, { 110, 64 }, { 114, 1 }, { 122, 63 }, { 123, 3 }, { 124, 8 },
    };
    const juce::String name ("Preset      Default PROG");

    const auto record = unpackedTemplate();

    for (int i = 0; i < ProgramLayout::nameIndex; ++i)
    {
        const auto it = expected.find (i);
        // The record holds int16, so expected values above 32767 are compared after wrapping:
        // 32768 becomes -32768 and 65520 becomes -16.
        EXPECT_EQ (record[i], (juce::int16) (it == expected.end() ? 0 : it->second)) << "value " << i;
    }

    // Each name character sits in its own record slot after the values.
    for (int k = 0; k < ProgramLayout::nameLength; ++k)
        EXPECT_EQ (record[ProgramLayout::nameIndex + k], name[k]) << "character " << k;
}

TEST (DefaultProgramTemplate, RepacksToItselfExceptTheFixedBits)
{
    const auto& original = defaultProgramTemplate();
    const auto repacked = packProgram (unpackedTemplate());
    // Packing writes fixed values to bytes 94, 95 and 109 whatever the template holds, so only
    // these bytes differ.
    const std::map<size_t, int> changed { { 94, 0x40 }, { 95, 0x3f }, { 109, 0x14 } };

    EXPECT_EQ (original.back(), 0xf7);

    for (size_t i = 0; i < repacked.size(); ++i)
    {
        const auto it = changed.find (i);
        EXPECT_EQ (repacked[i], it == changed.end() ? original[i] : it->second) << "byte " << i;
    }
}

TEST (DefaultProgramTemplate, BecomesAnEditBufferDump)
{
    const auto& original = defaultProgramTemplate();
    const auto dump = bytesOf (makeEditBufferDump (packProgram (unpackedTemplate()), 0));

    // The template's own trailing 0xf7 serves as the end byte, so the header plus the template
    // makes up the whole dump.
    auto expected = concat ({ header (0, 2), std::vector<int> (original.begin(), original.end()) });
    // The same three fixed bytes, at their offsets inside the dump.
    expected[editBufferDumpPackedOffset + 94] = 0x40;
    expected[editBufferDumpPackedOffset + 95] = 0x3f;
    expected[editBufferDumpPackedOffset + 109] = 0x14;

    EXPECT_EQ (dump, expected);
}
