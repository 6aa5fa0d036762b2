/*
 * Checks the check box, the lamp switch and the rate slider: which presses change them, what they
 * report and when, and which pictures or frames they draw. Flat pictures and strips replace the
 * artwork, so a snapshot pixel tells which image was used. The slider tests also time a held
 * arrow's repeat against the running message loop, and skip when the machine is too slow to judge
 * it.
 */
#include "Check_But.h"
#include "ControlTesting.h"
#include "FlatPictures.h"
#include "RateSlider.h"
#include "SwitchLED.h"

using namespace ControlTesting;

namespace
{
TEST (Check_But, FlipsOnAPressAnywhereAndShowsThePressedPictureUntilRelease)
{
    const juce::Colour pressedColour { 0xff3060c0 }, tickedColour { 0xff30c060 }, emptyColour { 0xffc06030 };
    FlatPictures pictures { { "check_box_pressed_png", pressedColour, 20, 11 },
                            { "check_box_ticked_png", tickedColour, 20, 11 },
                            { "check_box_empty_png", emptyColour, 20, 11 } };

    struct Case { juce::Point<int> at; bool checked; juce::Colour afterRelease; };
    // Presses alternate the state, starting unchecked, wherever they land on the box; (29, 29)
    // lies beyond the 20 by 11 picture.
    const Case cases[] =
    {
        { { 10, 7 },  true,  tickedColour },
        { { 0, 0 },   false, emptyColour },
        { { 29, 29 }, true,  tickedColour },   // beside the picture, still on the box
        { { 25, 2 },  false, emptyColour },
    };

    Check_But box;
    ComponentDriver mouse { box };
    ChangeRecorder<bool> recorder { box, [&] { return box.isChecked; } };
    const auto shown = [&] { return ComponentDriver::snapshot (box).getPixelAt (12, 7); };

    EXPECT_EQ (shown(), emptyColour);

    for (const auto& c : cases)
    {
        mouse.press (c.at);
        // The flip is reported at the press, not at the release, and the pressed picture stays
        // until the release.
        EXPECT_EQ (recorder.take(), std::vector<bool> { c.checked }) << "at " << c.at.toString();
        EXPECT_EQ (shown(), pressedColour);

        mouse.release();
        EXPECT_TRUE (recorder.take().empty());
        EXPECT_EQ (shown(), c.afterRelease) << "at " << c.at.toString();
    }

    // The owner's setChecked changes the picture but reports nothing.
    box.setChecked (true);
    EXPECT_TRUE (recorder.take().empty()) << "the owner's state is shown silently";
    EXPECT_EQ (shown(), tickedColour);
}

TEST (Check_But, DrawsItsCaptionInTheParentUnlessItDrawsItItself)
{
    Check_But box;
    box.setup ("Clock ON/OFF", 14.0f);
    // setup places the box at (20, 200), 100 by 15, so the caption is looked for in that band of
    // the parent.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (20, 200, 100, 15));

    juce::Image parent (juce::Image::ARGB, 400, 260, true);
    // Clears the parent on each call and answers whether any pixel with alpha above zero falls in
    // x 50 to 149, y 200 to 214.
    const auto captionInk = [&]
    {
        parent.clear (parent.getBounds());
        juce::Graphics g (parent);
        box.paintLabelInParent (g);

        for (int y = 200; y < 215; ++y)
            for (int x = 50; x < 150; ++x)
                if (parent.getPixelAt (x, y).getAlpha() > 0)
                    return true;

        return false;
    };

    EXPECT_TRUE (captionInk());

    box.labelInside = true;
    EXPECT_FALSE (captionInk());
}

//==============================================================================
TEST (SwitchLED, TogglesOnlyOnItsLampEnd)
{
    struct Case { int x; bool toggles; };
    // Only x below 20 lies on the lamp end; a click from x 20 onwards changes nothing.
    const Case cases[] = { { 0, true }, { 10, true }, { 19, true }, { 20, false }, { 60, false }, { 99, false } };

    const juce::Image lampStrip = flatStrip (28, 9, 14, 15);
    ImageLoader::ScopedSubstitute substitute ([&] (const juce::String& name)
                                              { return name == "lamp_button_strip_png" ? lampStrip : juce::Image(); });

    for (const auto& c : cases)
    {
        // A new lamp for each case, so each click starts from off.
        SwitchLED lamp ("Use Loaded Data", 12.0f);
        EXPECT_EQ (lamp.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));

        ComponentDriver mouse { lamp };
        ChangeRecorder<bool> recorder { lamp, [&] { return lamp.isOn; } };

        mouse.click ({ c.x, 7 });
        EXPECT_EQ (recorder.take(), c.toggles ? std::vector<bool> { true } : std::vector<bool> {}) << "x " << c.x;
        // Frame 1 of the strip shows the lamp on, frame 0 shows it off.
        EXPECT_EQ (frameAt (lamp, { 7, 9 }), c.toggles ? 1 : 0) << "x " << c.x;
    }
}

