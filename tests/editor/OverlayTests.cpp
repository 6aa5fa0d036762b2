/*
 * Tests the editor's overlays. The about box is shown once per processor and closed by its timer
 * or by a press. The progress bar lays out its track, fill, label and cancel button and clamps its
 * value. The host-slot dialog stores the edit buffer in the slot the host selected last, or stores
 * nothing on cancel. Each overlay checked covers the hub's whole bounds, takes every click and is
 * not modal. The editor is reopened with openEditorAsShown to show the about box, or with
 * openEditorWithoutAbout to skip it.
 */
#include "TransferTesting.h"

//==============================================================================
TEST_F (EditorTest, TheFirstEditorOfAProcessorShowsTheAboutBoxForOneAndAHalfSecondsAndNoLaterOne)
{
    // Destroying the editor and clearing aboutShown makes the next editor count as the processor's
    // first.
    editor.reset();
    model().aboutShown = false;
    editor = openEditorAsShown (*processor);

    auto* about = hub().getAboutPanel();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (hub().isPanelOpen (PanelId::about));
    EXPECT_TRUE (takesEveryClick (hub(), *about));
    EXPECT_FALSE (about->isCurrentlyModal()) << "a host would wait for it before closing the editor";
    EXPECT_EQ (about->getBounds(), hub().getLocalBounds());
    EXPECT_EQ (about->versionText, "3.0.2");
    EXPECT_TRUE (about->closeTimerRunning);
    EXPECT_EQ (about->getTimerInterval(), 1500);
    EXPECT_TRUE (model().aboutShown);

    // The host opens the smallest editor: the box covers it all the same.
    editor->setSize (978, 480);
    // The box follows the editor's resize to the hub's full bounds.
    EXPECT_EQ (about->getBounds(), juce::Rectangle<int> (0, 0, 978, 480));

    // The box closes itself within 5000 ms, well after its 1500 ms interval.
    EXPECT_TRUE (waitUntil ([this] { return hub().getAboutPanel() == nullptr; }, 5000)) << "it closes by itself";
    EXPECT_FALSE (hub().isPanelOpen (PanelId::about));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    editor.reset();
    // aboutShown stays set on the model, so a second editor of the same processor shows no box.
    editor = openEditorAsShown (*processor);
    EXPECT_EQ (hub().getAboutPanel(), nullptr) << "once per processor";
}

TEST_F (EditorTest, AClickClosesTheAboutBoxAtOnceAndItsTimerNeverFiresAfterwards)
{
    editor.reset();
    model().aboutShown = false;
    editor = openEditorAsShown (*processor);
    ASSERT_NE (hub().getAboutPanel(), nullptr);

    // The press closes it: no release reaches a box that is gone.
    ComponentDriver (*hub().getAboutPanel()).press ({ 700, 300 });
    // Lets the press's close take effect before the box is looked for.
    settle();
    EXPECT_EQ (hub().getAboutPanel(), nullptr);

    // Opened again by ABOUT within the first box's delay: it stays until clicked.
    hub().handleToolbarCommand (ToolbarCommand::about);
    // 1700 ms is past the first box's 1500 ms. The box opened by ABOUT still stands, so the first
    // box's timer did not close it, and the new box runs no close timer.
    settle (1700);
    ASSERT_NE (hub().getAboutPanel(), nullptr);
    EXPECT_FALSE (hub().getAboutPanel()->closeTimerRunning);
}

//==============================================================================
TEST (ProgBar, ShowsEachStepAsAFillOfThreePixelsAndItsText)
{
    // The box spans the whole 978 x 480 area it is built for.
    ProgBar box (978, 480);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 978, 480));
    EXPECT_EQ (box.track->getBounds(), juce::Rectangle<int> (289, 220, 384, 24));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (608, 260, 60, 24));
    EXPECT_EQ (box.cancelButton->commandCode, 1113);
    EXPECT_EQ (box.label->getBounds(), juce::Rectangle<int> (681, 220, 88, 24));

    struct Case { int value; const char* text; int shown, fillWidth; };
    const Case cases[] =
    {
        { -5,  "A:1",   0,   0 },
        { 0,   "A:1",   0,   0 },
        { 11,  "C:12",  11,  33 },
        { 127, "G:128", 127, 381 },
        { 200, "",      127, 381 },
    };

    // The fill is 3 pixels per step: 11 gives 33, 127 gives 381. Values are clamped to 0 through
    // 127, so −5 shows 0 and 200 shows 127. The text is shown exactly as given, even when empty.
    for (const auto& c : cases)
    {
        box.setProgress (c.value, c.text);
        EXPECT_EQ (box.getValue(), c.shown) << c.value;
        EXPECT_EQ (box.fill->getBounds(), juce::Rectangle<int> (289, 220, c.fillWidth, 24)) << c.value;
        EXPECT_EQ (box.label->getText(), c.text) << c.value;
        EXPECT_EQ (box.getText(), c.text) << c.value;
    }

    // A resized editor keeps the bar, its fill and CANCEL in its middle.
    box.setBounds (0, 0, 1505, 739);
    // Growing from 978 x 480 to 1505 x 739 moves every part by half the change: 289 + 263 = 552
    // and 220 + 129 = 349. The fill keeps its 381 width.
    EXPECT_EQ (box.track->getBounds(), juce::Rectangle<int> (552, 349, 384, 24));
    EXPECT_EQ (box.fill->getBounds(), juce::Rectangle<int> (552, 349, 381, 24));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (871, 389, 60, 24));
}

