/*
 * Paints the control pictures: knobs, switches, lamps, buttons, check boxes, a slider, piano keys
 * and their shadows, and a thumb wheel. Each picture is drawn into a canvas of its PictureSpec's
 * width and height, with the origin at its top left. Strips of frames go through forEachFrame,
 * which hands each callback a frame's area and index. Lamps, levers, slide switches and buttons
 * draw frame 1 as lit, on or pressed, while knobs, rotary switches and the wheel turn a little
 * further in each frame. The public painters all take a Graphics and a spec; the helpers in the
 * unnamed namespace carry the work that variants differing in one flag or state share.
 */
#include "Painting.h"
#include "Pictures.h"

namespace artwork
{
using juce::Colour;
using juce::ColourGradient;
using Rect = juce::Rectangle<float>;

namespace
{
    // The whole canvas as a rectangle at the origin: a spec of 20 by 12 gives (0, 0, 20, 12).
    Rect bounds (const PictureSpec& spec)
    {
        return { (float) spec.width, (float) spec.height };
    }

    // A linear gradient from the area's top edge to its bottom edge, so the colour changes only
    // from row to row.
    ColourGradient vertical (Colour top, Colour bottom, Rect area)
    {
        return ColourGradient (top, area.getTopLeft(), bottom, area.getBottomLeft(), false);
    }

    // Like vertical, but from the left edge to the right edge, so the colour changes only from
    // column to column.
    ColourGradient horizontal (Colour left, Colour right, Rect area)
    {
        return ColourGradient (left, area.getTopLeft(), right, area.getTopRight(), false);
    }

    // Frame 1 is drawn lit and every other frame unlit, in the same colour.
    void paintLampStrip (juce::Graphics& g, const PictureSpec& spec, Colour lit)
    {
        forEachFrame (g, spec, [lit] (juce::Graphics& fg, Rect area, int frame)
        {
            drawLamp (fg, area.reduced (0.5f), lit, frame == 1);
        });
    }

    // A 10 by 10 box at (0.5, 0.5) is sunk and outlined. When on, the tick is sized by the whole
    // canvas less one column on the right, not by the box.
    void paintCheckMark (juce::Graphics& g, const PictureSpec& spec, bool on)
    {
        const auto box = Rect (10.0f, 10.0f).withPosition (0.5f, 0.5f);
        drawRecess (g, box, 2.0f, Colour (0xff0b0c0d));
        g.setColour (Colour (0xff6d6f74));
        g.drawRoundedRectangle (box, 2.0f, 1.0f);

        if (on)
            drawTick (g, bounds (spec).withTrimmedRight (1.0f).reduced (1.5f, 0.5f), palette::ledGreen, 2.0f);
    }

    // The three looks of a check box: empty and ticked on a raised face, pressed on a sunken one
    // with a tick at 35 % alpha.
    enum class CheckBoxState { empty, ticked, pressed };

    // After the face, a dark window is inset 4 pixels left and right and 2.5 above and below.
    // Ticked draws a full tick into it, pressed a faint one, empty none.
    void paintCheckBox (juce::Graphics& g, const PictureSpec& spec, CheckBoxState state)
    {
        const auto area = bounds (spec).reduced (0.5f);
        if (state == CheckBoxState::pressed)
            drawRecess (g, area, 3.0f, Colour (0xff050506));
        else
            drawButtonFace (g, area, 3.0f, false);

        const auto window = area.reduced (4.0f, 2.5f);
        g.setColour (Colour (0xff08090a));
        g.fillRoundedRectangle (window, 1.5f);

        if (state == CheckBoxState::ticked)
            drawTick (g, window.reduced (1.5f, 0.0f), palette::ledGreen, 1.6f);
        else if (state == CheckBoxState::pressed)
            drawTick (g, window.reduced (1.5f, 0.0f), palette::ledGreen.withAlpha (0.35f), 1.6f);
    }