//==============================================================================
struct SliderFixture
{
    RateSlider slider;
    ComponentDriver mouse { slider };
    // Reads the value truncated to int at each report.
    ChangeRecorder<int> recorder { slider, [this] { return (int) slider.value; } };
};

TEST (RateSlider, PressesPickTheArrowsOrTheTrack)
{
    struct Case { int x; bool left, right, dragging; };
    // Left arrow at x 0 to 17, track from 18 to 182, right arrow from 183 to 199.
    const Case cases[] =
    {
        { 0,   true,  false, false },
        { 17,  true,  false, false },
        { 18,  false, false, true },
        { 182, false, false, true },
        { 183, false, true,  false },
        { 199, false, true,  false },
    };

    for (const auto& c : cases)
    {
        SliderFixture f;
        f.mouse.press ({ c.x, 9 });
        EXPECT_EQ (f.slider.leftPressed, c.left) << "x " << c.x;
        EXPECT_EQ (f.slider.rightPressed, c.right) << "x " << c.x;
        EXPECT_EQ (f.slider.dragging, c.dragging) << "x " << c.x;
        f.mouse.release();
        EXPECT_TRUE (f.recorder.take().empty()) << "a press changes no value; x " << c.x;
    }
}

TEST (RateSlider, DragSetsTheValueFromTheAbsolutePositionInSinglePrecision)
{
    struct Case { int x, value; };
    // The value comes from x alone: (x − 18) × 1000 / 164, truncated and clamped to 0..1000. For
    // example, x 19 gives 6.1 and so 6, and x 181 gives 993.9 and so 993; neither the press at 50
    // nor the starting value of 300 affects the result.
    const Case cases[] =
    {
        { 18, 0 }, { 19, 6 }, { 100, 500 }, { 181, 993 }, { 182, 1000 }, { 199, 1000 }, { 400, 1000 }, { 0, 0 }, { -50, 0 },
    };

    for (const auto& c : cases)
    {
        SliderFixture f;
        f.slider.setValue (300);
        f.mouse.press ({ 50, 9 });
        f.mouse.drag ({ c.x, 9 });
        EXPECT_EQ (f.recorder.take(), std::vector<int> { c.value }) << "x " << c.x;
    }

    SliderFixture f;
    // A press on the left arrow starts no drag, so the later move along the track is ignored.
    f.mouse.press ({ 5, 9 });
    f.mouse.drag ({ 100, 9 });
    f.mouse.release();
    EXPECT_TRUE (f.recorder.take().empty()) << "a drag from an arrow moves nothing";
}

