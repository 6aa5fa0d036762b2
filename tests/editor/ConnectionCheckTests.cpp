/*
 * Checks the MIDI_scan connection check. MIDI_scan is tested on its own for its starting state and
 * for a face big enough for its text. Inside a full editor it is tested on a plug-in started from
 * a two-entry settings file. There the box asks a silent synth on a timer, gives up and shows
 * itself, and closes on a press, on an answer, or with the startup about box. It opens once across
 * editors, and an editor that a host builds unseen leaves the model's flags alone.
 */
#include "EditorTesting.h"
#include "files/SettingsFile.h"

namespace
{
    /** A damaged settings file: too few entries for the plug-in to take it. */
    bool writeTwoEntrySettings()
    {
        // The data folder may not exist in a fresh test folder, so it is created before the file
        // is written into it.
        getDataFolder().createDirectory();
        return SettingsFile::writeSettingsText (getDataFile (SettingsFile::fileName),
                                                SettingsFile::joinSettings ({ "3.0.2", "-1" }));
    }

    // Each cycle spends defaultRequestsPerCycle ticks asking plus one idle tick, and one more tick
    // gives up. With 3 cycles of 2 requests that is 3 × 3 + 1 = 10, the count the tick-by-tick
    // test checks.
    constexpr int ticksToGiveUp = MIDI_scan::defaultCycleLimit * (MIDI_scan::defaultRequestsPerCycle + 1) + 1;
}

//==============================================================================
class MidiScanTest : public FreshDataFolderTest
{
protected:
    VirtualMidiDevices devices;
    // Members initialise in declaration order, so devices exists before model takes it.
    MidiCntrState model { devices };
};

TEST_F (MidiScanTest, StartsWithItsCountersAtZeroAndNoSize)
{
    MIDI_scan box (model);

    EXPECT_EQ (box.cycleCount, 0);
    EXPECT_EQ (box.requestCount, 0);
    EXPECT_FALSE (box.notConnected);
    EXPECT_FALSE (box.isTimerRunning());
    EXPECT_TRUE (box.getBounds().isEmpty());
    // The link is built hidden and only shown once the box gives up.
    EXPECT_FALSE (box.hostSettingsLink->isVisible());
    EXPECT_EQ (box.hostSettingsLink->getButtonText(), "Host settings");
    EXPECT_FALSE (box.hostSettingsLink->getURL().isWellFormed()) << "there is no support page to open";
}

TEST (MidiScan, ItsFaceHoldsTheLinkAndBothHints)
{
    // The face text is measured with these fonts, and each line must fit inside the face less its
    // 3-pixel outline.
    const auto hintFont = juce::Font ("Arial", 15.0f, juce::Font::plain);
    const auto headingFont = juce::Font ("Arial", 17.0f, juce::Font::bold);
    constexpr float outline = 3.0f;

    EXPECT_LE (500, MIDI_scan::faceWidth - (int) outline) << "the link ends at x 500";
    EXPECT_LE (30.0f + hintFont.getStringWidthFloat ("- Check Orvalen Master setting: SYSEX send/receive should be set to ON."),
               (float) MIDI_scan::faceWidth - outline);
    EXPECT_LE (10.0f + headingFont.getStringWidthFloat ("NOT CONNECTED!"), 350.0f) << "clear of the link";
    // The lowest text line's baseline is at y 75. Its descent must still clear the outline at the
    // bottom.
    EXPECT_LE (75.0f + hintFont.getDescent(), (float) MIDI_scan::faceHeight - outline) << "the last baseline is at y 75";
}

//==============================================================================
/** The plug-in started on a settings file of two entries: the editor opens the check. */
class ConnectionCheckTest : public FreshDataFolderTest
{
protected:
    ~ConnectionCheckTest() override
    {
        // The editor is deleted before the processor, because a JUCE editor must not outlive its
        // processor.
        editor.reset();
        rig.processor.reset();
    }

    void openEditor()
    {
        editor = openEditorWithoutAbout (*rig.processor);
        // Sizing at the base size makes the box's expected place follow from baseWidth alone.
        editor->setSize (MainComp::baseWidth, MainComp::baseHeight);
    }

    MainComp& hub() const               { return *editor->getMainComp(); }
    MIDI_scan* check() const            { return hub().getConnectionCheck(); }
    MidiCntrState& model()              { return rig.model(); }

