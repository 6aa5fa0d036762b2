#pragma once

#include "codec/PackedProgram.h"

/** The four SysEx messages exchanged with the synthesizer, byte for byte.
    All begin F0 04 01 <device> <type> and end with F7. Plain functions, any thread. */
namespace SysexMessages
{
    constexpr juce::uint8 manufacturerId = 0x04;
    constexpr juce::uint8 instrumentId   = 0x01;

    constexpr juce::uint8 editBufferDumpType    = 0x02;
    constexpr juce::uint8 programDumpType       = 0x03;
    constexpr juce::uint8 editBufferRequestType = 0x05;
    constexpr juce::uint8 programRequestType    = 0x06;

    constexpr size_t editBufferDumpSize    = 149;
    constexpr size_t programDumpSize       = 154;
    constexpr size_t editBufferRequestSize = 6;
    constexpr size_t programRequestSize    = 7;

    /** Where the packed program starts inside each dump. */
    constexpr size_t editBufferDumpPackedOffset = 5;
    constexpr size_t programDumpPackedOffset    = 6;

    /** Where a program dump or program request carries its program number. */
    constexpr size_t programNumberOffset = 5;

    /** Each builder returns the whole message. The device byte and the packed bytes are
        masked to 7 bits and the program number is clamped to 0..127, so no byte between
        F0 and F7 can end the message early. */
    juce::MemoryBlock makeEditBufferDump (const PackedProgram& packed, juce::uint8 deviceByte);
    juce::MemoryBlock makeProgramDump (const PackedProgram& packed, int programNumber, juce::uint8 deviceByte);
    juce::MemoryBlock makeEditBufferRequest (juce::uint8 deviceByte);
    juce::MemoryBlock makeProgramRequest (juce::uint8 deviceByte, int programNumber);

    /** How an incoming complete message (F0 .. F7) is taken. Byte 4 must be 2 or 3,
        then the length alone decides: 149 bytes is an edit-buffer dump and 154 a
        program dump, whichever type byte they carry. Bytes 1..3 are not compared. */
    enum class DumpKind { none, editBuffer, program };

    DumpKind classifyDump (const juce::uint8* message, size_t size) noexcept;

    /** The message type (byte 4), or 0 when the message is shorter than 5 bytes. */
    int messageType (const juce::uint8* message, size_t size) noexcept;

    /** The constant default program template: a packed program followed by F7 (144 bytes). */
    const std::array<juce::uint8, 144>& defaultProgramTemplate() noexcept;
}
