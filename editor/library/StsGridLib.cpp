/*
 * Fits the program grid with a smaller thumb, its own colours and an outlined track in place of
 * the track picture.
 */
#include "StsGridLib.h"

StsGridLib::StsGridLib() : StsGrid (31, 18)
{
}

void StsGridLib::setDefaultColours()
{
    setColours ({ 0x00000000, 0x22038fbe, 0xff00bbbb, 0xff80ffff, 0xffcccccc, 0xff00cccc, 0xff80ffff, 0xffbbbbbb });
}

void StsGridLib::paintScroller (juce::Graphics& g, int x0, int barHeight)
{
    g.setColour (juce::Colour (0x33808040));
    g.drawRoundedRectangle ((float) x0, 0.0f, (float) (barWidth - 2), (float) barHeight, 2.0f, 1.0f);
    // The 18 by 31 source matches the bar width and thumb height this grid gives its base.
    drawThumb (g, 0x66, 18, 31);
}
