/*
 * Packing yields a default packed program, and unpacking only sizes the record to the layout's
 * value count.
 */
#include "PackedProgram.h"

PackedProgram packProgram (const ProgramRecord&) noexcept
{
    return {};
}

void unpackProgram (const juce::uint8*, size_t, ProgramRecord& record)
{
    record.resize (ProgramLayout::numValues);
}
