#pragma once

#include <juce_core/juce_core.h>

/** Whether a replaced file must be on the disk before the call returns. A file that
    holds only defaults can do without: losing it to a crash loses nothing. */
enum class FileDurability
{
    flushedToDisk,
    leftToTheSystem
};

/** Replaces the whole content of a file so that it is never left half written:
    the bytes go to a hidden sibling first, which is checked (and flushed to disk
    when asked) and only then renamed over the target. After any failure, or a crash
    part way, the previous file is still there. Creates the parent folder when it is
    missing. Returns false when the file could not be replaced. Any thread. */
bool replaceFileContent (const juce::File& target, const void* data, size_t size,
                         FileDurability durability = FileDurability::flushedToDisk);

inline bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& data,
                                FileDurability durability = FileDurability::flushedToDisk)
{
    return replaceFileContent (target, data.getData(), data.getSize(), durability);
}
