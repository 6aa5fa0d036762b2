// The librarian end to end: the bank panel, its menus, the program display's
// menus and the write dialog, in the editor of a plug-in on the simulated
// synthesizer.

#include "codec/PackedProgram.h"
#include "TransferTesting.h"

using Mouse = ComponentDriver::Button;

namespace
{
    // Banks are indexed from 0, and a bank's letter is 'A' plus its index, as bankItems builds it:
    // C is 2, D is 3, E is 4 and H, the eighth, is 7.
    constexpr int bankC = 2, bankD = 3, bankE = 4, bankH = 7;

    using Heard::controller;
    using Heard::programChange;
    using Heard::programDump;

    /** Clicks a grid's row as it stands on screen, in the name column unless told otherwise. */
    void clickRow (StsGrid& grid, int row, Mouse button = Mouse::left, int x = 95)
    {
        // The y is taken from the row's place in the scrolled list, 10 pixels below its top edge.
        // For example, row 64 with firstRow 60 is clicked at 4 * rowHeight + 10. A row above
        // firstRow gives a negative y. An x of 135 hits the category column, which the tests use
        // to open the categories menu.
        ComponentDriver (grid).click ({ x, (row - grid.firstRow) * grid.rowHeight + 10 }, button);
    }

    // One image per bank in bank order, so that a whole model can be compared before and after an
    // action with a single EXPECT_EQ.
    std::vector<juce::MemoryBlock> imagesOf (MidiCntrState& model)
    {
        std::vector<juce::MemoryBlock> images;

        for (int bank = 0; bank < MidiCntrState::numBanks; ++bank)
            images.push_back (model.getBank (bank)->getBankImage());

        return images;
    }

    /** The ids and texts of a menu's items, separators as id 0 and "-". */
    std::vector<std::pair<int, juce::String>> idsAndTexts (const juce::PopupMenu& menu)
    {
        // The order of the pairs follows the menu, so comparing against an expected vector also
        // checks where each item and separator sits.
        std::vector<std::pair<int, juce::String>> items;

        // Only the menu's own items are read. A submenu is checked by passing an item's subMenu
        // here again, as the tests do.
        for (const auto& item : ScriptedMenus::itemsOf (menu))
            items.emplace_back (item.id, item.separator ? juce::String ("-") : item.text);

        return items;
    }

    // Builds the pairs a bank submenu is expected to hold. For example, bankItems (100, 7) gives
    // ids 100 to 106 named "Bank A" to "Bank G". The load items use ids from 1, the save and
    // transmit items ids from 100.
    std::vector<std::pair<int, juce::String>> bankItems (int firstId, int count)
    {
        std::vector<std::pair<int, juce::String>> items;

        for (int bank = 0; bank < count; ++bank)
            items.emplace_back (firstId + bank, "Bank " + juce::String::charToString ((juce::juce_wchar) ('A' + bank)));

        return items;
    }
}

/** The editor with the hub's librarian in reach. */
class LibrarianTest : public EditorTest
{
protected:
    BankComp& bankPanel() const   { return hub().getBankComp(); }
    StsGrid& bankGrid() const     { return bankPanel().grid; }

    // The app bar's bank button toggles the panel: pressing it while the panel is open closes it,
    // as the closing tests rely on.
    void openBankPanel()    { pressAndSettle (*hub().getAppBar().bankButton); }
    void openWriteDialog()  { pressAndSettle (*hub().getAppBar().writeButton); }

    /** Presses a button of the editor and lets the hub act, menus included. */
    void pressAndSettle (StsBut& button)
    {
        clickButton (button);
        // Without settling, the hub's reaction to the click, including a menu it opens and the
        // scripted answer to it, would not have happened yet when the test checks.
        settle();
    }

    void clickRowAndSettle (StsGrid& grid, int row, Mouse button = Mouse::left, int x = 95)
    {
        // The click and settle are kept together so that a right press has already shown its menu,
        // and acted on the chosen item, by the time the test looks.
        clickRow (grid, row, button, x);
        settle();
    }

    /** Lets everything the last action caused arrive, then forgets what was heard. */
    void forgetTraffic()
    {
        // Waiting for quiet comes first. Clearing at once would let late messages from the
        // previous action arrive afterwards and be counted against the next one.
        heardWhenQuiet();
        synth.clearReceived();
        host.clear();
    }
};

//==============================================================================
TEST_F (LibrarianTest, BankHShowsTheModelsEighthBank)
{
    // Names are stored padded to 24 characters. The 17 characters set here read back with 7
    // trailing spaces, as the last check shows.
    model().getBank (bankH)->setProgramName (0, "Fresh Bank H Name");
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankH]);

    // viewMode 0 lists a bank, with viewValue as its index. viewMode 1 lists a category, as the
    // category tests show.
    EXPECT_EQ (bankPanel().viewMode, 0);
    EXPECT_EQ (bankPanel().viewValue, bankH);
    ASSERT_EQ (bankGrid().rowCount, 128);
    EXPECT_EQ (bankGrid().rowLabel (0), "H:001");
    EXPECT_EQ (bankGrid().rowLabel (127), "H:128");
    // bankCopies are the grid's own copies of the banks, so this checks that the grid was
    // refreshed from the model and not only the model itself.
    EXPECT_EQ (bankGrid().bankCopies[bankH]->getBankImage(), model().getBank (bankH)->getBankImage());
    EXPECT_EQ (bankGrid().bankCopies[bankH]->getProgramName (0), "Fresh Bank H Name       ");
}

