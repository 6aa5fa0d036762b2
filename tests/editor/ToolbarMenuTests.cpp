#include "TransferTesting.h"

using namespace Heard;

class ToolbarMenuTest : public EditorTest
{
protected:
    ToolbarMenuTest()
    {
        folder.createDirectory();
        heardWhenQuiet();
        synth.clearReceived();
    }

    ~ToolbarMenuTest() override   { folder.deleteRecursively(); }

    /** Opens the menu of a tool-bar button and answers it with an item. */
    void choose (StsBut& button, int itemId)
    {
        // The answer has to be queued before the click, because the menu is opened and answered
        // during that click.
        menus.choose (itemId);
        clickButton (button);
    }

    AppBar& bar() const   { return hub().getAppBar(); }

    // Inside the test's own home, which no other test process shares.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("program files");
};

//==============================================================================
TEST_F (ToolbarMenuTest, ChannelSixteenMovesTheNextControllerToChannelSixteenAndIsKeptInTheSettings)
{
    menus.choose (16);
    ComponentDriver (*bar().channelLabel).click ({ 10, 5 });
    settle();

    // Exactly one menu is shown, attached to the label. It has items Channel 1 to Channel 16, the
    // last with id 16, and none of them is ticked.
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (menus.shown[0].attachedTo, bar().channelLabel.get());
    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    ASSERT_EQ (items.size(), 16u);
    EXPECT_EQ (items.front().text, "Channel 1");
    EXPECT_EQ (items.back().text, "Channel 16");
    EXPECT_EQ (items.back().id, 16);
    EXPECT_TRUE (std::none_of (items.begin(), items.end(), [] (const auto& i) { return i.ticked; }));

    EXPECT_EQ (model().midiChannel, 16);
    EXPECT_EQ (model().getSetting (41), "16");
    EXPECT_EQ (bar().channelLabel->text, "Chan: 16");

    // Dragging control 32 now sends a controller message with status byte 0xbf, which is
    // controller status 0xb0 plus 15, the MIDI numbering of channel 16.
    control (32).requestedValue = 10;
    control (32).changeCode = ControlChangeCode::valueDragged;
    control (32).sendChangeMessage();
    const auto next = heard (1);
    ASSERT_FALSE (next.empty());
    EXPECT_EQ (next.front()[0], 0xbf);

    // Dismissed: nothing changes.
    ComponentDriver (*bar().channelLabel).click ({ 10, 5 });
    settle();
    EXPECT_EQ (model().midiChannel, 16);
}

//==============================================================================
TEST_F (ToolbarMenuTest, CopyThenPasteSendsTheCopiedProgramAfterTheEditBufferChanged)
{
    auto& editBuffer = model().getEditHolder();
    editBuffer.setEditProgram (model().getBank (2)->getProgram (3));
    const auto copied = editBuffer.getEditProgram();

    // Before any copy, choosing Paste (item 2) shows the item as "Paste " with no name and sends
    // nothing.
    choose (*bar().editButton, 2);
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown.back().menu)[1].text, "Paste ");
    EXPECT_TRUE (heardWhenQuiet().empty()) << "nothing to paste yet";

    // Copy (item 1) keeps the current edit program and sends the edit buffer dump once more.
    choose (*bar().editButton, 1);
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown.back().menu)[0].text, "Copy Program: " + editBuffer.getEditBufferName());
    EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferDump (editBuffer) })) << "copy sends the edit buffer again";

    // The edit buffer changes after the copy, so the later paste has something to undo. It must
    // restore bank 2 program 3, name it in the menu item, send it and show its name on the
    // display.
    editBuffer.setEditProgram (model().getBank (5)->getProgram (60));
    synth.clearReceived();

    choose (*bar().editButton, 2);
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown.back().menu)[1].text, "Paste: " + model().getBank (2)->getProgramName (3));
    EXPECT_EQ (editBuffer.getEditProgram(), copied);
    EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferDump (editBuffer) }));
    EXPECT_EQ (synth.getEditBuffer(), copied);
    EXPECT_EQ (panel().lcd->name, editBuffer.getEditBufferName());
}

//==============================================================================
TEST_F (ToolbarMenuTest, FileSaveAndLoadRoundTrip)
{
    const auto file = folder.getChildFile ("saved.vop");
    chooser.answers = { file };
    auto& editBuffer = model().getEditHolder();
    editBuffer.setEditProgram (model().getBank (1)->getProgram (7));
    const auto saved = editBuffer.getEditProgram();

    // Save (item 2) asks the chooser once, in save mode, proposing the trimmed program name plus
    // ".vop". It writes exactly the edit buffer dump's bytes and sends nothing.
    choose (*bar().fileButton, 2);
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown.back().menu)[1].text, "Save " + editBuffer.getEditBufferName());
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_TRUE (chooser.requests[0].save);
    EXPECT_EQ (chooser.requests[0].initialFile.getFileName(), editBuffer.getEditBufferName().trim() + ".vop");
    EXPECT_EQ (toBytes (fileContent (file)), editBufferDump (editBuffer));
    EXPECT_TRUE (heardWhenQuiet().empty());

    // A different program is set before Load (item 1), so only reading the file back can restore
    // the saved one. That program is then sent and shown.
    editBuffer.setEditProgram (model().getBank (6)->getProgram (100));
    choose (*bar().fileButton, 1);

    EXPECT_EQ (editBuffer.getEditProgram(), saved);
    EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferDump (editBuffer) }));
    EXPECT_EQ (panel().lcd->name, editBuffer.getEditBufferName());
}

