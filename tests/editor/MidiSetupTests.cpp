/*
 * Tests the MIDI settings window in two ways. First it is built directly with port lists and
 * scripted menus, checking where its panel, rows and controls lie and which code and value pairs
 * it reports. Then it runs inside the opened plug-in through the MidiSettingsTest fixture,
 * checking that the clock box and the delay slider change the model and the files on disk. The
 * local Reports listener records the window's code and value at each change callback, and tests
 * read them after pumping messages. A menu choice is always queued with menus.choose before the
 * click that opens the menu.
 */
#include "MidiSettingsTesting.h"

namespace
{
    /** Every report of a MIDI settings window, as the hub would read it at delivery. */
    struct Reports final : public juce::ChangeListener
    {
        // The listener registers itself on construction and removes itself in the destructor. The
        // fixture declares it after the window, so it is destroyed first and never outlives the
        // window it listens to.
        explicit Reports (MIDI_Setup& w) : window (w)   { window.addChangeListener (this); }
        ~Reports() override                           { window.removeChangeListener (this); }

        // Code and value are read when the callback is delivered, not when the change is made.
        // Changes broadcast before a pump therefore collapse into one entry holding the latest
        // values.
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { seen.push_back ({ window.code, window.value }); }

        // Pumps the message loop for 20 ms so pending change callbacks arrive, then returns the
        // recorded pairs and empties the list. Each call therefore sees only the reports since the
        // previous call.
        std::vector<std::pair<int, int>> take()
        {
            ComponentDriver::pump (20);
            return std::exchange (seen, {});
        }

        MIDI_Setup& window;
        std::vector<std::pair<int, int>> seen;
    };
}

//==============================================================================
// The window on its own: what it draws where, and what it reports.
class MidiSetupWindowTest : public testing::Test
{
protected:
    // Builds the window for a 1505 x 739 hub, with one input device and two output devices. The
    // window puts "NONE" first in each list, so every list index is shifted by one.
    MidiSetupWindowTest()
    {
        window.createSyncPanel (1505, 739);
        window.setPortLists ({ "Synth In" }, { "Other", "Synth In" });
    }

    ScriptedMenus menus;
    DialogSeams::ScopedSubstitute seams { &menus, nullptr };
    MIDI_Setup window;
    Reports reports { window };
};

// The panel is 400 wide, so (1505 − 400) / 2 = 552.5 gives panelX 552. OK sits 30 above the
// 350-high panel's bottom: 120 + 350 − 30 = 440. The status label lies 10 below the panel's top.
TEST_F (MidiSetupWindowTest, OnA1505PixelHubThePanelIsCentredWithOkAt878And440)
{
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 23, 1505, 739));
    EXPECT_EQ (window.panelX, 552);
    EXPECT_EQ (window.panelY, 120);
    EXPECT_EQ (window.okButton->getBounds(), juce::Rectangle<int> (878, 440, 50, 18));
    EXPECT_EQ (window.statusLabel->getBounds(), juce::Rectangle<int> (552, 130, 400, 14));
    EXPECT_EQ (window.clockCheckBox->getBounds(), juce::Rectangle<int> (580, 345, 300, 18));
    EXPECT_EQ (window.syncPanel->getBounds(), juce::Rectangle<int> (552, 370, 320, 80));
    EXPECT_EQ (window.syncPanel->delaySlider->getBounds(), juce::Rectangle<int> (76, 50, 200, 18));
    EXPECT_EQ (window.statusLabel->text, "------");
    EXPECT_EQ (window.inputNames, juce::StringArray ("NONE", "Synth In"));
}

// For a 978-pixel hub, (978 − 400) / 2 = 289. The checks bound the panel's and OK's bottoms in hub
// coordinates, adding the window's own y, rather than fixing panelY.
TEST_F (MidiSetupWindowTest, ALowHubRaisesThePanelSoThatItShowsWhole)
{
    MIDI_Setup low;
    low.createSyncPanel (978, 480);

    EXPECT_EQ (low.panelX, 289);
    EXPECT_LE (low.getY() + low.panelY + low.panelHeight, 480);
    EXPECT_LE (low.getY() + low.okButton->getBottom(), 480);
}

