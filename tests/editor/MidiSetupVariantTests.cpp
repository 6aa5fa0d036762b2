// The MIDI settings of both plug-ins, checked with the same fixtures: this file is
// compiled into the instrument's editor tests and into Orvalen Korvex Control's tests,
// with KORVEX_TESTING_CONTROL_BUILD saying which build the test program links. The
// instrument's window has the clock settings; Control's offers the ports only.

#include "MidiSettingsTesting.h"

namespace
{
    // True when the test program links the ports-only build. Each test below compares against this
    // flag instead of being split in two.
    constexpr bool controlBuild = KORVEX_TESTING_CONTROL_BUILD;

    /** The alpha of the window's own painting at a point: its dimmed layer is 0x66, its panel far more opaque. */
    int paintedAlpha (MIDI_Setup& window, juce::Point<int> at)
    {
        // The snapshot excludes children, so the alpha read is the window's own painting only.
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), false);
        return image.getPixelAt (at.x, at.y).getAlpha();
    }
}

//==============================================================================
TEST_F (MidiSettingsTest, TheMidiButtonOpensTheWindowOfItsBuildCentredOnTheEditor)
{
    openPlugin ("Synth In", "Synth In");
    openWindow();
    auto& w = window();

    // Compared as sets, so child order does not matter. The clock box, clock mode selector and
    // sync panel belong only to the full build.
    std::set<juce::Component*> expectedChildren { w.statusLabel.get(), w.okButton.get() };

    if (! controlBuild)
        expectedChildren.insert ({ w.clockCheckBox.get(), w.clockModeSelector.get(), w.syncPanel.get() });

    const auto& children = w.getChildren();
    EXPECT_EQ (std::set<juce::Component*> (children.begin(), children.end()), expectedChildren);
    EXPECT_EQ (w.clockCheckBox == nullptr, controlBuild);
    EXPECT_EQ (w.syncPanel == nullptr, controlBuild);

    // OK always sits 30 above the panel's bottom: 120 + 350 − 30 = 440 in the full build, 120 +
    // 270 − 30 = 360 in the ports-only build.
    const auto panelHeight = controlBuild ? 270 : 350;
    EXPECT_EQ (w.getBounds(), juce::Rectangle<int> (0, 23, 1505, 739));
    EXPECT_EQ (juce::Rectangle<int> (w.panelX, w.panelY, w.panelWidth, w.panelHeight), juce::Rectangle<int> (552, 120, 400, panelHeight));
    EXPECT_EQ (w.statusLabel->getBounds(), juce::Rectangle<int> (552, 130, 400, 14));
    EXPECT_EQ (w.okButton->getBounds(), juce::Rectangle<int> (878, 120 + panelHeight - 30, 50, 18));

    // The panel is painted as high as it is: below 270 only the instrument's goes on.
    EXPECT_GT (paintedAlpha (w, { 752, 120 + 265 }), 0xc0);
    // x 752 is the panel's middle (552 + 200). y 420 lies below the 270-high panel (ending at 390)
    // but inside the 350-high one (ending at 470), so it is opaque only in the full build.
    EXPECT_EQ (paintedAlpha (w, { 752, 120 + 300 }) > 0xc0, ! controlBuild);
    // y 480 lies below both panels, so only the dimmed layer's 0x66 shows.
    EXPECT_EQ (paintedAlpha (w, { 752, 120 + 360 }), 0x66);
}

