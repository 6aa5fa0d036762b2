/*
 * Shared drawing helpers for the artwork: text in the legend font, flat surfaces with brushing or
 * wood grain, and the parts of controls, from screws and shadows to knobs, switches, lamps,
 * buttons, ticks and arrows. Each helper draws straight onto the Graphics it is given, in that
 * Graphics' coordinates, and sets its colour or gradient fill along the way. A caller must
 * therefore set its own fill again after any call. The light is taken to come from the top left:
 * facingLight and diagonal gradients running from lit at the top left to shaded at the bottom
 * right shade the parts alike. Angles follow pointAtAngle: 0 points up and angles grow clockwise.
 */
#include "Painting.h"

namespace artwork
{
using juce::Colour;
using juce::ColourGradient;
using juce::Path;
using juce::PathStrokeType;
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

namespace
{
    // The light comes from the top left: 1 for a surface facing it, -1 facing away.
    float facingLight (float degrees)
    {
        // At -45 (pointing up and left, at the light) it gives 1, at 135 it gives -1, and at 45 or
        // -135, across the light, 0.
        return std::cos (juce::degreesToRadians (degrees + 45.0f));
    }

    // The lit colour at the top-left corner and the shaded one at the bottom-right, the same way
    // the light falls in facingLight.
    ColourGradient diagonalGradient (Colour lit, Colour shaded, Rect area)
    {
        return ColourGradient (lit, area.getTopLeft(), shaded, area.getBottomRight(), false);
    }

    // Changes only from row to row: top colour along the top edge, bottom colour along the bottom
    // edge.
    ColourGradient verticalGradient (Colour top, Colour bottom, Rect area)
    {
        return ColourGradient (top, area.getTopLeft(), bottom, area.getBottomLeft(), false);
    }

    // In screen coordinates, where y grows downwards, a positive angle turns clockwise, which is
    // the same way pointAtAngle counts.
    juce::AffineTransform rotationAbout (Point centre, float degrees)
    {
        return juce::AffineTransform::rotation (juce::degreesToRadians (degrees), centre.x, centre.y);
    }
}

// The font is chosen by family name, so the rendered text depends on which fonts the machine that
// renders the pictures has.
juce::Font legendFont (float height, bool bold)
{
    return juce::Font ("Liberation Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

// A horizontalScale below 1 narrows the glyphs without changing their height.
void drawLegend (juce::Graphics& g, const juce::String& text, Rect area, float height, Colour colour,
                 bool bold, juce::Justification justification, float horizontalScale)
{
    g.setColour (colour);
    g.setFont (legendFont (height, bold).withHorizontalScale (horizontalScale));
    g.drawText (text, area, justification, false);
}

// Lays the text out one character at a time so that extraSpacing can follow each, then places the
// whole line in area by justification. Each character's advance is its own width, so no pair is
// kerned. Example: three characters 6 wide with spacing 2 leave x at 24 after the loop and give a
// width of 22, because the spacing after the last character is dropped. Empty text gives an empty
// path.
juce::Path spacedTextOutline (const juce::String& text, Rect area, const juce::Font& font,
                              float extraSpacing, juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    float x = 0.0f;

    for (auto character : text)
    {
        const auto one = juce::String::charToString (character);
        glyphs.addLineOfText (font, one, x, 0.0f);
        x += font.getStringWidthFloat (one) + extraSpacing;
    }

    const auto width = x - extraSpacing;
    const auto placed = justification.appliedToRectangle (Rect (width, font.getHeight()), area);
    // Glyphs were laid out with their baseline at y 0; adding the ascent lowers the baseline so
    // their tops meet the placed rectangle's top. The -1 moves every glyph.
    glyphs.moveRangeOfGlyphs (0, -1, placed.getX(), placed.getY() + font.getAscent());

    Path outline;
    glyphs.createPath (outline);
    return outline;
}

// Filled with whatever colour or fill the caller set on g beforehand; unlike drawLegend, it sets
// none itself.
void drawSpacedText (juce::Graphics& g, const juce::String& text, Rect area, const juce::Font& font,
                     float extraSpacing, juce::Justification justification)
{
    g.fillPath (spacedTextOutline (text, area, font, extraSpacing, justification));
}

// Angle 0 points straight up, and angles grow clockwise on screen: at 90 degrees, radius 10 about
// (0, 0) gives (10, 0), and at 180 it gives (0, 10).
Point pointAtAngle (Point centre, float radius, float degrees)
{
    const auto radians = juce::degreesToRadians (degrees);
    return { centre.x + radius * std::sin (radians), centre.y - radius * std::cos (radians) };
}

// The fixed seed gives the same brushing every run. About 45 % of rows get a stroke, light or dark
// at random, with an alpha running from 0.012 at strength 0.55 to 0.0255 at strength 1.
void fillPanelSurface (juce::Graphics& g, Rect area, Colour top, Colour bottom)
{
    g.setGradientFill (verticalGradient (top, bottom, area));
    g.fillRect (area);

    // Brushing runs along whole rows, which keeps the compressed pictures small.
    juce::Random random (7);
    for (auto y = area.getY(); y < area.getBottom(); y += 1.0f)
    {
        const auto strength = random.nextFloat();
        if (strength < 0.55f)
            continue;

        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black)
                         .withAlpha (0.012f + 0.03f * (strength - 0.55f)));
        g.fillRect (Rect (area.getX(), y, area.getWidth(), 1.0f));
    }
}

// A sunken look, drawn in this order. First a faint white outline nudged down and right, whose
// lower-right rim is all the fill leaves visible. Then the fill. Last, an inner outline whose
// shadow fades from 70 % black at the top to nothing at most 12 pixels down, or half the height
// for shorter areas, so only the upper edge looks shaded.
void drawRecess (juce::Graphics& g, Rect area, float corner, Colour fill)
{
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawRoundedRectangle (area.translated (0.6f, 0.8f), corner, 1.0f);

    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);

    ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), area.getTopLeft(),
                           juce::Colours::transparentBlack, area.getTopLeft().translated (0.0f, juce::jmin (12.0f, area.getHeight() * 0.5f)), false);
    g.setGradientFill (shadow);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.2f);
}

