#include "TransferTesting.h"

using namespace Heard;

//==============================================================================
TEST_F (EditorTest, TheToolbarsButtonsSitInTheirPlacesWithTheirTextsAndTooltips)
{
    auto& bar = hub().getAppBar();
    // The bar sits at the origin, 1505 pixels wide and 23 high.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1505, 23));

    struct Row
    {
        StsBut& button;
        const char* text;
        int code;
        juce::Rectangle<int> bounds;
        const char* tooltip;
        juce::uint32 textColour;
    };

    // Buttons are 50 pixels wide except ADVANCED at 70, all at y 5 and 14 high, with gaps of 3 or
    // 8 pixels between neighbours.
    const Row rows[] =
    {
        { *bar.bankButton,     "BANK",     99,  { 40, 5, 50, 14 },  "Show Orvalen preset banks",           0xffffffff },
        { *bar.fileButton,     "FILE",     75,  { 98, 5, 50, 14 },  "",                                    0xffffffff },
        { *bar.editButton,     "EDIT",     73,  { 151, 5, 50, 14 }, "",                                    0xffffffff },
        { *bar.midiButton,     "MIDI",     77,  { 204, 5, 50, 14 }, "MIDI port settings",                  0xffffffff },
        { *bar.hostButton,     "HOST",     729, { 262, 5, 50, 14 }, "",                                    0xffabfcfc },
        { *bar.sendButton,     "SEND",     701, { 315, 5, 50, 14 }, "",                                    0xff8eb5fd },
        { *bar.recvButton,     "RECV",     71,  { 368, 5, 50, 14 }, "Receive current preset from Orvalen", 0xff8eb5fd },
        { *bar.advancedButton, "ADVANCED", 103, { 426, 5, 70, 14 }, "Advanced settings",                   0xffffffff },
        { *bar.writeButton,    "WRITE",    969, { 504, 5, 50, 14 }, "Write preset to Orvalen",             0xffffffff },
        { *bar.aboutButton,    "ABOUT",    968, { 562, 5, 50, 14 }, "",                                    0xffffffff },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.button.text, row.text);
        EXPECT_EQ (row.button.commandCode, row.code);
        EXPECT_EQ (row.button.style, StsButStyle::toolbarButton);
        EXPECT_EQ (row.button.getBounds(), row.bounds);
        EXPECT_EQ (row.button.getTooltip(), row.tooltip);
        EXPECT_EQ (row.button.textColour, juce::Colour (row.textColour));
        EXPECT_TRUE (row.button.isVisible());
    }

    // prefButton keeps command code 730 but is hidden, with empty bounds.
    EXPECT_EQ (bar.prefButton->commandCode, 730);
    EXPECT_FALSE (bar.prefButton->isVisible());
    EXPECT_TRUE (bar.prefButton->getBounds().isEmpty());

    EXPECT_EQ (bar.lockButton->getBounds(), juce::Rectangle<int> (20, 2, 14, 20));
    EXPECT_EQ (bar.lockButton->style, StsButStyle::lockToggle);
    EXPECT_EQ (bar.lockButton->getTooltip(), "Lock tool bar controls");
    // The lock starts on, so the bar starts locked.
    EXPECT_TRUE (bar.lockButton->isOn);
    EXPECT_TRUE (bar.locked);

    EXPECT_EQ (bar.channelLabel->getBounds(), juce::Rectangle<int> (640, 5, 60, 14));
    EXPECT_EQ (bar.channelLabel->text, "Chan: 1");
    EXPECT_EQ (bar.channelLabel->getTooltip(), "MIDI transmitting channel");
}

