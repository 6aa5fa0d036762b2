// The bank panel, the library view and the write dialog as components: what
// their presses record and send, before any hub acts on it.

#include "../controls/ControlTesting.h"
#include "BankComp.h"
#include "TransferTesting.h"
#include "WriteSnd.h"

using ControlTesting::ChangeRecorder;

namespace
{
    // Fixture that records what the bank panel shows after each press, so a test can compare the
    // panel code and the view in one value.
    struct Panel
    {
        struct Reading
        {
            int code, viewMode, viewValue;
            bool operator== (const Reading& o) const   { return code == o.code && viewMode == o.viewMode && viewValue == o.viewValue; }
        };

        BankComp bank;
        // Each recorded entry is a snapshot of the panel's code, view mode and view value, taken
        // by this lambda when the recorder records.
        ChangeRecorder<Reading> reports { bank, [this] { return Reading { bank.panelCode, bank.viewMode, bank.viewValue }; } };
    };

    std::ostream& operator<< (std::ostream& out, const Panel::Reading& r)
    {
        return out << "{ " << r.code << ", view " << r.viewMode << ", " << r.viewValue << " }";
    }
}

//==============================================================================
TEST (BankComp, EachButtonRecordsItsCodeAndView)
{
    Panel f;
    ASSERT_EQ (f.bank.getBounds().getWidth(), 500);
    ASSERT_EQ (f.bank.bankButtons.size(), 8);
    EXPECT_EQ (f.bank.bankButtons[7]->text, "BANK H-XL");
    // The eighth bank button sits 32 pixels per step below the first, so its top is 75 + 32 * 7 =
    // 299.
    EXPECT_EQ (f.bank.bankButtons[7]->getBounds(), juce::Rectangle<int> (85, 75 + 32 * 7, 70, 24));
    EXPECT_EQ (f.bank.grid.getBounds(), juce::Rectangle<int> (170, 70, 270, 324));
    EXPECT_EQ (f.bank.grid.barWidth, 36);

    struct Case { StsBut* button; Panel::Reading expected; };

    // The cases run in order and share one panel, so each expected view comes from earlier
    // presses. The category press sets view mode 1 and value 0, and the bank C press resets it to
    // mode 0 and value 2. The file, MIDI, presets and loaded-data presses then change only the
    // code and leave that view in place.
    const Case cases[] =
    {
        { f.bank.bankButtons[7],              { 200, 0, 7 } },
        { f.bank.categoryButton.get(),        { 200, 1, 0 } },
        { f.bank.bankButtons[2],              { 200, 0, 2 } },
        { f.bank.fileButton.get(),            { 890, 0, 2 } },
        { f.bank.midiButton.get(),            { 891, 0, 2 } },
        { f.bank.presetsButton.get(),         { 201, 0, 2 } },
        { f.bank.useLoadedDataButton.get(),   { 206, 0, 2 } },
    };

    for (const auto& c : cases)
    {
        clickButton (*c.button);
        EXPECT_EQ (f.reports.take(), std::vector<Panel::Reading> { c.expected }) << c.button->text;
    }

    // After its single press in the table, the loaded-data button has been switched on.
    EXPECT_TRUE (f.bank.useLoadedDataButton->isOn);
}

TEST (BankComp, TwoPressesBeforeTheOwnerRunsReachItAsTheSecond)
{
    Panel f;
    // Both presses happen before the recorder takes a reading, so only one entry appears. It holds
    // the category press's values, not those of bank E.
    ComponentDriver (*f.bank.bankButtons[4]).press ({ 5, 5 });
    ComponentDriver (*f.bank.categoryButton).press ({ 5, 5 });

    EXPECT_EQ (f.reports.take(), (std::vector<Panel::Reading> { { 200, 1, 0 } }));
}

