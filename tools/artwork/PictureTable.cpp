/*
 * Lists every picture the artwork generator produces and supplies the shared helpers its painters
 * use. pictureTable builds the list once; each entry pairs a file name, pixel size, frame layout
 * and alpha flag with the painter that draws it. renderPicture makes an image of that size and
 * hands it to the entry's painter. Strip painters can call forEachFrame to draw each frame clipped
 * to its own slot, and knobDegrees and rotarySwitchDegrees give the pointer angle of each frame.
 */
#include "PictureTable.h"
#include "Pictures.h"

namespace artwork
{
namespace
{
    // Named values for the table's hasAlpha column, so each row reads as alpha or opaque rather
    // than true or false.
    constexpr bool alpha = true;
    constexpr bool opaque = false;

    // Builds an entry with one frame as wide as the picture and a step of 0, so forEachFrame's
    // lastFrameWidth equals width and the single frame covers the whole image.
    PictureSpec single (const char* file, int width, int height, bool hasAlpha, const char* description,
                        void (*paint) (juce::Graphics&, const PictureSpec&))
    {
        // The brace list fills PictureSpec in declaration order, so the order of the struct's
        // fields and of these lists must stay in step.
        return { file, width, height, 1, width, 0, hasAlpha, description, paint };
    }

    // Builds a film strip: frame i starts at i * step and is frameWidth wide. Where step exceeds
    // frameWidth, as with the knob's 57 against 56, the columns between frames are never painted
    // and keep the cleared image's transparent pixels.
    PictureSpec strip (const char* file, int width, int height, int frames, int frameWidth, int step,
                       bool hasAlpha, const char* description, void (*paint) (juce::Graphics&, const PictureSpec&))
    {
        return { file, width, height, frames, frameWidth, step, hasAlpha, description, paint };
    }
}

// The function-local static is initialised once, on the first call, even with concurrent callers;
// every later call returns the same vector.
const std::vector<PictureSpec>& pictureTable()
{
    // Several rows share one painter (the lever switches, the push buttons, the editor edges), and
    // the spec is all a painter receives to tell them apart. Strip widths are chosen so the last
    // frame fits: for the knob, 59 * 57 + 56 = 3419.
    static const std::vector<PictureSpec> table
    {
        strip  ("knob_strip.png",              3419,  56, 60, 56, 57, alpha,  "knob turning through 320 degrees, drawn 66 or 44 pixels wide", paintKnobStrip),
        strip  ("rotary_switch_strip.png",      370,  60,  6, 60, 62, alpha,  "pointer switch in six positions 50 degrees apart", paintRotarySwitchStrip),
        single ("selector_bar.png",             200,  18,             alpha,  "value selector field; its text is drawn over it", paintSelectorBar),
        single ("selector_arrow.png",            14,  18,             alpha,  "value selector drop-down arrow", paintSelectorArrow),
        strip  ("switch_captioned_strip.png",   200,  50,  2, 100, 100, alpha, "lever toggle pointing left (off) and right (on)", paintLeverSwitchStrip),
        strip  ("switch_vertical_strip.png",    100, 100,  2,  50,  50, alpha, "lever toggle pointing down (off) and up (on)", paintLeverSwitchStrip),
        strip  ("switch_horizontal_strip.png",  200,  50,  2, 100, 100, alpha, "slide switch, off at left, on at right with an amber window", paintSlideSwitchStrip),
        strip  ("switch_dark_strip.png",        200,  50,  2, 100, 100, alpha, "slide switch on a dark plate, on with a red window", paintDarkSlideSwitchStrip),
        strip  ("small_button_strip.png",       121,  16,  2,  60,  61, alpha, "small push button, normal and pressed", paintButtonStrip),
        strip  ("bank_button_strip.png",        142,  24,  2,  71,  72, alpha, "bank push button, normal and pressed", paintButtonStrip),
        strip  ("lock_lamp_strip.png",           28,   9,  2,  14,  15, alpha, "green lamp, off and on", paintGreenLampStrip),
        single ("check_mark_on.png",             15,  11,             alpha,  "check box with a green tick", paintCheckMarkOn),
        single ("check_mark_off.png",            15,  11,             alpha,  "empty check box", paintCheckMarkOff),
        single ("envelope_background.png",      288, 107,             alpha,  "envelope screen in a screwed bezel", paintEnvelopeScreen),
        single ("glass_overlay.png",            210,  66,             alpha,  "reflection laid over the envelope screen", paintGlassOverlay),
        single ("program_display.png",          123,  68,             alpha,  "program display: dark bank and category lines, lit name window", paintProgramDisplay),
        single ("activity_lamp.png",             13,   7,             alpha,  "red activity lamp", paintActivityLamp),
        single ("check_box_pressed.png",         20,  11,             alpha,  "check box held down", paintCheckBoxPressed),
        single ("check_box_empty.png",           20,  11,             alpha,  "check box, empty", paintCheckBoxEmpty),
        single ("check_box_ticked.png",          20,  11,             alpha,  "check box, ticked", paintCheckBoxTicked),
        strip  ("lamp_button_strip.png",         28,   9,  2,  14,  15, alpha, "amber lamp, off and on", paintAmberLampStrip),
        single ("slider_bar.png",               200,  18,             alpha,  "millisecond slider at rest: arrows and lit track", paintSliderAtRest),
        single ("slider_arrows.png",            200,  18,             alpha,  "millisecond slider with both arrows pressed", paintSliderArrowsPressed),
        single ("white_key.png",                 40, 240,             alpha,  "white key", paintWhiteKey),
        single ("white_key_pressed.png",         40, 240,             alpha,  "white key held down", paintWhiteKeyPressed),
        single ("black_key.png",                 26, 156,             alpha,  "black key", paintBlackKey),
        single ("black_key_pressed.png",         26, 156,             alpha,  "black key held down", paintBlackKeyPressed),
        single ("key_shadow_left.png",            8, 246,             alpha,  "light shadow left of a black key", paintKeyShadowLeft),
        single ("key_shadow_right.png",           8, 246,             alpha,  "deep shadow right of a black key", paintKeyShadowRight),
        strip  ("wheel_strip.png",             1084, 112, 35,  31,  31, alpha, "pitch or modulation wheel rolling from bottom to top", paintWheelStrip),
        single ("keyboard_panel.png",          1506, 272,             alpha,  "keyboard case: wooden cheeks, control and key beds", paintKeyboardPanel),
        single ("wheel_well.png",               168, 291,             alpha,  "recess around a wheel, drawn scaled and translucent", paintWheelWell),
        single ("keyboard_overlay.png",        1440,  78,             alpha,  "shadow of the case lip over the keys", paintKeyboardOverlay),
        single ("toolbar.png",                 1539,  23,             opaque, "tool bar strip", paintToolbar),
        single ("editor_panel.png",            3010, 888,             opaque, "front panel at twice its size, with titles, legends and scales", paintEditorPanel),
        single ("editor_edge_left.png",          25, 887,             opaque, "left wooden end cheek of the front panel", paintEditorEdge),
        single ("editor_edge_right.png",         25, 887,             opaque, "right wooden end cheek of the front panel", paintEditorEdge),
        single ("advanced_panel.png",          1000, 444,             alpha,  "plain dark rounded panel for the advanced settings", paintAdvancedPanel),
        single ("bank_panel.png",               500, 444,             opaque, "librarian panel with beds for the buttons and the grid", paintBankPanel),
        single ("grid_thumb.png",                25,  43,             alpha,  "scroll thumb of the program grid", paintGridThumb),
        single ("grid_track.png",                36, 325,             alpha,  "scroll track of the program grid", paintGridTrack),
        single ("grid_separator.png",           280,   3,             alpha,  "engraved line between grid rows", paintGridSeparator),
        single ("about_picture.png",            627, 241,             alpha,  "the instrument in miniature", paintAboutPicture),
        single ("about_credit_logo.png",        389, 162,             alpha,  "maker's logo", paintCreditLogo),
        single ("about_title_logo.png",         632, 131,             alpha,  "the instrument's name as a logo", paintTitleLogo),
    };

    return table;
}

// Creates a cleared image of the spec's exact size: ARGB when the entry has alpha, RGB otherwise.
// This is the flag writePng reads back through hasAlphaChannel to choose the PNG colour type.
juce::Image renderPicture (const PictureSpec& spec)
{
    juce::Image image (spec.alpha ? juce::Image::ARGB : juce::Image::RGB, spec.width, spec.height, true);
    juce::Graphics g (image);
    // This setting only affects images that a painter draws scaled or transformed into the
    // picture.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The painter gets the spec as well as the graphics, so it can read the size, frame layout and
    // file name of its row.
    spec.paint (g, spec);
    return image;
}

void forEachFrame (juce::Graphics& g, const PictureSpec& spec,
                   const std::function<void (juce::Graphics&, juce::Rectangle<float>, int)>& drawFrame)
{
    // Example: the wheel strip is 1084 wide with 35 frames stepping 31. Its last frame starts at
    // 34 * 31 = 1054 and has only 30 columns, so every wheel frame is clipped to 30 instead of 31.
    // For the knob, 3419 - 59 * 57 = 56 equals frameWidth, so nothing is trimmed.
    const auto lastFrameWidth = spec.width - (spec.frames - 1) * spec.step;
    const auto frameWidth = juce::jmin (spec.frameWidth, lastFrameWidth);

    for (int frame = 0; frame < spec.frames; ++frame)
    {
        const auto area = juce::Rectangle<int> (frame * spec.step, 0, frameWidth, spec.height);
        // Restoring the state after each frame undoes its clip. Without this the clips would
        // intersect, and every frame after the first would draw into an empty region.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        // The callback gets its slot in strip coordinates, not moved to the origin, so it must
        // draw relative to the area's position.
        drawFrame (g, area.toFloat(), frame);
    }
}

// Spreads the frames evenly from -160 to +160 degrees. For the 60-frame knob, frame 0 is -160,
// frame 59 is +160, and each step is 320 / 59, about 5.42 degrees.
float knobDegrees (int frame, int frames)
{
    return -160.0f + 320.0f * (float) frame / (float) (frames - 1);
}

// Positions 50 degrees apart starting at -125: frame 0 is -125, frame 2 is -25 and frame 5 is
// +125, so the six frames sit symmetrically about 0.
float rotarySwitchDegrees (int frame)
{
    return -125.0f + 50.0f * (float) frame;
}
}
