#include "SettingsFile.h"

#include <string_view>

namespace SettingsFile
{
    namespace
    {
        constexpr const char* openMarker = "^|";
        constexpr const char* closeMarker = "|^";
        constexpr int shortestText = 6;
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

    juce::StringArray splitSettings (const juce::String& text)
    {
        // One pass over the UTF-8 bytes: the next place of each marker is searched for
        // again only once the position has passed it, so a damaged text of any length
        // is split in linear time. The markers are ASCII, so byte places order as
        // character places do.
        const std::string_view bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        const std::string_view open (openMarker), close (closeMarker);
        juce::StringArray entries;
        auto start = bytes.find (open), end = bytes.find (close);

        while (start != std::string_view::npos && end != std::string_view::npos && end != 0)
        {
            const auto first = start + open.size();
            entries.add (first < end ? juce::String::fromUTF8 (bytes.data() + first, (int) (end - first)) : juce::String());

            const auto position = end + 1;

            if (start < position)
                start = bytes.find (open, position);

            end = bytes.find (close, position);
        }

        return entries;
    }

    juce::String readSettingsText (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() > maxFileBytes)
            return {};

        const auto text = file.loadFileAsString();
        return text.length() < shortestText ? juce::String() : text;
    }

    bool writeSettingsText (const juce::File& file, const juce::String& text, FileDurability durability)
    {
        juce::MemoryOutputStream out;
        out.writeText (text, false, false, "\r\n");
        return replaceFileContent (file, out.getData(), out.getDataSize(), durability);
    }
}
