// The program grid as its owners use it: presses, scrolling and fills.

#include "../controls/ControlTesting.h"
#include "StsGridLib.h"

using ControlTesting::ChangeRecorder;
using Mouse = ComponentDriver::Button;

namespace
{
    // The category the fixture gives to exactly three programs;
    // ACategoryListsItsProgramsBankByBank expects those three rows and no others for it.
    constexpr int categoryOfTest = 5;

    /** A grid set up and placed as the bank panel's, listing bank C (128 rows), or
        category 5, which three programs carry: D:101, H:001 and C:128. */
    struct Grid
    {
        // View mode 0 lists one bank and any other mode lists one category, so the constructor
        // passes fill either bank index 2 or categoryOfTest.
        explicit Grid (int viewMode = 0)
        {
            grid.setBounds (170, 70, 270, 324);
            grid.applyStandardSetup();

            // Marks program 0 of bank index 7, program 100 of bank 3 and program 127 of bank 2,
            // which label as H:001, D:101 and C:128: the bank index is a letter counted from A,
            // and the program is shown one higher.
            grid.bankCopies[7]->setCategory (0, categoryOfTest);
            grid.bankCopies[3]->setCategory (100, categoryOfTest);
            grid.bankCopies[2]->setCategory (127, categoryOfTest);

            grid.fill (viewMode, viewMode == 0 ? 2 : categoryOfTest);
        }

        // One snapshot of what the grid reports: its code, selected row, bank and program. The
        // press table compares whole lists of these.
        struct Reading
        {
            int code, row, bank, program;
            bool operator== (const Reading& other) const
            {
                return code == other.code && row == other.row && bank == other.bank && program == other.program;
            }
        };

        StsGrid grid;
        // The recorder reads the grid through this lambda, so each Reading holds the four values
        // as they stood when the recorder read them.
        ChangeRecorder<Reading> reports { grid, [this] { return Reading { grid.gridCode, grid.selectedRow, grid.selectedBank, grid.selectedProgram }; } };
        ComponentDriver mouse { grid };
    };

    // Lets the test framework print a Reading in failure messages instead of its raw bytes.
    std::ostream& operator<< (std::ostream& out, const Grid::Reading& r)
    {
        return out << "{ code " << r.code << ", row " << r.row << ", bank " << r.bank << ", program " << r.program << " }";
    }
}

TEST (StsGrid, StartsWithoutASelection)
{
    StsGrid grid;
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_EQ (grid.selectedProgram, -1);
    EXPECT_EQ (grid.selectedBank, -1);
    EXPECT_EQ (grid.rowCount, 0);
}

