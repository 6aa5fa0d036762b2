/*
 * Keeps a float value of 0 to 127 and its strip frame in step through store(), the one place both
 * change. setValue() clamps and drops unchanged values, and a drag, a wheel step or a spring-back
 * all pass through it with notification on.
 */
#include "WheelCnt.h"
#include "ControlPainting.h"

WheelCnt::WheelCnt (int initialValue, bool shouldSpringBack)
    : springsBack (shouldSpringBack),
      strip ("wheel_strip_png")
{
    store (juce::jlimit (minimum, maximum, (float) initialValue));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WheelCnt::setValue (int v, bool notify)
{
    const auto clamped = juce::jlimit (minimum, maximum, (float) v);

    if (clamped == value)
        return;

    store (clamped);

    if (notify)
        sendChangeMessage();
}

void WheelCnt::store (float v)
{
    value = v;
    // Truncated: 127 gives frame 34, and 64 gives 17.1, so frame 17.
    frame = (int) (v * framesPerUnit);
    repaint();
}

void WheelCnt::setBaseX (int x)
{
    baseBounds.setX ((float) x);
    setBounds (baseBounds.toNearestInt());
}

void WheelCnt::setZoom (float newZoom)
{
    zoom = newZoom;
    placeAtZoom (baseBounds);
}

//==============================================================================
void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    gesture.begin();
    pressY = e.y;
    startValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    if (! gesture.isHeld())
        return;

    // One unit per pixel at every zoom.
    const auto v = startValue + (pressY - e.y);

    // This skips exact repeats of the unclamped request. A drag past 127 still reaches setValue(),
    // whose clamp then finds no change.
    if ((float) v != value)
        setValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    endGesture();
}

void WheelCnt::endGesture()
{
    if (gesture.end())
        letGo();
}

void WheelCnt::letGo()
{
    if (springsBack)
        setValue (centreValue, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One unit per wheel event whatever its size.
    if (wheel.deltaY > 0)
        setValue ((int) (value + 1.0f), true);
    else if (wheel.deltaY < 0)
        setValue ((int) (value - 1.0f), true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    ControlPainting::drawFrame (g, strip.get(), frame, frameWidth, frameWidth, frameHeight,
                                { 0, 0, scaled ((float) frameWidth), scaled ((float) frameHeight) });
}