// The opposite of drawRecess: a 45 % black shadow offset down and right comes first, then the
// plate over it, then a rim that is lit at the top left and dark at the bottom right.
void drawRaisedPlate (juce::Graphics& g, Rect area, float corner, Colour top, Colour bottom)
{
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (area.translated (0.8f, 1.2f), corner);

    g.setGradientFill (verticalGradient (top, bottom, area));
    g.fillRoundedRectangle (area, corner);

    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.22f), juce::Colours::black.withAlpha (0.35f), area));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

// A dark line with a faint light one a thickness below it, or to its right for a vertical groove.
// Only an exactly equal y counts as horizontal, so any slanted groove also gets its light line to
// the right.
void drawGroove (juce::Graphics& g, Point from, Point to, float thickness)
{
    const auto horizontal = from.y == to.y;
    const auto offset = horizontal ? Point (0.0f, thickness) : Point (thickness, 0.0f);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawLine ({ from, to }, thickness);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawLine ({ from + offset, to + offset }, thickness);
}

// The shadow first, then the head, then a slot reaching 75 % of the radius on each side of the
// centre; slotDegrees counts as pointAtAngle does, so 0 is a vertical slot.
void drawScrew (juce::Graphics& g, Point centre, float radius, float slotDegrees)
{
    const auto head = Rect (radius * 2.0f, radius * 2.0f).withCentre (centre);

    drawRoundShadow (g, centre, radius, 0.5f);
    g.setGradientFill (diagonalGradient (Colour (0xff9a9ca0), Colour (0xff3a3b3e), head));
    g.fillEllipse (head);

    g.setColour (Colour (0xff1a1b1d));
    g.drawLine ({ pointAtAngle (centre, radius * 0.75f, slotDegrees), pointAtAngle (centre, radius * 0.75f, slotDegrees + 180.0f) },
                radius * 0.3f);
}

