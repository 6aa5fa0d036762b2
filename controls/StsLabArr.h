#pragma once

#include "DeadlineTimer.h"
#include "ScalableControl.h"

/** The one-line read-out under the touch pad: a row of cells, each its prefix
    and the latest value, hidden again 500 ms after the last value. A press
    inside it sends a bare change message. Message thread only. */
class StsLabArr final : public ScalableControl,
                        public juce::ChangeBroadcaster,
                        private DeadlineTimer
{
public:
    StsLabArr() = default;
    ~StsLabArr() override;

    /** Four empty cells with empty prefixes, white text. Call once. */
    void setup (const juce::String& newFontName, float height);

    /** Places the read-out at its fixed spot of the panel times the zoom. */
    void setZoom (float newZoom);

    /** Shows the cell's prefix and the value, and hides the read-out 500 ms after
        the last call. A cell past the end is appended; a negative one ignored. */
    void showValue (int value, int cell);

    /** Sets cell 0 without showing the read-out or starting its timer. */
    void setFirstText (const juce::String& text);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    static constexpr int hideDelayMs = 500;
    static constexpr float baseX = 647, baseY = 406, baseWidth = 241, baseHeight = 14;

    int cellCount = 0;
    float fontHeight = 12.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String fontName;
    juce::StringArray cells;
    juce::StringArray prefixes;
    bool shown = false;

    /** Where setZoom() placed the read-out; the cells are laid out in this size
        even when the owner later gives the component other bounds. */
    juce::Rectangle<int> placement { (int) baseX, (int) baseY, (int) baseWidth, (int) baseHeight };

private:
    void expired() override;
    void setCell (int cell, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsLabArr)
};
