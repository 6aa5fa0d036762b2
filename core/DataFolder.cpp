/*
 * Finds the data folder under the user's home directory and replaces a file whole: the bytes are
 * written and flushed to a temporary sibling, which is renamed over the target only if every step
 * succeeded.
 */
#include "DataFolder.h"

juce::File getDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("PlugSettings");
}

bool replaceFileContent (const juce::File& file, const void* data, size_t size)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (data, size))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