// The grain runs along the longer side, and down for a square area, where alongX is false. The
// base gradient runs across the grain: top to bottom for a wide area, left to right for a tall
// one.
void fillWood (juce::Graphics& g, Rect area, int seed)
{
    const auto alongX = area.getWidth() > area.getHeight();
    const auto length = alongX ? area.getWidth() : area.getHeight();
    const auto across = alongX ? area.getHeight() : area.getWidth();

    g.setGradientFill (alongX ? verticalGradient (Colour (0xff4a2e1b), Colour (0xff2a190e), area)
                              : ColourGradient (Colour (0xff4a2e1b), area.getTopLeft(), Colour (0xff2a190e), area.getTopRight(), false));
    g.fillRect (area);

    // Seeded, so a seed gives the same grain on every run and different seeds give different
    // boards.
    juce::Random random (seed);
    // About 1.6 grain lines per pixel across the grain: an area 40 high and wider than it is tall
    // gets 64.
    const auto lines = juce::roundToInt (across * 1.6f);

    for (int i = 0; i < lines; ++i)
    {
        const auto offset = random.nextFloat() * across;
        const auto waviness = 0.4f + random.nextFloat() * 1.6f;
        const auto period = 60.0f + random.nextFloat() * 160.0f;
        const auto phase = random.nextFloat() * juce::MathConstants<float>::twoPi;

        Path grain;
        // Each line is sampled every 6 pixels along the grain and pushed across it by a sine with
        // a period of 60 to 220 pixels and an amplitude of 0.4 to 2.
        for (float t = 0.0f; t <= length; t += 6.0f)
        {
            const auto d = offset + waviness * std::sin (phase + t / period * juce::MathConstants<float>::twoPi);
            const auto p = alongX ? Point (area.getX() + t, area.getY() + d) : Point (area.getX() + d, area.getY() + t);
            if (t == 0.0f)
                grain.startNewSubPath (p);
            else
                grain.lineTo (p);
        }

        // About 60 % of the lines are dark streaks; the rest are lighter and at lower alpha.
        const auto dark = random.nextFloat() < 0.6f;
        g.setColour (dark ? Colour (0xff140a04).withAlpha (0.15f + 0.3f * random.nextFloat())
                          : Colour (0xff8a5a32).withAlpha (0.08f + 0.15f * random.nextFloat()));
        g.strokePath (grain, PathStrokeType (0.4f + random.nextFloat() * 0.9f));
    }

    // A coat of oil: a soft sheen towards the light.
    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.07f), juce::Colours::black.withAlpha (0.2f), area));
    g.fillRect (area);
}

// Six discs are drawn, from the outermost at 1.3 times the radius down to 1.05, each at strength /
// 6 alpha. Where all six overlap, the alpha compounds to a little under strength, so the edge
// fades outward. All are shifted down and right by 6 % and 10 % of the radius, away from the
// light.
void drawRoundShadow (juce::Graphics& g, Point centre, float radius, float strength)
{
    constexpr int rings = 6;
    for (int i = rings; i > 0; --i)
    {
        const auto r = radius * (1.0f + 0.05f * (float) i);
        g.setColour (juce::Colours::black.withAlpha (strength / (float) rings));
        g.fillEllipse (Rect (r * 2.0f, r * 2.0f).withCentre (centre.translated (radius * 0.06f, radius * 0.1f)));
    }
}

// Layers run from back to front: shadow, skirt, knurls, skirt rim, cap shadow, cap, sheen, cap rim
// and pointer. The skirt spans 90 % of the smaller side: a 60-pixel frame gives a skirt radius of
// 27 and a cap radius of 19.44.
void drawKnob (juce::Graphics& g, Rect area, float degrees)
{
    const auto size = juce::jmin (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    const auto skirt = size * 0.45f;
    const auto skirtArea = Rect (skirt * 2.0f, skirt * 2.0f).withCentre (centre);

    drawRoundShadow (g, centre, skirt, 0.75f);

    g.setGradientFill (diagonalGradient (Colour (0xff45484e), Colour (0xff121315), skirtArea));
    g.fillEllipse (skirtArea);

    // The knurls turn with the knob; each one catches the light by where it faces.
    for (int i = 0; i < 40; ++i)
    {
        // With degrees 0, the knurl at 315 faces the light (facingLight 1) and gets 27 % white,
        // while the one at 135 faces away and gets 40 % black.
        const auto a = degrees + (float) i * 9.0f;
        const auto light = facingLight (a);
        g.setColour (light > 0.0f ? juce::Colours::white.withAlpha (0.05f + 0.22f * light)
                                  : juce::Colours::black.withAlpha (0.15f - 0.25f * light));
        g.drawLine ({ pointAtAngle (centre, skirt * 0.8f, a), pointAtAngle (centre, skirt * 0.97f, a) }, size * 0.022f);
    }

    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.5f), skirtArea));
    g.drawEllipse (skirtArea.reduced (0.5f), 1.0f);

    const auto cap = skirt * 0.72f;
    const auto capArea = Rect (cap * 2.0f, cap * 2.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (capArea.expanded (size * 0.025f).translated (size * 0.01f, size * 0.02f));

    g.setGradientFill (diagonalGradient (Colour (0xff62666d), Colour (0xff1c1d20), capArea));
    g.fillEllipse (capArea);

    // A radial sheen centred up and left of the cap's centre, fading to nothing at its distance
    // from the centre.
    ColourGradient sheen (juce::Colours::white.withAlpha (0.28f), capArea.getTopLeft().translated (cap * 0.45f, cap * 0.35f),
                          juce::Colours::transparentWhite, centre, true);
    g.setGradientFill (sheen);
    g.fillEllipse (capArea);

    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.45f), juce::Colours::black.withAlpha (0.4f), capArea));
    g.drawEllipse (capArea.reduced (0.4f), size * 0.015f);

    Path pointerLine;
    pointerLine.startNewSubPath (pointAtAngle (centre, skirt * 0.2f, degrees));
    pointerLine.lineTo (pointAtAngle (centre, skirt * 0.94f, degrees));

    // A wide dark stroke under a narrower coloured one outlines the pointer; both run from 20 % to
    // 94 % of the skirt radius.
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.strokePath (pointerLine, PathStrokeType (size * 0.1f, PathStrokeType::curved, PathStrokeType::rounded));
    g.setColour (palette::pointer);
    g.strokePath (pointerLine, PathStrokeType (size * 0.055f, PathStrokeType::curved, PathStrokeType::rounded));
}