TEST_F (EditorTest, EachToolbarButtonCarriesOutItsCommand)
{
    auto& bar = hub().getAppBar();
    settle();
    synth.clearReceived();

    // Builds a check that the last menu shown is attached to the given button and that its first
    // item starts with the given text.
    const auto menuBelow = [this, &bar] (const std::unique_ptr<StsBut> AppBar::* button, const char* firstItem)
    {
        return [this, &bar, button, firstItem]
        {
            ASSERT_FALSE (menus.shown.empty());
            EXPECT_EQ (menus.shown.back().attachedTo, (bar.*button).get());
            EXPECT_TRUE (ScriptedMenus::itemsOf (menus.shown.back().menu).front().text.startsWith (firstItem));
        };
    };

    struct Row
    {
        // A pointer to the AppBar member, so that one table can both click the button and check
        // its menu.
        const std::unique_ptr<StsBut> AppBar::* button;
        std::function<void()> check;
    };

    // BANK, MIDI and WRITE open panels that are tested with those panels.
    const Row rows[] =
    {
        { &AppBar::fileButton, menuBelow (&AppBar::fileButton, "Load Single Program") },
        { &AppBar::editButton, menuBelow (&AppBar::editButton, "Copy Program: ") },
        { &AppBar::sendButton, menuBelow (&AppBar::sendButton, "Current Preset: ") },
        { &AppBar::recvButton, [this] { EXPECT_EQ (heard (1), (std::vector<Bytes> { editBufferRequest() })); } },
        { &AppBar::advancedButton, [this, &bar]
          {
              // ADVANCED opens its panel in place of the main panel. A second click closes it and
              // shows the main panel again.
              EXPECT_TRUE (hub().isPanelOpen (PanelId::advancedPanel));
              EXPECT_FALSE (panel().isVisible());
              clickButton (*bar.advancedButton);
              EXPECT_FALSE (hub().isPanelOpen (PanelId::advancedPanel));
              EXPECT_TRUE (panel().isVisible());
          } },
        { &AppBar::aboutButton, [this, &bar]
          {
              ASSERT_NE (hub().getAboutPanel(), nullptr);
              EXPECT_FALSE (hub().getAboutPanel()->isTimerRunning()) << "ABOUT keeps the box until it is clicked";
              clickButton (*bar.aboutButton);
              EXPECT_EQ (hub().getAboutPanel(), nullptr);
          } },
        { &AppBar::hostButton, [this]
          {
              ASSERT_NE (hub().getHostSlotDialog(), nullptr);
              EXPECT_TRUE (model().hostSlotOpen);
              // The host slot dialog is closed through its cancel button.
              clickButton (*hub().getHostSlotDialog()->cancelButton);
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ((bar.*row.button)->text);
        clickButton (*(bar.*row.button));
        row.check();
    }

    // Commands without a button: the keyboard panel hides and comes back.
    hub().handleToolbarCommand (ToolbarCommand::keyboard);
    EXPECT_FALSE (keyboard().isVisible());
    hub().handleToolbarCommand (ToolbarCommand::keyboard);
    EXPECT_TRUE (keyboard().isVisible());
}

TEST_F (EditorTest, ReceiveAsksForTheEditBufferAndOnlyTheAnswerChangesTheStatus)
{
    auto& bar = hub().getAppBar();
    settle();

    // With the synthesizer silent, RECV still sends one edit buffer request but leaves the status
    // empty.
    SimulatedSynth::Faults silent;
    silent.silent = true;
    synth.setFaults (silent);

    clickButton (*bar.recvButton);
    EXPECT_EQ (heardWhenQuiet(), (std::vector<Bytes> { editBufferRequest() }));
    EXPECT_EQ (bar.getStatusText(), "") << "RECV shows no OFF-LINE of its own";

    // Once the synthesizer answers again, a second RECV brings the online text.
    synth.setFaults ({});
    clickButton (*bar.recvButton);
    EXPECT_TRUE (waitUntil ([&] { return bar.getStatusText() == MainComp::onlineText; }));

    // A request that marks the synthesizer unanswered shows OFF-LINE, which stays without an answer.
    synth.setFaults (silent);
    // The request goes to the model directly, not through RECV. The offline text must still be
    // showing after the traffic has settled.
    model().requestEditBuffer();
    EXPECT_TRUE (waitUntil ([&] { return bar.getStatusText() == MainComp::offlineText; }));
    heardWhenQuiet();
    EXPECT_EQ (bar.getStatusText(), MainComp::offlineText);
}

TEST_F (EditorTest, TheLockKeepsTheButtonsAndWithoutItLeavingDownwardsHidesThem)
{
    auto& bar = hub().getAppBar();
    ComponentDriver pointer (bar);

    // The visibility of each command button except prefButton, plus the channel label: eleven
    // entries, in the order getCommandButtons gives them.
    const auto shown = [&bar]
    {
        std::vector<bool> visible;

        for (auto* button : bar.getCommandButtons())
            if (button != bar.prefButton.get())
                visible.push_back (button->isVisible());

        visible.push_back (bar.channelLabel->isVisible());
        return visible;
    };

    const std::vector<bool> all (11, true), none (11, false);

    // The bar is 23 high; while locked, leaving at y 22 hides nothing.
    pointer.exit ({ 300, 22 });
    EXPECT_EQ (shown(), all) << "locked";

    clickButton (*bar.lockButton);
    EXPECT_FALSE (bar.lockButton->isOn);
    EXPECT_FALSE (bar.locked);

    // Unlocked, leaving at y 19 keeps the buttons, while leaving at y 20 hides them all except the
    // lock button. prefButton stays hidden.
    pointer.exit ({ 300, 19 });
    EXPECT_EQ (shown(), all) << "left sideways, or onto a button";

    pointer.exit ({ 300, 20 });
    EXPECT_EQ (shown(), none) << "left through the bottom edge";
    EXPECT_TRUE (bar.lockButton->isVisible());
    EXPECT_FALSE (bar.prefButton->isVisible());

    pointer.enter ({ 300, 20 });
    EXPECT_EQ (shown(), all);

    // Locked again, the same downward exit at y 22 keeps every button shown.
    clickButton (*bar.lockButton);
    EXPECT_TRUE (bar.locked);
    pointer.exit ({ 300, 22 });
    EXPECT_EQ (shown(), all);
}

TEST_F (EditorTest, TheToolbarPaintsItsArtworkAgainBeyondItsWidthAndItsStatusInItsOwnArea)
{
    AppBar bar;
    // A 1700-pixel bar, wider than the 1539 pixels after which the artwork repeats.
    bar.setSize (1700, AppBar::height);
    const auto blank = ComponentDriver::snapshot (bar);

    bar.setStatusText (MainComp::onlineText);
    const auto withStatus = ComponentDriver::snapshot (bar);

    // The status text draws only inside its 300-pixel area from x 715.
    int changedLeft = bar.getWidth(), changedRight = -1;

    for (int y = 0; y < AppBar::height; ++y)
    {
        for (int x = 0; x < bar.getWidth(); ++x)
        {
            if (blank.getPixelAt (x, y) != withStatus.getPixelAt (x, y))
            {
                changedLeft = juce::jmin (changedLeft, x);
                changedRight = juce::jmax (changedRight, x);
            }
        }
    }

    EXPECT_GE (changedLeft, 715);
    EXPECT_LT (changedRight, 715 + 300);

    // Beyond 1539 pixels the artwork is drawn again from x 1530: no bare fill colour there.
    const juce::Colour fill (0xff18191d);
    EXPECT_NE (blank.getPixelAt (1600, 1), fill);
    // The artwork restarts at x 1530, so x 1600 must match x 70 (1600 - 1530).
    EXPECT_EQ (blank.getPixelAt (1600, 1), blank.getPixelAt (1600 - 1530, 1));
}

TEST_F (EditorTest, AToolbarTickOrDragWithoutATransferSendsNothing)
{
    auto& bar = hub().getAppBar();
    settle();
    synth.clearReceived();

    // A tick with no transfer running must send nothing.
    bar.timerCallback();
    ComponentDriver drag (bar);
    // A drag on the bar records the drag command and its last point, 660 by 21. It must send
    // nothing and open no progress box.
    drag.press ({ 650, 20 });
    drag.drag ({ 660, 21 });
    drag.release();
    settle();

    EXPECT_EQ (bar.commandCode, AppBar::dragged);
    EXPECT_EQ (juce::Point<int> (bar.dragX, bar.dragY), juce::Point<int> (660, 21));
    EXPECT_TRUE (heardWhenQuiet().empty());
    EXPECT_EQ (hub().getProgressBox(), nullptr);
}
