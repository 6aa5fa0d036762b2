/*
 * Tests for StsCont, a value control with many styles. It shows its value as a film-strip frame
 * and reports mouse and wheel requests to its owner by change message. The Fixture sets the base
 * bounds, runs setup and sets the range. It then forces value to -1 before the first
 * setValueAndText, so the start value is taken rather than ignored as unchanged. The recorder
 * reads changeCode and requestedValue as each message arrives. Each take pumps the message loop
 * for a number of milliseconds, so timed messages such as the gesture end have time to arrive.
 */
#include "ControlTesting.h"
#include "StsCont.h"

#include <algorithm>

using namespace ControlTesting;

namespace
{
// What the owner reads for each delivered message: the kind of change and the value asked for.
struct OwnerView
{
    int changeCode, requestedValue;
    bool operator== (const OwnerView& o) const { return changeCode == o.changeCode && requestedValue == o.requestedValue; }
};

void PrintTo (const OwnerView& v, std::ostream* os)   { *os << "{code " << v.changeCode << ", requested " << v.requestedValue << "}"; }

/** A set-up control with an owner that reads it on every delivered change message. */
struct Fixture
{
    Fixture (int style, int min, int max, int value, juce::Rectangle<int> base = { 0, 16, 66, 66 })
    {
        // The default base sits at y 16 and the control sits 16 pixels above its base, so the
        // control's top lands at 0 and probe points are in its own coordinates.
        control.setBaseBounds (base.getX(), base.getY(), base.getWidth(), base.getHeight());
        control.setup (17, "Cutoff", style, 17);
        control.setRange (min, max);
        // setValueAndText ignores a value equal to the current one, and -1 lies outside every
        // range used here, so the next call always takes effect.
        control.value = -1;
        control.setValueAndText (value, {});
    }

    // Pumps 30 ms by default, which the timed tests lengthen to let or keep the gesture end
    // through.
    std::vector<OwnerView> delivered (int pumpMs = 30)   { return recorder.take (pumpMs); }