// The body's radius is 24 % of the smaller side. The bar reaches 1.45 body radii above the centre
// and 1.05 below it, so it overhangs the body at both ends. Its shadow is offset down and right by
// 3 % and 4.5 % of the size.
void drawRotarySwitch (juce::Graphics& g, Rect area, float degrees)
{
    const auto size = juce::jmin (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    const auto body = size * 0.24f;
    const auto bodyArea = Rect (body * 2.0f, body * 2.0f).withCentre (centre);

    drawRoundShadow (g, centre, body * 1.1f, 0.7f);
    g.setGradientFill (diagonalGradient (Colour (0xff3e4146), Colour (0xff111214), bodyArea));
    g.fillEllipse (bodyArea);
    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.5f), bodyArea));
    g.drawEllipse (bodyArea.reduced (0.5f), 1.0f);

    // The pointer bar, built pointing up and turned into place; its light stays fixed.
    Path bar;
    const auto halfWidth = body * 0.42f;
    const auto tip = centre.y - body * 1.45f;
    const auto tail = centre.y + body * 1.05f;
    bar.startNewSubPath (centre.x, tip);
    bar.quadraticTo (centre.x + halfWidth, centre.y - body * 0.5f, centre.x + halfWidth, centre.y);
    bar.quadraticTo (centre.x + halfWidth, tail, centre.x, tail);
    bar.quadraticTo (centre.x - halfWidth, tail, centre.x - halfWidth, centre.y);
    bar.quadraticTo (centre.x - halfWidth, centre.y - body * 0.5f, centre.x, tip);
    bar.closeSubPath();
    bar.applyTransform (rotationAbout (centre, degrees));

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (bar, juce::AffineTransform::translation (size * 0.03f, size * 0.045f));

    const auto barBounds = bar.getBounds();
    g.setGradientFill (diagonalGradient (Colour (0xff5c6067), Colour (0xff17181b), barBounds));
    g.fillPath (bar);
    g.setGradientFill (diagonalGradient (juce::Colours::white.withAlpha (0.5f), juce::Colours::black.withAlpha (0.5f), barBounds));
    g.strokePath (bar, PathStrokeType (size * 0.02f));

    // The pointer line runs from 10 % to 128 % of the body radius, ending short of the bar's tip
    // at 145 %.
    Path line;
    line.startNewSubPath (pointAtAngle (centre, body * 0.1f, degrees));
    line.lineTo (pointAtAngle (centre, body * 1.28f, degrees));
    g.setColour (palette::pointer);
    g.strokePath (line, PathStrokeType (size * 0.045f, PathStrokeType::curved, PathStrokeType::rounded));
}

