/*
 * Turns pad drags into requests on the two hidden axis controls, which are what the owner hears.
 * The cross-hair moves only with values committed through setValues(). A press raises the
 * cross-hair and opens the gesture on the horizontal axis alone. Release closes that gesture, asks
 * both axes for the centre and hides the cross-hair, while a deadline hides one shown for
 * committed values.
 */
#include "TS_Class.h"

TS_Class::TS_Class()
    : horizontalAxis (std::make_unique<StsCont>()),
      verticalAxis (std::make_unique<StsCont>())
{
    for (auto* axis : { horizontalAxis.get(), verticalAxis.get() })
    {
        addChildComponent (axis);
        axis->setRange (0, 127);
    }

    updateCursor();
    setSize (10, 10);
}

TS_Class::~TS_Class()
{
    stopTimer();
}

void TS_Class::setZoom (float newZoom)
{
    zoom = newZoom;
    crossHairShown = false;
    cursorSize = 20.0f * zoom;
    width = baseWidth * zoom;
    height = baseHeight * zoom;
    placeAtZoom ({ baseX, baseY, baseWidth, baseHeight });
}

void TS_Class::setValues (int x, int y)
{
    if (x < 0 && y < 0)
        return;

    if (x >= 0) xValue = x;
    if (y >= 0) yValue = y;

    // While the mouse holds the pad the cross-hair stays up, since mouseDown() has already stopped
    // the pending hide.
    if (! held)
        startDeadline (hideDelayMs);

    updateCursor();
    repaint();
}

void TS_Class::updateCursor()
{
    // This divides by 128, not 127, so the top value stops short of the far edge. At zoom 1,
    // xValue 64 puts the square at 64 * 221 / 128 = 110.5. y is inverted, so 127 sits at the top.
    cursorX = (float) xValue * (width - cursorSize) / 128.0f;
    cursorY = (float) (127 - yValue) * (height - cursorSize) / 128.0f;
}

void TS_Class::expired()
{
    crossHairShown = false;
    repaint();
}

//==============================================================================
void TS_Class::mouseDown (const juce::MouseEvent&)
{
    // A hide still pending from the last release must not cut this gesture short.
    stopTimer();

    crossHairShown = true;
    held = true;
    horizontalAxis->reportGestureStart();
    setMouseCursor (juce::MouseCursor::NoCursor);
}

void TS_Class::mouseDrag (const juce::MouseEvent& e)
{
    if (! crossHairShown)
        return;

    const auto toAxis = [] (float v) { return (int) juce::jlimit (0.0f, 127.0f, v); };

    // A pixel becomes x * 128 / width, clamped and truncated: x 120.5 of 241 gives 64.
    horizontalAxis->requestValue (toAxis (e.position.x / (width / 128.0f)));
    verticalAxis->requestValue (toAxis (127.0f - e.position.y / (height / 128.0f)));
}

void TS_Class::mouseUp (const juce::MouseEvent&)
{
    held = false;

    // The gesture end goes first: change messages coalesce, and the owner must
    // read the spring-back request last, not the end of the gesture.
    horizontalAxis->reportGestureEnd();

    if (crossHairShown)
    {
        for (auto* axis : { horizontalAxis.get(), verticalAxis.get() })
        {
            // An axis whose last request was already the centre is skipped, and requestValue()
            // itself stays silent when 64 is the committed value.
            if (axis->requestedValue == centreValue)
                continue;

            axis->requestValue (centreValue);
            (axis == horizontalAxis.get() ? xValue : yValue) = centreValue;
            startDeadline (hideDelayMs);
            updateCursor();
            repaint();
        }
    }

    crossHairShown = false;
    repaint();
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void TS_Class::paint (juce::Graphics& g)
{
    if (! crossHairShown)
        return;

    const auto s = cursorSize;
    const auto h = s / 2.0f;
    const auto cx = cursorX, cy = cursorY;

    g.setColour (juce::Colour (0xff8d7d0e));
    g.fillEllipse (cx + h / 2.0f, cy + h / 2.0f, h, h);
    g.drawLine (0.0f, cy + h, cx, cy + h);
    g.drawLine (cx + s, cy + h, width, cy + h);
    g.drawLine (cx + h, 0.0f, cx + h, cy);
    g.drawLine (cx + h, cy + s, cx + h, height);
}