TEST_F (LibrarianTest, WithUseLoadedDataARowClickSendsThatSlotAsTheEditBuffer)
{
    openBankPanel();
    pressAndSettle (*bankPanel().useLoadedDataButton);
    pressAndSettle (*bankPanel().bankButtons[bankD]);
    // The current program is moved to A:010 so the test can show that the row click leaves it
    // there.
    model().selectProgram (0, 9, false, false);
    // Cleared after the setup so that the one message expected below can only come from the row
    // click.
    forgetTraffic();

    clickRowAndSettle (bankGrid(), 40);

    const auto heardNow = heardWhenQuiet();
    const auto slot = model().getBank (bankD)->getProgram (40);
    ASSERT_EQ (heardNow.size(), 1u);
    // With use-loaded-data on, the click sends the slot packed as an edit-buffer dump, addressed
    // with the model's device id, and nothing else.
    EXPECT_EQ (heardNow[0], toBytes (SysexMessages::makeEditBufferDump (packProgram (slot), (juce::uint8) model().deviceId.load())));
    EXPECT_EQ (model().getEditHolder().getEditProgram(), slot);
    // The click loads the edit buffer only: the current bank and program stay at A:010.
    EXPECT_EQ (model().currentBank, 0);
    EXPECT_EQ (model().currentProgram, 9);
    EXPECT_EQ (host.count ('v'), 0);
    EXPECT_EQ (panel().lcd->name, model().getBank (bankD)->getProgramName (40));
}

TEST_F (LibrarianTest, WithoutUseLoadedDataARowClickSelectsBankAndProgramThroughTheHost)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankC]);
    forgetTraffic();

    clickRowAndSettle (bankGrid(), 5);

    // A bank select comes as controller 0 with 0 and controller 32 with the bank index, followed
    // by the program change.
    EXPECT_EQ (heard (3), (std::vector<Bytes> { controller (0, 0), controller (32, bankC), programChange (5) }));
    // The host's parameters are normalised: bank C gives 2 / 6, about 0.333, and program 5 gives 5
    // / 127, about 0.039.
    EXPECT_TRUE (host.has (HostParameter::bank, (float) bankC / 6.0f));
    EXPECT_TRUE (host.has (HostParameter::program, 5.0f / 127.0f));
    EXPECT_EQ (model().currentBank, bankC);
    EXPECT_EQ (model().currentProgram, 5);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (bankC)->getProgram (5));
    EXPECT_EQ (synth.getCurrentBank(), bankC);
    EXPECT_EQ (synth.getCurrentProgram(), 5);
}

TEST_F (LibrarianTest, OpeningAtTheLastProgramScrollsAsFarAsTheListGoes)
{
    // Selecting E:128 before the panel opens means the panel must scroll to the last row when it
    // first lists the bank.
    model().selectProgram (bankE, 127, false, false);
    openBankPanel();

    EXPECT_EQ (bankGrid().listedValue, bankE);
    EXPECT_EQ (bankGrid().selectedRow, 127);
    // With row 127 at the bottom and firstRow 119, nine rows fit on screen. The list never scrolls
    // past its end.
    EXPECT_EQ (bankGrid().firstRow, 119);

    // A positive wheel step moves the list back by one row.
    ComponentDriver (bankGrid()).wheel (1.0f);
    EXPECT_EQ (bankGrid().firstRow, 118);
}

TEST_F (LibrarianTest, TheBankPanelSitsBesideTheScaledEditorPanelAtEverySize)
{
    openBankPanel();

    struct Case { int width, height; };

    for (const auto c : { Case { 978, 480 }, Case { 1279, 628 }, Case { 1505, 739 }, Case { 500, 480 }, Case { 400, 300 } })
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, c.height);
        // Each resize is settled so that the hub has laid out the panels before the bounds are
        // checked.
        settle (10);

        // The editor panel is scaled to the width left beside the 500-pixel bank panel, and never
        // below minimumScale. For example, at 1279 the scale is 779 / 1505, about 0.518, giving a
        // panel 779 wide. At 400 the difference is negative, so the minimum applies.
        const auto expectedScale = juce::jmax (MainComp::minimumScale, (float) (c.width - 500) / 1505.0f);
        EXPECT_EQ (bankPanel().getBounds(), juce::Rectangle<int> (0, 23, 500, 444));
        EXPECT_TRUE (bankPanel().isVisible());
        EXPECT_FLOAT_EQ (hub().getScale(), expectedScale);
        EXPECT_EQ (panel().getX(), 500);
        EXPECT_EQ (panel().getWidth(), (int) (expectedScale * 1505.0f));
        // A snapshot at each size checks that the hub can still paint there, including at the
        // minimum scale.
        EXPECT_FALSE (ComponentDriver::snapshot (hub()).isNull());
    }

    // Closing moves the bank panel off screen to the left and gives the editor panel its place at
    // x 0 again.
    pressAndSettle (*hub().getAppBar().bankButton);
    EXPECT_EQ (bankPanel().getX(), -500);
    EXPECT_FALSE (bankPanel().isVisible());
    EXPECT_EQ (panel().getX(), 0);
}

TEST_F (LibrarianTest, ClosingTheBankPanelPutsTheLibraryViewAway)
{
    // The point is taken in the bank panel's own coordinates, where the library view lies over the
    // FILE button when it is shown.
    const auto fileButtonCentre = bankPanel().fileButton->getBounds().getCentre();
    const auto coveredByLibrary = [&]
    {
        // A hit on the library view or any child of it means the library covers the bank panel's
        // FILE button.
        auto* hit = bankPanel().getComponentAt (fileButtonCentre);
        return hit == &bankPanel().libComp || bankPanel().libComp.isParentOf (hit);
    };

    openBankPanel();
    pressAndSettle (*bankPanel().libraryButton);
    ASSERT_TRUE (coveredByLibrary());

    // Still inert: its FILE opens no menu.
    pressAndSettle (*bankPanel().libComp.fileButton);
    EXPECT_TRUE (menus.shown.empty());

    // The first press closes the panel with the library still up, and the second opens it again.
    // This checks that a reopened panel starts without the library.
    openBankPanel();
    ASSERT_FALSE (hub().isPanelOpen (PanelId::bankPanel));
    openBankPanel();

    EXPECT_FALSE (bankPanel().libComp.isVisible());
    EXPECT_FALSE (coveredByLibrary());

    // The bank panel's own FILE works again.
    pressAndSettle (*bankPanel().fileButton);
    EXPECT_EQ (menus.shown.size(), 1u);
}

