/*
 * Tests for TS_Class, a touch pad whose horizontal and vertical StsCont children carry the X and Y
 * values, and for StsLabArr, a row of text cells that shows values for a while. PadFixture places
 * the pad at zoom 1 at the origin and records each axis separately. Its commit plays the owner: it
 * writes a value into both axes and then into the pad. The drag and release tests depend on this,
 * because an axis sends nothing for a request equal to its shown value. ReadoutFixture sets up a
 * read-out with four prefixes and finds which columns hold ink.
 */
#include "ControlTesting.h"
#include "StsLabArr.h"
#include "TS_Class.h"

using namespace ControlTesting;

namespace
{
struct AxisView
{
    int changeCode, requestedValue;
    bool operator== (const AxisView& o) const { return changeCode == o.changeCode && requestedValue == o.requestedValue; }
};

void PrintTo (const AxisView& v, std::ostream* os)   { *os << "{code " << v.changeCode << ", requested " << v.requestedValue << "}"; }

/** A pad at zoom 1 whose owner commits every request, as the editor does. */
struct PadFixture
{
    PadFixture()
    {
        pad.setZoom (1.0f);
        pad.setTopLeftPosition (0, 0);
    }

    // Captures the axis by reference; the pad owns both axes and is declared before the recorders,
    // so it outlives them.
    ChangeRecorder<AxisView> recorderFor (StsCont& axis)
    {
        return { axis, [&axis] { return AxisView { axis.changeCode, axis.requestedValue }; } };
    }

    void commit (int x, int y)
    {
        pad.horizontalAxis->setValueAndText (x, {});
        pad.verticalAxis->setValueAndText (y, {});
        pad.setValues (x, y);
    }

