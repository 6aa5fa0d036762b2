/*
 * Each message builder returns an empty block, classifyDump reports none and messageType returns
 * 0. The template is a 144-byte zero-filled array, initialised once as a function-local static and
 * shared by every caller.
 */
#include "SysexMessages.h"

namespace SysexMessages
{
juce::MemoryBlock makeEditBufferDump (const PackedProgram&, juce::uint8) { return {}; }
juce::MemoryBlock makeProgramDump (const PackedProgram&, int, juce::uint8) { return {}; }
juce::MemoryBlock makeEditBufferRequest (juce::uint8) { return {}; }
juce::MemoryBlock makeProgramRequest (juce::uint8, int) { return {}; }
DumpKind classifyDump (const juce::uint8*, size_t) noexcept { return DumpKind::none; }
int messageType (const juce::uint8*, size_t) noexcept { return 0; }
const std::array<juce::uint8, 144>& defaultProgramTemplate() noexcept { static std::array<juce::uint8, 144> t {}; return t; }
}