TEST_F (LibrarianTest, TheBankPanelTakesTheAdvancedPanelsPlace)
{
    pressAndSettle (*hub().getAppBar().advancedButton);
    ASSERT_TRUE (hub().isPanelOpen (PanelId::advancedPanel));
    // The advanced panel replaces the editor panel, which is hidden while it is open.
    ASSERT_FALSE (panel().isVisible());

    openBankPanel();

    EXPECT_FALSE (hub().isPanelOpen (PanelId::advancedPanel));
    EXPECT_TRUE (panel().isVisible());
    EXPECT_EQ (panel().getX(), 500);

    // Pressing the advanced button again while the bank panel is open must not bring the advanced
    // panel back.
    pressAndSettle (*hub().getAppBar().advancedButton);
    EXPECT_FALSE (hub().isPanelOpen (PanelId::advancedPanel)) << "not beside the bank panel";
}

//==============================================================================
TEST_F (LibrarianTest, ABankFileSavedFromCLoadsIntoE)
{
    // Bank C is given factory content first so that the saved and loaded bytes differ from what
    // bank E already holds.
    model().getBank (bankC)->loadFactoryBank (4, 3);
    const auto file = dataFolder.getChildFile ("saved.vobn");
    chooser.answers = { file };
    openBankPanel();

    // The scripted answer is queued before the menu opens: 100 + 2 is "Save Program Bank", "Bank
    // C".
    menus.choose (100 + bankC);
    pressAndSettle (*bankPanel().fileButton);

    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    // The five items are the load submenu, a separator, the save submenu, a separator and Close
    // (400). Both submenus offer banks A to G only.
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "Load Program Bank To ");
    EXPECT_EQ (idsAndTexts (*items[0].subMenu), bankItems (1, 7));
    EXPECT_EQ (items[2].text, "Save Program Bank ");
    EXPECT_EQ (idsAndTexts (*items[2].subMenu), bankItems (100, 7));
    EXPECT_EQ (items[4].id, 400);
    EXPECT_EQ (items[4].text, "Close");

    const auto saved = fileContent (file);
    // 19072 bytes is 128 program dumps of 149 bytes each, the same dump size the program files in
    // these tests use.
    ASSERT_EQ (saved.getSize(), 19072u);
    EXPECT_EQ (saved, model().getBank (bankC)->exportBankDumps());
    EXPECT_TRUE (chooser.requests[0].save);
    EXPECT_EQ (chooser.requests[0].initialFile.getFileName(), "Program Bank C.vobn");

    // Bank D is listed before loading into E, so the grid showing E afterwards proves that loading
    // switches the view.
    pressAndSettle (*bankPanel().bankButtons[bankD]);
    forgetTraffic();
    menus.choose (1 + bankE);
    pressAndSettle (*bankPanel().fileButton);

    EXPECT_EQ (model().getBank (bankE)->exportBankDumps(), model().getBank (bankC)->exportBankDumps());
    EXPECT_EQ (bankGrid().listedValue, bankE) << "the loaded bank is shown";
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LibrarianTest, AFileThatIsNoBankFileLeavesTheBankAsItWas)
{
    const auto good = model().getBank (bankC)->exportBankDumps();
    // The right size but the wrong bytes: every byte is 0x41.
    auto otherBytes = juce::MemoryBlock (19072);
    otherBytes.fillWith (0x41);

    struct Case { const char* what; juce::MemoryBlock content; bool cancel; };

    const auto resized = [&good] (size_t size)
    {
        auto block = good;
        // Shorter sizes cut the good bank off, and longer ones pad it with zeros, so each file
        // keeps valid content as far as it goes.
        block.setSize (size, true);
        return block;
    };

    const Case cases[] =
    {
        { "19,071 bytes", resized (19071), false },
        { "19,073 bytes", resized (19073), false },
        { "19,712 bytes", resized (19712), false },
        { "an empty file", {}, false },
        { "19,072 other bytes", otherBytes, false },
        { "a cancelled chooser", good, true },
    };

    openBankPanel();
    const auto before = model().getBank (bankE)->getBankImage();
    forgetTraffic();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = dataFolder.getChildFile ("bank.vobn");
        file.replaceWithData (c.content.getData(), c.content.getSize());
        // JUCE's replaceWithData deletes the file when given no bytes, so the empty case needs
        // create to leave an empty file behind.
        file.create();
        // An empty File is the chooser's answer for a cancelled dialog.
        chooser.answers = { c.cancel ? juce::File() : file };

        menus.choose (1 + bankE);
        pressAndSettle (*bankPanel().fileButton);

        EXPECT_EQ (model().getBank (bankE)->getBankImage(), before);
    }

    // The dialog is asked for once per case, the cancelled one included, so every case did reach
    // the load path.
    EXPECT_EQ (chooser.requests.size(), std::size (cases));
    EXPECT_TRUE (heardWhenQuiet().empty());
}

//==============================================================================
TEST_F (LibrarianTest, ARightPressThatSelectsNothingOpensNoMenu)
{
    openBankPanel();
    // Listing category 99 leaves the grid with no rows at all.
    hub().showBankInGrid (1, 99);   // a category no program carries
    ASSERT_EQ (bankGrid().rowCount, 0);

    // A right press on both columns of a grid with no rows opens neither the program menu nor the
    // categories menu.
    for (const auto x : { 95, 135 })
        clickRowAndSettle (bankGrid(), 0, Mouse::right, x);

    EXPECT_TRUE (menus.shown.empty());
}