TEST (BankComp, LibraryUncoversTheLibraryViewWithoutTellingAnyone)
{
    Panel f;
    EXPECT_FALSE (f.bank.libComp.isVisible());

    clickButton (*f.bank.libraryButton);
    EXPECT_TRUE (f.reports.take().empty());
    EXPECT_TRUE (f.bank.libComp.isVisible());
    EXPECT_EQ (f.bank.libComp.getBounds(), juce::Rectangle<int> (0, 0, 500, 444));

    // Its own presses turn into codes that the bank panel keeps to itself.
    auto& library = f.bank.libComp;
    // The library view has its own code and its own recorder, separate from the bank panel's.
    ChangeRecorder<int> libraryReports (library, [&library] { return library.panelCode; });

    for (auto* button : { library.fileButton.get(), library.midiButton.get(), library.presetsButton.get(), library.blankButtons.getLast() })
        clickButton (*button);

    ComponentDriver (library.useLoadedDataLamp).click ({ 5, 7 });

    // The lamp click comes last, so its code 206 is the final one recorded.
    EXPECT_EQ (libraryReports.take().back(), 206);
    EXPECT_TRUE (library.useLoadedDataLamp.isOn);
    EXPECT_FALSE (library.libraryButton->isVisible());
    EXPECT_EQ (library.blankButtons.size(), 32);
    // None of the library's codes reach the bank panel: it records nothing new and its code stays
    // 0.
    EXPECT_TRUE (f.reports.take().empty());
    EXPECT_EQ (f.bank.panelCode, 0);
}

//==============================================================================
namespace
{
    struct Dialog
    {
        Dialog()
        {
            // Gives every slot of every bank copy a distinct name, for example bank 2, slot 5
            // becomes "Program 2005".
            for (int bank = 0; bank < StsGrid::numBankCopies; ++bank)
                for (int slot = 0; slot < 128; ++slot)
                    dialog.grid.bankCopies[(size_t) bank]->setProgramName (slot, "Program " + juce::String (bank * 1000 + slot));
        }

        // The target row 9 shows up as the selected row and as "A:010" on the display, and the
        // name spans both twelve-character halves.
        WriteSnd dialog { 0, 9, "Bright Lead Brass Stack", 7, ProgramRecord(), 0 };
        ChangeRecorder<int> reports { dialog, [this] { return dialog.panelCode; } };
    };
}

TEST (WriteSnd, OpensOnItsTargetAndOnlyTheGridChangesTheSlot)
{
    Dialog f;
    auto& d = f.dialog;
    EXPECT_EQ (d.lcd.bankAndProgramText, "A:010");
    EXPECT_EQ (d.lcd.categoryText, "Bright Lead");
    EXPECT_EQ (d.grid.selectedRow, 9);
    EXPECT_EQ (d.grid.visibleRows(), 8);
    EXPECT_EQ (d.grid.firstRow, 9);

    clickButton (*d.bankButtons[3]);
    // Posted messages must be delivered before the grid and display reflect the press.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (d.grid.rowLabel (0), "D:001");
    // Only the grid's listing changes: its first row now reads D:001 while the write target stays
    // A:010.
    EXPECT_EQ (d.lcd.bankAndProgramText, "A:010") << "a bank button only lists the bank";

    clickButton (*d.bankButtons[2]);
    ASSERT_TRUE (deliverPostedMessages());
    ComponentDriver grid (d.grid);
    // A right-button press at y = 5 * 36 + 10 lands in the sixth row, which the display shows as
    // C:006.
    grid.press ({ 95, 5 * 36 + 10 }, ComponentDriver::Button::right);
    grid.release();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (d.lcd.bankAndProgramText, "C:006");

    // A double click on the bar reaches the dialog without a new selection.
    grid.doubleClick ({ 250, 10 });
    // The target stays at C:006 because the double click selects no new row.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (d.lcd.bankAndProgramText, "C:006");

    clickButton (*d.categoryButton);
    // The category button reports code 200, the same code the bank panel uses for its own category
    // press.
    EXPECT_EQ (f.reports.take(), std::vector<int> { 200 });
}