TEST (RateSlider, AHeldArrowStepsEveryHundredMillisecondsFromTheFirstTick)
{
    struct Case { int from, x; int direction; };
    // A direction of 0 is an arrow pressed at the end it points to, where the value stays.
    const Case cases[] = { { 0, 190, +1 }, { 500, 5, -1 }, { 0, 5, 0 }, { 1000, 190, 0 } };

    for (const auto& c : cases)
    {
        SliderFixture f;
        f.slider.setValue (c.from);

        const auto start = juce::Time::getMillisecondCounter();
        f.mouse.press ({ c.x, 9 });
        ComponentDriver::pump (350);
        f.mouse.release();
        const auto heldMs = (int) (juce::Time::getMillisecondCounter() - start);
        const auto reports = f.recorder.take();   // with a tick sent just before the release

        const auto ticks = (int) reports.size();
        // At least two ticks in about 350 ms, and at most one per repeat interval held; every tick
        // reports, even one that leaves the value at an end.
        EXPECT_GE (ticks, 2) << "from " << c.from << " at x " << c.x;
        EXPECT_LE (ticks, heldMs / RateSlider::repeatIntervalMs) << "from " << c.from << " at x " << c.x;

        // Tick i gives from + direction × (i + 1), so the very first tick already steps.
        for (int i = 0; i < ticks; ++i)
            EXPECT_EQ (reports[(size_t) i], c.from + c.direction * (i + 1)) << "tick " << i << " from " << c.from << ", at an end it stays";

        // The release must stop the repeat, so no report may follow in the next 250 ms.
        EXPECT_TRUE (f.recorder.take (250).empty()) << "the release stops the repeat";
    }
}

TEST (RateSlider, AClickShorterThanOneTickChangesNothing)
{
    SliderFixture f;
    const auto start = juce::Time::getMillisecondCounter();
    f.mouse.click ({ 190, 9 });
    const auto heldMs = (int) (juce::Time::getMillisecondCounter() - start);

    // A click held for a full interval could legitimately tick, so the test can't judge it.
    if (heldMs >= RateSlider::repeatIntervalMs)
        GTEST_SKIP() << "the machine held the click for " << heldMs << " ms";

    EXPECT_TRUE (f.recorder.take (200).empty());
    EXPECT_EQ (f.slider.value, 0.0f);
}

TEST (RateSlider, TheOwnersValueIsClampedAndReportedOnlyWhenAsked)
{
    struct Case { int set; float shown; };
    // The owner's values are clamped to 0..1000.
    const Case cases[] = { { 250, 250.0f }, { 1500, 1000.0f }, { -3, 0.0f }, { 1000, 1000.0f } };

    for (const auto& c : cases)
    {
        SliderFixture f;
        f.slider.setValue (c.set);
        EXPECT_EQ (f.slider.value, c.shown) << "set " << c.set;
        EXPECT_TRUE (f.recorder.take().empty()) << "set " << c.set;

        // A report is given even though the value already equals the one set: setting 250 twice
        // still gives one report of 250.
        f.slider.setValueNotifying (c.set);
        EXPECT_EQ (f.recorder.take(), std::vector<int> { (int) c.shown }) << "set " << c.set;
    }
}

TEST (RateSlider, TheTrackShowsTheBarUpToTheValueAndBlackAfterIt)
{
    const juce::Colour bar { 0xff40a0ff };
    FlatPictures pictures { { "slider_bar_png", bar, 200, 18 }, { "slider_arrows_png", juce::Colours::red, 200, 18 } };
    RateSlider slider;
    slider.setValue (100);   // 0.164 pixels per millisecond: 16 pixels of bar
    const auto shown = [&] (int x) { return ComponentDriver::snapshot (slider).getPixelAt (x, 9); };

    // The bar starts at the track's start, x 18, and runs 16 pixels to x 33; x 34 is already
    // black.
    EXPECT_EQ (shown (33), bar);
    EXPECT_EQ (shown (34), juce::Colours::black);
    EXPECT_EQ (shown (5), bar) << "the arrows at rest";

    ComponentDriver mouse { slider };
    // The held arrow shows the red picture while the other arrow and the track keep the bar; the
    // release restores the arrow.
    mouse.press ({ 5, 9 });
    EXPECT_EQ (shown (5), juce::Colours::red) << "the held arrow";
    EXPECT_EQ (shown (190), bar);
    mouse.release();
    EXPECT_EQ (shown (5), bar);
}
}
