/*
 * Paints the bitmaps of the instrument's panel, each into the width and height given by its
 * PictureSpec, using the surface and part helpers of Painting.h. The front panel has its own 1505
 * x 444 coordinate space. The control and section tables feed two passes over that space:
 * paintFrontPanel() prints the surface, grooves, titles, scales and legends, and
 * paintFrontControls() draws the control faces on top. Both passes place each face through
 * faceArea(), so scales and faces line up. paintEditorPanel() and paintAboutPicture() map those
 * coordinates onto the picture with a transform, while the smaller pictures draw directly in pixel
 * coordinates.
 */
#include "Painting.h"
#include "Pictures.h"

namespace artwork
{
using juce::Colour;
using juce::ColourGradient;
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

namespace
{
    // A rectangle at the origin with the picture's pixel size, so every painter works from (0, 0)
    // to (width, height).
    Rect bounds (const PictureSpec& spec)
    {
        return { (float) spec.width, (float) spec.height };
    }

    //==========================================================================
    // The front panel, laid out in its own unscaled coordinates (1505 x 444).

    constexpr float frontWidth = 1505.0f;
    // paintEditorPanel() and paintAboutPicture() divide by these sizes to map panel coordinates
    // onto the picture.
    constexpr float frontHeight = 444.0f;

    // The kind of face decides both the fixed face size in faceArea() and which scale and part get
    // drawn.
    enum class Face { largeKnob, smallKnob, rotary, leverVertical, slide, leverCaptioned };

    /** A control of the front panel as the panel places it: y is the top edge
        (the control's own setup lifts the given y by 16 pixels). Rotary switches
        list the legends of their positions, first used frame first. */
    struct FrontControl
    {
        // A legend may hold several lines separated by "\n", and each is printed as its own row;
        // an empty legend prints nothing.
        const char* legend;
        Face face;
        // Of the sizes, only width is read here, by faceArea() when it centres a captioned lever;
        // the other faces take a fixed size from their Face.
        float x, y, width, height;
        // Added to each position's index before rotarySwitchDegrees() turns it into an angle, so
        // the first legend sits at that frame's angle.
        int firstFrame = 0;
        std::vector<const char*> positions = {};
    };