    // Laid out in fixed coordinates that fill a canvas 200 wide and 18 tall: an 18-pixel arrow
    // button at x 0, another at x 182, and a 164-pixel track from x 18 between them. A white
    // highlight fades down the track's top 7 rows.
    void paintSlider (juce::Graphics& g, const PictureSpec& spec, bool arrowsPressed)
    {
        const auto area = bounds (spec);
        g.setColour (Colour (0xff0a0b0c));
        g.fillRect (area);

        const auto track = Rect (18.0f, 1.0f, 164.0f, 16.0f);
        g.setGradientFill (vertical (Colour (0xff3fb6e0), Colour (0xff0c4a63), track));
        g.fillRect (track);
        g.setGradientFill (vertical (juce::Colours::white.withAlpha (0.3f), juce::Colours::transparentWhite, track.withHeight (7.0f)));
        g.fillRect (track.withHeight (7.0f));

        for (auto end : { Rect (0.0f, 0.0f, 18.0f, 18.0f), Rect (182.0f, 0.0f, 18.0f, 18.0f) })
        {
            drawButtonFace (g, end, 2.5f, arrowsPressed);
            // fillArrow builds a triangle pointing up and turns it clockwise, so the left button's
            // 270 points left and the right button's 90 points right.
            const auto degrees = end.getX() == 0.0f ? 270.0f : 90.0f;
            // Pressed arrows shift half a pixel right and down and take palette::amber instead of
            // palette::legend, matching the sunken faces drawn under them.
            fillArrow (g, end.withSizeKeepingCentre (7.0f, 8.0f).translated (arrowsPressed ? 0.5f : 0.0f, arrowsPressed ? 0.5f : 0.0f),
                       degrees, arrowsPressed ? palette::amber : palette::legend);
        }
    }

    // The key's top face, a lip at its front and a shade from the back are drawn over a background
    // fill. The rightmost column is left in the background colour because the key's body is
    // trimmed by one pixel on the right.
    void paintWhiteKeyFace (juce::Graphics& g, const PictureSpec& spec, bool pressed)
    {
        const auto area = bounds (spec);
        const auto body = area.withTrimmedRight (1.0f);

        g.setColour (Colour (0xff151515));
        g.fillRect (area);

        // A pressed key shows less of its front: the lip shrinks from 9 to 4 rows, and the top
        // face takes the rows this frees.
        const auto front = pressed ? 4.0f : 9.0f;
        const auto top = body.withTrimmedBottom (front);
        g.setGradientFill (horizontal (pressed ? Colour (0xffc9c4b7) : Colour (0xfffbf9f3),
                                       pressed ? Colour (0xffa29d90) : Colour (0xffdedad0), top));
        // Extended 3 pixels above the canvas so that the rounding of the top corners falls outside
        // it, leaving only the lower corners rounded.
        g.fillRoundedRectangle (top.withTrimmedTop (-3.0f), 2.0f);

        // The front edge of the key, in the shade under the light.
        const auto lip = body.withTop (body.getBottom() - front - 1.0f);
        // With a canvas 120 high and the key up, front is 9: the top face covers rows 0 to 111 and
        // the lip starts at row 110, so the two overlap and no gap shows between them.
        g.setGradientFill (vertical (Colour (0xffcfcabe), Colour (0xff8e897e), lip));
        g.fillRoundedRectangle (lip, 2.5f);

        // Shade near the back rail, deeper while the key is down.
        const auto depth = pressed ? 40.0f : 22.0f;
        // A pressed key's shade reaches 40 rows from 45 % black; a key at rest gets 22 rows from
        // 30 %.
        g.setGradientFill (vertical (juce::Colours::black.withAlpha (pressed ? 0.45f : 0.3f), juce::Colours::transparentBlack, body.withHeight (depth)));
        g.fillRect (body.withHeight (depth));

        g.setColour (juce::Colours::white.withAlpha (0.6f));
        // A one-pixel highlight down the left edge, ending one row above the top of the lip.
        g.fillRect (Rect (0.0f, 0.0f, 1.0f, area.getHeight() - front - 2.0f));
    }

