/*
 * Checks the program display's bank and program text, how it splits a name into two lines, which
 * line a click answers and how its size scales with zoom. Also checks that the MIDI lamp stays lit
 * while it keeps being lit, goes out on its own afterwards and draws a red dot only while lit.
 */
#include "ControlTesting.h"
#include "LCD_Comp.h"
#include "Midi_Led.h"

using namespace ControlTesting;

namespace
{
TEST (LCD_Comp, ShowsTheBankLetterAndTheProgramNumberFromOne)
{
    struct Case { int bank, program; const char* expected; };
    const Case cases[] =
    {
        { 0, 0, "A:001" }, { 0, 8, "A:009" }, { 0, 9, "A:010" }, { 2, 98, "C:099" }, { 2, 99, "C:100" }, { 7, 127, "H:128" },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display;
        display.setBankAndProgram (c.bank, c.program);
        EXPECT_EQ (display.bankAndProgramText, c.expected);
    }
}

TEST (LCD_Comp, SplitsTheNameIntoTwoLinesOfTwelve)
{
    struct Case { const char* name; const char* line1; const char* line2; };
    const Case cases[] =
    {
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKL", "MNOPQRSTUVWX" },
        { "Brass", "Brass", "" },
        { "Twelve Chars", "Twelve Chars", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display;
        // Bank 1 and program 5 in every case, hence B:006.
        display.setAll (1, 5, 3, c.name, "Strings");
        EXPECT_EQ (display.nameLine1, c.line1) << c.name;
        EXPECT_EQ (display.nameLine2, c.line2) << c.name;
        EXPECT_EQ (display.categoryText, "Strings");
        EXPECT_EQ (display.category, 3);
        EXPECT_EQ (display.bankAndProgramText, "B:006");
    }
}

TEST (LCD_Comp, AClickReportsItsLineWithTheGapBetweenAnsweringNothing)
{
    struct Case { float zoom; int y, area; };
    const Case cases[] =
    {
        { 1.5f, 26, 1 }, { 1.5f, 27, 2 }, { 1.5f, 60, 2 }, { 1.5f, 72, 0 }, { 1.5f, 73, 0 }, { 1.5f, 75, 0 }, { 1.5f, 76, 3 },
        { 1.0f, 17, 1 }, { 1.0f, 47, 2 }, { 1.0f, 49, 0 }, { 1.0f, 51, 3 },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display;
        display.setPositionAndZoom (0, 0, c.zoom);
        ChangeRecorder<int> recorder (display, [&] { return display.clickedArea; });
        ComponentDriver (display).press ({ 40, c.y });

        // Area 0 is still stored in clickedArea, but no report is expected for it.
        const auto expected = c.area == 0 ? std::vector<int> {} : std::vector<int> { c.area };
        EXPECT_EQ (recorder.take(), expected) << "zoom " << c.zoom << " y " << c.y;
        EXPECT_EQ (display.clickedArea, c.area);
    }
}

TEST (LCD_Comp, TakesAScaledPositionAndScalesItsSize)
{
    LCD_Comp display;
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 123, 68));
    // The position is taken as given while the size is scaled and truncated: 123 × 0.65 = 79.95
    // gives 79, and 68 × 0.65 = 44.2 gives 44.
    display.setPositionAndZoom (457, 40, 0.65f);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (457, 40, 79, 44));
}

//==============================================================================
TEST (Midi_Led, StaysLitWhileLitAgainAndGoesOutTwoHundredMillisecondsAfterTheLast)
{
    Midi_Led lamp;

    for (int i = 0; i < 4; ++i)
    {
        // Lit again every 100 ms, the lamp never reaches its 200 ms timeout.
        lamp.setLit (true);
        ComponentDriver::pump (100);
        EXPECT_TRUE (lamp.isLit()) << i;
    }

    EXPECT_TRUE (waitUntil ([&lamp] { return ! lamp.isLit(); }));

    lamp.setLit (true);
    // Switching off explicitly needs no wait.
    lamp.setLit (false);
    EXPECT_FALSE (lamp.isLit()) << "out at once";
}

TEST (Midi_Led, DrawsARedDotOnlyWhileLit)
{
    Midi_Led lamp;
    EXPECT_EQ (lamp.getBounds(), juce::Rectangle<int> (0, 0, 8, 8));
    // Unlit, the centre pixel is fully transparent.
    EXPECT_EQ (ComponentDriver::snapshot (lamp).getPixelAt (3, 3).getAlpha(), 0);

    lamp.setLit (true);
    EXPECT_EQ (ComponentDriver::snapshot (lamp).getPixelAt (3, 3), juce::Colour (0xffff0000));
}
}