    TS_Class pad;
    ComponentDriver mouse { pad };
    ChangeRecorder<AxisView> horizontal = recorderFor (*pad.horizontalAxis);
    ChangeRecorder<AxisView> vertical = recorderFor (*pad.verticalAxis);
};

TEST (TS_Class, ADragAsksEachAxisForItsPositionUpBeingHigh)
{
    struct Case { juce::Point<int> to; int x, y; };
    // The top left asks 0 and 127, the far corner 127 and 0, and points outside the pad give the
    // edge values, so Y grows upward.
    const Case cases[] =
    {
        { { 121, 86 },  64,  63 },
        { { 0, 0 },      0, 127 },
        { { 240, 171 }, 127,  0 },
        { { 400, -30 }, 127, 127 },
        { { -5, 500 },   0,   0 },
    };

    for (const auto& c : cases)
    {
        PadFixture f;
        // Committing 10, 10 first makes every case's target differ from the shown values, so each
        // axis sends its request.
        f.commit (10, 10);
        f.mouse.press ({ 20, 20 });
        // Drains the horizontal axis's press message so only the drag remains.
        f.horizontal.take();
        f.mouse.drag (c.to);

        EXPECT_EQ (f.horizontal.take(), (std::vector<AxisView> { { ControlChangeCode::valueDragged, c.x } })) << c.to.toString();
        EXPECT_EQ (f.vertical.take(), (std::vector<AxisView> { { ControlChangeCode::valueDragged, c.y } })) << c.to.toString();
        f.mouse.release();
    }
}

TEST (TS_Class, TheAxisChildrenAreInvisibleAndReadyForTheFullRange)
{
    TS_Class pad;

    for (auto* axis : { pad.horizontalAxis.get(), pad.verticalAxis.get() })
    {
        EXPECT_EQ (axis->getParentComponent(), &pad);
        // Each axis is a hidden child of the pad, used for its 0..127 range and messages rather
        // than drawn.
        EXPECT_FALSE (axis->isVisible());
        EXPECT_EQ (axis->minValue, 0);
        EXPECT_EQ (axis->maxValue, 127);
    }
}

TEST (TS_Class, ReleaseSpringsEachMovedAxisBackToTheCentreAndTheOwnerReadsThatLast)
{
    PadFixture f;
    f.commit (64, 64);
    f.mouse.press ({ 20, 20 });
    EXPECT_EQ (f.horizontal.take(), (std::vector<AxisView> { { ControlChangeCode::gestureStarted, 0 } }));

    f.mouse.drag ({ 200, 86 });    // X moves, Y stays at 64
    const auto dragX = f.horizontal.take().back().requestedValue;
    ASSERT_NE (dragX, 64);
    // Committing the dragged X matters: otherwise X would still show 64, and the spring-back
    // request for 64 would be unchanged and send nothing.
    f.commit (dragX, 64);
    f.vertical.take();

    f.mouse.release();
    EXPECT_EQ (f.horizontal.take(), (std::vector<AxisView> { { ControlChangeCode::valueDragged, 64 } }))
        << "the gesture end and the spring-back coalesce; the spring-back must be what the owner reads";
    EXPECT_TRUE (f.vertical.take().empty()) << "an axis already at the centre asks nothing";
    // After the release the pad shows X back at 64 and the cross-hair is hidden.
    EXPECT_EQ (f.pad.xValue, 64);
    EXPECT_FALSE (f.pad.crossHairShown);
}

TEST (TS_Class, AQuickSecondPressKeepsItsGesture)
{
    PadFixture f;
    f.commit (64, 64);
    f.mouse.press ({ 20, 20 });
    f.mouse.drag ({ 30, 30 });
    f.mouse.release();            // starts the 500 ms hide of the spring-back
    f.horizontal.take();

    f.mouse.press ({ 120, 86 });
    // 700 ms outlasts the 500 ms hide started by the first release, so a hidden cross-hair here
    // would mean the press didn't cancel it.
    ComponentDriver::pump (700);
    EXPECT_TRUE (f.pad.crossHairShown) << "a press cancels the pending hide";

    // A zero-millisecond take drains what is queued without pumping further.
    f.horizontal.take (0);
    f.mouse.drag ({ 0, 86 });
    EXPECT_EQ (f.horizontal.take(), (std::vector<AxisView> { { ControlChangeCode::valueDragged, 0 } }));
    f.mouse.release();
}

TEST (TS_Class, SetValuesMovesTheCrossHairAxisByAxis)
{
    struct Case { int x, y, expectedX, expectedY; };
    // -1 leaves that axis where it was, so (-1, 100) keeps X at 10 and moves Y to 100.
    const Case cases[] = { { -1, 100, 10, 100 }, { 90, -1, 90, 20 }, { -1, -1, 10, 20 }, { 0, 127, 0, 127 } };

    for (const auto& c : cases)
    {
        TS_Class pad;
        pad.setZoom (1.0f);
        pad.setValues (10, 20);
        pad.setValues (c.x, c.y);
        EXPECT_EQ (pad.xValue, c.expectedX) << c.x << ", " << c.y;
        EXPECT_EQ (pad.yValue, c.expectedY) << c.x << ", " << c.y;
        // The cursor maps value v to v × 221 / 128 across and (127 − y) × 152 / 128 down. So (0,
        // 127) puts it at the top left corner.
        EXPECT_EQ (pad.getCursorPosition(), juce::Point<float> ((float) c.expectedX * 221.0f / 128.0f,
                                                                (float) (127 - c.expectedY) * 152.0f / 128.0f));
    }
}

TEST (TS_Class, ShownValuesFromOutsideHideAfterHalfASecond)
{
    TS_Class pad;
    pad.setZoom (1.0f);
    pad.crossHairShown = true;
    pad.setValues (100, 30);

    // At 300 ms the values shown from outside are still up; waitUntil then sees them hide.
    ComponentDriver::pump (300);
    EXPECT_TRUE (pad.crossHairShown);
    EXPECT_TRUE (waitUntil ([&pad] { return ! pad.crossHairShown; }));
}

TEST (TS_Class, ZoomPlacesThePadAtItsSpotAndDrawsTheCrossHairScaled)
{
    TS_Class pad;
    pad.setZoom (1.5f);
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (970, 351, 361, 258));

    pad.setValues (64, 64);
    pad.crossHairShown = true;
    const auto picture = ComponentDriver::snapshot (pad);
    const auto cursor = pad.getCursorPosition();
    // The cross-hair is a 30-pixel square whose top left is the cursor position, so the dot is 15
    // pixels in on each side.
    const auto centre = cursor + juce::Point<float> (15.0f, 15.0f);   // half of the 30-pixel square