    // Follows the same plan as the white key, with a front slope that shrinks from 14 to 6 rows
    // when pressed. The face is inset 3 pixels from each side and the slope 2, so the black body
    // shows around both.
    void paintBlackKeyFace (juce::Graphics& g, const PictureSpec& spec, bool pressed)
    {
        const auto area = bounds (spec);
        g.setColour (Colour (0xff050505));
        g.fillRoundedRectangle (area, 2.0f);

        const auto front = pressed ? 6.0f : 14.0f;
        const auto top = area.reduced (3.0f, 0.0f).withTrimmedBottom (front + 2.0f);
        g.setGradientFill (horizontal (pressed ? Colour (0xff242427) : Colour (0xff3a3b3f), Colour (0xff141416), top));
        g.fillRoundedRectangle (top, 1.5f);

        g.setGradientFill (vertical (juce::Colours::white.withAlpha (pressed ? 0.04f : 0.12f), juce::Colours::transparentWhite, top));
        // A sheen over the left 45 % of the top face, starting 4 rows down; a pressed key gets a
        // third of its strength.
        g.fillRoundedRectangle (top.withTrimmedRight (top.getWidth() * 0.55f).withTrimmedTop (4.0f), 1.0f);

        // The slope starts front + 2 rows above the bottom, exactly where the top face ends, and
        // stops one row short of the canvas bottom.
        const auto slope = area.reduced (2.0f, 0.0f).withTop (area.getBottom() - front - 2.0f).withTrimmedBottom (1.0f);
        g.setGradientFill (vertical (Colour (0xff47484d), Colour (0xff1e1e21), slope));
        g.fillRoundedRectangle (slope, 2.0f);

        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (Rect (1.0f, 0.0f, 1.0f, area.getHeight() - front - 3.0f));
    }

    // Over the top 70 % of the canvas the shadow fades sideways away from its dark edge; below
    // that, a tail at 60 % of the strength fades diagonally towards the far bottom corner.
    void paintKeyShadow (juce::Graphics& g, const PictureSpec& spec, bool darkOnRight, float strength)
    {
        const auto area = bounds (spec);
        const auto dark = juce::Colours::black.withAlpha (strength);
        // darkOnRight puts the gradient's opaque end at the right edge, the other way round at the
        // left.
        g.setGradientFill (darkOnRight ? horizontal (juce::Colours::transparentBlack, dark, area)
                                       : horizontal (dark, juce::Colours::transparentBlack, area));
        g.fillRect (area.withTrimmedBottom (area.getHeight() * 0.3f));

        const auto fade = area.withTrimmedTop (area.getHeight() * 0.7f);
        ColourGradient tail (dark.withMultipliedAlpha (0.6f), darkOnRight ? fade.getTopRight() : fade.getTopLeft(),
                             juce::Colours::transparentBlack, darkOnRight ? fade.getBottomLeft() : fade.getBottomRight(), false);
        g.setGradientFill (tail);
        g.fillRect (fade);
    }
}

// Each frame turns the knob to the angle knobDegrees gives for that frame and the strip's frame
// count.
void paintKnobStrip (juce::Graphics& g, const PictureSpec& spec)
{
    forEachFrame (g, spec, [&spec] (juce::Graphics& fg, Rect area, int frame)
    {
        drawKnob (fg, area, knobDegrees (frame, spec.frames));
    });
}

// Like the knob strip, but the angle comes from rotarySwitchDegrees given the frame alone, not the
// frame count.
void paintRotarySwitchStrip (juce::Graphics& g, const PictureSpec& spec)
{
    forEachFrame (g, spec, [] (juce::Graphics& fg, Rect area, int frame)
    {
        drawRotarySwitch (fg, area, rotarySwitchDegrees (frame));
    });
}

// A sunken bar: a dark gradient, a lighter outline, and a black line along pixel row 1 that stops
// 2 pixels short of each end.
void paintSelectorBar (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec).reduced (0.5f);
    g.setGradientFill (vertical (Colour (0xff060607), Colour (0xff141518), area));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (Colour (0xff45474c));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawHorizontalLine (1, 2.0f, area.getRight() - 2.0f);
}