    void silenceTheSynth()
    {
        SimulatedSynth::Faults silent;
        // A silent synth never answers, so the box runs its full count of cycles.
        silent.silent = true;
        rig.synth.setFaults (silent);
    }

    // Declared before rig, so the two-entry settings file is on disk before the plug-in starts and
    // reads it.
    const bool settingsWritten = writeTwoEntrySettings();
    Rig rig;
    std::unique_ptr<KorvexAudioProcessorEditor> editor;
};

TEST_F (ConnectionCheckTest, ASilentSynthesizerIsAskedForFiveSecondsThenTheBoxSaysNotConnected)
{
    ASSERT_TRUE (settingsWritten);
    ASSERT_TRUE (model().settingsMissing);
    silenceTheSynth();

    // Timed from just before the editor opens, which is when the box starts asking.
    const auto openedAt = juce::Time::getMillisecondCounterHiRes();
    openEditor();
    ASSERT_NE (check(), nullptr);
    EXPECT_TRUE (model().connectionCheckOpen);
    EXPECT_TRUE (check()->getBounds().isEmpty()) << "nothing shows while it asks";

    ASSERT_TRUE (waitUntil ([this] { return check()->notConnected; }, 10000));
    const auto gaveUpAfterMs = juce::Time::getMillisecondCounterHiRes() - openedAt;

    // JUCE's timer thread counts a new timer's first period from its own last wake-up,
    // so the first tick can come early by part of a period; every later one is a whole period.
    EXPECT_GE (gaveUpAfterMs, (double) ((ticksToGiveUp - 1) * MIDI_scan::tickIntervalMs));
    // Every asking tick sends exactly one request, and idle ticks and the giving-up tick send
    // none.
    EXPECT_EQ (rig.synth.getNumRequests(), MIDI_scan::defaultCycleLimit * MIDI_scan::defaultRequestsPerCycle);
    EXPECT_FALSE (check()->isTimerRunning());
    // Once it gives up, the box is centred horizontally at connectionCheckTop with its fixed face
    // size.
    EXPECT_EQ (check()->getBounds(), juce::Rectangle<int> ((MainComp::baseWidth - MIDI_scan::faceWidth) / 2, MainComp::connectionCheckTop,
                                                           MIDI_scan::faceWidth, MIDI_scan::faceHeight));
    EXPECT_TRUE (check()->isVisible());
    EXPECT_TRUE (check()->hostSettingsLink->isVisible());

    // A press on the face closes it.
    ComponentDriver (*check()).press ({ 20, 60 });
    // Deleting the box happens on the message loop, so it is pumped before checking that the box
    // is gone.
    ComponentDriver::pump (50);
    EXPECT_EQ (check(), nullptr);
    EXPECT_FALSE (model().connectionCheckOpen);
}

TEST_F (ConnectionCheckTest, EachCycleAsksOnEveryTickButItsLastAndTheBoxGivesUpOnTheTickAfter)
{
    silenceTheSynth();
    openEditor();
    auto& box = *check();
    // Stopping the timer lets the test drive each tick by hand through timerCallback.
    box.stopTimer();

    // Requests in all after each tick: two per cycle, then an idle tick.
    const std::vector<int> requestsAfterTick { 1, 2, 2, 3, 4, 4, 5, 6, 6 };
    ASSERT_EQ ((int) requestsAfterTick.size() + 1, ticksToGiveUp);
    int ticks = 0;

    for (auto expected : requestsAfterTick)
    {
        box.timerCallback();
        ++ticks;
        // Requests reach the synth asynchronously. The test waits for at least the expected count,
        // then checks the exact count so that any extra request is caught.
        ASSERT_TRUE (waitUntil ([&] { return rig.synth.getNumRequests() >= expected; })) << "tick " << ticks;
        EXPECT_EQ (rig.synth.getNumRequests(), expected) << "tick " << ticks;
        EXPECT_FALSE (box.notConnected) << "tick " << ticks;
    }

    box.timerCallback();
    EXPECT_TRUE (box.notConnected);
    // After the giving-up tick, once all traffic is quiet, the total is still 6: giving up sends
    // nothing.
    rig.heardWhenQuiet();
    EXPECT_EQ (rig.synth.getNumRequests(), 6);
}

