/*
 * Tests the envelope editor Envel through a fixture that sizes it to its background, 288 by 107,
 * sets the four stage values, and records each change message together with the stages the owner
 * would read at that moment. The tests cover which handle a point hits, how a drag turns the mouse
 * offset into a stage value counted from the press, the gesture-start messages and the delayed
 * gesture-end message, and whether the drawn outline follows the stage values. A ComponentDriver
 * sends the mouse events and pumps messages, and FlatPictures swaps the artwork for flat colours
 * so single pixels can be checked.
 */
#include "ControlTesting.h"
#include "Envel.h"
#include "FlatPictures.h"

using namespace ControlTesting;

namespace
{
// The four stages in attack, decay, sustain, release order, held as ints so rows compare exactly.
struct Stages
{
    int attack, decay, sustain, release;
    bool operator== (const Stages& o) const
    {
        return attack == o.attack && decay == o.decay && sustain == o.sustain && release == o.release;
    }
};

void PrintTo (const Stages& s, std::ostream* os)
{
    *os << "{A " << s.attack << ", D " << s.decay << ", S " << s.sustain << ", R " << s.release << "}";
}

// What the owner saw at one change message: the code Envel set and the stages read at that moment.
struct OwnerView
{
    int changeCode;
    Stages stages;
    bool operator== (const OwnerView& o) const { return changeCode == o.changeCode && stages == o.stages; }
};

void PrintTo (const OwnerView& v, std::ostream* os)   { *os << "{code " << v.changeCode << ", "; PrintTo (v.stages, os); *os << "}"; }

/** An editor at its owner's size with an owner that reads the stage values, truncated, as the editor hub does. */
struct Fixture
{
    // Defaults of 30 on every stage give the corner positions from which the hit cases below are
    // worked out.
    explicit Fixture (Stages initial = { 30, 30, 30, 30 })
    {
        envelope.setBounds (0, 0, 288, 107);
        envelope.setEnvelope (initial.attack, initial.decay, initial.sustain, initial.release);
    }

    Stages stages() const
    {
        // Each member is cast to int, so a fractional value counts as its whole part, as it does
        // for the hub.
        return { (int) envelope.attack, (int) envelope.decay, (int) envelope.sustain, (int) envelope.release };
    }