TEST_F (MidiSettingsTest, AClickInTheUndrawnRowBelowTheOutputOpensTheInputList)
{
    openPlugin ("Synth In", "Synth In");
    openWindow();

    struct Case { int belowPanelTop; bool opens; };
    // Offsets from the panel's top: 161 to 183 open the list, 160 and 184 do not, so the third
    // row's area lies strictly between 160 and 184.
    const Case cases[] { { 161, true }, { 172, true }, { 183, true }, { 160, false }, { 184, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.belowPanelTop);
        menus.shown.clear();
        ComponentDriver (window()).click ({ window().panelX + 100, window().panelY + c.belowPanelTop });

        if (! c.opens)
        {
            EXPECT_TRUE (menus.shown.empty());
            continue;
        }

        ASSERT_EQ (menus.shown.size(), 1u);
        juce::StringArray texts;

        for (const auto& item : ScriptedMenus::itemsOf (menus.shown[0].menu))
            texts.add (item.text);

        // Both devices are listed, so the input list offered here has three entries.
        EXPECT_EQ (texts, juce::StringArray ("NONE", "Other", "Synth In"));
    }

    // A choice there asks the synthesizer again and saves the settings; the input stays.
    ASSERT_TRUE (waitUntil ([this] { return synth.getNumRequests() == 1; }));
    // Deleting the settings file first means that finding it again proves the choice wrote it.
    getDataFile (SettingsFile::fileName).deleteFile();
    // Item 2 sets thirdIndex 1. The open input is checked right after to show it is unaffected.
    pick (MIDI_Setup::thirdRowTop, 2);

    EXPECT_EQ (window().thirdIndex, 1);
    EXPECT_EQ (openInputName(), "Synth In");
    EXPECT_TRUE (getDataFile (SettingsFile::fileName).existsAsFile());
    EXPECT_TRUE (waitUntil ([this] { return synth.getNumRequests() == 2; }));
}

TEST_F (MidiSettingsTest, OkWritesThePortNamesAndLeavesTheClockSettingAsTheFileHasIt)
{
    ASSERT_TRUE (writeSettingsFileWith ({ { SettingsFile::clockOutput, "1" } }));
    openPlugin ("Other", "Other");
    // The file's clock entry is 1, but only the full build takes it into the model.
    EXPECT_EQ (model().clockOutput.load(), ! controlBuild) << "only the instrument takes the clock setting";

    openWindow();
    // Item 3 of NONE, Other, Synth In picks "Synth In" as the output.
    pick (MIDI_Setup::outputRowTop, 3);
    getDataFile (SettingsFile::fileName).deleteFile();
    clickOk();

    EXPECT_EQ (hub().getMidiSetup(), nullptr);
    // OK writes input "Other" and output "Synth In" to the port-names file.
    EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("Other", "Synth In"));
    // The rewritten settings file still holds 1 in both builds. In the ports-only build this holds
    // even though the model's clock stayed off.
    EXPECT_EQ (settingsOnDisk()[SettingsFile::clockOutput], "1");
    EXPECT_EQ (model().clockOutput.load(), ! controlBuild);
}

TEST_F (MidiSettingsTest, TheClockCommandSwitchesTheClockInTheInstrumentOnly)
{
    struct Case { const char* entryBefore; int value; };
    const Case cases[] { { "0", 1 }, { "1", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entryBefore);
        // The simulated synthesizer outlives each plug-in opening in the loop, so requests are
        // counted from this case's start.
        const auto requests = synth.getNumRequests();
        ASSERT_TRUE (writeSettingsFileWith ({ { SettingsFile::clockOutput, c.entryBefore } }));
        openPlugin ("Synth In", "Synth In");
        openWindow();
        // Opening the window sends one request to the synthesizer.
        ASSERT_TRUE (waitUntil ([&] { return synth.getNumRequests() == requests + 1; }));
        // Deleted so the check below reads a file written by the command.
        getDataFile (SettingsFile::fileName).deleteFile();

        // Control's window has no clock box: the command can only come from elsewhere.
        hub().handleMidiSetupCommand (SetupCommand::clockOutput, c.value);

        // The clock turns on only in the full build and only for value 1. A value of 0 leaves it
        // off in both builds.
        EXPECT_EQ (model().clockOutput.load(), ! controlBuild && c.value == 1);
        // The ports-only build keeps the entry the file had. The full build writes the new value.
        EXPECT_EQ (settingsOnDisk()[SettingsFile::clockOutput], controlBuild ? c.entryBefore : juce::String (c.value));
        // Both builds ask the synthesizer again after the command.
        EXPECT_TRUE (waitUntil ([&] { return synth.getNumRequests() == requests + 2; })) << "it asks the synthesizer again";

        // Closed so the next case opens a new processor that reads its freshly written file.
        closePlugin();
    }
}

