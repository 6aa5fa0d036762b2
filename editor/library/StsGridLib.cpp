#include "StsGridLib.h"

StsGridLib::StsGridLib() : StsGrid (31, 18)
{
}

void StsGridLib::setDefaultColours()
{
    rowFill = juce::Colour (0x00000000);
    selectedFill = juce::Colour (0x22038fbe);
    numberColour = juce::Colour (0xff00bbbb);
    nameColour = juce::Colour (0xff80ffff);
    categoryColour = juce::Colour (0xffcccccc);
    selectedNumberColour = juce::Colour (0xff00cccc);
    selectedNameColour = juce::Colour (0xff80ffff);
    selectedCategoryColour = juce::Colour (0xffbbbbbb);
}

void StsGridLib::paintScroller (juce::Graphics& g, int x0, int barHeight)
{
    g.setColour (juce::Colour (0x33808040));
    g.drawRoundedRectangle ((float) x0, 0.0f, (float) (barWidth - 2), (float) barHeight, 2.0f, 1.0f);
    drawThumb (g, 0x66, 18, 31);
}
