#pragma once

#include "ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A lamp with a caption that toggles `isOn` when the lamp end is clicked and
    sends a bare change message; a click on the caption does nothing. Not
    scaled. Message thread only. */
class SwitchLED final : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    /** Placed at (54, 21, 100, 15). */
    SwitchLED (const juce::String& label, float fontHeight);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Presses left of this x hit the lamp. */
    static constexpr int lampEndWidth = 20;

    const juce::String label;
    bool isOn = false;
    juce::Colour textColour { 0xfffefefe };
    const float fontHeight;

private:
    LazyImage lampImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
