#pragma once

#include "HeldGesture.h"
#include "ImageLoader.h"
#include "ScalableControl.h"

/** A pitch or modulation wheel, 0 to 127, drawn from a 35-frame film strip.
    Dragging moves it one unit per pixel, up is higher; a wheel that springs back
    returns to 64 at every mouse-up, also one the window loses (see HeldGesture).
    Each move sends a bare change message and the owner reads `value`.
    Message thread only. */
class WheelCnt final : public ScalableControl,
                       public juce::ChangeBroadcaster
{
public:
    WheelCnt (int initialValue, bool springsBack);

    /** Clamps to 0..127; an unchanged value neither repaints nor reports. */
    void setValue (int v, bool notify);

    /** Places the wheel at (x, 120) of the keyboard panel, 31 x 112, unscaled. */
    void setBaseX (int x);
    void setZoom (float newZoom);

    /** Ends a gesture still held as its mouse-up would: for an owner that goes away
        while the mouse holds the wheel. */
    void endGesture();

    /** The film-strip frame shown, 0 to 34. */
    int getFrame() const noexcept   { return frame; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr int centreValue = 64;
    static constexpr float minimum = 0.0f, maximum = 127.0f;
    static constexpr float framesPerUnit = 34.0f / 127.0f;
    static constexpr int frameWidth = 31, frameHeight = 112;

    // Read by the owner after a change message.
    float value = 0.0f;
    const bool springsBack;

private:
    void store (float v);
    void letGo();

    int frame = 0;
    juce::Rectangle<float> baseBounds { 0.0f, 120.0f, (float) frameWidth, (float) frameHeight };
    LazyImage strip;
    int pressY = 0, startValue = 0;
    HeldGesture gesture { *this, [this] { letGo(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
