#pragma once

#include "files/SafeFileWrite.h"

/** The settings file: a list of texts, each written as "^|" + entry + "|^", back to
    back in UTF-8. Plain functions, any thread; the model serialises its own use. */
namespace SettingsFile
{
    constexpr const char* fileName = "voplugsts.dat";

    /** Entries kept from the file; the model appends its working entries after them. */
    constexpr int numStoredEntries = 60;
    constexpr int numWorkingEntries = 32;

    /** Meanings of the entries the plug-in reads or writes. */
    enum SettingsEntry
    {
        version            = 0,
        connectionCheckA   = 1,
        connectionCheckB   = 2,
        editorWidth        = 6,
        editorHeight       = 7,
        delayBlockMarker   = 10,
        firstOutputDelay   = 11,
        bufferRangeMode    = 17,
        seventhOutputDelay = 18,
        midiChannel        = 41,
        clockOutput        = 43
    };

    /** The 60 entries of a fresh installation. */
    juce::StringArray defaultEntries();

    juce::String joinSettings (const juce::StringArray& entries);

    /** The marked entries in the file's content, in order; bytes outside the markers
        are ignored. The content is split as bytes and each entry decoded as UTF-8
        on its own, so that a damaged byte sequence costs no other entry. */
    juce::StringArray splitSettings (const juce::MemoryBlock& content);

    /** Far more than the plug-in ever writes (under 1 KB): a larger file is damaged or
        not ours, and reads as empty. */
    constexpr size_t maxFileBytes = 65536;

    /** The file's content, or nothing when the file is missing, holds under 6 bytes
        or more than maxFileBytes. */
    juce::MemoryBlock readSettingsFile (const juce::File& file);

    /** Replaces the file with the text, line feeds written as CR LF; false when that failed. */
    bool writeSettingsText (const juce::File& file, const juce::String& text,
                            FileDurability durability = FileDurability::flushedToDisk);
}
