#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing helpers shared by every picture: the panel's palette, type, surfaces
    and the hardware parts (knobs, switches, buttons, lamps).

    The light falls from the top left on every part: highlights sit on upper-left
    edges and shadows fall to the lower right. Angles are in degrees, 0 pointing
    straight up and growing clockwise.
*/
namespace artwork
{
namespace palette
{
    const juce::Colour panelTop    { 0xff2b2d31 };
    const juce::Colour panelBottom { 0xff1d1e21 };
    const juce::Colour recess      { 0xff111214 };
    const juce::Colour legend      { 0xffe2ded6 };
    const juce::Colour subLegend   { 0xffa9a59d };
    const juce::Colour title       { 0xfff59b58 };
    const juce::Colour pointer     { 0xfff4f1ea };
    const juce::Colour amber       { 0xffffb347 };
    const juce::Colour ledRed      { 0xffff3b2f };
    const juce::Colour ledGreen    { 0xff5dff6a };
}

/** The legends' typeface. Text is set in Liberation Sans, which has the metrics of
    the "Arial" the widgets ask for, so legends and widget texts line up. */
juce::Font legendFont (float height, bool bold = false);

void drawLegend (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area,
                 float height, juce::Colour, bool bold = true,
                 juce::Justification = juce::Justification::centred, float horizontalScale = 1.0f);

/** The outline of a line of text with widened letter spacing, for titles and logos. */
juce::Path spacedTextOutline (const juce::String& text, juce::Rectangle<float> area, const juce::Font&,
                              float extraSpacing, juce::Justification);

/** Fills spacedTextOutline() in the current colour. */
void drawSpacedText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area,
                     const juce::Font&, float extraSpacing, juce::Justification);

/** The point at radius r from centre in the direction of the given angle. */
juce::Point<float> pointAtAngle (juce::Point<float> centre, float radius, float degrees);

// Surfaces ------------------------------------------------------------------

/** Dark anodised panel: a vertical gradient with fine brushed hairlines. */
void fillPanelSurface (juce::Graphics&, juce::Rectangle<float> area,
                       juce::Colour top = palette::panelTop, juce::Colour bottom = palette::panelBottom);

/** An area pressed into the panel: darker fill, shadowed top-left edge, lit lower-right edge. */
void drawRecess (juce::Graphics&, juce::Rectangle<float> area, float corner, juce::Colour fill = palette::recess);

/** A raised plate: lit top-left edge, shadowed lower-right edge. */
void drawRaisedPlate (juce::Graphics&, juce::Rectangle<float> area, float corner,
                      juce::Colour top, juce::Colour bottom);

/** An engraved line between sections; horizontal when y1 == y2, otherwise vertical. */
void drawGroove (juce::Graphics&, juce::Point<float> from, juce::Point<float> to, float thickness = 1.0f);

void drawScrew (juce::Graphics&, juce::Point<float> centre, float radius, float slotDegrees);

/** Dark oiled wood with its grain running along the longer side. */
void fillWood (juce::Graphics&, juce::Rectangle<float> area, int seed);

/** A soft shadow under a round part, offset down and to the right. */
void drawRoundShadow (juce::Graphics&, juce::Point<float> centre, float radius, float strength);

// Parts ---------------------------------------------------------------------

/** A knob with a knurled skirt and a pointer line; the pointer turns, the light stays. */
void drawKnob (juce::Graphics&, juce::Rectangle<float> area, float degrees);

/** A pointer-style rotary switch knob, smaller than its square so that position
    legends fit around it. */
void drawRotarySwitch (juce::Graphics&, juce::Rectangle<float> area, float degrees);

/** A bat-handle toggle on a round nut; the lever points up (vertical) or right when on. */
void drawLeverToggle (juce::Graphics&, juce::Rectangle<float> area, bool vertical, bool on);

/** A slide switch: the cap sits left when off and right when on, where a lit
    window appears beside it. */
void drawSlideSwitch (juce::Graphics&, juce::Rectangle<float> area, bool on, bool darkPlate);

/** A dark push-button face; pressed buttons sink and lose their highlight. */
void drawButtonFace (juce::Graphics&, juce::Rectangle<float> area, float corner, bool pressed);

/** A small round-cornered lamp, dark or lit with a glow. */
void drawLamp (juce::Graphics&, juce::Rectangle<float> area, juce::Colour litColour, bool lit);

void drawTick (juce::Graphics&, juce::Rectangle<float> area, juce::Colour, float thickness);

/** A triangle pointing at the given angle (0 up, 90 right, 180 down, 270 left). */
void fillArrow (juce::Graphics&, juce::Rectangle<float> area, float degrees, juce::Colour);
}