    const std::vector<FrontControl>& frontControls()
    {
        // A function-local static is built once, on the first call, and then shared by both
        // painting passes and every later picture.
        static const std::vector<FrontControl> controls
        {
            { "RATE",        Face::largeKnob,   49,  66, 66, 66 },
            { "SYNC",        Face::rotary,      52, 168, 60, 60, 1, { "GATE", "KEYB", "MIDI", "SYNC" } },
            { "FINE TUNE",   Face::smallKnob,   60, 274, 44, 55 },
            { "GLIDE",       Face::smallKnob,   60, 366, 44, 55 },

            { "SOURCE",      Face::rotary,     150,  69, 60, 60, 0, { "1", "2", "3", "4", "5", "6" } },
            { "DESTINATION", Face::rotary,     150, 168, 60, 60, 0, { "LFO", "WAVE", "FILT", "OSC3", "OSC2", "PITCH" } },
            { "SHAPING",     Face::rotary,     150, 266, 60, 60, 1, { "PGM", "PRES", "VELO", "FENV" } },
            { "AMOUNT",      Face::smallKnob,  158, 366, 44, 55 },
            { "SOURCE",      Face::rotary,     247,  69, 60, 60, 0, { "1", "2", "3", "4", "5", "6" } },
            { "DESTINATION", Face::rotary,     247, 168, 60, 60, 0, { "LFO", "WAVE", "FILT", "OSC3", "OSC2", "PITCH" } },
            { "SHAPING",     Face::rotary,     247, 266, 60, 60, 1, { "PGM", "PRES", "VELO", "FENV" } },
            { "AMOUNT",      Face::smallKnob,  255, 366, 44, 55 },

            { "FREQUENCY",   Face::largeKnob,  433,  66, 66, 66 },
            { "FREQUENCY",   Face::largeKnob,  527,  66, 66, 66 },
            { "OCTAVE",      Face::rotary,     342, 168, 60, 60, 0, { "1'", "2'", "4'", "8'", "16'", "32'" } },
            { "OCTAVE",      Face::rotary,     436, 168, 60, 60, 0, { "1'", "2'", "4'", "8'", "16'", "32'" } },
            { "OCTAVE",      Face::rotary,     530, 168, 60, 60, 0, { "1'", "2'", "4'", "8'", "16'", "32'" } },
            { "WAVE",        Face::smallKnob,  350, 274, 44, 55 },
            { "WAVE",        Face::smallKnob,  444, 274, 44, 55 },
            { "WAVE",        Face::smallKnob,  538, 274, 44, 55 },
            { "1-2\nSYNC",   Face::leverVertical, 361, 362, 40, 50 },
            { "3-1\nFM",     Face::leverVertical, 419, 362, 40, 50 },
            { "KB\nCTRL",    Face::leverVertical, 491, 362, 40, 50 },
            { "3\nFREQ",     Face::leverVertical, 549, 362, 40, 50 },

            { "EXT AUDIO",   Face::smallKnob,  949,  76, 44, 55 },
            { "OSC 1",       Face::smallKnob,  949, 152, 44, 55 },
            { "OSC 2",       Face::smallKnob,  949, 224, 44, 55 },
            { "OSC 3",       Face::smallKnob,  949, 297, 44, 55 },
            { "NOISE",       Face::smallKnob,  949, 370, 44, 55 },
            { "",            Face::slide,     1014,  88, 50, 34 },
            { "",            Face::slide,     1014, 164, 50, 34 },
            { "",            Face::slide,     1014, 236, 50, 34 },
            { "",            Face::slide,     1014, 309, 50, 34 },
            { "",            Face::slide,     1014, 382, 50, 34 },

            { "CUTOFF",      Face::largeKnob, 1095,  65, 66, 66 },
            { "SPACING",     Face::smallKnob, 1106, 152, 44, 55 },
            { "RESONANCE",   Face::smallKnob, 1106, 224, 44, 55 },
            { "KB AMOUNT",   Face::smallKnob, 1106, 297, 44, 55 },
            { "MODE",        Face::leverCaptioned, 1102, 382, 50, 44 },

            { "ATTACK",      Face::smallKnob, 1204,  76, 44, 55 },
            { "DECAY",       Face::smallKnob, 1204, 152, 44, 55 },
            { "SUSTAIN",     Face::smallKnob, 1204, 224, 44, 55 },
            { "RELEASE",     Face::smallKnob, 1204, 297, 44, 55 },
            { "AMOUNT",      Face::smallKnob, 1204, 370, 44, 55 },
            { "ATTACK",      Face::smallKnob, 1300,  76, 44, 55 },
            { "DECAY",       Face::smallKnob, 1300, 152, 44, 55 },
            { "SUSTAIN",     Face::smallKnob, 1300, 224, 44, 55 },
            { "RELEASE",     Face::smallKnob, 1300, 297, 44, 55 },
            { "KB GATE",     Face::leverCaptioned, 1286, 382, 70, 44 },

            { "VOLUME",      Face::largeKnob, 1389,  65, 66, 66 },
            { "PHONES",      Face::smallKnob, 1400, 224, 44, 55 },
        };

        // The table's order is the drawing order, and paintFrontControls() derives each control's
        // demo setting from its place in this order.
        return controls;
    }

    /** A titled section of the panel, with optional column heads (centre x, text). */
    struct FrontSection
    {
        const char* title;
        // Left and right edges in panel x; the left edge also places the vertical groove that
        // starts the section.
        float left, right;
        // Each pair is a column head's centre x and its text, printed in an 80-pixel box centred
        // on that x.
        std::vector<std::pair<float, const char*>> columns = {};
    };

    const std::vector<FrontSection>& frontSections()
    {
        // An empty title still claims its span: that stretch between the oscillators and the mixer
        // gets a groove at its left edge, but no title and no underline.
        static const std::vector<FrontSection> sections
        {
            { "LFO",          16,  130 },
            { "MODULATION",  130,  326, { { 180.0f, "WHEEL" }, { 277.0f, "PEDAL" } } },
            { "OSCILLATORS", 326,  612, { { 372.0f, "OSC 1" }, { 466.0f, "OSC 2" }, { 560.0f, "OSC 3" } } },
            { "",            612,  915 },
            { "MIXER",       915, 1082 },
            { "FILTER",     1082, 1183 },
            { "ENVELOPES",  1183, 1372, { { 1226.0f, "FILTER" }, { 1322.0f, "VOLUME" } } },
            { "OUTPUT",     1372, 1490 },
        };

        return sections;
    }

    // Section titles sit at titleY, their underlines 17 pixels lower at y 26, and column heads
    // below that at columnY.
    constexpr float titleY = 9.0f;
    constexpr float columnY = 31.0f;
    // The touch surface, the program display and the MIDI lamp are fixed features in panel
    // coordinates; they are not listed among the controls.
    const Rect touchSurface { 647.0f, 234.0f, 241.0f, 172.0f };
    const Rect programDisplay { 703.0f, 62.0f, 123.0f, 68.0f };
    const Point activityLamp { 867.5f, 96.5f };