// Offsets are from the panel's top-left. The input row opens only strictly inside 20 < dx < 310
// and 60 < dy < 84, since the cases one pixel further out open nothing. A click at dy 170 in the
// undrawn third row offers the input list.
TEST_F (MidiSetupWindowTest, ClicksInsideARowOpenItsListAndClicksOnAnEdgeOpenNothing)
{
    struct Case { const char* where; int dx, dy; juce::StringArray offered; };

    const Case cases[] =
    {
        { "input row",                 100,  70, { "NONE", "Synth In" } },
        { "output row",                100, 120, { "NONE", "Other", "Synth In" } },
        { "third port row, undrawn",   100, 170, { "NONE", "Synth In" } },
        { "input row, just inside",     21,  61, { "NONE", "Synth In" } },
        { "left edge",                  20,  70, {} },
        { "right edge",                310,  70, {} },
        { "input row's top edge",      100,  60, {} },
        { "input row's bottom edge",   100,  84, {} },
        { "between the rows",          100,  97, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        // Cleared on every case so the count below refers to this click alone.
        menus.shown.clear();
        ComponentDriver (window).click ({ window.panelX + c.dx, window.panelY + c.dy });

        if (c.offered.isEmpty())
        {
            EXPECT_TRUE (menus.shown.empty());
            continue;
        }

        ASSERT_EQ (menus.shown.size(), 1u);
        juce::StringArray texts;

        for (const auto& item : ScriptedMenus::itemsOf (menus.shown[0].menu))
        {
            // Item ids run 1, 2, 3 in list order, so an id is always the list index plus one.
            // pick() and menus.choose rely on this mapping.
            EXPECT_EQ (item.id, texts.size() + 1);
            texts.add (item.text);
        }

        EXPECT_EQ (texts, c.offered);
    }

    // No choice was queued, so every list closed without a selection and the window must have
    // reported nothing.
    EXPECT_TRUE (reports.take().empty()) << "every menu was dismissed";
}

// Each case first sets the shown index to 7, a value no list reaches, so the later check proves
// the click wrote it. Item id maps to index id − 1: item 3 on the output row gives 2, and item 2
// on the third row gives 1 under the third-port code.
TEST_F (MidiSetupWindowTest, AChoiceShowsAtOnceAndIsReportedWithItsMenuIndex)
{
    struct Case { int rowTop, itemId, code, value; int MIDI_Setup::* shown; };

    const Case cases[] =
    {
        { MIDI_Setup::inputRowTop,  1, SetupCommand::inputPort,  0, &MIDI_Setup::inputIndex },
        { MIDI_Setup::outputRowTop, 3, SetupCommand::outputPort, 2, &MIDI_Setup::outputIndex },
        { MIDI_Setup::thirdRowTop,  2, SetupCommand::thirdPort,  1, &MIDI_Setup::thirdIndex },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        window.*c.shown = 7;
        menus.choose (c.itemId);
        ComponentDriver (window).click (rowPoint (window, c.rowTop));

        EXPECT_EQ (window.*c.shown, c.value);
        EXPECT_EQ (reports.take(), (std::vector<std::pair<int, int>> { { c.code, c.value } }));
    }

    // Two choices before delivery: only the last is seen.
    menus.choose (2);
    // Presses alone open the menus and no pump runs in between. By delivery the window holds the
    // output row's code and item 2's index 1, which is why the input choice never appears.
    ComponentDriver (window).press (rowPoint (window, MIDI_Setup::inputRowTop));
    menus.choose (2);
    ComponentDriver (window).press (rowPoint (window, MIDI_Setup::outputRowTop));
    EXPECT_EQ (reports.take(), (std::vector<std::pair<int, int>> { { SetupCommand::outputPort, 1 } }));
}

// With both lists empty, none of the three rows opens a menu, and no report follows.
TEST_F (MidiSetupWindowTest, WithNoDeviceNoMenuOpens)
{
    window.setPortLists ({}, {});

    for (auto rowTop : { MIDI_Setup::inputRowTop, MIDI_Setup::thirdRowTop, MIDI_Setup::outputRowTop })
        ComponentDriver (window).click (rowPoint (window, rowTop));

    EXPECT_TRUE (menus.shown.empty());
    EXPECT_TRUE (reports.take().empty());
}

// Each click toggles the box, and the reported value is the new state: 1, then 0. OK reports value
// 0. The OK click goes to its wrapped child, the part that takes mouse events.
TEST_F (MidiSetupWindowTest, TheClockBoxAndOkReportTheirCodes)
{
    ComponentDriver (*window.clockCheckBox).click ({ 5, 5 });
    EXPECT_EQ (reports.take(), (std::vector<std::pair<int, int>> { { SetupCommand::clockOutput, 1 } }));
    ComponentDriver (*window.clockCheckBox).click ({ 5, 5 });
    EXPECT_EQ (reports.take(), (std::vector<std::pair<int, int>> { { SetupCommand::clockOutput, 0 } }));

    ComponentDriver (*window.okButton->getWrappedButton()).click ({ 5, 5 });
    EXPECT_EQ (reports.take(), (std::vector<std::pair<int, int>> { { SetupCommand::ok, 0 } }));
}

// The ports-only variant is placed with placePanel and has no sync panel. Its panel is 270 high,
// so OK sits at panelY + 240, again 30 above the bottom. The panel is still centred at 552.
TEST (MidiSetupPortsOnly, HasNoClockControlsAndAShorterPanel)
{
    ScriptedMenus menus;
    DialogSeams::ScopedSubstitute seams { &menus, nullptr };
    MIDI_Setup window (MIDI_Setup::Variant::portsOnly);
    window.setPortLists ({ "Synth In" }, { "Synth In" });
    window.placePanel (1505, 739);

    EXPECT_EQ (window.clockCheckBox.get(), nullptr);
    EXPECT_EQ (window.clockModeSelector.get(), nullptr);
    EXPECT_EQ (window.syncPanel.get(), nullptr);
    EXPECT_EQ (window.panelX, 552);
    EXPECT_EQ (window.panelHeight, 270);
    EXPECT_EQ (window.okButton->getPosition(), juce::Point<int> (878, window.panelY + 240));

    // The undrawn third row still opens the input list.
    menus.choose (2);
    // Item 2 gives thirdIndex 1 here too: the undrawn row works without the clock controls.
    ComponentDriver (window).click (rowPoint (window, MIDI_Setup::thirdRowTop));
    EXPECT_EQ (window.thirdIndex, 1);
}

//==============================================================================
// The instrument's window in the editor: its clock box and its clock and latency
// settings. What both plug-ins' windows do is in MidiSetupVariantTests.cpp.
TEST_F (MidiSettingsTest, TheClockBoxSwitchesTheClockOutputAndWritesItAtOnce)
{
    // The port-names file names "Synth In" both ways, so the plug-in opens with the synthesizer's
    // ports.
    openPlugin ("Synth In", "Synth In");
    openWindow();
    ASSERT_FALSE (window().clockCheckBox->isChecked);

    ComponentDriver (*window().clockCheckBox).click ({ 5, 5 });
    settle();
    EXPECT_TRUE (model().clockOutput);
    // The settings file is rewritten on each toggle, not only when OK is pressed.
    EXPECT_EQ (settingsOnDisk()[SettingsFile::clockOutput], "1");

    ComponentDriver (*window().clockCheckBox).click ({ 5, 5 });
    settle();
    EXPECT_FALSE (model().clockOutput);
    EXPECT_EQ (settingsOnDisk()[SettingsFile::clockOutput], "0");

    // The next opening shows the state in force.
    model().clockOutput = true;
    // The model was changed directly while the window was open. OK closes the window, and the
    // reopened one reads its box from the model.
    clickOk();
    openWindow();
    EXPECT_TRUE (window().clockCheckBox->isChecked);
}

//==============================================================================
TEST_F (MidiSettingsTest, TheSliderEditsTheDelayOfTheHostsSampleRateEntry)
{
    // entry is the index into the seven-entry delay table. 48100 Hz, just above 48000, already
    // moves to entry 1.
    struct Case { double rate; const char* shown; int entry; };

    // A host at 48000 Hz shares the 44100 Hz entry, as the audio block does, and
    // the label shows the host's own rate.
    const Case cases[] =
    {
        {  22050, "22050 Hz",  0 },
        {  44100, "44100 Hz",  0 },
        {  48000, "48000 Hz",  0 },
        {  48100, "48100 Hz",  1 },
        {  88200, "88200 Hz",  2 },
        {  96000, "96000 Hz",  3 },
        { 176400, "176400 Hz", 4 },
        { 192000, "192000 Hz", 5 },
    };

    openPlugin ("Synth In", "Synth In");
    const juce::Array<int> noDelays { 0, 0, 0, 0, 0, 0, 0 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // All seven delays return to zero for each rate, so only this case's entry can differ
        // afterwards.
        model().setOutputDelays (model().bufferRangeMode, noDelays);
        // The host rate is set before the window opens, because the label and the entry the slider
        // edits are checked against it.
        processor->prepareToPlay (c.rate, 512);
        openWindow();

        auto& sync = *window().syncPanel;
        EXPECT_EQ (sync.sampleRateLabel->text, c.shown);

        ComponentDriver slider (*sync.delaySlider);
        // A press and drag at x 100 of the 200-pixel slider is expected to store 500 in the chosen
        // entry.
        slider.press ({ 100, 9 });
        slider.drag ({ 100, 9 });
        slider.release();
        settle();

        auto expected = noDelays;
        expected.set (c.entry, 500);
        EXPECT_EQ (model().getDelayTable().getDelays(), expected);
        // Closes the window again so that openWindow's check for no open window holds on the next
        // rate.
        clickMidiButton();
    }
}

TEST_F (MidiSettingsTest, TwentyMillisecondsDelayTheNextKnobAndSurviveARestart)
{
    openPlugin ("Synth In", "Synth In");
    // At 48000 Hz the slider edits entry 0, the 44100 Hz entry.
    processor->prepareToPlay (48000.0, 512);
    const auto before = model().getDelayTable().getDelays();
    openWindow();

    // To 18 ms on the track, then two steps of the right arrow.
    auto& slider = *window().syncPanel->delaySlider;
    ComponentDriver mouse (slider);
    // x 21, near the slider's left end, sets 18.
    mouse.press ({ 21, 9 });
    mouse.drag ({ 21, 9 });
    mouse.release();
    ASSERT_EQ ((int) slider.value, 18);
    // A press near the right end is held until the value reaches 20, then released, so exactly 2
    // above 18 is stored.
    mouse.press ({ 190, 9 });
    ASSERT_TRUE (waitUntil ([&] { return slider.value >= 20.0f; }));
    mouse.release();
    settle();

    auto expected = before;
    expected.set (0, 20);
    EXPECT_EQ (model().getDelayTable().getDelays(), expected) << "only the 44100 Hz entry changed";
    EXPECT_EQ (model().getOutputDelayMs(), 20);

    clickOk();
    // Waits for earlier traffic to finish and clears the synthesizer's log, so only the knob's
    // messages are checked.
    waitUntilLinkQuiet (synth, processor.get());
    synth.clearReceived();
    hub().getEditorPanel().controls[32]->requestValue (77);   // the filter cutoff knob

    ASSERT_TRUE (waitUntil ([this] { return synth.getReceived().size() >= 2; }));
    for (const auto& m : synth.getReceived())
    {
        // Each message is a control change (status high nibble 0xb0). Each is due 20 ms after
        // being queued, within 1 ms.
        EXPECT_EQ (m.bytes[0] & 0xf0, 0xb0);
        EXPECT_NEAR (m.dueMs - m.queuedAtMs, 20.0, 1.0);
    }

    closePlugin();
    // Reopening with no port names given reads the files left by the earlier OK. The 20 ms delay
    // must come back from disk.
    openPlugin();
    EXPECT_EQ (model().getDelayTable().getDelays(), expected);
}