// A raised button whose arrow is turned 180 degrees from fillArrow's upward triangle, so it points
// down, and sits half a pixel low.
void paintSelectorArrow (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec).reduced (0.5f);
    drawButtonFace (g, area, 3.0f, false);
    fillArrow (g, area.withSizeKeepingCentre (7.0f, 5.0f).translated (0.0f, 0.5f), 180.0f, palette::title);
}

void paintLeverSwitchStrip (juce::Graphics& g, const PictureSpec& spec)
{
    // The frame's shape picks the lever's travel: a frame narrower than it is tall moves up and
    // down, any other moves left and right.
    const auto vertical = spec.frameWidth < spec.height;
    forEachFrame (g, spec, [vertical] (juce::Graphics& fg, Rect area, int frame)
    {
        drawLeverToggle (fg, area, vertical, frame == 1);
    });
}

// Frame 1 is on; drawSlideSwitch lights the window amber on this light plate.
void paintSlideSwitchStrip (juce::Graphics& g, const PictureSpec& spec)
{
    forEachFrame (g, spec, [] (juce::Graphics& fg, Rect area, int frame)
    {
        drawSlideSwitch (fg, area, frame == 1, false);
    });
}

// Frame 1 is on; on the dark plate drawSlideSwitch lights the window red instead of amber.
void paintDarkSlideSwitchStrip (juce::Graphics& g, const PictureSpec& spec)
{
    forEachFrame (g, spec, [] (juce::Graphics& fg, Rect area, int frame)
    {
        drawSlideSwitch (fg, area, frame == 1, true);
    });
}

// The corner radius is 18 % of the picture's height, so a 30-pixel-high strip gets 5.4-pixel
// corners. Frame 1 is drawn pressed.
void paintButtonStrip (juce::Graphics& g, const PictureSpec& spec)
{
    forEachFrame (g, spec, [&spec] (juce::Graphics& fg, Rect area, int frame)
    {
        drawButtonFace (fg, area, (float) spec.height * 0.18f, frame == 1);
    });
}

void paintGreenLampStrip (juce::Graphics& g, const PictureSpec& spec)  { paintLampStrip (g, spec, palette::ledGreen); }
void paintAmberLampStrip (juce::Graphics& g, const PictureSpec& spec)  { paintLampStrip (g, spec, palette::amber); }

// A single lamp filling the canvas, always lit, with no unlit frame.
void paintActivityLamp (juce::Graphics& g, const PictureSpec& spec)
{
    drawLamp (g, bounds (spec), palette::ledRed, true);
}

void paintCheckMarkOn (juce::Graphics& g, const PictureSpec& spec)   { paintCheckMark (g, spec, true); }
void paintCheckMarkOff (juce::Graphics& g, const PictureSpec& spec)  { paintCheckMark (g, spec, false); }

void paintCheckBoxEmpty (juce::Graphics& g, const PictureSpec& spec)    { paintCheckBox (g, spec, CheckBoxState::empty); }
void paintCheckBoxTicked (juce::Graphics& g, const PictureSpec& spec)   { paintCheckBox (g, spec, CheckBoxState::ticked); }
void paintCheckBoxPressed (juce::Graphics& g, const PictureSpec& spec)  { paintCheckBox (g, spec, CheckBoxState::pressed); }