    // Knob faces are square (66 or 44 pixels) and so are rotary faces (60); levers and slides are
    // 25 pixels across one way and 50 the other.
    Rect faceArea (const FrontControl& control)
    {
        switch (control.face)
        {
            case Face::largeKnob:      return { control.x, control.y, 66.0f, 66.0f };
            case Face::smallKnob:      return { control.x, control.y, 44.0f, 44.0f };
            case Face::rotary:         return { control.x, control.y, 60.0f, 60.0f };
            case Face::leverVertical:  return { control.x, control.y, 25.0f, 50.0f };
            case Face::slide:          return { control.x, control.y, 50.0f, 25.0f };
            // A captioned lever's 50-pixel face is centred in the control's width with integer
            // halving: width 70 gives x + 10, and width 50 gives x + 0.
            case Face::leverCaptioned: return { control.x + (float) (((int) control.width - 50) / 2), control.y, 50.0f, 25.0f };
        }

        // Reached only if a Face value falls outside the cases above; the empty rectangle then
        // places scales and legends at the origin.
        return {};
    }

    void drawKnobScale (juce::Graphics& g, const FrontControl& control)
    {
        const auto face = faceArea (control);
        // Ticks begin just outside the skirt radius: 0.45 of 66 is 29.7, so a large knob's ticks
        // run from radius 31.5 out to 34.7 (major) or 33.5 (minor).
        const auto skirt = face.getWidth() * 0.45f;
        // With 11 ticks, indices 0, 5 and 10 are the majors: both ends of the travel and its
        // middle.
        constexpr int ticks = 11;

        for (int i = 0; i < ticks; ++i)
        {
            const auto degrees = knobDegrees (i, ticks);
            // ticks / 2 is 5 in integer arithmetic, which gives the centre tick of an odd count.
            const auto major = i == 0 || i == ticks / 2 || i == ticks - 1;
            g.setColour (palette::legend.withAlpha (major ? 0.9f : 0.55f));
            g.drawLine ({ pointAtAngle (face.getCentre(), skirt + 1.8f, degrees),
                          pointAtAngle (face.getCentre(), skirt + (major ? 5.0f : 3.8f), degrees) },
                        major ? 1.3f : 1.0f);
        }
    }

    // Draws one tick and one label for each listed position. Ticks sit between radius 21.5 and
    // 24.5, and labels are anchored at 26.
    void drawRotaryScale (juce::Graphics& g, const FrontControl& control)
    {
        const auto face = faceArea (control);
        const auto centre = face.getCentre();

        for (size_t i = 0; i < control.positions.size(); ++i)
        {
            // Uses the same frame-to-angle mapping as the switch faces, so each label sits where
            // the pointer stands at that position.
            const auto degrees = rotarySwitchDegrees (control.firstFrame + (int) i);
            g.setColour (palette::legend.withAlpha (0.8f));
            g.drawLine ({ pointAtAngle (centre, 21.5f, degrees), pointAtAngle (centre, 24.5f, degrees) }, 1.2f);

            // Labels beside the switch grow away from it, so neighbouring columns keep apart.
            const auto anchor = pointAtAngle (centre, 26.0f, degrees);
            // Because 0 degrees points up and angles grow clockwise, the sine is positive on the
            // right-hand side and negative on the left.
            const auto sideways = std::sin (juce::degreesToRadians (degrees));
            constexpr float width = 34.0f, height = 10.0f;
            auto box = Rect (width, height).withCentre (anchor);
            auto justification = juce::Justification::centred;

            // Outside roughly 17.5 degrees either side of straight up or down (sin 0.3), the box
            // starts at the anchor and text runs outward; at 90 degrees, for instance, the label
            // is left-aligned from the anchor to the right.
            if (sideways > 0.3f)
            {
                box.setX (anchor.x);
                justification = juce::Justification::centredLeft;
            }
            else if (sideways < -0.3f)
            {
                box.setX (anchor.x - width);
                justification = juce::Justification::centredRight;
            }

            // The small, narrowed 8.5-pixel type with 0.85 horizontal scale keeps labels such as
            // "PITCH" within the 34-pixel box.
            drawLegend (g, control.positions[i], box, 8.5f, palette::subLegend, true, justification, 0.85f);
        }
    }

    // Stacks the legend's lines above the control, centred on its face, in 80-pixel-wide rows.
    void drawControlLegend (juce::Graphics& g, const FrontControl& control)
    {
        const juce::String legend (control.legend);
        if (legend.isEmpty())
            return;

        const auto face = faceArea (control);
        const auto lines = juce::StringArray::fromLines (legend);
        const auto lineHeight = 11.0f;
        // The block ends 3 pixels above y: a two-line legend at y 362 starts at 362 - 3 - 22 =
        // 337, with rows at 337 and 348.
        const auto top = control.y - 3.0f - lineHeight * (float) lines.size();

        for (int i = 0; i < lines.size(); ++i)
            drawLegend (g, lines[i], Rect (face.getCentreX() - 40.0f, top + lineHeight * (float) i, 80.0f, lineHeight),
                        10.5f, palette::legend);
    }