//==============================================================================
TEST_F (MidiSettingsTest, ChoosingTheSynthesizersPortsByNameBringsItOnLineAndIsKeptForTheNextStart)
{
    openPlugin ("Other", "Other");
    ASSERT_EQ (openInputName(), "Other");
    ASSERT_EQ (openOutputName(), "Other");

    openWindow();
    // Opening the window sends exactly one edit-buffer request, out through "Other", the open
    // output.
    ASSERT_EQ (heardOnOther(), std::vector<Bytes> { toBytes (SysexMessages::makeEditBufferRequest (0)) })
        << "one request on opening";
    // Nothing answers on "Other", so the window and the tool bar both show OFF-LINE.
    EXPECT_EQ (window().statusLabel->text, "OFF-LINE");
    EXPECT_EQ (hub().getAppBar().getStatusText(), "OFF-LINE");
    EXPECT_EQ (window().inputNames, juce::StringArray ("NONE", "Other", "Synth In"));
    // Index 1 is "Other", the entry after NONE, and its lamp is lit.
    EXPECT_EQ (window().inputIndex, 1);
    EXPECT_TRUE (window().inputOpenMark);

    getDataFile (SettingsFile::fileName).deleteFile();
    // Item 3 is "Synth In", index 2. The output is still "Other", so the next request goes there
    // again.
    pick (MIDI_Setup::inputRowTop, 3);
    EXPECT_EQ (openInputName(), "Synth In");
    EXPECT_EQ (window().inputIndex, 2);
    EXPECT_TRUE (window().inputOpenMark) << "its lamp is lit";
    EXPECT_EQ (heardOnOther().size(), 2u) << "a request after the choice";
    EXPECT_TRUE (getDataFile (SettingsFile::fileName).existsAsFile()) << "the settings were written";

    // With both ports on the synthesizer, its answer brings the status on line.
    pick (MIDI_Setup::outputRowTop, 3);
    EXPECT_EQ (openOutputName(), "Synth In");
    EXPECT_TRUE (window().outputOpenMark);
    ASSERT_TRUE (waitUntil ([this] { return window().statusLabel->text == "VREL ORVALEN ON-LINE"; }))
        << "the synthesizer answered the request on its port";
    // The synthesizer has received one request: the one sent once its output port was chosen.
    EXPECT_EQ (synth.getNumRequests(), 1);

    clickOk();
    EXPECT_EQ (hub().getMidiSetup(), nullptr);
    // The port-names file records the names chosen only after OK.
    EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("Synth In", "Synth In"));

    closePlugin();
    // Reversing the system's device order checks that the saved ports are matched by name, not by
    // position.
    listDevices ({ "Synth In", "Other" });
    openPlugin();
    EXPECT_EQ (openInputName(), "Synth In");
    EXPECT_EQ (openOutputName(), "Synth In");
    EXPECT_EQ (ports().getSelectedInput(), 0) << "found by name in the new order";
}

TEST_F (MidiSettingsTest, ADevicePluggedInBeforeTheSynthesizerLeavesThePortsChosenOpenedSavedAndShownByName)
{
    struct Case { const char* what; bool whileOpen; };

    const Case cases[] =
    {
        { "plugged in while the window is open, then the ports chosen", true },
        { "plugged in while the window is closed, the ports chosen before", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        listDevices ({ "Synth In" });
        // In the first case nothing is saved, so both ports start at NONE. In the second, "Synth
        // In" is saved for both.
        openPlugin (c.whileOpen ? "NONE" : "Synth In", c.whileOpen ? "NONE" : "Synth In");

        if (c.whileOpen)
        {
            openWindow();
            ASSERT_EQ (window().inputNames, juce::StringArray ("NONE", "Synth In"));
            // The device is plugged in after the window opened, so the window keeps its old
            // two-entry lists.
            listDevices ({ "Other", "Synth In" });

            // "Synth In" stands second in the lists the window shows, first in the system's.
            pick (MIDI_Setup::inputRowTop, 2);
            pick (MIDI_Setup::outputRowTop, 2);
        }
        else
        {
            listDevices ({ "Other", "Synth In" });
            openWindow();
            EXPECT_EQ (window().inputNames, juce::StringArray ("NONE", "Other", "Synth In"));
        }

        // The synthesizer hears the request on its port and answers on its own.
        ASSERT_TRUE (waitUntil ([this] { return window().statusLabel->text == "VREL ORVALEN ON-LINE"; }));
        // Nothing went out through "Other" in either case.
        EXPECT_TRUE (heardOnOther().empty());
        EXPECT_EQ (openInputName(), "Synth In");
        EXPECT_EQ (openOutputName(), "Synth In");

        // The shown names are read through the window's indices, so they prove the index moved
        // with the chosen port.
        EXPECT_EQ (shownInput(), "Synth In");
        EXPECT_TRUE (window().inputOpenMark);
        EXPECT_EQ (shownOutput(), "Synth In");
        EXPECT_TRUE (window().outputOpenMark);

        clickOk();
        EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("Synth In", "Synth In"));
        closePlugin();
        // Clears the synthesizer's log so the next case starts fresh.
        synth.clearReceived();
    }
}

