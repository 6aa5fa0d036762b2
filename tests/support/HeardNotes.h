#pragma once

#include "VirtualMidiDevices.h"

#include <array>

/** The notes a receiver following the messages in order is left sounding, as
    "channel/note": those whose note-on was not ended, and those ended while the
    channel's sustain pedal was down and not released since. */
inline juce::StringArray notesLeftSounding (const std::vector<WireMessage>& heard)
{
    std::array<bool, 16 * 128> held {}, sustained {};
    std::array<bool, 16> pedalDown {};

    for (const auto& m : heard)
    {
        if (m.bytes.getSize() < 3)
            continue;

        const auto* bytes = static_cast<const juce::uint8*> (m.bytes.getData());
        const auto channel = bytes[0] & 0x0f, kind = bytes[0] & 0xf0;
        const auto notes = (size_t) channel * 128;

        if (kind == 0x90 || kind == 0x80)
        {
            const auto on = kind == 0x90 && bytes[2] > 0;
            const auto index = notes + bytes[1];

            sustained[index] = (sustained[index] || held[index]) && ! on && pedalDown[(size_t) channel];
            held[index] = on;
        }
        else if (kind == 0xb0 && bytes[1] == 64)
        {
            pedalDown[(size_t) channel] = bytes[2] >= 64;

            if (! pedalDown[(size_t) channel])
                std::fill_n (sustained.begin() + (long) notes, 128, false);
        }
        else if (kind == 0xb0 && (bytes[1] == 120 || bytes[1] == 123))
        {
            // All sound off silences at once; all notes off leaves the pedal holding what it holds.
            for (size_t i = notes; i < notes + 128; ++i)
            {
                sustained[i] = bytes[1] == 123 && pedalDown[(size_t) channel] && (sustained[i] || held[i]);
                held[i] = false;
            }
        }
    }

    juce::StringArray left;

    for (size_t i = 0; i < held.size(); ++i)
        if (held[i] || sustained[i])
            left.add (juce::String (i / 128 + 1) + "/" + juce::String (i % 128));

    return left;
}