    // Draws a two-line mark: a small spaced word in an 11 * scale band, and below it a large
    // spaced name with a drop shadow. Every size and offset is multiplied by scale, so the mark
    // grows as one piece.
    void drawBrand (juce::Graphics& g, Rect area, float scale)
    {
        g.setColour (palette::title);
        drawSpacedText (g, "ORVALEN", area.withHeight (11.0f * scale), legendFont (10.0f * scale, true), 3.0f * scale,
                        juce::Justification::centred);

        const auto name = area.withTrimmedTop (12.0f * scale);
        // The shadow copy, offset right and down to follow the top-left light, is painted before
        // the lit copy so that the lit copy covers all but its lower-right edge.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        drawSpacedText (g, "KORVEX", name.translated (0.8f * scale, 1.2f * scale), legendFont (24.0f * scale, true), 5.0f * scale,
                        juce::Justification::centredTop);
        g.setColour (palette::legend);
        drawSpacedText (g, "KORVEX", name, legendFont (24.0f * scale, true), 5.0f * scale, juce::Justification::centredTop);
    }

    /** Everything printed on the front panel: surface, sections, legends, scales and beds. */
    void paintFrontPanel (juce::Graphics& g)
    {
        const auto panel = Rect (frontWidth, frontHeight);
        fillPanelSurface (g, panel);

        // A faint diagonal wash over the brushed surface, light at the top left and darker at the
        // bottom right, matching the panel's light direction.
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.05f), panel.getTopLeft(),
                                           juce::Colours::black.withAlpha (0.15f), panel.getBottomRight(), false));
        g.fillRect (panel);

        for (const auto& section : frontSections())
        {
            // The first section starts at 16, close to the panel's edge, so it gets no dividing
            // groove; every other section does.
            if (section.left > 20.0f)
                drawGroove (g, { section.left, 12.0f }, { section.left, frontHeight - 12.0f });

            drawLegend (g, section.title, Rect (section.left, titleY, section.right - section.left, 14.0f), 13.0f, palette::title);

            // Only titled sections get the underline that runs 10 pixels in from each edge.
            if (juce::String (section.title).isNotEmpty())
                drawGroove (g, { section.left + 10.0f, titleY + 17.0f }, { section.right - 10.0f, titleY + 17.0f });

            for (const auto& [centre, head] : section.columns)
                drawLegend (g, head, Rect (centre - 40.0f, columnY, 80.0f, 12.0f), 10.5f, palette::subLegend);
        }

        drawBrand (g, Rect (647.0f, 8.0f, 241.0f, 44.0f), 1.0f);

        drawRecess (g, programDisplay.expanded (5.0f), 5.0f);
        drawLegend (g, "PROGRAM", Rect (programDisplay.getX(), programDisplay.getBottom() + 7.0f, programDisplay.getWidth(), 11.0f),
                    9.5f, palette::legend);

        // An 11-pixel recess with a 5.5-pixel corner is a circle. The dark red disc inside it
        // paints the lamp unlit.
        drawRecess (g, Rect (11.0f, 11.0f).withCentre (activityLamp), 5.5f, Colour (0xff070707));
        g.setColour (Colour (0xff2a0d0b));
        g.fillEllipse (Rect (7.0f, 7.0f).withCentre (activityLamp));
        drawLegend (g, "MIDI", Rect (activityLamp.x - 20.0f, activityLamp.y + 8.0f, 40.0f, 11.0f), 9.5f, palette::legend);

        drawLegend (g, "TOUCH SURFACE", Rect (touchSurface.getX(), touchSurface.getY() - 17.0f, touchSurface.getWidth(), 12.0f),
                    10.0f, palette::subLegend);
        // A negative trim grows the rectangle, so the recess reaches 17 pixels further below the
        // surface than it does on the other sides.
        drawRecess (g, touchSurface.expanded (3.0f).withTrimmedBottom (-17.0f), 6.0f, Colour (0xff0c0d0f));
        g.setGradientFill (ColourGradient (Colour (0xff22252a), touchSurface.getCentre().translated (-30.0f, -30.0f),
                                           Colour (0xff101113), touchSurface.getBottomRight(), true));
        g.fillRoundedRectangle (touchSurface, 4.0f);

        g.setColour (juce::Colours::white.withAlpha (0.06f));
        // Seven vertical and five horizontal hairlines split the surface into an 8 by 6 grid; x
        // positions are rounded to whole pixels, so the first falls at 677 rather than 677.125.
        for (int i = 1; i < 8; ++i)
            g.drawVerticalLine (juce::roundToInt (touchSurface.getX() + touchSurface.getWidth() * (float) i / 8.0f),
                                touchSurface.getY() + 4.0f, touchSurface.getBottom() - 4.0f);
        for (int i = 1; i < 6; ++i)
            g.drawHorizontalLine (juce::roundToInt (touchSurface.getY() + touchSurface.getHeight() * (float) i / 6.0f),
                                  touchSurface.getX() + 4.0f, touchSurface.getRight() - 4.0f);

        g.setColour (palette::title.withAlpha (0.3f));
        g.drawRoundedRectangle (touchSurface.reduced (0.5f), 4.0f, 1.0f);

        // Only knobs and rotary switches get printed scales. Levers and slides get just their
        // legends, and slides have none because their legends are empty.
        for (const auto& control : frontControls())
        {
            if (control.face == Face::largeKnob || control.face == Face::smallKnob)
                drawKnobScale (g, control);
            else if (control.face == Face::rotary)
                drawRotaryScale (g, control);

            drawControlLegend (g, control);
        }

        drawLegend (g, "VRELWERK", Rect (1372.0f, 410.0f, 118.0f, 12.0f), 9.0f, palette::subLegend);

        // Screws along the bottom edge take their slot angle from x, so each screw's slot points a
        // different way; at x 22 the slot is at 6.6 degrees.
        for (auto corner : { Point (22.0f, 434.0f), Point (1483.0f, 434.0f), Point (620.0f, 434.0f), Point (907.0f, 434.0f) })
            drawScrew (g, corner, 3.5f, corner.x * 0.3f);
    }

    /** The controls' faces at assorted settings, for pictures of the whole instrument. */
    void paintFrontControls (juce::Graphics& g)
    {
        // Spreads settings across the panel using each control's 1-based place in the table, so
        // every picture shows the same settings.
        int turn = 0;
        for (const auto& control : frontControls())
        {
            const auto face = faceArea (control);
            ++turn;

            switch (control.face)
            {
                case Face::largeKnob:
                // (turn * 67) % 240 steps through a 240-degree travel: turn 1 gives -53 degrees,
                // turn 2 gives 14, and turn 4 gives 268 % 240 - 120 = -92.
                case Face::smallKnob:      drawKnob (g, face, -120.0f + (float) ((turn * 67) % 240)); break;
                // Only four frames from firstFrame onward are used here, whatever the number of
                // listed positions.
                case Face::rotary:         drawRotarySwitch (g, face, rotarySwitchDegrees (control.firstFrame + turn % 4)); break;
                // Alternate controls in the table show on and off.
                case Face::leverVertical:  drawLeverToggle (g, face, true, turn % 2 == 0); break;
                case Face::slide:          drawSlideSwitch (g, face, turn % 2 == 0, false); break;
                case Face::leverCaptioned: drawLeverToggle (g, face, false, turn % 2 == 0); break;
            }
        }

        // Fills the display window that paintFrontPanel() only recesses. The lit band inside it is
        // 123 - 14 = 109 pixels wide and 68 - 38 = 30 pixels tall.
        g.setColour (Colour (0xff0b0c0e));
        g.fillRoundedRectangle (programDisplay, 4.0f);
        g.setColour (Colour (0xffd6c796));
        g.fillRect (programDisplay.reduced (7.0f, 19.0f));
    }

    //==========================================================================
    // Keyboard case

    void drawKeyRow (juce::Graphics& g, Rect area, int whiteKeys)
    {
        // Each white key's width is an equal share of the row. Drawing every key 0.6 pixels
        // narrower than its share leaves the dark fill showing as the gaps between keys.
        const auto white = area.getWidth() / (float) whiteKeys;
        g.setColour (Colour (0xff0a0a0a));
        g.fillRect (area);

        for (int i = 0; i < whiteKeys; ++i)
        {
            const auto key = Rect (area.getX() + white * (float) i, area.getY(), white - 0.6f, area.getHeight());
            g.setGradientFill (ColourGradient (Colour (0xfff4f1e9), key.getTopLeft(), Colour (0xffcfcabe), key.getBottomLeft(), false));
            g.fillRect (key);
        }

        // Starting on F: black keys follow F, G, A, C and D.
        static constexpr bool blackAfter[] = { true, true, true, false, true, true, false };
        // Stops one short of the last white key, so no black key hangs past the row's right end.
        for (int i = 0; i < whiteKeys - 1; ++i)
        {
            if (! blackAfter[i % 7])
                continue;

            // A black key is 0.6 of a white key wide and starts at i + 0.7, so its centre lies at
            // i + 1.0, on the boundary between white keys i and i + 1. It is 62% as tall as the
            // row.
            const auto key = Rect (white * 0.6f, area.getHeight() * 0.62f)
                                 .withPosition (area.getX() + white * ((float) i + 0.7f), area.getY());
            g.setGradientFill (ColourGradient (Colour (0xff3a3b3f), key.getTopLeft(), Colour (0xff0c0c0d), key.getTopRight(), false));
            g.fillRect (key);
        }
    }
}

