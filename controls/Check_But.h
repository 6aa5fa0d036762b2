#pragma once

#include "ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A check box with a caption. A press anywhere on it flips `isChecked` and
    sends a bare change message; the pressed picture shows until release. The
    caption is drawn by the box itself or, when `labelInside` is false, by the
    owner through paintLabelInParent(). Not scaled. Message thread only. */
class Check_But final : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    Check_But();

    /** Caption and height, white text drawn by the owner, placed at (20, 200, 100, 15). */
    void setup (const juce::String& newLabel, float newFontHeight);

    /** Shows a state without reporting it. */
    void setChecked (bool state);

    /** Draws the caption beside the box into the parent's graphics, unless the box draws it. */
    void paintLabelInParent (juce::Graphics& parentGraphics) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isChecked = false;
    juce::Colour textColour { 0xff000000 };
    float fontHeight = 14.0f;
    bool labelInside = false;
    juce::String label;
    bool pressed = false;

private:
    void drawLabel (juce::Graphics&, juce::Rectangle<int> area) const;

    LazyImage tickedImage, emptyImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