//==============================================================================
TEST_F (EditorTest, OkInTheHostSlotDialogStoresTheEditBufferInTheSlotTheHostChoseLast)
{
    auto& hostPrograms = model().getEditHolder();
    // A named slot 9 lets the label check the name along with the number.
    hostPrograms.setProgramName (9, "Ninth");
    processor->setCurrentProgram (2);
    // A copy of the whole bank, to prove later that only slot 9 changed.
    const auto before = hostPrograms.getBankImage();

    clickButton (*hub().getAppBar().hostButton);
    auto* dialog = hub().getHostSlotDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (takesEveryClick (hub(), *dialog));
    EXPECT_FALSE (dialog->isCurrentlyModal());
    EXPECT_EQ (dialog->getBounds(), hub().getLocalBounds());
    EXPECT_EQ (dialog->slotLabel->getText(), "2: " + hostPrograms.getProgramName (2));
    // OK keeps offset 368, 164 from a point that moves from (502, 269) to (239, 140) when the hub
    // shrinks. That is again 263 and 129, half the size change.
    EXPECT_EQ (dialog->okButton->getBounds(), juce::Rectangle<int> (502 + 368, 269 + 164, 60, 24));

    editor->setSize (978, 480);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 978, 480));
    EXPECT_EQ (dialog->okButton->getBounds(), juce::Rectangle<int> (239 + 368, 140 + 164, 60, 24));

    // While the dialog is open the host's program changes only move the slot shown.
    const auto editBuffer = hostPrograms.getEditProgram();

    // While the dialog is open, program changes only move the slot shown. The edit buffer must
    // stay as captured.
    for (const auto program : { 7, 9 })
        processor->setCurrentProgram (program);

    settle();
    EXPECT_EQ (dialog->getSlot(), 9);
    EXPECT_EQ (dialog->slotLabel->getText(), "9: " + hostPrograms.getProgramName (9));
    EXPECT_TRUE (dialog->slotLabel->getText().startsWith ("9: Ninth"));
    EXPECT_EQ (hostPrograms.getEditProgram(), editBuffer);

    clickButton (*dialog->okButton);
    EXPECT_EQ (hub().getHostSlotDialog(), nullptr);
    EXPECT_FALSE (model().hostSlotOpen);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // OK copies the edit buffer into slot 9, the host's last choice, not slot 2 where the dialog
    // opened.
    EXPECT_EQ (hostPrograms.getProgram (9), editBuffer);

    for (int slot = 0; slot < 128; ++slot)
    {
        if (slot != 9)
        {
            // Every other slot must match the earlier bank image byte for byte, with slot s at
            // offset s × 400.
            EXPECT_EQ (hostPrograms.getProgramBytes (slot), juce::MemoryBlock (before.begin() + slot * 400, 400)) << slot;
        }
    }

    // Closed, a host program change loads the program again.
    processor->setCurrentProgram (2);
    // Once the dialog is closed, a program change loads the program into the edit buffer again.
    EXPECT_EQ (hostPrograms.getEditProgram(), hostPrograms.getProgram (2));
}

TEST_F (EditorTest, CancelInTheHostSlotDialogStoresNothing)
{
    auto& hostPrograms = model().getEditHolder();
    const auto before = hostPrograms.getBankImage();
    // The edit buffer is renamed so that a store on cancel would change the bank image.
    hostPrograms.setEditBufferName ("Edited");

    clickButton (*hub().getAppBar().hostButton);
    ASSERT_NE (hub().getHostSlotDialog(), nullptr);
    clickButton (*hub().getHostSlotDialog()->cancelButton);

    EXPECT_EQ (hub().getHostSlotDialog(), nullptr);
    EXPECT_FALSE (model().hostSlotOpen);
    EXPECT_EQ (hostPrograms.getBankImage(), before);
}

TEST_F (EditorTest, ClosingTheEditorWithTheHostSlotDialogOpenLeavesNoDialogAndNoFlag)
{
    clickButton (*hub().getAppBar().hostButton);
    ASSERT_TRUE (model().hostSlotOpen);

    editor.reset();
    // Destroying the editor clears the dialog's open flag on the model.
    EXPECT_FALSE (model().hostSlotOpen);

    editor = openEditorWithoutAbout (*processor);
    EXPECT_EQ (hub().getHostSlotDialog(), nullptr);

    processor->setCurrentProgram (4);
    // A program change loads program 4 again, so no leftover dialog state blocks loading.
    EXPECT_EQ (model().getEditHolder().getEditProgram(), model().getEditHolder().getProgram (4));
}