//==============================================================================
void paintKeyboardPanel (juce::Graphics& g, const PictureSpec& spec)
{
    // Lays out the keyboard case in the picture's pixel coordinates: wooden cheeks, a back rail, a
    // felt strip and a dark key bed, with two recesses and the brand mark at 1.3 times size.
    const auto area = bounds (spec);
    fillPanelSurface (g, area, Colour (0xff222327), Colour (0xff121315));

    // The two cheeks use different seeds, so they are not drawn as copies of one another. The
    // right cheek runs from 1472 to the picture's edge, whatever its width.
    fillWood (g, Rect (0.0f, 0.0f, 32.0f, area.getHeight()), 11);
    fillWood (g, Rect (1472.0f, 0.0f, area.getWidth() - 1472.0f, area.getHeight()), 12);
    for (auto x : { 32.0f, 1472.0f })
        drawGroove (g, { x, 0.0f }, { x, area.getHeight() });

    // The back rail and the felt strip the keys sit under.
    const auto rail = Rect (32.0f, 0.0f, 1440.0f, 26.0f);
    // The rail spans the 1440 pixels between the cheeks and darkens downward, as a lit upper edge
    // would.
    g.setGradientFill (ColourGradient (Colour (0xff34363b), rail.getTopLeft(), Colour (0xff17181a), rail.getBottomLeft(), false));
    g.fillRect (rail);
    drawGroove (g, { 32.0f, 26.0f }, { 1472.0f, 26.0f });
    // The felt and the dark bed under it span x 250 to 1290, the same key span that
    // paintAboutPicture() scales for its key row.
    g.setColour (Colour (0xff5a1414));
    g.fillRect (Rect (250.0f, 27.0f, 1040.0f, 5.0f));

    g.setColour (Colour (0xff050505));
    g.fillRect (Rect (250.0f, 32.0f, 1040.0f, area.getHeight() - 32.0f));

    drawRecess (g, Rect (48.0f, 38.0f, 196.0f, 226.0f), 8.0f, Colour (0xff141517));
    drawRecess (g, Rect (1298.0f, 34.0f, 166.0f, 26.0f), 5.0f, Colour (0xff141517));
    drawBrand (g, Rect (1298.0f, 170.0f, 166.0f, 60.0f), 1.3f);
}

