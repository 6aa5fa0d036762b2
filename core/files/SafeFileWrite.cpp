#include "files/SafeFileWrite.h"

bool replaceFileContent (const juce::File& target, const void* data, size_t size, FileDurability durability)
{
    if (target == juce::File() || target.isDirectory() || (data == nullptr && size > 0))
        return false;

    if (! target.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // Unbuffered: the one write reaches the system at once, and its error with it.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen())
            return false;

        const auto written = size == 0 || out.write (data, size);

        if (durability == FileDurability::flushedToDisk)
            out.flush();

        if (! written || out.getStatus().failed())
            return false;
    }

    // A full disk can still leave a short file behind a stream that reported no error.
    if (temporary.getFile().getSize() != (juce::int64) size)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