// A plate, a round nut at the centre, and a lever from the centre out to a ball. The lever's
// length follows the long side and its width the short side: for a 40 by 80 area, reach is 28.8,
// the base 6.4 wide and the ball 9.6 across.
void drawLeverToggle (juce::Graphics& g, Rect area, bool vertical, bool on)
{
    const auto shortSide = juce::jmin (area.getWidth(), area.getHeight());
    const auto longSide = juce::jmax (area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();

    drawRaisedPlate (g, area.reduced (shortSide * 0.06f), shortSide * 0.12f, Colour (0xff34363b), Colour (0xff1e1f22));

    const auto nut = shortSide * 0.27f;
    const auto nutArea = Rect (nut * 2.0f, nut * 2.0f).withCentre (centre);
    drawRoundShadow (g, centre, nut, 0.6f);
    g.setGradientFill (diagonalGradient (Colour (0xffc4c6ca), Colour (0xff4a4c50), nutArea));
    g.fillEllipse (nutArea);
    g.setColour (Colour (0xff0c0c0d));
    g.fillEllipse (nutArea.reduced (nut * 0.45f));

    // Built pointing up, then turned: up, down, right or left.
    const auto direction = vertical ? (on ? 0.0f : 180.0f) : (on ? 90.0f : 270.0f);
    const auto reach = longSide * 0.36f;
    const auto baseHalf = shortSide * 0.08f;
    const auto tipHalf = shortSide * 0.12f;

    Path lever;
    lever.startNewSubPath (centre.x - baseHalf, centre.y);
    lever.lineTo (centre.x - tipHalf, centre.y - reach);
    // A half circle over the tip, from -90 to 90 degrees in the arc's angles, where 0 is up and
    // angles run clockwise, so it rounds the lever's far end.
    lever.addCentredArc (centre.x, centre.y - reach, tipHalf, tipHalf, 0.0f,
                         -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    lever.lineTo (centre.x + baseHalf, centre.y);
    lever.closeSubPath();
    lever.applyTransform (rotationAbout (centre, direction));

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (lever, juce::AffineTransform::translation (shortSide * 0.05f, shortSide * 0.08f));

    const auto leverBounds = lever.getBounds();
    g.setGradientFill (diagonalGradient (Colour (0xfff2f3f5), Colour (0xff6a6d72), leverBounds));
    g.fillPath (lever);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (lever, PathStrokeType (shortSide * 0.02f));

    // pointAtAngle and the rotation count angles the same way, so the ball lands on the turned
    // lever's rounded tip.
    const auto ball = pointAtAngle (centre, reach, direction);
    const auto ballArea = Rect (tipHalf * 2.0f, tipHalf * 2.0f).withCentre (ball);
    g.setGradientFill (ColourGradient (juce::Colours::white, ballArea.getTopLeft().translated (tipHalf * 0.6f, tipHalf * 0.5f),
                                       Colour (0xff8a8d92), ballArea.getBottomRight(), true));
    g.fillEllipse (ballArea);
}

// The slot is split into halves. The cap sits on the right half when on and the left half when
// off. The other half is a window, lit amber on the light plate or red on the dark one when on,
// and dark otherwise.
void drawSlideSwitch (juce::Graphics& g, Rect area, bool on, bool darkPlate)
{
    const auto h = area.getHeight();
    const auto plate = area.reduced (h * 0.04f);

    if (darkPlate)
        drawRaisedPlate (g, plate, h * 0.14f, Colour (0xff1e1f22), Colour (0xff0f1011));
    else
        drawRaisedPlate (g, plate, h * 0.14f, Colour (0xff383a3f), Colour (0xff222327));

    const auto slot = plate.reduced (plate.getWidth() * 0.1f, plate.getHeight() * 0.26f);
    drawRecess (g, slot, h * 0.08f, Colour (0xff08090a));

    const auto inner = slot.reduced (h * 0.05f);
    const auto half = inner.getWidth() * 0.5f;
    const auto cap = on ? inner.withTrimmedLeft (half) : inner.withWidth (half);
    const auto window = on ? inner.withWidth (half) : inner.withTrimmedLeft (half);

    if (on)
    {
        const auto lit = darkPlate ? palette::ledRed : palette::amber;
        g.setColour (lit.withAlpha (0.35f));
        // A translucent glow slightly larger than the window, then the window itself, inset,
        // graded from a brighter to a darker shade of the lit colour.
        g.fillRoundedRectangle (window.expanded (h * 0.04f), h * 0.06f);
        g.setGradientFill (verticalGradient (lit.brighter (0.4f), lit.darker (0.3f), window));
        g.fillRoundedRectangle (window.reduced (h * 0.03f), h * 0.05f);
    }
    else
    {
        g.setColour (Colour (0xff1b1c1e));
        g.fillRoundedRectangle (window.reduced (h * 0.03f), h * 0.05f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (cap.translated (h * 0.03f, h * 0.05f), h * 0.05f);
    g.setGradientFill (verticalGradient (Colour (0xffd9dbdf), Colour (0xff74777d), cap));
    g.fillRoundedRectangle (cap, h * 0.05f);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Three grip lines at a quarter, a half and three quarters of the cap's width, leaving 22 % of
    // its height clear above and below.
    for (int i = 1; i < 4; ++i)
    {
        const auto x = cap.getX() + cap.getWidth() * (float) i / 4.0f;
        g.drawLine (x, cap.getY() + cap.getHeight() * 0.22f, x, cap.getBottom() - cap.getHeight() * 0.22f, h * 0.025f);
    }
}

// Both looks are inset half a pixel so that the 1-pixel outline stays inside area. The rim of a
// pressed face is dark at the top and faintly light at the bottom; a raised face has the reverse.
void drawButtonFace (juce::Graphics& g, Rect area, float corner, bool pressed)
{
    const auto body = area.reduced (0.5f);

    if (pressed)
    {
        g.setGradientFill (verticalGradient (Colour (0xff101113), Colour (0xff25272b), body));
        g.fillRoundedRectangle (body, corner);
        g.setGradientFill (verticalGradient (juce::Colours::black.withAlpha (0.8f), juce::Colours::white.withAlpha (0.1f), body));
        g.drawRoundedRectangle (body, corner, 1.0f);
        return;
    }

    g.setGradientFill (verticalGradient (Colour (0xff44474d), Colour (0xff1f2024), body));
    g.fillRoundedRectangle (body, corner);
    g.setGradientFill (verticalGradient (juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.6f), body));
    g.drawRoundedRectangle (body, corner, 1.0f);
}

// Corners are 40 % of the height, so a 10-pixel-high lamp gets 4-pixel corners on its bezel and
// 3.2 on its lens.
void drawLamp (juce::Graphics& g, Rect area, Colour litColour, bool lit)
{
    const auto corner = area.getHeight() * 0.4f;

    g.setColour (Colour (0xff050505));
    g.fillRoundedRectangle (area, corner);

    const auto lens = area.reduced (1.0f);
    // Lit: a radial gradient from a bright spot up and left of the lens's centre. Unlit: a dim,
    // less saturated version of the same colour, so an off lamp still shows its hue. The glint
    // drawn after is stronger when lit.
    if (lit)
    {
        g.setGradientFill (ColourGradient (litColour.brighter (0.8f), lens.getCentre().translated (-lens.getWidth() * 0.15f, -lens.getHeight() * 0.2f),
                                           litColour.darker (0.2f), lens.getBottomRight(), true));
        g.fillRoundedRectangle (lens, corner * 0.8f);
    }
    else
    {
        g.setGradientFill (verticalGradient (litColour.withMultipliedBrightness (0.35f).withMultipliedSaturation (0.6f),
                                             litColour.withMultipliedBrightness (0.15f), lens));
        g.fillRoundedRectangle (lens, corner * 0.8f);
    }

    g.setColour (juce::Colours::white.withAlpha (lit ? 0.6f : 0.25f));
    g.fillEllipse (Rect (lens.getWidth() * 0.35f, lens.getHeight() * 0.3f)
                       .withPosition (lens.getX() + lens.getWidth() * 0.2f, lens.getY() + lens.getHeight() * 0.12f));
}

// Three points at fixed fractions of area: from the left middle down to near the bottom, then up
// to the top right, so the tick scales with area in both directions.
void drawTick (juce::Graphics& g, Rect area, Colour colour, float thickness)
{
    Path tick;
    tick.startNewSubPath (area.getRelativePoint (0.12f, 0.55f));
    tick.lineTo (area.getRelativePoint (0.4f, 0.85f));
    tick.lineTo (area.getRelativePoint (0.9f, 0.15f));
    g.setColour (colour);
    g.strokePath (tick, PathStrokeType (thickness, PathStrokeType::curved, PathStrokeType::rounded));
}

// A triangle pointing up, with its apex at the area's top centre and its base along the bottom,
// turned about the centre: 90 points right, 180 down and 270 left.
void fillArrow (juce::Graphics& g, Rect area, float degrees, Colour colour)
{
    Path arrow;
    arrow.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
    arrow.applyTransform (rotationAbout (area.getCentre(), degrees));
    g.setColour (colour);
    g.fillPath (arrow);
}
}