TEST_F (ConnectionCheckTest, AnAnswerClosesTheBoxAndKeepsTheSettings)
{
    openEditor();
    ASSERT_NE (check(), nullptr);

    ASSERT_TRUE (waitUntil ([this] { return check() == nullptr; }, 3000));
    EXPECT_FALSE (model().connectionCheckOpen);
    // The synth answers the first request, so no second one is sent.
    EXPECT_EQ (rig.synth.getNumRequests(), 1);
    // More than two entries on disk shows the answer rewrote the damaged file.
    EXPECT_GT (settingsOnDisk().size(), 2)
        << "the answer wrote the settings file whole";
}

TEST_F (ConnectionCheckTest, AnEditorOpenedAfterOneThatShowedTheCheckShowsNone)
{
    silenceTheSynth();
    openEditor();
    ASSERT_NE (check(), nullptr);
    // Deleting the editor while the box is open leaves connectionCheckOpen set.
    editor.reset();
    EXPECT_TRUE (model().connectionCheckOpen);

    // The next editor sees that flag, clears it and shows no box, and sends no request over 800
    // ms. The editor after that shows the box again.
    openEditor();
    EXPECT_EQ (check(), nullptr);
    EXPECT_FALSE (model().connectionCheckOpen);
    ComponentDriver::pump (800);
    EXPECT_EQ (rig.synth.getNumRequests(), 0);

    editor.reset();
    openEditor();
    EXPECT_NE (check(), nullptr);
}

TEST_F (ConnectionCheckTest, TheStartUpAboutBoxTakesTheCheckWithIt)
{
    silenceTheSynth();
    // openEditorAsShown brings up the startup about box together with the connection check.
    editor = openEditorAsShown (*rig.processor);
    ASSERT_NE (hub().getAboutPanel(), nullptr);
    ASSERT_NE (check(), nullptr);

    ASSERT_TRUE (waitUntil ([this] { return hub().getAboutPanel() == nullptr; }, 3000));
    EXPECT_EQ (check(), nullptr);
    EXPECT_FALSE (model().connectionCheckOpen);
}

TEST_F (ConnectionCheckTest, AnEditorBuiltAndDeletedUnseenChangesNoEditorFlagAndTheNextOneShownStartsAsTheFirst)
{
    silenceTheSynth();
    const auto flags = [this]
    {
        auto& m = model();
        return std::vector<bool> { m.editorBuilt, m.aboutShown, m.connectionCheckOpen, m.hostSlotOpen };
    };
    const auto before = flags();
    ASSERT_EQ (before, std::vector<bool> (4, false));

    // A host asking for the size builds an editor and deletes it without showing it.
    rig.processor->editorWidth = MainComp::baseWidth;
    rig.processor->editorHeight = MainComp::baseHeight;
    editor.reset (dynamic_cast<KorvexAudioProcessorEditor*> (rig.processor->createEditor()));
    EXPECT_EQ (hub().getAboutPanel(), nullptr);
    EXPECT_EQ (check(), nullptr);
    // Even unseen, the editor panel is laid out at the stored 1505 width below the toolbar.
    EXPECT_EQ (hub().getEditorPanel().getBounds(), juce::Rectangle<int> (0, MainComp::toolBarHeight, 1505, 444)) << "laid out all the same";
    editor.reset();
    EXPECT_EQ (flags(), before);

    editor = openEditorAsShown (*rig.processor);
    ASSERT_NE (hub().getAboutPanel(), nullptr);
    EXPECT_EQ (hub().getAboutPanel()->getTimerInterval(), MainComp::startupAboutDelayMs);
    EXPECT_NE (check(), nullptr);
    // Showing an editor sets editorBuilt, aboutShown and connectionCheckOpen, but not
    // hostSlotOpen.
    EXPECT_EQ (flags(), (std::vector<bool> { true, true, true, false }));

    // Shown again, as a window shown twice: nothing new.
    auto* about = hub().getAboutPanel();
    auto* box = check();
    // A repeated showStartupOverlays keeps the very same about panel and box, not new ones.
    hub().showStartupOverlays();
    EXPECT_EQ (hub().getAboutPanel(), about);
    EXPECT_EQ (check(), box);
}
