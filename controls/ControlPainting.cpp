/*
 * Shared drawing helpers: one font, named "Arial", for every widget text, and a film-strip frame
 * copy whose source starts frame times step pixels across.
 */
#include "ControlPainting.h"

namespace ControlPainting
{
juce::Font kitFont (float height, int styleFlags)
{
    return juce::Font ("Arial", height, styleFlags);
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int frame, int step,
                int frameWidth, int frameHeight, juce::Rectangle<int> destination)
{
    g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 frame * step, 0, frameWidth, frameHeight);
}
}
