/*
 * Implements the single-parameter control whose style number picks its film-strip images, maps a
 * value to a strip frame, decides how it answers the mouse and how it paints. Press, drag, wheel
 * and release never move `value` themselves: they go through sendRequest() or a report method,
 * which fill `requestedValue` and `changeCode` and then broadcast. Only the owner's
 * setValueAndText() moves `value`, `frame` and the text. Call setBaseBounds() before setup(),
 * which resets the bounds from the stored base. Call setRange() before committing values, because
 * clamping and the frame mapping read it.
 */
#include "StsCont.h"
#include "ControlPainting.h"

#include <cmath>

namespace
{
    /** Upper bound first, then the lower, so an inverted range gives the minimum. */
    double clampUpperFirst (double v, double lowest, double highest) noexcept
    {
        return std::max (lowest, std::min (highest, v));
    }

    const juce::Colour textWhite { 0xffffffff };
}

StsCont::StsCont()
{
    setSize (10, 10);
}

StsCont::~StsCont()
{
    stopTimer();
}

void StsCont::setBaseBounds (int x, int y, int width, int height)
{
    // The 16-pixel lift is applied here once, so baseBounds already holds the shifted top. Width
    // and height stay unscaled in baseWidth and baseHeight, because paint() lays out every face in
    // base units.
    baseBounds = { (float) x, (float) (y - 16), (float) width, (float) height };
    baseWidth = width;
    baseHeight = height;
    setBounds (x, y - 16, width, height);
}

void StsCont::setup (int newParamIndex, const juce::String& newName, int newStyle, int newDisplayParam)
{
    paramIndex = newParamIndex;
    name = newName;
    style = newStyle;
    displayParam = newDisplayParam;
    // Because value restarts at 0 rather than -1, a first commit of 0 after setup is taken as
    // unchanged and its text is dropped.
    frame = 0;
    value = 0;
    // This goes back to the unscaled base placement, so a zoom other than 1 needs setZoom() again
    // after setup.
    setBounds (baseBounds.toType<int>());
    choosePictures();
}

void StsCont::choosePictures()
{
    // Both knob styles share one strip, and the selector loads a bar and an arrow instead of
    // `face`. Any other style loads nothing and keeps whatever images an earlier setup chose.
    switch (style)
    {
        case StsContStyle::knobLarge:
        case StsContStyle::knobSmall:         face = LazyImage ("knob_strip_png"); break;
        case StsContStyle::rotarySwitch:      face = LazyImage ("rotary_switch_strip_png"); break;
        case StsContStyle::switchCaptioned:   face = LazyImage ("switch_captioned_strip_png"); break;
        case StsContStyle::switchVertical:    face = LazyImage ("switch_vertical_strip_png"); break;
        case StsContStyle::switchHorizontal:  face = LazyImage ("switch_horizontal_strip_png"); break;
        case StsContStyle::switchOnDark:      face = LazyImage ("switch_dark_strip_png"); break;
        case StsContStyle::cycleButton:       face = LazyImage ("small_button_strip_png"); break;
        case StsContStyle::valueSelector:
            bar = LazyImage ("selector_bar_png");
            arrow = LazyImage ("selector_arrow_png");
            break;
        default: break;
    }
}

void StsCont::setRange (int min, int max)
{
    minValue = min;
    maxValue = max;
    // range may come out zero or negative; frameForValue() returns frame 0 for zero instead of
    // dividing by it.
    range = max - min;
}

void StsCont::setZoom (float newZoom)
{
    zoom = newZoom;
    placeAtZoom (baseBounds);
}

int StsCont::clampToRange (int v) const noexcept
{
    return (int) clampUpperFirst (v, minValue, maxValue);
}

int StsCont::frameForValue (int v) const
{
    switch (style)
    {
        case StsContStyle::knobLarge:
        case StsContStyle::knobSmall:
        case StsContStyle::rotarySwitch:
        {
            // An empty range has nothing to turn through: the first frame.
            if (range == 0)
                return 0;

            // This reduces to 320 * (v - minValue) / range, sweeping 0 to 320 across the range;
            // for 0..127 and v 64 it gives about 161.3.
            const auto angle = 320.0 - (range - (v - minValue)) * (320.0 / range);

            if (style != StsContStyle::rotarySwitch)
                return (int) std::nearbyint (clampUpperFirst (angle / 5.35, 0.0, 59.0));

            if (maxValue == 3)
                return (int) std::nearbyint (clampUpperFirst (angle / 120.35, 0.0, maxValue) + 1.0);

            // Other rotary switches step about 60.35 per position, held to 0..maxValue. For 0..5,
            // v 1 gives 64 / 60.35 = 1.06, so frame 1, and v 5 gives 5.30, held at 5.
            return (int) std::nearbyint (clampUpperFirst (angle / 60.35, 0.0, maxValue));
        }

        case StsContStyle::switchCaptioned:
        case StsContStyle::switchVertical:
        case StsContStyle::switchHorizontal:
        case StsContStyle::switchOnDark:
        case StsContStyle::cycleButton:
        case StsContStyle::valueBox:
            return v;

        default:
            return frame;
    }
}