TEST_F (LibrarianTest, TheProgramMenuCopiesSavesLoadsAndInitialisesASlot)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankD]);
    auto& bankDHolder = *model().getBank (bankD);
    const auto name7 = bankDHolder.getProgramName (7);

    // Without a clipboard the paste item is a blank that does nothing.
    const auto beforePaste = bankDHolder.getBankImage();
    // Item 2 is the paste item. With nothing copied yet it is labelled with a single space and
    // changes nothing.
    menus.choose (2);
    clickRowAndSettle (bankGrid(), 7, Mouse::right);
    const auto items = idsAndTexts (menus.shown.back().menu);
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 1, "Copy " + name7 }, { 2, " " }, { 0, "-" },
                                                                   { 3, "Save " + name7 }, { 4, "Load Program " }, { 0, "-" },
                                                                   { 5, "Initialize " + name7 } }));
    EXPECT_EQ (bankDHolder.getBankImage(), beforePaste);

    // Save slot 7 to a file, load it into slot 9.
    const auto file = dataFolder.getChildFile ("program.vop");
    chooser.answers = { file };
    menus.choose (3);
    clickRowAndSettle (bankGrid(), 7, Mouse::right);
    // A saved program file holds exactly the slot's program dump.
    EXPECT_EQ (fileContent (file), bankDHolder.getProgramDump (7));

    // The traffic is cleared before loading, so the check at the end of the test covers the load
    // and the initialise.
    forgetTraffic();
    menus.choose (4);
    clickRowAndSettle (bankGrid(), 9, Mouse::right);
    EXPECT_EQ (bankDHolder.getProgramDump (9), bankDHolder.getProgramDump (7));
    EXPECT_EQ (bankGrid().bankCopies[bankD]->getProgramName (9), name7) << "the grid shows it";

    // Initialise slot 9: the default program.
    menus.choose (5);
    clickRowAndSettle (bankGrid(), 9, Mouse::right);
    // AutoBank 0, once initialised, holds the default program in each slot, so its program 0
    // serves as the expected default.
    AutoBank defaults (0);
    defaults.initialiseBank();
    EXPECT_EQ (bankDHolder.getProgram (9), defaults.getProgram (0));
    EXPECT_EQ (bankDHolder.getProgramName (9), "Preset      Default PROG");
    EXPECT_TRUE (heardWhenQuiet().empty()) << "saving, loading and initialising send nothing";

    // Copy slot 7; the paste item then names it.
    menus.choose (1);
    clickRowAndSettle (bankGrid(), 7, Mouse::right);
    // Answering 0 dismisses the menu as JUCE does, so this press on row 20 only shows the menu
    // that the check reads.
    menus.choose (0);
    clickRowAndSettle (bankGrid(), 20, Mouse::right);
    EXPECT_EQ (idsAndTexts (menus.shown.back().menu)[1], (std::pair<int, juce::String> { 2, "Paste " + name7 }));
}

TEST_F (LibrarianTest, AnEditorClosedWhileAMenuOrAFileDialogIsOpenChangesAndSendsNothing)
{
    // A file the dialog would load into the slot, were the editor still there.
    const auto programFile = dataFolder.getChildFile ("other.vop");
    // The fresh data folder may not exist yet, and replaceWithData needs a place to write the
    // file.
    ASSERT_TRUE (dataFolder.createDirectory());
    // One program dump of 149 bytes, taken from H:004.
    ASSERT_TRUE (programFile.replaceWithData (model().getBank (bankH)->getProgramDump (3).getData(), 149));
    chooser.answers = { programFile };

    const auto listBankD = [this] { openBankPanel(); pressAndSettle (*bankPanel().bankButtons[bankD]); };
    const auto rightPressOnRow7 = [this] (int x)
    {
        // The y assumes the list starts at row 0, as it does right after bank D is listed.
        return [this, x] { ComponentDriver (bankGrid()).press ({ x, 7 * bankGrid().rowHeight + 10 }, Mouse::right); };
    };

    // Each menu opened from a change message, with an item that would act; the
    // editor closes while the menu, or the file dialog it opens, is open. Only the
    // press: the release would reach a control that is gone.
    struct Case { const char* what; std::function<void()> prepare, openMenu; int item; bool closeInFileDialog; };

    // Each case's item is one that would change a slot, the edit buffer, the channel or a bank, or
    // start a transfer, had the editor stayed.
    const Case cases[] =
    {
        { "grid's program menu", listBankD, rightPressOnRow7 (95), 5, false },
        { "grid's categories", listBankD, rightPressOnRow7 (135), 1 + 6, false },
        { "grid's Load Program dialog", listBankD, rightPressOnRow7 (95), 4, true },
        { "program selector", [] {}, [this] { ComponentDriver (*panel().lcd).press ({ 20, 5 }); }, 1000 + 5, false },
        { "display's categories", [] {}, [this] { ComponentDriver (*panel().lcd).press ({ 20, 60 }); }, 1 + 3, false },
        { "channel menu", [] {}, [this] { ComponentDriver (*hub().getAppBar().channelLabel).press ({ 5, 5 }); }, 16, false },
        { "bank panel's Category", [this] { openBankPanel(); }, [this] { ComponentDriver (*bankPanel().categoryButton).press ({ 5, 5 }); }, 1 + 3, false },
        { "bank file menu", [this] { openBankPanel(); }, [this] { ComponentDriver (*bankPanel().fileButton).press ({ 5, 5 }); }, 1, false },
        { "bank transfer menu", [this] { openBankPanel(); }, [this] { ComponentDriver (*bankPanel().midiButton).press ({ 5, 5 }); }, 200, false },
        { "factory menu", [this] { openBankPanel(); }, [this] { ComponentDriver (*bankPanel().presetsButton).press ({ 5, 5 }); }, 1000, false },
        { "write dialog's Category", [this] { openWriteDialog(); }, [this] { ComponentDriver (*hub().getWriteSnd()->categoryButton).press ({ 5, 5 }); }, 1 + 3, false },
        { "write dialog's categories", [this] { openWriteDialog(); }, [this] { ComponentDriver (hub().getWriteSnd()->lcd).press ({ 20, 55 }); }, 1 + 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case gets a new editor, because the previous case destroyed its own.
        editor = openEditorWithoutAbout (*processor);
        c.prepare();
        const auto before = imagesOf (model());
        const auto editBuffer = model().getEditHolder().getEditProgram();
        forgetTraffic();
        chooser.requests.clear();

        // For the dialog case the menu answers item 4 normally, and the editor is destroyed while
        // the chooser is open. Otherwise it is destroyed inside the menu, before the item is
        // returned.
        if (c.closeInFileDialog)
        {
            menus.choose (c.item);
            chooser.whileOpen = [this] { editor.reset(); };
        }
        else
        {
            menus.whileOpen ([this, item = c.item] (juce::PopupMenu&) { editor.reset(); return item; });
        }

        c.openMenu();
        settle();

        EXPECT_EQ (editor, nullptr);
        EXPECT_EQ (chooser.requests.size(), c.closeInFileDialog ? 1u : 0u);
        EXPECT_EQ (imagesOf (model()), before);
        EXPECT_EQ (model().getEditHolder().getEditProgram(), editBuffer);
        // The channel menu's item 16 would have changed the channel from 1.
        EXPECT_EQ (model().midiChannel, 1);
        EXPECT_TRUE (heardWhenQuiet().empty());
        EXPECT_TRUE (host.calls().empty());
    }
}

TEST_F (LibrarianTest, PasteStoresTheCopyInTheSlotOfTheTargetBankOnTheSynthesizer)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankD]);
    const auto copied = model().getBank (bankD)->getProgram (2);

    menus.choose (1);
    clickRowAndSettle (bankGrid(), 2, Mouse::right);

    pressAndSettle (*bankPanel().bankButtons[bankE]);
    // Scrolled to 60, row 64 is the fifth row on screen, and the paste must not move the list.
    bankGrid().scrollToRow (60);
    forgetTraffic();
    menus.choose (2);
    clickRowAndSettle (bankGrid(), 64, Mouse::right);

    EXPECT_EQ (model().getBank (bankE)->getProgram (64), copied);
    // The paste selects bank E, sends the program dump of E:065, and then selects bank 0 again.
    const std::vector<Bytes> expected { controller (0, 0), controller (32, bankE), programDump (*model().getBank (bankE), 64),
                                        controller (0, 0), controller (32, 0) };
    EXPECT_EQ (heard (expected.size()), expected);
    EXPECT_EQ (synth.getProgram (bankE, 64), copied);
    EXPECT_EQ (bankGrid().firstRow, 60) << "the list stays where it was";
    EXPECT_EQ (bankGrid().bankCopies[bankE]->getProgram (64), copied);
}

