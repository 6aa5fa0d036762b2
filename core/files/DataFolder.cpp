/*
 * Locates the plug-in's data folder and reads its files whole, with a size cap.
 */
#include "files/DataFolder.h"

juce::File getDataFolder()
{
   #if JUCE_WINDOWS
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getParentDirectory();
   #else
    const auto base = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
   #endif

    return base == juce::File() ? juce::File() : base.getChildFile ("PlugSettings");
}

juce::File getDataFile (const juce::String& fileName)
{
    const auto folder = getDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (fileName);
}

juce::MemoryBlock readDataFile (const juce::File& file, size_t maxBytes)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);
    juce::MemoryBlock content;

    // Asking for one byte more than the cap tells an oversized file apart: with maxBytes 100, a
    // 101-byte file reads 101, which is over 100, and gives nothing.
    if (! in.openedOk() || in.readIntoMemoryBlock (content, (ssize_t) maxBytes + 1) > maxBytes)
        return {};

    return content;
}
