#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
/** Writes a picture as a PNG file in the form the plug-in decodes fastest: every
    row unfiltered, so decoding skips the filters' arithmetic, and the data
    compressed as tightly as zlib can. The pixels are stored as JUCE's own PNG
    writer stores them, so they decode to the same image. */
bool writePng (const juce::Image&, const juce::File&);
}