TEST_F (LibrarianTest, TheTransferMenuStartsReceivesAndTransmits)
{
    // With a silent synthesizer no transfer ends by itself, so the progress box stays open and
    // each case can check the mode and bank that were started.
    SimulatedSynth::Faults silent;
    silent.silent = true;
    synth.setFaults (silent);
    openBankPanel();

    struct Case { int item, mode, bank; };

    // Item ids: 200 receives all banks, 100 + 6 transmits bank G, 1 + 2 receives bank C, and 300
    // transmits all banks.
    for (const auto c : { Case { 200, TransferMode::receiveAllBanks, 0 }, Case { 106, TransferMode::transmitBank, 6 },
                          Case { 3, TransferMode::receiveBank, 2 }, Case { 300, TransferMode::transmitAllBanks, 0 } })
    {
        SCOPED_TRACE (c.item);
        menus.choose (c.item);
        pressAndSettle (*bankPanel().midiButton);

        EXPECT_EQ (model().transferMode, c.mode);
        EXPECT_EQ (model().transferBank, c.bank);
        ASSERT_NE (hub().getProgressBox(), nullptr);
        // Ending the transfer closes it before the next case opens the menu.
        hub().finishTransfer();
    }

    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "Receive Program Bank ");
    EXPECT_EQ (idsAndTexts (*items[0].subMenu), bankItems (1, 7));
    EXPECT_EQ (idsAndTexts (menus.shown[0].menu)[1], (std::pair<int, juce::String> { 200, "Receive All Banks" }));
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].text, "Transmit Program Bank ");
    EXPECT_EQ (idsAndTexts (*items[3].subMenu), bankItems (100, 7));
    EXPECT_EQ (idsAndTexts (menus.shown[0].menu)[4], (std::pair<int, juce::String> { 300, "Transmit All Banks" }));
}

TEST_F (LibrarianTest, AReceivedBankIsShownInTheGrid)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankC]);

    // 1 + 2 is "Receive Program Bank", "Bank C".
    menus.choose (1 + bankC);
    pressAndSettle (*bankPanel().midiButton);
    // The progress box closes when the transfer ends. Settling afterwards lets the grid take the
    // received bank.
    ASSERT_TRUE (waitUntil ([this] { return hub().getProgressBox() == nullptr; }));
    settle();

    EXPECT_EQ (model().getBank (bankC)->getProgram (77), synth.getProgram (bankC, 77));
    EXPECT_EQ (bankGrid().bankCopies[bankC]->getBankImage(), model().getBank (bankC)->getBankImage());
}

//==============================================================================
TEST_F (LibrarianTest, TheFactoryMenuOffersEverySeriesAndLoadsIntoTheShownBank)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankE]);
    const auto before = imagesOf (model());

    // Series items use ids 100 * (series + 1) + bank, so 106 is series 0, bank index 6.
    menus.choose (106);   // Tessaro, bank G
    pressAndSettle (*bankPanel().presetsButton);

    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    const char* const series[] = { "Tessaro ", "Marlune ", "Velline ", "Kastrel ", "Dorvane", "Pellico ", "Ambrel " };
    // The seven series, Fennow disabled with an empty submenu, a separator, and the initialise
    // submenu.
    ASSERT_EQ (items.size(), 10u);

    for (int s = 0; s < 7; ++s)
    {
        EXPECT_EQ (items[(size_t) s].text, series[s]);
        EXPECT_TRUE (items[(size_t) s].enabled);
        EXPECT_EQ (idsAndTexts (*items[(size_t) s].subMenu), bankItems (100 * (s + 1), 8));
    }

    EXPECT_EQ (items[7].text, "Fennow ");
    EXPECT_FALSE (items[7].enabled);
    EXPECT_TRUE (ScriptedMenus::itemsOf (*items[7].subMenu).empty());
    EXPECT_TRUE (items[8].separator);
    EXPECT_EQ (items[9].text, "Initialize Program Bank ");
    EXPECT_EQ (idsAndTexts (*items[9].subMenu), bankItems (1000, 7));

    AutoBank expected (bankE);
    // The factory bank as loaded straight into an AutoBank, for comparing with what the menu
    // loaded into the shown bank.
    expected.loadFactoryBank (0, 6);
    EXPECT_EQ (model().getBank (bankE)->getBankImage(), expected.getBankImage());
    EXPECT_EQ (model().getBank (0)->getBankImage(), before[0]) << "the current bank is not the shown one";
    EXPECT_EQ (bankGrid().bankCopies[bankE]->getBankImage(), expected.getBankImage());

    // Series 0 has no eighth bank: nothing changes.
    menus.choose (107);
    pressAndSettle (*bankPanel().presetsButton);
    EXPECT_EQ (model().getBank (bankE)->getBankImage(), expected.getBankImage());
}