// A raised plate with a recessed screen in fixed coordinates, at (14, 11), 262 by 86. A screw sits
// 7 pixels in from each corner, each with its slot at its own angle.
void paintEnvelopeScreen (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    drawRaisedPlate (g, area.reduced (1.0f), 7.0f, Colour (0xff313338), Colour (0xff1a1b1e));

    const auto screen = Rect (14.0f, 11.0f, 262.0f, 86.0f);
    drawRecess (g, screen.expanded (2.0f), 5.0f, Colour (0xff050505));
    // A radial gradient: the first colour at the screen's centre, reaching the second at the
    // top-left corner and so at every point that far from the centre.
    g.setGradientFill (ColourGradient (Colour (0xff1d150c), screen.getCentre(), Colour (0xff080604), screen.getTopLeft(), true));
    g.fillRoundedRectangle (screen, 4.0f);

    drawScrew (g, { 7.0f, 7.0f }, 2.5f, 30.0f);
    drawScrew (g, { area.getRight() - 7.0f, 7.0f }, 2.5f, 75.0f);
    drawScrew (g, { 7.0f, area.getBottom() - 7.0f }, 2.5f, 120.0f);
    drawScrew (g, { area.getRight() - 7.0f, area.getBottom() - 7.0f }, 2.5f, 10.0f);
}

// Both parts are white at partial alpha, so the picture only lightens whatever is drawn under it:
// a band over the top 45 % and a slanted streak.
void paintGlassOverlay (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    g.setGradientFill (vertical (juce::Colours::white.withAlpha (0.85f), juce::Colours::white.withAlpha (0.15f), area.withHeight (area.getHeight() * 0.45f)));
    g.fillRoundedRectangle (area.withHeight (area.getHeight() * 0.45f), 6.0f);

    juce::Path streak;
    // The streak is a quadrilateral spanning 62 % to 78 % of the width along the top and 48 % to
    // 58 % along the bottom, so it narrows and leans left going down.
    streak.startNewSubPath (area.getWidth() * 0.62f, 0.0f);
    streak.lineTo (area.getWidth() * 0.78f, 0.0f);
    streak.lineTo (area.getWidth() * 0.58f, area.getHeight());
    streak.lineTo (area.getWidth() * 0.48f, area.getHeight());
    streak.closeSubPath();
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillPath (streak);
}