TEST_F (MidiSettingsTest, APortThatFailsToOpenShowsNoneAndIsSavedAsNone)
{
    openPlugin ("Synth In", "Synth In");
    openWindow();
    // Opening "Other" will fail both ways from here on.
    devices.refusedIdentifiers = { "in-other", "out-other" };

    // Item 2 is "Other" in the three-entry lists, so both choices fail.
    pick (MIDI_Setup::inputRowTop, 2);
    pick (MIDI_Setup::outputRowTop, 2);

    // A failed opening shows NONE with an unlit lamp.
    EXPECT_EQ (shownInput(), "NONE");
    EXPECT_FALSE (window().inputOpenMark);
    EXPECT_EQ (shownOutput(), "NONE");
    EXPECT_FALSE (window().outputOpenMark);

    clickOk();
    // The failed ports are saved as NONE, not under the name that was chosen.
    EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("NONE", "NONE"));
}

TEST_F (MidiSettingsTest, AfterNoneTheWindowShowsNoneForInputAndOutputAlsoWhenReopened)
{
    openPlugin ("Synth In", "Synth In");
    openWindow();
    // Item 1 is NONE on both rows, which closes both ports.
    pick (MIDI_Setup::inputRowTop, 1);
    pick (MIDI_Setup::outputRowTop, 1);

    const auto showsNone = [this]
    {
        EXPECT_EQ (window().inputNames[window().inputIndex], juce::String ("NONE"));
        EXPECT_EQ (window().outputNames[window().outputIndex], juce::String ("NONE"));
        EXPECT_FALSE (window().inputOpenMark);
        EXPECT_FALSE (window().outputOpenMark);
    };

    showsNone();
    EXPECT_FALSE (ports().isInputOpen());
    EXPECT_FALSE (ports().isOutputOpen());

    clickOk();
    // The reopened window must still show NONE, taking it from the closed ports rather than from
    // an earlier choice.
    openWindow();
    showsNone();

    clickOk();
    EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("NONE", "NONE"));
}

TEST_F (MidiSettingsTest, ClosingThePluginWithTheWindowOpenKeepsThePortNamesOnDisk)
{
    openPlugin ("Other", "Other");
    openWindow();
    // The choice opens "Synth In" at once but does not write the port-names file.
    pick (MIDI_Setup::inputRowTop, 3);
    ASSERT_EQ (openInputName(), "Synth In");

    closePlugin();
    // Without OK the file keeps the names the plug-in opened with, even though the input in use
    // was changed.
    EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("Other", "Other"));
}

TEST_F (MidiSettingsTest, OpeningAndClosingUntouchedChangesNothing)
{
    openPlugin ("Synth In", "Synth In");
    // Writing first gives the file the model's own format, so any rewrite on OK would show up as a
    // difference only if a value changed.
    model().writeSettings();
    const auto settingsBefore = fileContent (getDataFile (SettingsFile::fileName));
    const auto delaysBefore = model().getDelayTable().getDelays();
    const auto modeBefore = model().bufferRangeMode.load();

    openWindow();
    clickOk();

    EXPECT_EQ (fileContent (getDataFile (SettingsFile::fileName)), settingsBefore);
    EXPECT_EQ (model().getDelayTable().getDelays(), delaysBefore);
    // Neither the delay table nor the buffer range mode may change from an untouched OK.
    EXPECT_EQ (model().bufferRangeMode, modeBefore);
}