void StsCont::setValueAndText (int newValue, const juce::String& text)
{
    const auto v = clampToRange (newValue);

    if (v == value)
        return;

    value = v;
    frame = frameForValue (v);
    valueText = text;
    repaint();
}

void StsCont::sendRequest (int v, int code)
{
    requestedValue = clampToRange (v);

    // Asking for the committed value sends nothing. A drag that comes back to its start, or a
    // wheel step at an end of the range, stays silent.
    if (requestedValue == value)
        return;

    changeCode = code;
    sendChangeMessage();
}

void StsCont::requestValue (int v)
{
    sendRequest (v, ControlChangeCode::valueDragged);
}

void StsCont::requestWheelValue (int v)
{
    sendRequest (v, ControlChangeCode::wheelStepped);
}

void StsCont::reportToggle()
{
    // A nonzero value toggles to 0 and 0 toggles to 1. Unlike a request, this is not clamped and
    // is sent whatever the committed value.
    requestedValue = value == 0 ? 1 : 0;
    changeCode = ControlChangeCode::toggled;
    sendChangeMessage();
}

void StsCont::reportGestureStart()
{
    changeCode = ControlChangeCode::gestureStarted;
    sendChangeMessage();
}

void StsCont::reportGestureEnd()
{
    changeCode = ControlChangeCode::gestureEnded;
    sendChangeMessage();
}

bool StsCont::drags() const noexcept
{
    return style == StsContStyle::knobLarge || style == StsContStyle::knobSmall
        || style == StsContStyle::rotarySwitch || style == StsContStyle::valueBox;
}

//==============================================================================
void StsCont::mouseDown (const juce::MouseEvent& e)
{
    pressX = e.x;
    pressY = e.y;
    pressed = false;

    if (drags())
    {
        dragStartValue = value;
        dragging = true;
        reportGestureStart();
    }
    else if (style == StsContStyle::valueSelector)
    {
        // Only a press in the 18-pixel title bar counts; mouseUp() sends the title click only if
        // the release lands there too.
        pressed = e.y < 18;
    }
    else if (style >= StsContStyle::switchCaptioned && style <= StsContStyle::switchOnDark)
    {
        reportToggle();
    }
    else if (style == StsContStyle::cycleButton)
    {
        // This cycles through the range, wrapping from maxValue to minValue. pressed selects the
        // pushed face until release.
        requestValue (value == maxValue ? minValue : value + 1);
        pressed = true;
        repaint();
    }
}

void StsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Small ranges move one step per 15 pixels; the request is absolute, so the
    // last one of a coalesced burst carries the whole gesture.
    const auto step = maxValue < 15 ? 15 : 1;
    // Right and up raise the value, and each axis is divided on its own with truncation. For
    // maxValue 3 and a start of 1, 31 pixels right and 14 up ask for 1 + 2 - 0 = 3.
    requestValue (dragStartValue + (e.x - pressX) / step - (e.y - pressY) / step);
}

void StsCont::mouseUp (const juce::MouseEvent& e)
{
    if (style == StsContStyle::valueSelector && pressed && e.y < 18)
    {
        changeCode = ControlChangeCode::titleClicked;
        sendChangeMessage();
    }

    // The repaint is asynchronous, so the paint it triggers already sees pressed cleared below and
    // draws the released face.
    if (style == StsContStyle::cycleButton)
        repaint();

    dragging = false;
    pressed = false;

    // Every style but the selector ends with a gesture-end message gestureEndDelayMs later,
    // through expired(). Sent at once, it would overwrite changeCode before a drag request still
    // waiting for its merged change message was read.
    if (style != StsContStyle::valueSelector)
        startDeadline (gestureEndDelayMs);
}

void StsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event whatever its size, through the same clamp, and for every style
    // including those that draw nothing.
    if (wheel.deltaY > 0)
        requestWheelValue (value + 1);
    else if (wheel.deltaY < 0)
        requestWheelValue (value - 1);
}

void StsCont::expired()
{
    reportGestureEnd();
}

//==============================================================================
void StsCont::paint (juce::Graphics& g)
{
    using ControlPainting::drawFrame;
    using ControlPainting::kitFont;

    const auto w = (float) baseWidth;
    const auto h = (float) baseHeight;
    const auto whole = juce::Rectangle<int> (0, 0, scaled (w), scaled (h));
    const auto below = [&] (float top) { return juce::Rectangle<int> (0, scaled (top), scaled (w), scaled (h)); };

    auto text = [&] (float height, juce::Colour colour, juce::Rectangle<int> area, juce::Justification justification,
                     const juce::String& s)
    {
        g.setColour (colour);
        g.setFont (kitFont (height * zoom));
        g.drawText (s, area, justification, false);
    };

    switch (style)
    {
        case StsContStyle::knobLarge:
            drawFrame (g, face.get(), frame, 57, 56, 56, { 0, 0, scaled (66), scaled (66) });
            text (11, textWhite, below (30), juce::Justification::centred, valueText);
            break;

        case StsContStyle::knobSmall:
            drawFrame (g, face.get(), frame, 57, 56, 56, { 0, 0, scaled (44), scaled (44) });
            text (11, textWhite, below (22), juce::Justification::centred, valueText);
            break;

        case StsContStyle::rotarySwitch:
            drawFrame (g, face.get(), frame, 62, 60, 60, { 0, 0, scaled (60), scaled (60) });
            break;

        case StsContStyle::valueSelector:
            g.drawImage (bar.get(), 0, 0, scaled (200), scaled (18), 0, 0, 200, 18);
            g.drawImage (arrow.get(), scaled (w - 14), 0, scaled (14), scaled (18), 0, 0, 14, 18);
            text (13, juce::Colour (0xfff59b58), { scaled (8), 0, scaled (w), scaled (h) }, juce::Justification::left, valueText);
            break;

        case StsContStyle::switchCaptioned:
        {
            // The switch is centred by integer division of the spare base width: 120 wide gives
            // (120 - 50) / 2 = 35.
            drawFrame (g, face.get(), frame, 100, 100, 50, { scaled ((float) ((baseWidth - 50) / 2)), 0, scaled (50), scaled (25) });

            auto line = [&] (float top, const juce::String& s)
            {
                text (10, textWhite, { 0, scaled (top), scaled (w), scaled (15) }, juce::Justification::centredTop, s);
            };

            if (paramIndex == 65)
            {
                line (24, value == 0 ? "DUAL" : "HIGHPASS/");
                line (35, "LOWPASS");
            }
            else if (paramIndex == 66)
            {
                line (25, valueText);
            }
            break;
        }

        case StsContStyle::switchVertical:
            drawFrame (g, face.get(), frame, 50, 50, 100, { 0, 0, scaled (25), scaled (50) });
            text (10, textWhite, whole, value != 0 ? juce::Justification::topRight : juce::Justification::bottomRight, valueText);
            break;

        case StsContStyle::switchHorizontal:
            drawFrame (g, face.get(), frame, 100, 100, 50, { 0, 0, scaled (50), scaled (25) });
            text (10, textWhite, below (12),
                  value != 0 ? juce::Justification::right : juce::Justification::left, valueText);
            break;

        case StsContStyle::switchOnDark:
            g.fillAll (juce::Colour (0xff191a1c));
            drawFrame (g, face.get(), frame, 100, 100, 50, { scaled ((float) ((baseWidth - 50) / 2)), 0, scaled (50), scaled (25) });
            text (10, textWhite, below (12), juce::Justification::centred, valueText);
            break;

        case StsContStyle::cycleButton:
            // The strip holds two 60 by 16 faces side by side, and the pushed one starts at x 61.
            g.drawImage (face.get(), 0, 0, scaled (60), scaled (16), pressed ? 61 : 0, 0, 60, 16);
            text (11, textWhite, whole, juce::Justification::centred, valueText);
            break;

        case StsContStyle::valueBox:
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colour (0xff6d6d6d));
            g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w * zoom, h * zoom), 1.0f);
            text (11, textWhite, whole, juce::Justification::centred, valueText);
            break;

        default:
            break;
    }
}