    StsCont control;
    ComponentDriver mouse { control };
    ChangeRecorder<OwnerView> recorder { control, [this] { return OwnerView { control.changeCode, control.requestedValue }; } };
};

// A marker for "expect no message". No table that uses it has a range reaching -1.
constexpr int none = -1;

//==============================================================================
TEST (StsCont, ShowsTheFilmStripFrameForItsValue)
{
    struct Case { int style, min, max, value, frame; juce::Rectangle<int> base; juce::Point<int> probe; };
    const juce::Rectangle<int> knob { 0, 16, 66, 66 }, rotary { 0, 16, 60, 60 }, wideSwitch { 0, 16, 100, 50 };
    const juce::Point<int> knobCentre { 33, 20 }, rotaryCentre { 30, 30 }, switchCentre { 50, 12 };

    // At 0..255 the large knob spans frames 0 to 59: 2 still shows frame 0, 3 shows frame 1, and
    // both 127 and 128 show frame 30. The rotary switch at 0..3 shows frames 1 to 4, while at 0..5
    // each value is its own frame. A centred range such as -64..63 puts value 0 at frame 30.
    const Case cases[] =
    {
        { StsContStyle::knobLarge, 0, 255,   0,  0, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255,   2,  0, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255,   3,  1, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255, 127, 30, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255, 128, 30, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255, 252, 59, knob, knobCentre },
        { StsContStyle::knobLarge, 0, 255, 255, 59, knob, knobCentre },
        { StsContStyle::knobSmall, 0, 255, 128, 30, { 0, 16, 44, 44 }, { 22, 12 } },
        { StsContStyle::knobLarge, -64, 63, 0, 30, knob, knobCentre },
        { StsContStyle::rotarySwitch, 0, 3, 0, 1, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 3, 1, 2, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 3, 3, 4, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 5, 0, 0, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 5, 1, 1, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 5, 4, 4, rotary, rotaryCentre },
        { StsContStyle::rotarySwitch, 0, 5, 5, 5, rotary, rotaryCentre },
        { StsContStyle::switchCaptioned, 0, 1, 1, 1, wideSwitch, switchCentre },
        { StsContStyle::switchVertical, 0, 1, 1, 1, wideSwitch, { 12, 25 } },
        { StsContStyle::switchHorizontal, 0, 1, 0, 0, wideSwitch, { 25, 6 } },
        { StsContStyle::switchHorizontal, 0, 1, 1, 1, wideSwitch, { 25, 6 } },
        { StsContStyle::switchOnDark, 0, 1, 1, 1, wideSwitch, switchCentre },
        // An empty range has no angle to turn through: the first frame, no division by zero.
        { StsContStyle::knobLarge, 5, 5, 5, 0, knob, knobCentre },
        { StsContStyle::rotarySwitch, 0, 0, 0, 0, rotary, rotaryCentre },
    };

    FlatStrips strips;

    for (const auto& c : cases)
    {
        Fixture f (c.style, c.min, c.max, c.value, c.base);
        EXPECT_EQ (frameAt (f.control, c.probe), c.frame) << "style " << c.style << ", range " << c.min << ".." << c.max << ", value " << c.value;
    }
}

TEST (StsCont, DragRequestsTheStartValuePlusTheOffsetInSteps)
{
    struct Case { int style, max, start, dx, dy, expected; };
    // Right and up raise the value and left and down lower it, by the net offset. The large knob
    // moves one step per pixel at both 255 and 15, for example 100 + 10 − 4 = 106. The rotary
    // switch and value box need 15 pixels a step here, so 45 pixels lift 2 to 5. Requests stay
    // within 0..max, and a partial step truncates toward zero.
    const Case cases[] =
    {
        { StsContStyle::knobLarge,    255, 100,  10,   4, 106 },
        { StsContStyle::knobLarge,    255, 100, -10, -10, 100 },    // left and up cancel: nothing to ask
        { StsContStyle::knobLarge,    255, 250,  20,   0, 255 },
        { StsContStyle::knobLarge,    255,   5, -20,   0,   0 },
        { StsContStyle::knobLarge,     15,   5,   7,   0,  12 },    // from 15 up one pixel per step
        { StsContStyle::rotarySwitch,   5,   0,  14,   0, none },
        { StsContStyle::rotarySwitch,   5,   0,  15,   0,   1 },
        { StsContStyle::rotarySwitch,   5,   0,  15, -15,   2 },
        { StsContStyle::rotarySwitch,   5,   3, -14,   0, none },   // truncates toward zero
        { StsContStyle::valueBox,      14,   2,  45,   0,   5 },
    };

    for (const auto& c : cases)
    {
        Fixture f (c.style, 0, c.max, c.start);
        f.mouse.press ({ 30, 30 });
        // Drains the press's gestureStarted, so the comparison below sees only what the drag asks.
        f.delivered();
        f.mouse.drag ({ 30 + c.dx, 30 + c.dy });

        // A request equal to the start value sends nothing, so it expects an empty list just like
        // none.
        const auto expected = c.expected == none || c.expected == c.start ? std::vector<OwnerView> {}
                                                                            : std::vector<OwnerView> { { ControlChangeCode::valueDragged, c.expected } };
        EXPECT_EQ (f.delivered(), expected) << "style " << c.style << " max " << c.max << " from " << c.start
                                            << " by " << c.dx << ", " << c.dy;
        f.mouse.release();
    }
}

TEST (StsCont, ADragBurstReachesTheOwnerAsItsLastRequest)
{
    Fixture f (StsContStyle::knobLarge, 0, 255, 100);
    f.mouse.press ({ 30, 30 });
    EXPECT_EQ (f.delivered(), (std::vector<OwnerView> { { ControlChangeCode::gestureStarted, 0 } }));

    for (int x = 31; x <= 40; ++x)
        f.mouse.drag ({ x, 30 });

    // Ten one-pixel drags deliver a single message reading 110 = 100 + 10. Requests made before
    // delivery merge, and the owner reads only the latest requestedValue.
    EXPECT_EQ (f.delivered(), (std::vector<OwnerView> { { ControlChangeCode::valueDragged, 110 } }));
}

TEST (StsCont, PressesReportByStyle)
{
    struct Case { int style, min, max, value; std::vector<OwnerView> expected; };
    // Knobs and value boxes open a gesture on press. Switches ask for the opposite of the shown
    // value. The cycle button asks for the next value and wraps from max back to min, so 3 goes to
    // 1 when min is 1. The value selector and hidden style send nothing on press.
    const Case cases[] =
    {
        { StsContStyle::knobLarge,        0, 255, 9, { { ControlChangeCode::gestureStarted, 0 } } },
        { StsContStyle::valueBox,         0, 255, 9, { { ControlChangeCode::gestureStarted, 0 } } },
        { StsContStyle::switchCaptioned,  0, 1,   0, { { ControlChangeCode::toggled, 1 } } },
        { StsContStyle::switchVertical,   0, 1,   1, { { ControlChangeCode::toggled, 0 } } },
        { StsContStyle::switchOnDark,     0, 1,   1, { { ControlChangeCode::toggled, 0 } } },
        { StsContStyle::cycleButton,      0, 3,   1, { { ControlChangeCode::valueDragged, 2 } } },
        { StsContStyle::cycleButton,      1, 3,   3, { { ControlChangeCode::valueDragged, 1 } } },
        { StsContStyle::valueSelector,    0, 9,   4, {} },
        { StsContStyle::hidden,           0, 9,   4, {} },
    };

    for (const auto& c : cases)
    {
        Fixture f (c.style, c.min, c.max, c.value);
        f.mouse.press ({ 5, 5 });
        EXPECT_EQ (f.delivered(), c.expected) << "style " << c.style << " at " << c.value;
        f.mouse.release();
    }
}

TEST (StsCont, ASwitchAsksForTheOppositeOfTheShownValueOnEveryPress)
{
    // The owner never commits, so the shown value stays 0 and both presses ask for 1.
    Fixture f (StsContStyle::switchHorizontal, 0, 1, 0);

    for (int press = 0; press < 2; ++press)
    {
        f.mouse.click ({ 5, 5 });

        // A loaded machine may let the previous press's gesture end through here too.
        auto toggles = f.delivered();
        // Only toggles are compared; a gesture end from the earlier click may be delivered in this
        // window.
        toggles.erase (std::remove_if (toggles.begin(), toggles.end(),
                                       [] (const OwnerView& v) { return v.changeCode == ControlChangeCode::gestureEnded; }),
                       toggles.end());

        EXPECT_EQ (toggles, (std::vector<OwnerView> { { ControlChangeCode::toggled, 1 } })) << "the owner has not committed";
    }
}

TEST (StsCont, WheelStepsFromTheShownValueWithinTheRange)
{
    struct Case { int style, value; float delta; int expected; };
    // Only the sign of the delta counts: -0.1 steps down one, just as -1.0 would. A zero delta, or
    // a step that would leave 0..10, sends nothing. The hidden style and value selector respond to
    // the wheel too.
    const Case cases[] =
    {
        { StsContStyle::knobLarge,     3,  1.0f,  4 },
        { StsContStyle::knobLarge,     3, -0.1f,  2 },
        { StsContStyle::knobLarge,    10,  1.0f, none },   // at the maximum
        { StsContStyle::knobLarge,     0, -1.0f, none },
        { StsContStyle::knobLarge,     3,  0.0f, none },
        { StsContStyle::hidden,        3,  1.0f,  4 },
        { StsContStyle::valueSelector, 3, -1.0f,  2 },
    };

    for (const auto& c : cases)
    {
        Fixture f (c.style, 0, 10, c.value);
        f.mouse.wheel (c.delta);

        const auto expected = c.expected == none ? std::vector<OwnerView> {}
                                                 : std::vector<OwnerView> { { ControlChangeCode::wheelStepped, c.expected } };
        EXPECT_EQ (f.delivered(), expected) << "style " << c.style << " at " << c.value << " delta " << c.delta;
    }
}

TEST (StsCont, TheGestureEndsOneHundredMillisecondsAfterTheLastRelease)
{
    Fixture f (StsContStyle::knobLarge, 0, 255, 9);
    const std::vector<OwnerView> gestureEnd { { ControlChangeCode::gestureEnded, 0 } };

    f.mouse.click ({ 5, 5 });
    EXPECT_EQ (f.delivered (40), (std::vector<OwnerView> { { ControlChangeCode::gestureStarted, 0 } }));

    // The first release was 40 ms ago. The 60 ms pump below therefore reaches about 100 ms after
    // it, and the single end then arrives in the 200 ms pump that follows.
    f.mouse.click ({ 5, 5 });   // within 100 ms of the first release: the wait starts again
    EXPECT_EQ (f.delivered (60), (std::vector<OwnerView> { { ControlChangeCode::gestureStarted, 0 } }));
    EXPECT_EQ (f.delivered (200), gestureEnd);
    // A third, empty window shows the two clicks share one end.
    EXPECT_TRUE (f.delivered (200).empty()) << "one gesture end for both clicks";
}

TEST (StsCont, TheValueSelectorReportsOnlyAClickWithinItsTitle)
{
    struct Case { int pressY, releaseY; bool reports; };
    for (const auto& c : { Case { 10, 10, true }, Case { 10, 30, false }, Case { 30, 10, false } })
    {
        // A 200 by 40 base; a press and a release both at y 10 fall in the title, while y 30 falls
        // outside it.
        Fixture f (StsContStyle::valueSelector, 0, 9, 4, { 0, 16, 200, 40 });
        f.mouse.press ({ 20, c.pressY });
        f.mouse.release ({ 20, c.releaseY });

        const auto expected = c.reports ? std::vector<OwnerView> { { ControlChangeCode::titleClicked, 0 } }
                                        : std::vector<OwnerView> {};
        // 250 ms is longer than the 100 ms gesture wait, so any gesture end would show up in this
        // window.
        EXPECT_EQ (f.delivered (250), expected) << "no gesture end follows; press " << c.pressY << " release " << c.releaseY;
    }
}

TEST (StsCont, TheOwnersCommitIgnoresAnUnchangedValueUnlessResetFirst)
{
    Fixture f (StsContStyle::knobLarge, 0, 255, 9);
    f.control.setValueAndText (40, "40 Hz");

    // Same value 40, so the new text is dropped and "40 Hz" remains.
    f.control.setValueAndText (40, "40.0 Hz");
    EXPECT_EQ (f.control.valueText, "40 Hz");

    // Resetting to -1 makes the next call take both the value and its text.
    f.control.value = -1;
    f.control.setValueAndText (40, "40.0 Hz");
    EXPECT_EQ (f.control.valueText, "40.0 Hz");

    // The value is kept within the range, so 900 becomes 255.
    f.control.setValueAndText (900, "max");
    EXPECT_EQ (f.control.value, 255);
    EXPECT_TRUE (f.delivered().empty()) << "commits send nothing";
}

TEST (StsCont, RequestsClampUpperBoundFirst)
{
    struct Case { int min, max, request, expected; };
    // The upper bound applies first and the lower bound after. With min 10 and max 5, a request of
    // 7 becomes 5 and then 10.
    for (const auto& c : { Case { 0, 127, 200, 127 }, Case { 0, 127, -5, 0 }, Case { 10, 5, 7, 10 } })
    {
        StsCont control;
        control.setRange (c.min, c.max);
        control.requestValue (c.request);
        EXPECT_EQ (control.requestedValue, c.expected) << c.min << ".." << c.max << " asked " << c.request;
    }
}

TEST (StsCont, PlacesItselfSixteenPixelsAboveItsBaseAndScalesByTruncating)
{
    StsCont control;
    control.setBaseBounds (10, 36, 45, 45);
    // A base at y 36 puts the control at y 20, 16 pixels higher, with its size unchanged.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (10, 20, 45, 45));

    control.setup (17, "Cutoff", StsContStyle::knobSmall, 17);
    control.setZoom (1.5f);
    // At zoom 1.5: 10 → 15, 20 → 30, and 45 → 67.5, truncated to 67.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (15, 30, 67, 67));

    control.setZoom (0.65f);
    // At zoom 0.65: 6.5 → 6, 20 → 13, and 29.25 → 29, so scaling again starts from the unscaled
    // bounds.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (6, 13, 29, 29));
}

TEST (StsCont, ANeverSetUpControlIsSafeToShowAndToUse)
{
    StsCont control;
    // The defaults before any setup: range 0..1, value -1 and the hidden style.
    EXPECT_EQ (control.minValue, 0);
    EXPECT_EQ (control.maxValue, 1);
    EXPECT_EQ (control.value, -1);
    EXPECT_EQ (control.style, StsContStyle::hidden);

    ChangeRecorder<int> recorder (control, [&] { return control.requestedValue; });
    ComponentDriver mouse (control);
    mouse.wheel (1.0f);
    // Even unset, a wheel step reaches the owner, asking for 0.
    EXPECT_EQ (recorder.take(), std::vector<int> { 0 });

    mouse.click ({ 2, 2 });
    // Paints the unset control between the click and the read, so drawing from the defaults is
    // exercised.
    ComponentDriver::snapshot (control);
    EXPECT_EQ (recorder.take (200), std::vector<int> { 0 }) << "only the gesture end";
}
}
