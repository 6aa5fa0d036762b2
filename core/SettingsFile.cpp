#include "SettingsFile.h"

namespace SettingsFile
{
    namespace
    {
        const juce::String openMarker ("^|"), closeMarker ("|^");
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
        juce::StringArray entries;
        int position = 0;

        for (;;)
        {
            const auto start = text.indexOf (position, openMarker);
            const auto end = text.indexOf (position, closeMarker);

            if (start < 0 || end <= 0)
                break;

            entries.add (text.substring (start + openMarker.length(), end));
            position = end + 1;
        }

        return entries;
    }

    juce::String readSettingsText (const juce::File& file)
    {
        if (! file.existsAsFile())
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