TEST_F (LibrarianTest, InitialisingBankCGivesItTheDefaultProgramEverywhere)
{
    openBankPanel();
    forgetTraffic();
    // Initialise ids are 1000 plus the bank index.
    menus.choose (1000 + bankC);
    pressAndSettle (*bankPanel().presetsButton);

    AutoBank defaults (bankC);
    defaults.initialiseBank();
    EXPECT_EQ (model().getBank (bankC)->getBankImage(), defaults.getBankImage());
    EXPECT_EQ (model().getBank (bankC)->getProgramName (77), "Preset      Default PROG");
    EXPECT_EQ (bankGrid().listedValue, bankC);
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LibrarianTest, PresetsDoesNothingWhileACategoryIsListed)
{
    openBankPanel();
    // 1 picks the first category, index 0, which switches the list to category view.
    menus.choose (1);
    pressAndSettle (*bankPanel().categoryButton);
    ASSERT_EQ (bankPanel().viewMode, 1);

    pressAndSettle (*bankPanel().presetsButton);
    // The count stays at 1, the category menu: the presets button showed no menu.
    EXPECT_EQ (menus.shown.size(), 1u);
}

//==============================================================================
TEST_F (LibrarianTest, ACategoryFromTheGridChangesSlotAndGridAndSendsNothing)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankC]);
    forgetTraffic();

    // The category menu ids are the category index plus 1, so 6 sets category 5.
    menus.choose (1 + 5);
    clickRowAndSettle (bankGrid(), 6, Mouse::right, 135);

    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = idsAndTexts (menus.shown[0].menu);
    // Thirty-two categories, with ids 1 to 32.
    ASSERT_EQ (items.size(), 32u);
    EXPECT_EQ (items[0], (std::pair<int, juce::String> { 1, "- Not Assigned -" }));
    EXPECT_EQ (items[31], (std::pair<int, juce::String> { 32, "Sound FX" }));

    EXPECT_EQ (model().getBank (bankC)->getCategory (6), 5);
    EXPECT_EQ (bankGrid().bankCopies[bankC]->getCategory (6), 5);
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LibrarianTest, ACategoryFromTheDisplayChangesOnlyTheEditBuffer)
{
    const auto before = imagesOf (model());
    forgetTraffic();

    menus.choose (1 + 3);
    // A click low on the display, at y 60, opens its categories menu.
    ComponentDriver (*panel().lcd).click ({ 20, 60 });
    settle();

    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (model().getEditHolder().getEditCategory(), 3);
    EXPECT_EQ (panel().lcd->category, 3);
    EXPECT_EQ (panel().lcd->categoryText, "Strings");
    // Only the edit buffer takes the category. A:001, the current program, keeps its stored one.
    EXPECT_EQ (imagesOf (model()), before) << "no stored program changes, A:001 least of all";
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LibrarianTest, ADismissedCategoryMenuKeepsTheView)
{
    openBankPanel();
    pressAndSettle (*bankPanel().bankButtons[bankD]);

    // No answer is queued, so the menu is dismissed.
    pressAndSettle (*bankPanel().categoryButton);
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (bankPanel().viewMode, 0);
    EXPECT_EQ (bankPanel().viewValue, bankD);
    EXPECT_EQ (bankGrid().listedValue, bankD);

    // The factory menu still takes the bank listed.
    menus.choose (1000 + bankD);
    pressAndSettle (*bankPanel().presetsButton);
    EXPECT_EQ (menus.shown.size(), 2u);

    menus.choose (1 + 5);
    pressAndSettle (*bankPanel().categoryButton);
    EXPECT_EQ (bankPanel().viewMode, 1);
    EXPECT_EQ (bankPanel().viewValue, 5);
    EXPECT_EQ (bankGrid().listedViewMode, 1);
}

//==============================================================================
TEST_F (LibrarianTest, TheSelectorPicksBankAndProgram)
{
    model().selectProgram (0, 5, false, false);
    settle();
    forgetTraffic();

    // Bank items in the selector use ids from 100000 plus the bank index, and program items 1000
    // plus the program.
    menus.choose (100000 + bankC);
    ComponentDriver (*panel().lcd).click ({ 20, 5 });
    settle (100);

    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    // Seven bank items for A to G, a separator, and the 128 programs of the current bank.
    ASSERT_EQ (items.size(), 7u + 1u + 128u);
    EXPECT_EQ (items[0].text, "Program Bank A");
    EXPECT_TRUE (items[0].ticked);
    EXPECT_EQ (items[6].id, 100006);
    EXPECT_FALSE (items[6].ticked);
    EXPECT_TRUE (items[7].separator);
    EXPECT_EQ (items[8 + 5].id, 1005);
    EXPECT_EQ (items[8 + 5].text, model().getBank (0)->getProgramName (5));

    EXPECT_EQ (heard (3), (std::vector<Bytes> { controller (0, 0), controller (32, bankC), programChange (5) }));
    EXPECT_EQ (model().currentBank, bankC);
    // The display shows the bank letter and the program number from 1, so index 5 in bank C reads
    // "C:006".
    EXPECT_EQ (panel().lcd->bankAndProgramText, "C:006");
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (bankC)->getProgram (5));
}

