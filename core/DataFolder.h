#pragma once

#include <juce_core/juce_core.h>

/** The folder that holds the plug-in's own data files: "PlugSettings" in the
    user's home folder. */
juce::File getDataFolder();

/** Writes the whole content to a temporary sibling of the file and renames it over
    the file, creating the folder when missing; a failed write leaves the old file
    as it was. Returns false when the content did not replace the file. */
bool replaceFileContent (const juce::File& file, const void* data, size_t size);
