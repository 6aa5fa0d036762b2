#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing steps that every widget shares. */
namespace ControlPainting
{
    /** The face of every text the widgets draw ("Arial" by name; the look-and-feel
        finds a stand-in where the system lacks it). */
    juce::Font kitFont (float height, int styleFlags = juce::Font::plain);

    /** Draws frame `frame` of a film strip whose frames lie `step` pixels apart
        into the destination; a frame outside the strip draws nothing. */
    void drawFrame (juce::Graphics&, const juce::Image& strip, int frame, int step,
                    int frameWidth, int frameHeight, juce::Rectangle<int> destination);
}
