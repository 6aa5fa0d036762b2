#pragma once

#include <juce_core/juce_core.h>

/** The folder "PlugSettings" that holds the plug-in's own data files: beside the
    roaming application-data folder on Windows, in the home folder elsewhere.
    Returns File() when the system names no such place. Any thread. */
juce::File getDataFolder();

/** A file of the data folder, or File() when there is no data folder. Any thread. */
juce::File getDataFile (const juce::String& fileName);

/** The whole content of a data file; nothing when the file is missing or holds more
    than maxBytes, far more than the plug-in writes: such a file is damaged or not
    its own. Never reads more than maxBytes + 1 bytes. Any thread. */
juce::MemoryBlock readDataFile (const juce::File& file, size_t maxBytes);
