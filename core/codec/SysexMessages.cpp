/*
 * Builds the outgoing SysEx messages for the synthesizer and sorts incoming ones. All four
 * builders start from startMessage, which lays out a zeroed buffer with the fixed header, the
 * masked device byte, the type and the closing F7. The dumps then copy the packed program in at
 * their offset, and the program messages write a clamped program number at byte 5. classifyDump
 * reads the type through messageType and then decides by length alone. The default template is a
 * fixed table handed out by reference.
 */
#include "codec/SysexMessages.h"

namespace SysexMessages
{
namespace
{
    constexpr juce::uint8 sysexStart = 0xf0;
    constexpr juce::uint8 sysexEnd   = 0xf7;

    // Keeps only the low 7 bits, so a device byte of 0x85 becomes 0x05 and can never be read as a
    // status byte such as F0 or F7.
    juce::uint8 dataByte (int value) noexcept   { return (juce::uint8) (value & 0x7f); }

    // A wrong program number must not leave the data range, so it lands on the nearest program.
    juce::uint8 programByte (int programNumber) noexcept
    {
        // For example -3 becomes 0 and 200 becomes 127.
        return (juce::uint8) juce::jlimit (0, ProgramLayout::programsPerBank - 1, programNumber);
    }

    /** A zeroed message of the given size with its header, type and end byte in place. */
    juce::MemoryBlock startMessage (size_t size, juce::uint8 deviceByte, juce::uint8 type)
    {
        // Zero-filled, which matters for a program dump: its packed data ends at byte 148, so
        // bytes 149 to 152 stay 0 before the F7 at 153.
        juce::MemoryBlock message (size, true);
        auto* bytes = static_cast<juce::uint8*> (message.getData());
        bytes[0] = sysexStart;
        bytes[1] = manufacturerId;
        bytes[2] = instrumentId;
        bytes[3] = dataByte (deviceByte);
        bytes[4] = type;
        // Needs a size of at least 6, or the F7 would overwrite the header; the smallest used is
        // the 6-byte edit-buffer request, whose F7 lands at byte 5 right after the type.
        bytes[size - 1] = sysexEnd;
        return message;
    }

    juce::uint8* bytesOf (juce::MemoryBlock& message) noexcept
    {
        return static_cast<juce::uint8*> (message.getData());
    }

    void placePacked (juce::MemoryBlock& message, size_t offset, const PackedProgram& packed) noexcept
    {
        auto* bytes = bytesOf (message) + offset;

        // Copies all 143 bytes from the offset: from 5 in an edit-buffer dump they fill bytes 5 to
        // 147 up to the F7 at 148. Masking again keeps bytes from a PackedProgram that was not
        // made by packProgram below 0x80.
        for (size_t i = 0; i < packed.size(); ++i)
            bytes[i] = dataByte (packed[i]);
    }

    // 143 packed bytes followed by the F7 end byte.
    constexpr std::array<juce::uint8, 144> defaultTemplate
    {
        0x03, 0x4c, 0x1c, 0x5c, 0x11, 0x40, 0x46, 0x02, 0x19, 0x00, 0x00, 0x00, 0x10, 0x10, 0x00, 0x00,
        0x30, 0x03, 0x00, 0x3f, 0x03, 0x60, 0x26, 0x00, 0x68, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x40,
        0x00, 0x00, 0x02, 0x00, 0x0b, 0x00, 0x2c, 0x00, 0x30, 0x01, 0x00, 0x04, 0x00, 0x10, 0x00, 0x40,
        0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x20, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x18, 0x7c, 0x7f,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x78, 0x7f, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,
        0x70, 0x7f, 0x03, 0x00, 0x0a, 0x00, 0x70, 0x7f, 0x4b, 0x6e, 0x76, 0x6f, 0x3f, 0x00, 0x00, 0x3a,
        0x50, 0x64, 0x15, 0x1b, 0x57, 0x0c, 0x1d, 0x10, 0x20, 0x40, 0x00, 0x01, 0x02, 0x04, 0x51, 0x32,
        0x66, 0x42, 0x55, 0x63, 0x46, 0x0e, 0x08, 0x28, 0x52, 0x1e, 0x1d, 0x02, 0x10, 0x06, 0x00, 0x19,
        0x00, 0x66, 0x00, 0x00, 0x70, 0x1f, 0x06, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x20, 0x20, 0xf7
    };
}

juce::MemoryBlock makeEditBufferDump (const PackedProgram& packed, juce::uint8 deviceByte)
{
    auto message = startMessage (editBufferDumpSize, deviceByte, editBufferDumpType);
    placePacked (message, editBufferDumpPackedOffset, packed);
    return message;
}

juce::MemoryBlock makeProgramDump (const PackedProgram& packed, int programNumber, juce::uint8 deviceByte)
{
    auto message = startMessage (programDumpSize, deviceByte, programDumpType);
    // Written after startMessage so it replaces the zero there; the packed data of a program dump
    // starts one byte later, at 6.
    bytesOf (message)[programNumberOffset] = programByte (programNumber);
    placePacked (message, programDumpPackedOffset, packed);
    return message;
}

juce::MemoryBlock makeEditBufferRequest (juce::uint8 deviceByte)
{
    return startMessage (editBufferRequestSize, deviceByte, editBufferRequestType);
}

juce::MemoryBlock makeProgramRequest (juce::uint8 deviceByte, int programNumber)
{
    auto message = startMessage (programRequestSize, deviceByte, programRequestType);
    bytesOf (message)[programNumberOffset] = programByte (programNumber);
    return message;
}

DumpKind classifyDump (const juce::uint8* message, size_t size) noexcept
{
    // A message under 5 bytes gives type 0, which matches neither dump type, so it comes out as
    // none without byte 4 being read.
    const auto type = messageType (message, size);

    if (type != editBufferDumpType && type != programDumpType)
        return DumpKind::none;

    // The length decides, so a 149-byte message typed 3 is still taken as an edit-buffer dump.
    if (size == editBufferDumpSize)  return DumpKind::editBuffer;
    if (size == programDumpSize)     return DumpKind::program;

    return DumpKind::none;
}

int messageType (const juce::uint8* message, size_t size) noexcept
{
    return size < 5 ? 0 : message[4];
}

const std::array<juce::uint8, 144>& defaultProgramTemplate() noexcept
{
    return defaultTemplate;
}
}