TEST (WriteSnd, ADoubleClickBeforeAnySelectionKeepsTheTarget)
{
    Dialog f;
    // With no row chosen yet, the double click leaves the constructor's target in place.
    ComponentDriver (f.dialog.grid).doubleClick ({ 250, 10 });
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (f.dialog.lcd.bankAndProgramText, "A:010");
}

TEST (WriteSnd, RenameTakesTwelveCharacterHalves)
{
    struct Case { juce::String first, second, expected; };

    // Each half is cut or padded to twelve characters, so the name is always 24 long. For example,
    // "Thirteen char" loses its last "r" and "x" gains eleven spaces.
    const Case cases[] =
    {
        { "Warm", "", "Warm                    " },
        { "Twelve chars", "and a dozen!", "Twelve charsand a dozen!" },
        { "Thirteen char", "x", "Thirteen cha" "x           " },
    };

    Dialog f;

    // One dialog is reused, and each rename replaces the whole name, so no earlier case leaks into
    // the next one.
    for (const auto& c : cases)
    {
        f.dialog.applyRename (c.first, c.second);
        EXPECT_EQ (f.dialog.lcd.name, c.expected);
        // The first display line is the first half alone.
        EXPECT_EQ (f.dialog.lcd.nameLine1, c.expected.substring (0, 12));
    }
}

TEST (WriteSnd, TheRenameBoxShowsTheHalvesAndItsButtonsDecide)
{
    Dialog f;
    auto& d = f.dialog;

    d.openRenameDialog (d.lcd.name);
    ASSERT_NE (d.renameDialog, nullptr);
    EXPECT_TRUE (d.renameOpen);
    EXPECT_EQ (d.renameDialog->getBounds(), juce::Rectangle<int> (146, 16, 120, 62));
    // The 23-character name splits at twelve, so the first half keeps its trailing space and the
    // second half is the remaining eleven characters.
    EXPECT_EQ (d.renameDialog->firstEditor.getText(), "Bright Lead ");
    EXPECT_EQ (d.renameDialog->secondEditor.getText(), "Brass Stack");

    // Typing stops at twelve characters.
    d.renameDialog->firstEditor.setText ({});
    d.renameDialog->firstEditor.insertTextAtCaret ("A much longer name");
    EXPECT_EQ (d.renameDialog->firstEditor.getText(), "A much longe");

    clickButton (*d.renameDialog->cancelButton);
    // The box closes only once posted messages are delivered, which is why the pointer is checked
    // after this call.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (d.renameDialog, nullptr);
    EXPECT_FALSE (d.renameOpen);
    EXPECT_EQ (d.lcd.name, "Bright Lead Brass Stack") << "Cancel keeps the name";

    d.openRenameDialog (d.lcd.name);
    d.renameDialog->firstEditor.setText ("Warm");
    d.renameDialog->secondEditor.setText ({});
    clickButton (*d.renameDialog->okButton);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (d.renameDialog, nullptr);
    // "Warm" is padded to twelve characters and the empty second half to twelve spaces.
    EXPECT_EQ (d.lcd.name, "Warm                    ");
}

TEST (WriteSnd, AnOpenRenameIsAppliedWhenTheDialogIsConfirmed)
{
    Dialog f;
    auto& d = f.dialog;
    // With no rename box open, the call leaves the name untouched.
    d.applyOpenRename();
    EXPECT_EQ (d.lcd.name, "Bright Lead Brass Stack") << "nothing open, nothing changes";

    d.openRenameDialog (d.lcd.name);
    d.renameDialog->firstEditor.setText ("Soft Pad");
    d.applyOpenRename();
    EXPECT_EQ (d.renameDialog, nullptr);
    // The untouched second editor still holds "Brass Stack", so it is padded and appended after
    // "Soft Pad    ".
    EXPECT_EQ (d.lcd.name, "Soft Pad    Brass Stack ");
}
