/*
 * Stores a list of settings as text, each entry wrapped as ^|entry|^, and reads it back.
 * joinSettings and splitSettings are the two directions. readSettingsFile gets the bytes through
 * readDataFile with a size cap and drops content under 6 bytes; writeSettingsText writes with CRLF
 * line ends through replaceFileContent. defaultEntries gives eight leading values padded with "0"
 * up to numStoredEntries.
 */
#include "files/SettingsFile.h"
#include "files/DataFolder.h"

#include <string_view>

namespace SettingsFile
{
    namespace
    {
        constexpr const char* openMarker = "^|";
        constexpr const char* closeMarker = "|^";
        constexpr size_t shortestContent = 6;
    }

    juce::StringArray defaultEntries()
    {
        juce::StringArray entries { "3.0.2", "-1", "-1", "100", "0", "0", "0", "1" };

        while (entries.size() < numStoredEntries)
            entries.add ("0");

        return entries;
    }

    juce::String joinSettings (const juce::StringArray& entries)
    {
        juce::String text;

        for (const auto& entry : entries)
            text << openMarker << entry << closeMarker;

        return text;
    }

    juce::StringArray splitSettings (const juce::MemoryBlock& content)
    {
        // One pass over the bytes: the next place of each marker is searched for again
        // only once the position has passed it, so a damaged file of any length is
        // split in linear time.
        const std::string_view bytes (static_cast<const char*> (content.getData()), content.getSize());
        const std::string_view open (openMarker), close (closeMarker);
        juce::StringArray entries;
        auto start = bytes.find (open), end = bytes.find (close);

        // A close marker at the very first byte ends the split with no entries.
        while (start != std::string_view::npos && end != std::string_view::npos && end != 0)
        {
            const auto first = start + open.size();
            // Tracing "^|100|^^||^": the first pair gives "100", then the open at 7 and close at 9
            // leave first equal to end, giving an empty entry.
            entries.add (first < end ? juce::String::fromUTF8 (bytes.data() + first, (int) (end - first)) : juce::String());

            const auto position = end + 1;

            // An open marker still ahead of the position is kept for a later close rather than
            // searched again.
            if (start < position)
                start = bytes.find (open, position);

            end = bytes.find (close, position);
        }

        return entries;
    }

    juce::MemoryBlock readSettingsFile (const juce::File& file)
    {
        auto content = readDataFile (file, maxFileBytes);
        // Content under 6 bytes is taken as no file; readDataFile already returns nothing for a
        // missing or oversized one.
        return content.getSize() < shortestContent ? juce::MemoryBlock() : content;
    }

    bool writeSettingsText (const juce::File& file, const juce::String& text, FileDurability durability)
    {
        juce::MemoryOutputStream out;
        // Writes UTF-8 without a byte-order mark and turns every newline into CRLF.
        out.writeText (text, false, false, "\r\n");
        return replaceFileContent (file, out.getData(), out.getDataSize(), durability);
    }
}
