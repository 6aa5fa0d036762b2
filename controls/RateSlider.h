#pragma once

#include "DeadlineTimer.h"
#include "ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A horizontal millisecond slider, 0 to 1000, with arrow ends: holding an arrow
    steps the value by one every 100 ms, dragging on the track sets it from the
    absolute position. Each change sends a bare change message and the owner
    reads `value`. Not scaled: 200 x 18, the arrows at x 0 to 17 and 182 to 199,
    the track between. Message thread only. */
class RateSlider final : public juce::Component,
                         public juce::ChangeBroadcaster,
                         private DeadlineTimer
{
public:
    RateSlider();
    ~RateSlider() override;

    /** Clamps to 0..maximum and shows the value without reporting it. */
    void setValue (int v);

    /** The same, then reports. */
    void setValueNotifying (int v);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The wheel neither moves the slider nor reaches its parent. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void paint (juce::Graphics&) override;

    static constexpr int repeatIntervalMs = 100;
    static constexpr int trackX = 18, trackWidth = 164;
    static constexpr int leftArrowEnd = 17, rightArrowStart = 183;

    bool leftPressed = false;
    bool rightPressed = false;
    bool dragging = false;
    float value = 0.0f;
    const float maximum = 1000.0f;
    const float pixelsPerUnit = (float) trackWidth / maximum;
    int step = 0;

private:
    void expired() override;

    LazyImage arrowsImage, barImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};
