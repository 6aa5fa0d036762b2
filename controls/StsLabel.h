#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A line of text, optionally boxed. A press inside it (not on its leftmost
    column or top row) sends a bare change message. Message thread only. */
class StsLabel final : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::SettableTooltipClient
{
public:
    StsLabel() = default;

    /** Stores the three and resets the colour to white, centred, plain. */
    void setTextAndFont (const juce::String& newText, const juce::String& newFontName, float height);

    /** Stores the colours and turns on the filled, bordered box. */
    void setBoxColours (juce::Colour background, juce::Colour border);

    void setText (const juce::String& newText);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    enum BoxMode { textOnly = 0, filled = 1, filledAndBordered = 2 };

    int boxMode = textOnly;
    float fontHeight = 12.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String fontName;
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour borderColour { 0xff000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsLabel)
};
