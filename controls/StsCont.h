#pragma once

#include "ControlChangeCode.h"
#include "DeadlineTimer.h"
#include "ImageLoader.h"
#include "ScalableControl.h"
#include "StsContStyle.h"

/** The one control behind every single-parameter knob, switch, selector and value
    box. A gesture only asks for a value: it stores the clamped request in
    `requestedValue`, a ControlChangeCode in `changeCode`, and sends a change
    message. The owner commits the value and its text back with setValueAndText(),
    which sends nothing. Message thread only. */
class StsCont final : public ScalableControl,
                      public juce::ChangeBroadcaster,
                      private DeadlineTimer
{
public:
    StsCont();
    ~StsCont() override;

    /** Base placement; the control sits 16 pixels above the given y. */
    void setBaseBounds (int x, int y, int width, int height);
    void setup (int paramIndex, const juce::String& name, int style, int displayParam);
    void setRange (int min, int max);
    void setZoom (float newZoom);

    /** The owner's commit. An unchanged value is ignored, text included; set
        `value` to -1 first to rewrite the text of an unchanged value. */
    void setValueAndText (int newValue, const juce::String& text);

    void requestValue (int v);
    void requestWheelValue (int v);
    void reportToggle();
    void reportGestureStart();
    void reportGestureEnd();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // Read by the owner after a change message.
    int changeCode = 0;
    int displayParam = -1;
    int paramIndex = -1;
    int minValue = 0;
    int maxValue = 1;
    juce::String name;
    int requestedValue = 0;
    int value = -1;
    int style = StsContStyle::hidden;
    juce::String valueText;

    static constexpr int gestureEndDelayMs = 100;

private:
    void expired() override;
    void sendRequest (int v, int code);
    int clampToRange (int v) const noexcept;
    int frameForValue (int v) const;
    bool drags() const noexcept;
    void choosePictures();

    juce::Rectangle<float> baseBounds;
    LazyImage face, bar, arrow;
    int dragStartValue = 0;
    int baseWidth = 0, baseHeight = 0;
    bool dragging = false;
    bool pressed = false;
    int frame = 0;
    int pressY = 0, pressX = 0;
    int range = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsCont)
};
