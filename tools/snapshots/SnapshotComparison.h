#pragma once

#include <juce_graphics/juce_graphics.h>

/** Compares two folders of snapshots pixel by pixel, for a change that must not
    alter what is drawn: prints each picture of the first folder that is missing
    from the second, differs in size, or differs in pixels (how many, and where).
    True when every picture matches. */
bool compareSnapshots (const juce::File& before, const juce::File& after);