TEST (StsGrid, APressReportsTheRowItSelectedAndTheColumnOfARightPress)
{
    struct Case
    {
        const char* what;
        int viewMode, firstRow;
        juce::Point<int> at;
        Mouse button;
        std::vector<Grid::Reading> expected;   // empty: no report
    };

    using R = Grid::Reading;
    // With 9 rows in the 324-pixel height, y 40 is the second visible row, so at firstRow 100 it
    // selects row 101. A y of 400 lies below the grid and, at firstRow 119, selects the last row,
    // 127. Left presses report 91; right presses report 90 left of x 130 and 88 from x 130.
    // Presses at x 0, 234 or 250 report and select nothing. In mode 1 the rows are C:128, D:101
    // and H:001, so row 1 is bank 3 program 100.
    const Case cases[] =
    {
        { "left, name column",            0,   0, {  95, 40 }, Mouse::left,  { R { 91, 1, 2, 1 } } },
        { "right at 95, name",            0,   0, {  95, 40 }, Mouse::right, { R { 90, 1, 2, 1 } } },
        { "right at 129, name",           0,   0, { 129, 40 }, Mouse::right, { R { 90, 1, 2, 1 } } },
        { "right at 130, category",       0,   0, { 130, 40 }, Mouse::right, { R { 88, 1, 2, 1 } } },
        { "right at 139, category",       0,   0, { 139, 40 }, Mouse::right, { R { 88, 1, 2, 1 } } },
        { "left at 129 only selects",     0,   0, { 129, 40 }, Mouse::left,  { R { 91, 1, 2, 1 } } },
        { "left at 130 only selects",     0,   0, { 130, 40 }, Mouse::left,  { R { 91, 1, 2, 1 } } },
        { "left at 139 only selects",     0,   0, { 139, 40 }, Mouse::left,  { R { 91, 1, 2, 1 } } },
        { "right on the label",           0,   0, {  10, 75 }, Mouse::right, { R { 90, 2, 2, 2 } } },
        { "scrolled down",                0, 100, {  95, 40 }, Mouse::left,  { R { 91, 101, 2, 101 } } },
        { "below the last row",           0, 119, {  95, 400 }, Mouse::right, { R { 90, 127, 2, 127 } } },
        { "on the bar's edge",            0,   0, { 234, 40 }, Mouse::right, {} },
        { "on the bar",                   0,   0, { 250, 40 }, Mouse::left,  {} },
        { "on the left edge",             0,   0, {   0, 40 }, Mouse::right, {} },
        { "3 rows: left at 95",           1,   0, {  95, 40 }, Mouse::left,  { R { 91, 1, 3, 100 } } },
        { "3 rows: right at 129",         1,   0, { 129,  5 }, Mouse::right, { R { 90, 0, 2, 127 } } },
        { "3 rows: right at 130",         1,   0, { 130, 75 }, Mouse::right, { R { 88, 2, 7, 0 } } },
        { "3 rows: below the last row",   1,   0, {  95, 300 }, Mouse::left, { R { 91, 2, 7, 0 } } },
        { "3 rows: right below them",     1,   0, { 139, 300 }, Mouse::right, { R { 88, 2, 7, 0 } } },
        { "3 rows: on the bar's edge",    1,   0, { 234, 40 }, Mouse::left,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new fixture for each case, so no selection or scroll carries over from the case
        // before.
        Grid f (c.viewMode);
        f.grid.scrollToRow (c.firstRow);

        f.mouse.press (c.at, c.button);
        f.mouse.release();
        const auto reports = f.reports.take();

        EXPECT_EQ (reports, c.expected);

        // A press that reports nothing must also leave the grid with no selected row.
        if (c.expected.empty())
        {
            EXPECT_EQ (f.grid.selectedRow, -1);
        }
    }
}

TEST (StsGrid, AnEmptyListSelectsAndReportsNothing)
{
    Grid f (1);
    // No program carries category 17, so the list is empty. Presses in both columns, a thumb drag
    // and a wheel step must then neither report, select nor scroll.
    f.grid.fill (1, 17);
    ASSERT_EQ (f.grid.rowCount, 0);

    for (const auto button : { Mouse::left, Mouse::right })
    {
        f.mouse.press ({ 130, 40 }, button);
        f.mouse.release();
        f.mouse.press ({ 250, 40 });
        f.mouse.drag ({ 250, 300 });
        f.mouse.release();
        f.mouse.wheel (-1.0f);
    }

    EXPECT_TRUE (f.reports.take().empty());
    EXPECT_EQ (f.grid.selectedRow, -1);
    EXPECT_EQ (f.grid.selectedProgram, -1);
    EXPECT_EQ (f.grid.firstRow, 0);
}

TEST (StsGrid, ADoubleClickReportsAfterItsSecondPressSelected)
{
    Grid f;
    // y 80 falls in row 2 of bank C. The first press may report too; only the last report must
    // carry code 99 with the second press's selection.
    f.mouse.doubleClick ({ 95, 80 });

    const auto reports = f.reports.take();
    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back(), (Grid::Reading { 99, 2, 2, 2 }));
}

TEST (StsGrid, ScrollsByWheelThumbAndDragWithinTheRows)
{
    Grid f;
    auto& grid = f.grid;
    // Nine visible rows out of 128 leave 119 (128 - 9) as the largest first row.
    ASSERT_EQ (grid.visibleRows(), 9);
    ASSERT_EQ (grid.maximumFirstRow(), 119);

    // At the top a step up is taken and clamped, a second is only remembered,
    // and the next step down leaves the list at the top.
    f.mouse.wheel (1.0f);
    EXPECT_EQ (grid.firstRow, 0);
    EXPECT_EQ (grid.scrollValue, 0);
    f.mouse.wheel (1.0f);
    EXPECT_EQ (grid.scrollValue, -1);
    EXPECT_EQ (grid.firstRow, 0);
    f.mouse.wheel (-1.0f);
    EXPECT_EQ (grid.firstRow, 0);
    f.mouse.wheel (-3.0f);
    EXPECT_EQ (grid.firstRow, 1) << "one row per event, whatever its size";

    // Two hundred steps down are more than enough to reach the clamp at 119.
    for (int i = 0; i < 200; ++i)
        f.mouse.wheel (-1.0f);

    EXPECT_EQ (grid.firstRow, 119);

    // x 250 is on the scroll bar. Dragging its thumb to y 43 still gives the top, y 324 (the
    // grid's height) gives the bottom, and anything further stays clamped at 119.
    f.mouse.press ({ 250, 0 });
    f.mouse.drag ({ 250, 43 });
    EXPECT_EQ (grid.firstRow, 0) << "the thumb at the top";
    f.mouse.drag ({ 250, 324 });
    EXPECT_EQ (grid.firstRow, 119) << "the thumb at the bottom";
    f.mouse.drag ({ 250, 2000 });
    EXPECT_EQ (grid.firstRow, 119);
    f.mouse.release();

    // A press in the rows at y 300, followed by drags above the grid, scrolls up one row per drag
    // event, from 119 through 118 to 117. Only the press may report.
    f.mouse.press ({ 95, 300 });
    f.mouse.drag ({ 95, -10 });
    f.mouse.drag ({ 95, -20 });
    EXPECT_EQ (grid.firstRow, 117) << "a drag above the list moves one row per event";
    f.mouse.release();
    EXPECT_TRUE (f.reports.take().size() <= 1u);
}

