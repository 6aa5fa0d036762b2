#pragma once

#include <juce_core/juce_core.h>

/** Replaces the whole content of a file so that it is never left half written:
    the bytes go to a hidden sibling first, which is flushed to disk and checked,
    and only then renamed over the target. After any failure, or a crash part way,
    the previous file is still there. Creates the parent folder when it is missing.
    Returns false when the file could not be replaced. Any thread. */
bool replaceFileContent (const juce::File& target, const void* data, size_t size);

inline bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& data)
{
    return replaceFileContent (target, data.getData(), data.getSize());
}