//==============================================================================
TEST_F (LibrarianTest, TheWriteDialogWritesTheProgramTakenWhenItOpened)
{
    model().selectProgram (bankE, 30, false, false);
    settle();
    const auto toWrite = model().getEditHolder().getEditProgram();
    openBankPanel();
    // The bank panel is scrolled so the test can show that writing keeps its place.
    bankGrid().scrollToRow (50);
    openWriteDialog();

    auto* dialog = hub().getWriteSnd();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->lcd.bankAndProgramText, "E:031");

    pressAndSettle (*dialog->bankButtons[bankC]);
    clickRowAndSettle (dialog->grid, 5);
    EXPECT_EQ (dialog->lcd.bankAndProgramText, "C:006");

    // A click at y 30 on the dialog's display opens the rename box, and y 55 opens its categories
    // menu.
    ComponentDriver (dialog->lcd).click ({ 20, 30 });
    settle();
    ASSERT_NE (dialog->renameDialog, nullptr);
    dialog->renameDialog->firstEditor.setText ("Warm");
    dialog->renameDialog->secondEditor.setText ({});
    pressAndSettle (*dialog->renameDialog->okButton);

    menus.choose (1 + 5);
    ComponentDriver (dialog->lcd).click ({ 20, 55 });
    settle();
    EXPECT_EQ (dialog->lcd.category, 5);

    // The synthesizer changes program while the dialog is open.
    synth.send (juce::MidiMessage::programChange (1, 90));
    ASSERT_TRUE (waitUntil ([this] { return model().currentProgram == 90; }));
    forgetTraffic();

    pressAndSettle (*dialog->okButton);
    EXPECT_EQ (hub().getWriteSnd(), nullptr);

    const auto written = model().getBank (bankC)->getProgram (5);
    EXPECT_EQ (written, renamedProgram (toWrite, "Warm", 5));
    EXPECT_EQ (model().getBank (bankC)->getProgramName (5).trimEnd(), "Warm");
    EXPECT_EQ (model().getBank (bankC)->getCategory (5), 5);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getBank (bankE)->getProgram (90))
        << "the edit buffer holds another program now and keeps its name";
    EXPECT_EQ (bankGrid().firstRow, 50) << "the bank panel keeps its place";
    EXPECT_EQ (bankGrid().bankCopies[bankC]->getProgramName (5).trimEnd(), "Warm");

    const auto heardNow = heardWhenQuiet();
    // The written program is found among the heard messages as the one 154 bytes long.
    const auto dump = std::find_if (heardNow.begin(), heardNow.end(), [] (const Bytes& m) { return m.size() == 154; });
    ASSERT_NE (dump, heardNow.end());
    EXPECT_EQ (*dump, programDump (*model().getBank (bankC), 5));
    EXPECT_EQ (synth.getProgram (bankC, 5), written);
}