TEST_F (ToolbarMenuTest, ARefusedOrCancelledLoadChangesAndSendsNothing)
{
    const auto programDumpFile = folder.getChildFile ("program-dump.syx");
    // A 154-byte program dump of bank 0 program 0, a file the load must refuse. The default
    // juce::File in the answers below stands for a cancelled chooser.
    programDumpFile.replaceWithData (model().getBank (0)->buildProgramDump (0, 0, 0).getData(), 154);

    auto& editBuffer = model().getEditHolder();
    const auto before = editBuffer.getEditProgram();

    for (const auto& answer : { programDumpFile, juce::File() })
    {
        chooser.answers = { answer };
        choose (*bar().fileButton, 1);
        EXPECT_EQ (editBuffer.getEditProgram(), before) << answer.getFileName();
    }

    EXPECT_EQ (chooser.requests.size(), 2u);
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (ToolbarMenuTest, ACancelledSaveWritesNothingAndAFailedOneKeepsTheOldFileAndSaysSo)
{
    // No chooser answer is queued, so the save is cancelled. Nothing may appear in the folder or
    // under the proposed name in the home directory, and the status stays empty.
    choose (*bar().fileButton, 2);
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                   .getChildFile (model().getEditHolder().getEditBufferName().trim() + ".vop").exists(), false);
    EXPECT_EQ (bar().getStatusText(), "");

    const auto file = folder.getChildFile ("kept.vop");
    file.replaceWithText ("old");
    chooser.answers = { file };

    {
        // The size limit holds only inside this block, so the save here fails while the checks
        // after it run without the limit. The old content must survive and the status must report
        // the failure.
        const ScopedFileSizeLimit full (100);
        choose (*bar().fileButton, 2);
    }

    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_EQ (bar().getStatusText(), MainComp::saveFailedText);
}

//==============================================================================
TEST_F (ToolbarMenuTest, TheSendMenuSendsTheEditBufferLoadsTheHostProgramOrStartsTheAutomationSend)
{
    auto& holder = model().getEditHolder();
    holder.setProgramName (3, "Host Three");
    model().hostProgram = 3;

    // Item 1 sends the edit buffer. The menu has five entries, two of them separators, with the
    // automation send last as id 3.
    choose (*bar().sendButton, 1);
    const auto items = ScriptedMenus::itemsOf (menus.shown.back().menu);
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "Current Preset: " + holder.getEditBufferName());
    EXPECT_EQ (items[1].text, "FX Bank Preset: " + holder.getProgramName (3));
    EXPECT_TRUE (items[2].separator);
    EXPECT_TRUE (items[3].separator);
    EXPECT_EQ (items[4].text, "Send Automation parameters");
    EXPECT_EQ (items[4].id, 3);
    EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferDump (holder) }));

    synth.clearReceived();
    // Item 2 copies host program 3 into the edit buffer and sends it.
    choose (*bar().sendButton, 2);
    EXPECT_EQ (holder.getEditProgram(), holder.getProgram (3));
    EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferDump (holder) }));

    // Item 3 only starts the transfer: it sets the model's flag and starts the tool bar's timer at
    // a 50 ms interval.
    choose (*bar().sendButton, 3);
    EXPECT_TRUE (model().transferTimerOn);
    EXPECT_TRUE (hub().getAppBar().isTimerRunning());
    EXPECT_EQ (hub().getAppBar().getTimerInterval(), 50);
}

TEST_F (ToolbarMenuTest, AnEditorClosedWhileAToolbarMenuIsOpenDoesNothingMore)
{
    // For each menu button, the scripted menu destroys the editor while it is open and then
    // answers item 1. No chooser may open and nothing may be sent; a fresh editor is opened for
    // the next button.
    for (auto button : { &AppBar::editButton, &AppBar::fileButton, &AppBar::sendButton })
    {
        menus.whileOpen ([this] (juce::PopupMenu&) { editor.reset(); return 1; });
        ComponentDriver (*(bar().*button)).press ({ 5, 5 });
        settle();

        EXPECT_EQ (editor, nullptr);
        EXPECT_TRUE (chooser.requests.empty());
        EXPECT_TRUE (heardWhenQuiet().empty());
        editor = openEditorWithoutAbout (*processor);
    }
}