// A plate with a window at (7, 18.5), 109 by 29, lit radially from a point 10 pixels left of and 4
// above its centre. The window's recess, grown by 1.5, ends at row 49, where a faint white line
// runs along its bottom.
void paintProgramDisplay (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    g.setColour (Colour (0xff0b0c0e));
    g.fillRect (area);
    drawRaisedPlate (g, area.reduced (0.5f), 4.0f, Colour (0xff2c3a44), Colour (0xff121a20));

    const auto window = Rect (7.0f, 18.5f, 109.0f, 29.0f);
    drawRecess (g, window.expanded (1.5f), 2.5f, Colour (0xff050505));
    g.setGradientFill (ColourGradient (Colour (0xffe4d6a6), window.getCentre().translated (-10.0f, -4.0f),
                                       Colour (0xffb59f63), window.getBottomRight(), true));
    g.fillRoundedRectangle (window, 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawHorizontalLine (49, 8.0f, area.getRight() - 8.0f);
}

void paintSliderAtRest (juce::Graphics& g, const PictureSpec& spec)        { paintSlider (g, spec, false); }
void paintSliderArrowsPressed (juce::Graphics& g, const PictureSpec& spec) { paintSlider (g, spec, true); }

void paintWhiteKey (juce::Graphics& g, const PictureSpec& spec)         { paintWhiteKeyFace (g, spec, false); }
void paintWhiteKeyPressed (juce::Graphics& g, const PictureSpec& spec)  { paintWhiteKeyFace (g, spec, true); }
void paintBlackKey (juce::Graphics& g, const PictureSpec& spec)         { paintBlackKeyFace (g, spec, false); }
void paintBlackKeyPressed (juce::Graphics& g, const PictureSpec& spec)  { paintBlackKeyFace (g, spec, true); }

// Light from the left: the shadow to a black key's right is the deeper one.
void paintKeyShadowLeft (juce::Graphics& g, const PictureSpec& spec)   { paintKeyShadow (g, spec, true, 0.22f); }
// strength is the alpha at the shadow's dark edge: 0.5 here, against 0.22 on the left.
void paintKeyShadowRight (juce::Graphics& g, const PictureSpec& spec)  { paintKeyShadow (g, spec, false, 0.5f); }

// Frame f is turned sweep * f / (frames - 1) degrees, so the first frame is at 0 and the last at
// 90; with 10 frames, frame 3 is at 30.
void paintWheelStrip (juce::Graphics& g, const PictureSpec& spec)
{
    // The wheel turns through 90 degrees over the strip; its ridges and its white
    // marker move together, projected onto the cylinder's face.
    constexpr float sweep = 90.0f;

    forEachFrame (g, spec, [&spec] (juce::Graphics& fg, Rect area, int frame)
    {
        const auto turn = sweep * (float) frame / (float) (spec.frames - 1);
        const auto body = area.reduced (2.0f, 3.0f);
        const auto radius = body.getHeight() * 0.5f;
        const auto centreY = body.getCentreY();

        fg.setColour (juce::Colours::black);
        fg.fillRect (area);
        fg.setGradientFill (ColourGradient (Colour (0xff3c3e42), body.getTopLeft(), Colour (0xff0c0c0d), body.getTopRight(), false));
        fg.fillRoundedRectangle (body, 3.0f);

        // Maps an angle on the cylinder to a row: 0 degrees lands at the face's centre and ±90 at
        // its top and bottom, and the sine crowds rows together near the ends as a turning
        // cylinder seen side-on does.
        const auto rowAt = [&] (float degrees) { return centreY + radius * std::sin (juce::degreesToRadians (degrees)); };

        // Ridges sit every 7 degrees and the pattern repeats every 7, so only the remainder of the
        // turn moves them. At turn 30, fmod gives 2: the ridge at -84 moves to -86 and is skipped
        // as past the top, and the one at 84 moves to 82.
        for (float ridge = -84.0f; ridge <= 84.0f; ridge += 7.0f)
        {
            auto angle = ridge - std::fmod (turn, 7.0f);
            if (angle < -85.0f)
                continue;

            const auto y = rowAt (angle);
            // cos falls to 0 at the ends, fading the ridges there; the highlight above each ridge
            // is half as strong on the lower half, where the angle is positive.
            const auto facing = std::cos (juce::degreesToRadians (angle));
            fg.setColour (juce::Colours::black.withAlpha (0.6f * facing));
            fg.fillRect (Rect (body.getX() + 1.0f, y, body.getWidth() - 2.0f, 1.0f));
            fg.setColour (juce::Colours::white.withAlpha (0.12f * facing * (angle < 0.0f ? 1.0f : 0.5f)));
            fg.fillRect (Rect (body.getX() + 1.0f, y - 1.0f, body.getWidth() - 2.0f, 1.0f));
        }

        // The marker starts at 45 degrees, below the centre, and rises as the wheel turns: at a
        // turn of 90 it sits at -45, as far above the centre.
        const auto markerY = rowAt (45.0f - turn);
        fg.setColour (palette::pointer);
        fg.fillRect (Rect (body.getX() + 2.0f, markerY - 1.0f, body.getWidth() - 4.0f, 2.5f));

        // Curvature: the ends of the visible face fall away into shadow.
        fg.setGradientFill (vertical (juce::Colours::black.withAlpha (0.75f), juce::Colours::transparentBlack, body.withHeight (radius * 0.6f)));
        fg.fillRect (body.withHeight (radius * 0.6f));
        // The lower band is also 60 % of the radius deep, but shades to 85 % black against the
        // upper band's 75 %.
        const auto lower = body.withTop (body.getBottom() - radius * 0.6f);
        fg.setGradientFill (vertical (juce::Colours::transparentBlack, juce::Colours::black.withAlpha (0.85f), lower));
        fg.fillRect (lower);
    });
}
}
