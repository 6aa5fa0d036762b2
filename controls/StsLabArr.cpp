/*
 * Keeps a row of text cells for a read-out that appears when showValue() fills a cell and vanishes
 * when the deadline it restarts runs out. paint() splits the width that setZoom() computed evenly
 * among cellCount columns.
 */
#include "StsLabArr.h"

StsLabArr::~StsLabArr()
{
    stopTimer();
}

void StsLabArr::setup (const juce::String& newFontName, float height)
{
    fontName = newFontName;
    fontHeight = height;
    textColour = juce::Colours::white;
    cellCount = 4;

    for (int i = 0; i < cellCount; ++i)
    {
        cells.add ({});
        prefixes.add ({});
    }
}

void StsLabArr::setZoom (float newZoom)
{
    zoom = newZoom;
    placement = scaled ({ baseX, baseY, baseWidth, baseHeight });
    setBounds (placement);
}

void StsLabArr::setCell (int cell, const juce::String& text)
{
    if (cell >= 0)
        cells.set (cell, text);
}

void StsLabArr::showValue (int value, int cell)
{
    startDeadline (hideDelayMs);
    shown = true;
    // A cell past the prefixes reads as an empty prefix, since StringArray returns an empty string
    // out of range. A negative cell still shows and times the read-out but changes no text.
    setCell (cell, prefixes[cell] + juce::String (value));
    repaint();
}

void StsLabArr::setFirstText (const juce::String& text)
{
    setCell (0, text);
    repaint();
}

void StsLabArr::expired()
{
    shown = false;
    repaint();
}

void StsLabArr::paint (juce::Graphics& g)
{
    // Before setup there are no cells to lay out.
    if (! shown || cellCount <= 0)
        return;

    g.setFont (juce::Font (fontName.isNotEmpty() ? fontName : juce::Font::getDefaultSansSerifFontName(),
                           fontHeight * zoom, juce::Font::plain));
    g.setColour (textColour);

    // Columns are whole pixels: at zoom 1, 241 over 4 cells gives 60 each and leaves the last
    // pixel unused.
    const auto columnWidth = placement.getWidth() / cellCount;

    for (int i = 0; i < cellCount; ++i)
        g.drawText (cells[i], i * columnWidth, 0, columnWidth, placement.getHeight(), juce::Justification::centred, false);
}

void StsLabArr::mouseDown (const juce::MouseEvent& e)
{
    if (e.x >= 1 && e.x < placement.getWidth() && e.y > 0 && e.y < placement.getHeight())
        sendChangeMessage();
}