void paintWheelWell (juce::Graphics& g, const PictureSpec& spec)
{
    // Drawn at 0.56 of its size; the slot's centre lines up with the wheel at x 77.7.
    const auto area = bounds (spec);
    // The 58 x 214 slot plus 16 pixels on each side gives a 90 x 246 bezel.
    const auto slot = Rect (58.0f, 214.0f).withCentre ({ 77.7f, 136.0f });
    const auto bezel = slot.expanded (16.0f);

    // Six layers at 0.12 alpha, from the widest (15 pixels out) to the narrowest, stack up so the
    // shadow darkens toward the bezel. The offset (3, 5) puts it lower right, and it is clipped to
    // the picture.
    for (int i = 6; i > 0; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillRoundedRectangle (bezel.expanded ((float) i * 2.5f).translated (3.0f, 5.0f).constrainedWithin (area), 24.0f);
    }

    g.setGradientFill (ColourGradient (Colour (0xff5a5d63), bezel.getTopLeft(), Colour (0xff141517), bezel.getBottomRight(), false));
    g.fillRoundedRectangle (bezel, 20.0f);
    drawRecess (g, slot, 12.0f, juce::Colours::black);
}

// A shade for laying over the keys: black fading from 0.75 alpha at the top to clear at the
// bottom, plus a stronger 14-pixel band along the top edge.
void paintKeyboardOverlay (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    g.setGradientFill (ColourGradient (juce::Colours::black.withAlpha (0.75f), area.getTopLeft(),
                                       juce::Colours::transparentBlack, area.getBottomLeft(), false));
    g.fillRect (area);

    g.setGradientFill (ColourGradient (juce::Colours::black.withAlpha (0.35f), area.getTopLeft(),
                                       juce::Colours::transparentBlack, area.getTopLeft().translated (0.0f, 14.0f), false));
    g.fillRect (area.withHeight (14.0f));
}

//==============================================================================
void paintToolbar (juce::Graphics& g, const PictureSpec& spec)
{
    // A gradient bar with a one-pixel light line on top and a one-pixel black line at the bottom,
    // so it reads as raised against what lies above and below.
    const auto area = bounds (spec);
    g.setGradientFill (ColourGradient (Colour (0xff2d2f34), area.getTopLeft(), Colour (0xff131416), area.getBottomLeft(), false));
    g.fillRect (area);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.fillRect (area.withHeight (1.0f));
    g.setColour (juce::Colours::black);
    g.fillRect (area.withTop (area.getBottom() - 1.0f));
}