    Envel envelope;
    ComponentDriver mouse { envelope };
    // Declared after envelope, so the recorder starts listening once the editor exists and is
    // destroyed before it.
    ChangeRecorder<OwnerView> recorder { envelope, [this] { return OwnerView { envelope.changeCode, stages() }; } };
};

//==============================================================================
TEST (Envel, HandlesAreHitInTheirOrderWithinStrictBoxes)
{
    // Each row gives the stages, a point in component coordinates and the handle expected at that
    // point.
    struct Case { Stages stages; juce::Point<int> point; Envel::Handle expected; };
    const Stages defaults { 30, 30, 30, 30 };

    // With every stage at 30 the corners lie at x 24, 31.29, 38.59, 87.22 and 94.51; the plateau at y 77.71.
    const Case cases[] =
    {
        { defaults, { 31, 23 }, Envel::attackPeak },
        { defaults, { 38, 29 }, Envel::attackPeak },
        { defaults, { 39, 23 }, Envel::noHandle },
        { defaults, { 31, 30 }, Envel::noHandle },    // 23 + 7: the boxes are open
        { defaults, { 94, 85 }, Envel::releaseEnd },
        { defaults, { 94, 78 }, Envel::sustainPlateau },   // not above 85 - 7, but inside the plateau's reach
        { defaults, { 60, 78 }, Envel::sustainPlateau },
        { defaults, { 32, 78 }, Envel::sustainPlateau },
        { defaults, { 31, 78 }, Envel::noHandle },
        { defaults, { 60, 85 }, Envel::noHandle },
        { defaults, { 5, 5 }, Envel::noHandle },
        // At full sustain after no decay the peak lies on the plateau: the peak wins.
        { { 30, 0, 255, 30 }, { 31, 23 }, Envel::attackPeak },
        { { 30, 0, 255, 30 }, { 45, 23 }, Envel::sustainPlateau },
        // With no sustain and no release the release end lies on the plateau: the end wins.
        { { 0, 0, 0, 0 }, { 72, 85 }, Envel::releaseEnd },
        { { 0, 0, 0, 0 }, { 50, 85 }, Envel::sustainPlateau },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture for each row, because the stages move the handles.
        Fixture f (c.stages);
        EXPECT_EQ (f.envelope.handleAt (c.point), c.expected) << "at " << c.point.toString();
    }
}

TEST (Envel, DragMovesAStageByTheOffsetOverOneAndAHalfFromThePressClamped)
{
    struct Case
    {
        const char* what;
        Stages initial;
        juce::Point<int> press, offset;
        Stages expected;
        juce::String readOut;   // empty: nothing changed, nothing reported
    };

    const Stages defaults { 30, 30, 30, 30 };
    const juce::Point<int> attackPeak { 31, 23 }, plateau { 60, 78 }, releaseEnd { 94, 85 };

    // The rows fit an offset divided by 1.5, added to the value at the press, rounded and clamped
    // to 0..255. For example, 1 right gives 30.67 and reads 31, 4 left gives 27.33 and reads 27,
    // and 90 left goes below zero and clamps to 0. A value stored above 255 is pulled down to 255
    // by any drag, and that counts as a change. On the plateau, horizontal movement moves decay
    // and upward movement raises sustain, so 15 up adds 10.
    const Case cases[] =
    {
        { "attack 3 right",          defaults, attackPeak, { 3, 0 },   { 32, 30, 30, 30 }, "32" },
        { "attack 1 right",          defaults, attackPeak, { 1, 0 },   { 31, 30, 30, 30 }, "31" },
        { "attack 2 right",          defaults, attackPeak, { 2, 0 },   { 31, 30, 30, 30 }, "31" },
        { "attack 4 left",           defaults, attackPeak, { -4, 0 },  { 27, 30, 30, 30 }, "27" },
        { "attack far left",         defaults, attackPeak, { -90, 0 }, { 0, 30, 30, 30 },  "0" },
        { "attack vertical",         defaults, attackPeak, { 0, -30 }, defaults, {} },
        { "attack at its maximum",   { 255, 30, 30, 30 }, { 86, 23 }, { 10, 0 }, { 255, 30, 30, 30 }, {} },
        { "attack stored above it",  { 300, 30, 30, 30 }, { 97, 23 }, { 3, 0 },  { 255, 30, 30, 30 }, "255" },
        { "plateau 15 up",           defaults, plateau, { 0, -15 },  { 30, 30, 40, 30 }, "  , 40" },
        { "plateau 3 left, 15 up",   defaults, plateau, { -3, -15 }, { 30, 28, 40, 30 }, "28 , 40" },
        { "plateau 3 right",         defaults, plateau, { 3, 0 },    { 30, 32, 30, 30 }, "32" },
        { "plateau far down",        defaults, plateau, { 0, 200 },  { 30, 30, 0, 30 },  "  , 0" },
        { "plateau far up",          defaults, plateau, { 0, -400 }, { 30, 30, 255, 30 }, "  , 255" },
        { "release 3 right",         defaults, releaseEnd, { 3, 0 },   { 30, 30, 30, 32 }, "32" },
        { "release vertical",        defaults, releaseEnd, { 0, 9 },   defaults, {} },
        { "beside every handle",     defaults, { 150, 40 }, { 30, 30 }, defaults, {} },
    };

    for (const auto& c : cases)
    {
        Fixture f (c.initial);
        f.mouse.press (c.press);
        // Discards the message the press produced, so only what the drag reports is compared.
        f.recorder.take();
        f.mouse.drag (c.press + c.offset);

        // An empty expected read-out marks a row whose drag leaves every stage as it was and so
        // must send no message.
        const auto changed = c.readOut.isNotEmpty();
        std::vector<OwnerView> reports;

        if (changed)
            reports.push_back ({ ControlChangeCode::valueDragged, c.expected });

        EXPECT_EQ (f.stages(), c.expected) << c.what;
        EXPECT_EQ (f.recorder.take(), reports) << c.what;

        if (changed)
        {
            EXPECT_EQ (f.envelope.valueText, c.readOut) << c.what;
        }
    }
}

TEST (Envel, EveryDragStepCountsFromThePressNotFromWhatTheOwnerWroteMeanwhile)
{
    Fixture f;
    f.mouse.press ({ 31, 23 });
    f.mouse.drag ({ 34, 23 });
    EXPECT_EQ (f.stages().attack, 32);

    f.envelope.setStage (0, 100);   // the owner's mirror of a knob
    EXPECT_EQ (f.stages().attack, 100) << "the silent setter stores what it is given";

    f.mouse.drag ({ 37, 23 });
    // 34, not 102: the second drag is 6 pixels from the press, so it adds 4 to the 30 held at the
    // press and ignores the 100 the owner wrote.
    EXPECT_EQ (f.stages().attack, 34);
}

TEST (Envel, ReportsTheGestureStartOnAHandleAndItsEndOneHundredMillisecondsAfterTheLastRelease)
{
    Fixture f;
    using Delivery = std::pair<int, juce::uint32>;   // code, time of delivery
    // Stamps each delivery with its arrival time, so the end can be checked to arrive at least
    // gestureEndDelayMs after the last release.
    ChangeRecorder<Delivery> timed { f.envelope, [&] { return Delivery { f.envelope.changeCode, juce::Time::getMillisecondCounter() }; } };

    f.mouse.click ({ 31, 23 });
    const auto firstRelease = juce::Time::getMillisecondCounter();
    f.mouse.press ({ 60, 78 });   // within 100 ms of the first release: the wait starts again
    ComponentDriver::pump (10);
    const auto lastRelease = juce::Time::getMillisecondCounter();   // read before the release, so never after it
    f.mouse.release();

    // If the clicks were further apart than the delay, the first gesture could have ended between
    // them, and the single-end check below would not hold.
    if (lastRelease - firstRelease >= Envel::gestureEndDelayMs)
        GTEST_SKIP() << "the machine took " << (lastRelease - firstRelease) << " ms between the clicks";

    // The two starts may reach the owner as one message; the end comes once, after the
    // second release. A loaded machine may deliver it late, so wait for it up to a deadline.
    std::vector<Delivery> deliveries;
    // Pumps in 50 ms slices until the latest delivery is the gesture end or about 3 seconds have
    // passed.
    for (auto waited = 0; waited < 3000 && (deliveries.empty() || deliveries.back().first != ControlChangeCode::gestureEnded); waited += 50)
        for (auto& d : timed.take (50))
            deliveries.push_back (d);

    ASSERT_FALSE (deliveries.empty());
    const auto end = deliveries.back();
    deliveries.pop_back();

    EXPECT_EQ (end.first, ControlChangeCode::gestureEnded);
    EXPECT_GE (end.second - lastRelease, (juce::uint32) Envel::gestureEndDelayMs);
    // At least one start must come before the end; the loop below allows the two starts to arrive
    // merged as one change message.
    EXPECT_FALSE (deliveries.empty());

    for (const auto& d : deliveries)
        EXPECT_EQ (d.first, ControlChangeCode::gestureStarted) << "one gesture end for both clicks";

    f.mouse.press ({ 150, 40 });
    EXPECT_TRUE (timed.take().empty()) << "a press beside the handles starts nothing";
}

TEST (Envel, DrawsTheOutlineTheStageValuesGive)
{
    // A blue background under a transparent glass overlay, so any pixel the outline's fill does
    // not cover reads as pure blue.
    FlatPictures pictures { { "envelope_background_png", juce::Colours::blue, 288, 107 },
                            { "glass_overlay_png", juce::Colours::transparentBlack, 210, 66 } };
    Fixture f;
    const juce::Colour fill { 0xff5f4405 };
    const juce::Point<int> abovePlateau { 60, 50 };

    // With every stage at 30 the plateau lies at y 77.71, so (60, 82) falls inside the filled
    // outline and (60, 50) lies above it on bare background.
    EXPECT_EQ (ComponentDriver::snapshot (f.envelope).getPixelAt (60, 82), fill);
    EXPECT_EQ (ComponentDriver::snapshot (f.envelope).getPixelAt (abovePlateau.x, abovePlateau.y), juce::Colours::blue);

    // Stage 2 is sustain; at 255 the plateau rises to the top, so the point that was above it is
    // now filled, even though setStage sends no message.
    f.envelope.setStage (2, 255);
    EXPECT_EQ (ComponentDriver::snapshot (f.envelope).getPixelAt (abovePlateau.x, abovePlateau.y), fill)
        << "a silent setter redraws";

    // With no sustain the plateau sinks to the release end's level, at y 85 in the hit cases,
    // leaving (60, 82) above the fill on background.
    f.envelope.setEnvelope (30, 30, 0, 30);
    EXPECT_EQ (ComponentDriver::snapshot (f.envelope).getPixelAt (60, 82), juce::Colours::blue);
}
}