    EXPECT_EQ (picture.getPixelAt ((int) centre.x, (int) centre.y), juce::Colour (0xff8d7d0e)) << "the dot";
    EXPECT_EQ (picture.getPixelAt ((int) cursor.x + 2, (int) cursor.y + 2).getAlpha(), 0) << "the square around it stays open";
    // A pixel near the left edge at the dot's height is inked, so the horizontal line runs across
    // the pad.
    EXPECT_GT (picture.getPixelAt (5, (int) centre.y).getAlpha(), 0) << "the horizontal line";
}

//==============================================================================
struct ReadoutFixture
{
    ReadoutFixture()
    {
        readout.setZoom (1.0f);
        readout.setup ("Arial", 12.0f);
        readout.prefixes = { "X: ", "Y: ", "A: ", "G: " };
        readout.setTopLeftPosition (0, 0);
    }

    /** The columns of the read-out that hold drawn pixels. */
    juce::Range<int> inkedColumns()
    {
        const auto picture = ComponentDriver::snapshot (readout);
        juce::Range<int> columns;
        bool any = false;

        for (int x = 0; x < picture.getWidth(); ++x)
            for (int y = 0; y < picture.getHeight(); ++y)
                if (picture.getPixelAt (x, y).getAlpha() > 0)
                {
                    // The first inked pixel starts the range at one column wide, and every later
                    // one widens it to include its column.
                    columns = any ? columns.getUnionWith (x) : juce::Range<int> (x, x + 1);
                    any = true;
                }

        return columns;
    }

    StsLabArr readout;
};

TEST (StsLabArr, ShowsAValueWithItsPrefixInItsColumnForHalfASecond)
{
    ReadoutFixture f;
    // At zoom 1 with a 12-point font the read-out is 241 by 14.
    EXPECT_EQ (f.readout.getBounds(), juce::Rectangle<int> (0, 0, 241, 14));

    f.readout.showValue (64, 1);
    // Cell 1 takes prefix 1, "Y: ", and its ink lies between x 60 and 120.
    EXPECT_EQ (f.readout.cells[1], "Y: 64");

    const auto columns = f.inkedColumns();
    EXPECT_GE (columns.getStart(), 60);
    EXPECT_LT (columns.getEnd(), 120);
    EXPECT_FALSE (columns.isEmpty());

    ComponentDriver::pump (300);
    // A second value at 300 ms restarts the half-second wait, so it is still shown 300 ms later.
    f.readout.showValue (65, 1);   // a later value restarts the wait
    ComponentDriver::pump (300);
    EXPECT_TRUE (f.readout.shown);
    EXPECT_TRUE (waitUntil ([&f] { return ! f.readout.shown; }));
    // Once hidden, nothing at all is drawn.
    EXPECT_TRUE (f.inkedColumns().isEmpty());
}

TEST (StsLabArr, CellsFollowTheStringArrayRules)
{
    struct Case { int cell; juce::StringArray expected; };
    // Index 3 gets its prefix. An index past the end is appended as the next element without a
    // prefix. A negative index changes nothing.
    const Case cases[] =
    {
        { 3,  { "", "", "", "G: 7" } },
        { 6,  { "", "", "", "", "7" } },    // past the end: appended, without a prefix
        { -1, { "", "", "", "" } },
    };

    for (const auto& c : cases)
    {
        ReadoutFixture f;
        f.readout.showValue (7, c.cell);
        EXPECT_EQ (f.readout.cells, c.expected) << c.cell;
    }
}

TEST (StsLabArr, TheFirstTextChangesWithoutShowing)
{
    ReadoutFixture f;
    f.readout.setFirstText ("*12 | 64");
    EXPECT_EQ (f.readout.cells[0], "*12 | 64");
    // setFirstText changes cell 0 but leaves the read-out hidden.
    EXPECT_FALSE (f.readout.shown);
}

TEST (StsLabArr, AReadoutWithoutCellsDrawsNothing)
{
    // No setup here, unlike ReadoutFixture, so the read-out has no cells and showValue adds none
    // to cellCount.
    StsLabArr readout;
    readout.setZoom (1.0f);
    readout.showValue (5, 0);
    EXPECT_EQ (readout.cellCount, 0);
    EXPECT_EQ (ComponentDriver::snapshot (readout).getPixelAt (1, 1).getAlpha(), 0);
}
}