TEST_F (LibrarianTest, OkWritesTheEditsMadeWhileTheDialogIsOpenButNotAProgramLoadedMeanwhile)
{
    struct Case
    {
        const char* what;
        std::function<void()> meanwhile;
        bool writesTheEdits;   // otherwise the program taken when the dialog opened
    };

    // A new value for a sound parameter: from the synthesizer's controllers 3 and 35, or from the host.
    const auto turned = [this] (int valueIndex) { return (model().getProgramValue (valueIndex) + 100) % 256; };

    const auto programFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("loaded.vop");
    AutoBank filed (0);
    filed.setEditProgram (synth.getProgram (3, 40));
    ASSERT_TRUE (programFile.replaceWithData (filed.buildEditBufferDump (0).getData(), 149));

    const Case cases[] =
    {
        { "a knob turned on the synthesizer", [&]
          {
              const auto value = turned (17);
              // The value is sent in two controllers: 3 takes its upper seven bits and 35 takes
              // its lowest bit as 64 or 0. For example, 201 sends 100 and 64.
              synth.send (juce::MidiMessage::controllerEvent (1, 3, value / 2));
              synth.send (juce::MidiMessage::controllerEvent (1, 35, (value % 2) * 64));
              ASSERT_TRUE (waitUntil ([&] { return model().getProgramValue (17) == value; }));
          }, true },
        { "a sound parameter automated by the host", [&]
          {
              // The host parameter index is the value index less valueIndexOffset. The value is
              // normalised over 255.
              processor->setParameter (38 - HostParameter::valueIndexOffset, (float) turned (38) / 255.0f);
              settle();
          }, true },
        { "an edited program sent to the synthesizer with SEND", [&]
          {
              processor->setParameter (38 - HostParameter::valueIndexOffset, (float) turned (38) / 255.0f);
              menus.choose (1);
              pressAndSettle (*hub().getAppBar().sendButton);
          }, true },
        { "an edit-buffer dump from the synthesizer", [&]
          {
              synth.setEditBuffer (synth.getProgram (3, 41));
              synth.sendEditBufferDump();
              ASSERT_TRUE (waitUntil ([&] { return model().getEditHolder().getEditProgram() == synth.getProgram (3, 41); }));
          }, false },
        { "a program file loaded from FILE", [&]
          {
              chooser.answers = { programFile };
              menus.choose (1);
              pressAndSettle (*hub().getAppBar().fileButton);
          }, false },
        { "a program the host selects", [&]
          {
              processor->setParameter (HostParameter::program, 77.0f / 127.0f);
              settle();
          }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from E:031 with a newly opened dialog.
        model().selectProgram (bankE, 30, false, false);
        settle();
        openWriteDialog();
        auto* dialog = hub().getWriteSnd();
        ASSERT_NE (dialog, nullptr);
        const auto atOpening = model().getEditHolder().getEditProgram();

        c.meanwhile();
        const auto atOk = model().getEditHolder().getEditProgram();
        // Every case must have changed the edit buffer, or the check below could not tell the two
        // outcomes apart.
        ASSERT_NE (atOk, atOpening);

        // The name and category the dialog shows at OK are the ones it writes.
        const auto name = dialog->lcd.name;
        const auto category = dialog->lcd.category;
        pressAndSettle (*dialog->okButton);
        ASSERT_EQ (hub().getWriteSnd(), nullptr);

        EXPECT_EQ (model().getBank (bankE)->getProgram (30), renamedProgram (c.writesTheEdits ? atOk : atOpening, name, category));
    }
}

TEST_F (LibrarianTest, OkWithTheRenameBoxOpenWritesTheNameInTheBox)
{
    openWriteDialog();
    auto* dialog = hub().getWriteSnd();
    ComponentDriver (dialog->lcd).click ({ 20, 30 });
    settle();
    ASSERT_NE (dialog->renameDialog, nullptr);
    dialog->renameDialog->firstEditor.setText ("Cold");
    dialog->renameDialog->secondEditor.setText ("Front");

    pressAndSettle (*dialog->okButton);

    // A name is two 12-character halves, each padded with spaces: "Cold" and then "Front".
    EXPECT_EQ (model().getBank (0)->getProgramName (0), "Cold        Front       ");
    EXPECT_EQ (model().getEditHolder().getEditBufferName(), "Cold        Front       ")
        << "the edit buffer, still the program written, takes the name";
    EXPECT_EQ (panel().lcd->name, "Cold        Front       ");
}

TEST_F (LibrarianTest, CancelWritesNothing)
{
    const auto before = imagesOf (model());
    openWriteDialog();
    forgetTraffic();

    pressAndSettle (*hub().getWriteSnd()->cancelButton);

    EXPECT_EQ (hub().getWriteSnd(), nullptr);
    EXPECT_EQ (imagesOf (model()), before);
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (LibrarianTest, TheWriteDialogListsACategoryAndItsGridOpensNoMenu)
{
    // D:005 alone carries category 9.
    for (int bank = 0; bank < MidiCntrState::numBanks; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            if (model().getBank (bank)->getCategory (slot) == 9)
                model().getBank (bank)->setCategory (slot, 0);

    // Slot index 4 of bank D is shown as D:005.
    model().getBank (bankD)->setCategory (4, 9);
    openWriteDialog();
    auto* dialog = hub().getWriteSnd();

    menus.choose (1 + 9);
    pressAndSettle (*dialog->categoryButton);
    EXPECT_EQ (dialog->grid.listedViewMode, 1);
    EXPECT_EQ (dialog->grid.rowCount, 1);
    EXPECT_EQ (dialog->grid.rowLabel (0), "D:005");

    // A right press on the category column in the dialog's grid opens no menu, but it does pick
    // D:005 as the target.
    clickRowAndSettle (dialog->grid, 0, Mouse::right, 135);
    EXPECT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (dialog->lcd.bankAndProgramText, "D:005");
}

//==============================================================================
TEST_F (LibrarianTest, ABankBeyondTheEightFromTheSynthesizerIndexesNoBank)
{
    // Controller 32 with 20 selects a bank index beyond the eight the model holds.
    synth.send (juce::MidiMessage::controllerEvent (1, 32, 20));
    ASSERT_TRUE (waitUntil ([this] { return model().currentBank >= MidiCntrState::numBanks; }));

    openBankPanel();
    EXPECT_EQ (bankGrid().listedValue, 0);

    openWriteDialog();
    EXPECT_EQ (hub().getWriteSnd()->lcd.bankAndProgramText.substring (0, 1), "A") << "the user sees bank A before OK";
    // The write button, pressed again, closes the dialog without writing.
    pressAndSettle (*hub().getAppBar().writeButton);
    EXPECT_EQ (hub().getWriteSnd(), nullptr);

    menus.choose (100);
    pressAndSettle (*bankPanel().presetsButton);
    EXPECT_EQ (menus.shown.size(), 1u);

    menus.choose (1003);
    ComponentDriver (*panel().lcd).click ({ 20, 5 });
    settle (100);
    ASSERT_EQ (menus.shown.size(), 2u);
    // The selector's first program item, after seven bank items and a separator, is A:001. It
    // lists bank A in place of the bank beyond the eight.
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown[1].menu)[8].text, model().getBank (0)->getProgramName (0));
    EXPECT_EQ (model().currentBank, 0) << "a program of the bank listed, bank A";
    EXPECT_EQ (model().currentProgram, 3);
}

//==============================================================================
/** The editor of a plug-in that is closed and loaded again, as a host reopens a project. */
class LibrarianRebuildTest : public FreshDataFolderTest,
                             protected Rig
{
protected:
    // The base size gives the grids and buttons the positions that clickRow and the button clicks
    // assume.
    LibrarianRebuildTest()   { editor->setSize (MainComp::baseWidth, MainComp::baseHeight); }

    MainComp& hub() const   { return *editor->getMainComp(); }

    // The editor goes before the processor it was made from. The new processor is built on the
    // same devices, so it reads whatever the old one stored.
    void rebuild()
    {
        editor.reset();
        processor.reset();
        processor = std::make_unique<KorvexAudioProcessor> (devices);
        editor = openEditorWithoutAbout (*processor);
        editor->setSize (MainComp::baseWidth, MainComp::baseHeight);
    }

    // Static: pumping JUCE's message loop needs nothing from the fixture.
    static void settle (int ms = 50)   { ComponentDriver::pump (ms); }

    ScriptedMenus menus;
    ScriptedChooser chooser;
    // Declared before the editor, so the editor is built while the scripted menus and chooser
    // stand in for real ones, and it is destroyed before they are removed.
    DialogSeams::ScopedSubstitute seams { &menus, &chooser };
    // The processor comes from Rig, a base, so it already exists when this member is built.
    std::unique_ptr<KorvexAudioProcessorEditor> editor = openEditorWithoutAbout (*processor);
};

TEST_F (LibrarianRebuildTest, CategoriesAndWritesOutliveThePlugIn)
{
    hub().showPanel (PanelId::bankPanel, true);
    auto& bank = hub().getBankComp();
    clickButton (*bank.bankButtons[bankC]);
    settle();

    menus.choose (1 + 7);
    // x 135 is the category column, and 1 + 7 sets category 7 on C:004.
    clickRow (bank.grid, 3, Mouse::right, 135);
    settle();
    ASSERT_EQ (model().getBank (bankC)->getCategory (3), 7);

    hub().showPanel (PanelId::writeDialog, true);
    auto* dialog = hub().getWriteSnd();
    clickButton (*dialog->bankButtons[bankC]);
    settle();
    clickRow (dialog->grid, 5);
    settle();
    // The name is set directly, with no rename box, and its second half is empty.
    dialog->applyRename ("Warm", {});
    clickButton (*dialog->okButton);
    settle();
    ASSERT_EQ (model().getBank (bankC)->getProgramName (5).trimEnd(), "Warm");

    rebuild();

    EXPECT_EQ (model().getBank (bankC)->getCategory (3), 7);
    EXPECT_EQ (model().getBank (bankC)->getProgramName (5).trimEnd(), "Warm");
}