void paintEditorPanel (juce::Graphics& g, const PictureSpec& spec)
{
    // Stretches the panel's coordinates to the picture's size, separately in x and y. Only the
    // printed panel is drawn here, without the control faces, which leaves their areas for the
    // widgets.
    g.addTransform (juce::AffineTransform::scale ((float) spec.width / frontWidth, (float) spec.height / frontHeight));
    paintFrontPanel (g);
}

void paintEditorEdge (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    // Seeding from the file name's hash gives each edge picture its own grain, and the same grain
    // on every run.
    fillWood (g, area, juce::String (spec.fileName).hashCode());

    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // A lit one-pixel left edge and a darker 1.5-pixel right edge follow the top-left light.
    g.fillRect (area.withWidth (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (area.withLeft (area.getRight() - 1.5f));
}

void paintAdvancedPanel (juce::Graphics& g, const PictureSpec& spec)
{
    // Pulled in by a pixel so the 1.5-pixel outline stroke stays inside the picture.
    const auto area = bounds (spec).reduced (1.0f);
    juce::Path outline;
    outline.addRoundedRectangle (area, 12.0f);

    {
        // The clip to the rounded outline lasts only for the surface fill. Without the saved
        // state, the outline stroke would be clipped to its own shape and lose half its width.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (outline);
        fillPanelSurface (g, area, Colour (0xff24262a), Colour (0xff17181b));
    }

    // The outline fades from light at the top left to dark at the bottom right, so the plate's rim
    // looks lit from that corner.
    g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.2f), area.getTopLeft(),
                                       juce::Colours::black.withAlpha (0.6f), area.getBottomRight(), false));
    g.strokePath (outline, juce::PathStrokeType (1.5f));
}

void paintBankPanel (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    fillPanelSurface (g, area);

    drawRecess (g, Rect (46.0f, 15.0f, 430.0f, 30.0f), 5.0f);
    drawRecess (g, Rect (78.0f, 68.0f, 84.0f, 298.0f), 6.0f);
    // The largest recess gets a darker fill than the default, so it stands out from the two
    // smaller ones.
    drawRecess (g, Rect (166.0f, 66.0f, 278.0f, 332.0f), 6.0f, Colour (0xff0b0c0d));

    drawLegend (g, "PROGRAM LIBRARY", Rect (166.0f, 406.0f, 278.0f, 14.0f), 11.0f, palette::title);
    drawLegend (g, "BANKS", Rect (78.0f, 372.0f, 84.0f, 12.0f), 9.5f, palette::subLegend);

    // The slot angle x + y gives each corner screw a different slot: 28, 500, 444 and 916 degrees.
    for (auto corner : { Point (14.0f, 14.0f), Point (486.0f, 14.0f), Point (14.0f, 430.0f), Point (486.0f, 430.0f) })
        drawScrew (g, corner, 3.5f, corner.x + corner.y);
}

