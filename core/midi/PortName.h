#pragma once

#include <juce_core/juce_core.h>

/** A MIDI device as the user chooses it: by its name, and where several devices
    carry that name, by which of them it is in list order (0 for the first). A
    position in one list names the same device in another list taken later, where
    other devices may have come or gone. An empty name is no device. */
struct PortName
{
    juce::String name;
    int sameNameIndex = 0;

    bool isNone() const noexcept   { return name.isEmpty(); }

    /** The device at a position of a list of names; none for a position outside it. */
    static PortName at (const juce::StringArray& names, int index)
    {
        if (! juce::isPositiveAndBelow (index, names.size()))
            return {};

        int earlier = 0;

        for (int i = 0; i < index; ++i)
            if (names[i] == names[index])
                ++earlier;

        return { names[index], earlier };
    }

    /** The position of this device in a list of names; -1 when it is not there. */
    int findIn (const juce::StringArray& names) const
    {
        if (isNone())
            return -1;

        for (int i = 0, seen = 0; i < names.size(); ++i)
            if (names[i] == name && seen++ == sameNameIndex)
                return i;

        return -1;
    }
};