TEST (StsGrid, TheWheelGoesOnFromWhereTheListWasScrolledTo)
{
    Grid f;
    // selectAndReveal scrolls so that row 127 is the last visible one, which puts the first row at
    // 119. The next wheel step up starts from there.
    f.grid.selectAndReveal (127);
    EXPECT_EQ (f.grid.selectedRow, 127);
    EXPECT_EQ (f.grid.firstRow, 119);

    f.mouse.wheel (1.0f);
    EXPECT_EQ (f.grid.firstRow, 118);

    // Dragging below the list scrolls back down to 119, and the wheel again continues from that
    // row.
    f.mouse.press ({ 95, 300 });
    f.mouse.drag ({ 95, 400 });
    f.mouse.release();
    EXPECT_EQ (f.grid.firstRow, 119);
    f.mouse.wheel (1.0f);
    EXPECT_EQ (f.grid.firstRow, 118) << "after a drag of the list";
}

TEST (StsGrid, RowsThatFitDoNotScroll)
{
    // Three rows fit in nine, so the wheel, a thumb drag and a reveal all leave the first row at
    // 0.
    Grid f (1);
    ASSERT_EQ (f.grid.rowCount, 3);

    f.mouse.wheel (-1.0f);
    f.mouse.press ({ 250, 0 });
    f.mouse.drag ({ 250, 300 });
    f.mouse.release();
    f.grid.selectAndReveal (2);

    EXPECT_EQ (f.grid.firstRow, 0);
}

TEST (StsGrid, ACategoryListsItsProgramsBankByBank)
{
    // Rows come in bank order, C then D then H, although the fixture marked them H, D, C. A label
    // asked for beyond rowCount gives A:001.
    Grid f (1);
    ASSERT_EQ (f.grid.rowCount, 3);
    EXPECT_EQ (f.grid.rowLabel (0), "C:128");
    EXPECT_EQ (f.grid.rowLabel (1), "D:101");
    EXPECT_EQ (f.grid.rowLabel (2), "H:001");
    EXPECT_EQ (f.grid.rowLabel (3), "A:001") << "beyond the rows";

    // A category byte above 127 is a negative category, and no row carries it.
    f.grid.bankCopies[0]->setCategory (0, 200);
    f.grid.fill (1, 200);
    EXPECT_EQ (f.grid.rowCount, 0);
    // 200 - 256 is -56, the signed reading of the byte 200, which matches the one program just
    // marked.
    f.grid.fill (1, 200 - 256);
    EXPECT_EQ (f.grid.rowCount, 1);
}

TEST (StsGrid, AFillStartsAtTheTopWithoutASelectionButKeepsTheLastOne)
{
    Grid f;
    // The press selects row 1 (program 1) of bank C, and the grid is then scrolled to row 50
    // before the refill.
    f.mouse.press ({ 95, 40 });
    f.mouse.release();
    f.grid.scrollToRow (50);

    // Filling bank index 7 (H) clears the selected row and both scroll values, but leaves
    // selectedProgram at 1. It also records the mode and value it listed.
    f.grid.fill (0, 7);
    EXPECT_EQ (f.grid.rowCount, 128);
    EXPECT_EQ (f.grid.rowLabel (127), "H:128");
    EXPECT_EQ (f.grid.selectedRow, -1);
    EXPECT_EQ (f.grid.firstRow, 0);
    EXPECT_EQ (f.grid.scrollValue, 0);
    EXPECT_EQ (f.grid.selectedProgram, 1);
    EXPECT_EQ (f.grid.listedViewMode, 0);
    EXPECT_EQ (f.grid.listedValue, 7);

    // Bank index 8 is past the eighth bank, so the fill lists no rows.
    f.grid.fill (0, 8);
    EXPECT_EQ (f.grid.rowCount, 0) << "no bank beyond the eight";
}

TEST (StsGridLib, IsTheGridInItsOwnColoursWithASmallerThumb)
{
    // Before any setup the library grid has a 31-pixel thumb and an 18-pixel bar.
    // applyStandardSetup widens the bar to 36 and already gives 128 rows, labelled A:001 without
    // any fill.
    StsGridLib grid;
    EXPECT_EQ (grid.thumbHeight, 31);
    EXPECT_EQ (grid.barWidth, 18);

    grid.setBounds (0, 0, 270, 324);
    grid.applyStandardSetup();
    EXPECT_EQ (grid.nameColour, juce::Colour (0xff80ffff));
    EXPECT_EQ (grid.barWidth, 36);
    EXPECT_EQ (grid.rowCount, 128);
    EXPECT_EQ (grid.rowLabel (60), "A:001") << "never filled";

    ComponentDriver mouse (grid);
    mouse.wheel (-1.0f);
    EXPECT_EQ (grid.firstRow, 1);
}