void paintGridThumb (juce::Graphics& g, const PictureSpec& spec)
{
    // Inset 3 pixels at the sides and 1 at the top and bottom, which leaves room for the one-pixel
    // shadow offset to the lower right.
    const auto thumb = bounds (spec).reduced (3.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (thumb.translated (1.0f, 1.0f), 5.0f);
    // The light runs from left to right across the thumb rather than from top to bottom.
    g.setGradientFill (ColourGradient (Colour (0xff9ea2a9), thumb.getTopLeft(), Colour (0xff3c3f44), thumb.getTopRight(), false));
    g.fillRoundedRectangle (thumb, 5.0f);

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    // Three grip lines at the thumb's centre and 4 pixels above and below it, each stopping 4
    // pixels short of the sides.
    for (int i = -1; i <= 1; ++i)
        g.drawHorizontalLine (juce::roundToInt (thumb.getCentreY()) + i * 4, thumb.getX() + 4.0f, thumb.getRight() - 4.0f);
}

void paintGridTrack (juce::Graphics& g, const PictureSpec& spec)
{
    drawRecess (g, bounds (spec).reduced (7.0f, 2.0f), 6.0f, Colour (0xff060607));
}

// A dark line over a faint light one, so the separator reads as a cut into the surface.
void paintGridSeparator (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (area.withHeight (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.fillRect (area.withY (1.0f).withHeight (1.0f));
}

//==============================================================================
void paintAboutPicture (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);
    // A single uniform scale from the picture's width, so the panel keeps its proportions; a
    // 753-pixel-wide picture gives about 0.5, and the panel then fills the top 222 pixels.
    const auto scale = area.getWidth() / frontWidth;
    const auto panelHeight = frontHeight * scale;

    {
        // The scale transform is dropped when this block ends, so the keyboard below is laid out
        // in unscaled pixels.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintFrontPanel (g);
        paintFrontControls (g);
    }

    // The keyboard case takes whatever height is left below the scaled panel.
    const auto keyboard = area.withTop (panelHeight);
    fillPanelSurface (g, keyboard, Colour (0xff222327), Colour (0xff121315));
    const auto cheek = 32.0f * scale;
    fillWood (g, keyboard.withWidth (cheek), 21);
    fillWood (g, keyboard.withLeft (keyboard.getRight() - cheek), 22);
    // The key row spans the same scaled x range (250 to 1290) as the keyboard panel's key bed. It
    // starts 4 pixels below the panel and holds 26 white keys starting from F.
    drawKeyRow (g, Rect (250.0f * scale, keyboard.getY() + 4.0f, 1040.0f * scale, keyboard.getHeight() - 4.0f), 26);

    g.setColour (juce::Colours::black);
    g.drawRect (area, 1.0f);
}

void paintCreditLogo (juce::Graphics& g, const PictureSpec& spec)
{
    // The top rows stay clear: the About box writes its caption there.
    const auto area = bounds (spec).withTrimmedTop (34.0f);
    // A 96-pixel emblem centred at x 62 in the space below the clear rows. The words start at x
    // 122, which leaves a 14-pixel gap after the emblem's right edge at 110.
    const auto emblem = Rect (96.0f, 96.0f).withCentre ({ 62.0f, area.getCentreY() });

    drawRoundShadow (g, emblem.getCentre(), emblem.getWidth() * 0.5f, 0.6f);
    g.setGradientFill (ColourGradient (Colour (0xffd8dadd), emblem.getTopLeft(), Colour (0xff4a4d52), emblem.getBottomRight(), false));
    g.fillEllipse (emblem);
    g.setColour (Colour (0xff16171a));
    // The 9-pixel reduction leaves the gradient showing as a metal ring around a dark disc.
    g.fillEllipse (emblem.reduced (9.0f));

    juce::Path mark;
    // The mark is drawn in a 48-pixel square (96 - 2 * 24), from its top left down to its bottom
    // centre and back up to its top right. Mitered joins give a sharp point, and rounded caps
    // soften the ends.
    const auto inner = emblem.reduced (24.0f);
    mark.startNewSubPath (inner.getTopLeft());
    mark.lineTo (inner.getCentreX(), inner.getBottom());
    mark.lineTo (inner.getTopRight());
    g.setColour (palette::title);
    g.strokePath (mark, juce::PathStrokeType (8.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    const auto words = area.withTrimmedLeft (122.0f);
    g.setColour (palette::legend);
    // The word fills the upper 55% of the word area, set flush to that area's bottom left. The
    // 2-pixel rule sits 6 pixels below the word area's centre.
    drawSpacedText (g, "VRELWERK", words.withTrimmedBottom (words.getHeight() * 0.45f), legendFont (40.0f, true), 2.0f,
                    juce::Justification::bottomLeft);
    g.setColour (palette::title);
    g.fillRect (Rect (words.getX(), words.getCentreY() + 6.0f, words.getWidth() - 8.0f, 2.0f));
}

// The title logo is a small, widely spaced word in a 30-pixel band, with a 92-pixel name below it.
// The name is a path filled with a chrome gradient, over an offset shadow and under a thin dark
// outline.
void paintTitleLogo (juce::Graphics& g, const PictureSpec& spec)
{
    const auto area = bounds (spec);

    g.setColour (palette::title);
    drawSpacedText (g, "ORVALEN", area.withHeight (30.0f), legendFont (24.0f, true), 14.0f, juce::Justification::centred);

    const auto nameArea = area.withTrimmedTop (32.0f);
    const auto font = legendFont (92.0f, true);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The shadow is a filled copy offset (3, 4) to the lower right and painted first, so the
    // chrome fill covers all but its edge.
    drawSpacedText (g, "KORVEX", nameArea.translated (3.0f, 4.0f), font, 10.0f, juce::Justification::centred);

    // The outline is built once and used for both the chrome fill and the stroke, so the two share
    // the same shape.
    const auto name = spacedTextOutline ("KORVEX", nameArea, font, 10.0f, juce::Justification::centred);

    // Chrome: light at the top of the letters, a dark band just below the middle.
    ColourGradient chrome (Colour (0xfff7f7f5), nameArea.getTopLeft().translated (0.0f, 12.0f),
                           Colour (0xff8c9097), nameArea.getBottomLeft().translated (0.0f, -14.0f), false);
    // The stops at 0.5 and 0.56 turn light grey into a dark band over a short stretch, then the
    // gradient eases back toward mid-grey at the bottom.
    chrome.addColour (0.5, Colour (0xffc7cacf));
    chrome.addColour (0.56, Colour (0xff55585e));
    g.setGradientFill (chrome);
    g.fillPath (name);

    // The 1.5-pixel dark stroke goes on last so it edges the chrome letters on every side.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (name, juce::PathStrokeType (1.5f));
}
}
