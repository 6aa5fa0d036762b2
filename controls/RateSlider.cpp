/*
 * Arrow presses become a repeating one-unit step driven by the deadline timer, and track presses
 * become absolute drags. Every value is clamped to 0..maximum and reported with a change message.
 * Painting shows the pressed half of the arrows picture and blacks out the track past the value.
 */
#include "RateSlider.h"
#include "ControlPainting.h"

RateSlider::RateSlider()
    : arrowsImage ("slider_arrows_png"),
      barImage ("slider_bar_png")
{
    setSize (200, 18);
}

RateSlider::~RateSlider()
{
    stopTimer();
}

void RateSlider::setValue (int v)
{
    // Clamped in float, so setValue (-5) shows 0 and setValue (2000) shows 1000.
    value = juce::jlimit (0.0f, maximum, (float) v);
    repaint();
}

void RateSlider::setValueNotifying (int v)
{
    setValue (v);
    sendChangeMessage();
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    leftPressed = rightPressed = dragging = false;

    // The first step comes with the first tick, not with the press.
    if (e.x <= leftArrowEnd)
    {
        leftPressed = true;
        step = -1;
        startDeadline (repeatIntervalMs);
    }
    else if (e.x >= rightArrowStart)
    {
        rightPressed = true;
        step = 1;
        startDeadline (repeatIntervalMs);
    }
    else
    {
        dragging = true;
    }

    repaint();
}

void RateSlider::expired()
{
    // Each tick steps from the current value and rearms, so holding the right arrow from 10
    // reaches 15 after five ticks; at either end the clamp holds the value, yet a message is still
    // sent.
    setValueNotifying ((int) (value + (float) step));
    startDeadline (repeatIntervalMs);
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Absolute and in single precision: x 100 must give exactly 500.
    if (dragging)
        setValueNotifying ((int) ((float) (e.x - trackX) / pixelsPerUnit));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    leftPressed = rightPressed = false;
    stopTimer();
    repaint();
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (barImage.get(), 0, 0, 200, 18, 0, 0, 200, 18);

    if (leftPressed)
        g.drawImage (arrowsImage.get(), 0, 0, 18, 18, 0, 0, 18, 18);

    if (rightPressed)
        g.drawImage (arrowsImage.get(), 182, 0, 18, 18, 182, 0, 18, 18);

    // The track shows the bar up to the value and black after it.
    const auto filled = (int) (pixelsPerUnit * value);
    g.setColour (juce::Colours::black);
    g.fillRect (trackX + filled, 1, trackWidth - filled, 16);

    g.setColour (juce::Colour (0xfffff2ff));
    g.setFont (ControlPainting::kitFont (13.0f));
    g.drawText (juce::String ((int) value) + " ms", 28, 0, 140, 18, juce::Justification::centred, false);
}
