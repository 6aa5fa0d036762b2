#pragma once

#include "codec/ProgramRecord.h"

#include <array>

/** The synthesizer's own 143-byte form of a program: a stream of 7-bit bytes
    that can travel inside a SysEx message. */
using PackedProgram = std::array<juce::uint8, 143>;

/** Packs values 0..174 of a record (missing values read as 0). Every byte of the
    result is below 0x80 whatever the record holds. Any thread. */
PackedProgram packProgram (const ProgramRecord& record) noexcept;

/** Resizes the record to 200 values and overwrites the values the packed form
    carries; the others keep what the record held. Bytes past the 143rd are
    ignored, missing bytes read as 0 and bit 7 of every byte is masked. Any thread. */
void unpackProgram (const juce::uint8* bytes, size_t numBytes, ProgramRecord& record);
