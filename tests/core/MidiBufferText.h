#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A MIDI buffer as text, one "bytes@sample" item per event, bytes in hex joined by
    dots: "fc@0 f2.0a.00@0 f8@407". Keeps expected sequences readable in tables. */
inline juce::String describeMidi (const juce::MidiBuffer& buffer)
{
    juce::StringArray items;

    for (const auto metadata : buffer)
    {
        juce::StringArray bytes;

        for (int i = 0; i < metadata.numBytes; ++i)
            bytes.add (juce::String::toHexString (metadata.data[i]).paddedLeft ('0', 2));

        items.add (bytes.joinIntoString (".") + "@" + juce::String (metadata.samplePosition));
    }

    return items.joinIntoString (" ");
}
