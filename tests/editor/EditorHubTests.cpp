/*
 * Drives the full editor through the EditorTest fixture: panel edits, host parameters, the audio
 * thread, synth dumps and controllers, the touch pad, the on-screen keyboard, both wheels, layout
 * and scale, value-list and velocity menus, program sending, menus outliving their editor, and the
 * keyboard switches. Helpers at the top turn outgoing traffic into byte vectors. They run
 * processBlock on a silent block to read what the processor hands the host, filter by exact status
 * byte, and drag components in steps that are let through one at a time. Most cases first settle
 * and clear the synth and host records, so each check sees only its own messages.
 */
#include "EditorTesting.h"
#include "model/ParameterText.h"
#include "files/SettingsFile.h"
#include "codec/SysexMessages.h"

#include <thread>

namespace
{
    bool isSysex (const Bytes& message)   { return ! message.empty() && message.front() == 0xf0; }

    // Compares the whole first byte, so 0xb0 keeps channel-1 controllers only and 0xe0 keeps
    // channel-1 pitch bends only.
    std::vector<Bytes> withStatus (const std::vector<Bytes>& messages, int status)
    {
        std::vector<Bytes> result;

        for (const auto& m : messages)
            if (! m.empty() && m.front() == status)
                result.push_back (m);

        return result;
    }

    /** Drags a component straight up from (10, 10), in steps, letting each step through. */
    void dragUp (juce::Component& target, int pixels, int step = 20)
    {
        ComponentDriver mouse (target);
        mouse.press ({ 10, 10 });

        // Moves in steps of step pixels up to pixels, pumping 10 ms after each so every move is
        // handled before the next. If pixels is less than step, it only presses and releases.
        for (int dy = step; dy <= pixels; dy += step)
        {
            mouse.drag ({ 10, 10 - dy });
            ComponentDriver::pump (10);
        }

        mouse.release();
    }

    juce::MidiBuffer blockOutput (KorvexAudioProcessor& processor, const juce::MidiBuffer& input = {})
    {
        // Two silent channels of 256 samples. The MIDI buffer is copied in, and what processBlock
        // leaves in it is returned.
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        auto midi = input;
        processor.processBlock (audio, midi);
        return midi;
    }

    std::vector<Bytes> bytesOf (const juce::MidiBuffer& midi)
    {
        std::vector<Bytes> result;

        for (const auto metadata : midi)
        {
            const auto* data = metadata.data;
            result.emplace_back (data, data + metadata.numBytes);
        }

        return result;
    }

    // The 14-bit bend value is the low byte plus 128 × the high byte. {0xe0, 0, 84} gives 10752,
    // and the centre {0xe0, 0, 64} gives 8192.
    int pitchBendValue (const Bytes& m)   { return m[1] + 128 * m[2]; }

    bool strictlyIncreasing (const std::vector<int>& values)
    {
        // adjacent_find with greater_equal finds the first pair where a value is not below its
        // successor. Finding none means strictly increasing, which holds for empty or single-value
        // lists too.
        return std::adjacent_find (values.begin(), values.end(), std::greater_equal<int>()) == values.end();
    }
}

//==============================================================================
TEST_F (EditorTest, EditsOnThePanelReachTheSynthAsControllersAndTheHostInOneGesture)
{
    enum class Gesture { dragToTop, click };

    struct Case
    {
        const char* what;
        int valueIndex, startValue;
        Gesture gesture;
        int endValue;
        std::vector<Bytes> lastHeard;
        int hostIndex;
        float hostValue;
    };

    // lastHeard lists the final controller messages the synth must get, and hostIndex with
    // hostValue the normalised value the host must see.
    const Case cases[] =
    {
        { "Filter Cutoff to the top", 32, 100, Gesture::dragToTop, 255, { { 0xb0, 19, 127 }, { 0xb0, 51, 64 } }, 15, 1.0f },
        { "Osc 1 switch on",          61, 0,   Gesture::click,     1,   { { 0xb0, 82, 127 } },                    44, 1.0f },
        { "LFO Sync to its end",      46, 1,   Gesture::dragToTop, 3,   { { 0xb0, 67, 96 } },                     29, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case sets its starting value and refreshes the display. It drains traffic and waits
        // out any open host gesture left over from the previous case before clearing.
        model().setProgramValue (c.valueIndex, c.startValue);
        hub().refreshProgramDisplay();
        heardWhenQuiet();
        ASSERT_TRUE (waitUntil ([this] { return ! host.hasOpenGesture(); }));
        synth.clearReceived();
        host.clear();

        auto& edited = control (c.valueIndex);

        if (c.gesture == Gesture::dragToTop)
            dragUp (edited, 300);
        else
            ComponentDriver (edited).click ({ 5, 5 });

        ASSERT_TRUE (waitUntil ([this] { return host.hasClosedEveryGesture(); }));

        const auto heardNow = heardWhenQuiet();
        ASSERT_GE (heardNow.size(), c.lastHeard.size());
        // Only the tail is compared: earlier messages from the drag may vary, but the last ones
        // must be exactly lastHeard.
        EXPECT_TRUE (std::equal (c.lastHeard.begin(), c.lastHeard.end(), heardNow.end() - (long) c.lastHeard.size()));
        EXPECT_TRUE (std::none_of (heardNow.begin(), heardNow.end(), isSysex));

        EXPECT_TRUE (host.has (c.hostIndex, c.hostValue));
        EXPECT_EQ (model().getProgramValue (c.valueIndex), c.endValue);
        EXPECT_EQ (edited.value, c.endValue);
        EXPECT_EQ (edited.valueText, parameterText (edited.displayParam, c.endValue));

        // Tallies begin ('b') and end ('e') calls and the times of the last value ('v') and of the
        // end, for this case's host index only.
        int begins = 0, ends = 0;
        double lastValueMs = 0.0, endMs = 0.0;

        for (const auto& call : host.calls())
        {
            if (call.index != c.hostIndex)
                continue;

            begins += call.what == 'b' ? 1 : 0;
            ends += call.what == 'e' ? 1 : 0;
            lastValueMs = call.what == 'v' ? call.timeMs : lastValueMs;
            endMs = call.what == 'e' ? call.timeMs : endMs;
        }

        EXPECT_EQ (begins, 1);
        EXPECT_EQ (ends, 1);
        // One begin and one end per edit, with the end at least about 200 ms after the last value,
        // with 1 ms of slack.
        EXPECT_GE (endMs - lastValueMs, 199.0);
    }
}

//==============================================================================
TEST_F (EditorTest, AHostParameterShowsOnItsControl)
{
    processor->setParameter (21, 0.5f);
    settle();

    // Host index 21 at half scale shows as 128 on control 38.
    EXPECT_EQ (control (38).value, 128);
    EXPECT_EQ (control (38).valueText, parameterText (control (38).displayParam, 128));
}

TEST_F (EditorTest, WhatTheHostsAudioThreadPostsReachesTheEditorWithoutWakingIt)
{
    // The audio thread must not post to the message thread: its events wait for the hub's timer.
    // The hub wakes through its AsyncUpdater, a private base that only this cast reaches;
    // nothing runs the message loop between the audio thread's posts and the look at it.
    const auto& wakeUp = (const juce::AsyncUpdater&) hub();
    // Pending messages are delivered first, so any update pending later can only come from the
    // audio thread.
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_FALSE (wakeUp.isUpdatePending());

    juce::MidiBuffer fromHost;
    // keyboardBaseNote + 12 is key 12 on the pad, which should light at velocity 90.
    fromHost.addEvent (juce::MidiMessage::noteOn (1, model().keyboardBaseNote + 12, (juce::uint8) 90), 0);

    std::thread audio ([&]
    {
        // A separate thread stands in for the host's audio thread, posting a note through
        // processBlock and a parameter change.
        blockOutput (*processor, fromHost);
        processor->setParameter (21, 0.5f);
    });

    audio.join();
    EXPECT_FALSE (wakeUp.isUpdatePending()) << "the audio thread woke the message thread";

    // Both events still arrive later, through the hub's timer rather than a wake-up.
    EXPECT_TRUE (waitUntil ([&] { return keyboard().pianoPad->keyVelocities[12] == 90; }));
    EXPECT_TRUE (waitUntil ([&] { return control (38).value == 128; }));
}

TEST_F (EditorTest, EventsDrainedTogetherAreHandledInPostingOrder)
{
    struct Case { const char* what; bool reloadLast; int shown; };

    for (const auto& c : { Case { "change, then program", true, 200 }, Case { "program, then change", false, 10 } })
    {
        auto program = model().getEditHolder().getEditProgram();
        // Value 32 stores its display value in the high byte, so 200 × 256 shows as 200.
        program.set (32, (juce::int16) (200 * 256));
        model().getEditHolder().setEditProgram (program);

        const auto change = PackedMidiEvent::makeParameterChange (32, 10);
        const auto reload = PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0);
        // The same two events are posted in both orders, and whichever is handled last decides the
        // value shown: 200 after the reload, or 10 after the change.
        model().postPackedEvent (c.reloadLast ? change : reload);
        model().postPackedEvent (c.reloadLast ? reload : change);
        settle();

        EXPECT_EQ (control (32).value, c.shown) << c.what;
    }
}

TEST_F (EditorTest, AnEditBufferDumpFromTheSynthShowsEverywhere)
{
    AutoBank sent (0);
    sent.setEditProgram (synth.getProgram (2, 17));
    sent.setEditBufferName ("Dumped From Synth");
    sent.setEditCategory (5);

    // Indices 83, 87, 91 and 94 carry the four assignable controller numbers 12 to 15. Index 32 at
    // 0x4d00 should show as 0x4d.
    for (const auto& [index, value] : { std::pair { 83, 12 }, { 87, 13 }, { 91, 14 }, { 94, 15 }, { 32, 0x4d00 }, { 46, 2 } })
        sent.setEditValue (index, value);

    synth.setEditBuffer (sent.getEditProgram());
    synth.sendEditBufferDump();

    ASSERT_TRUE (waitUntil ([&] { return panel().lcd->name.trim() == "Dumped From Synth"; }));
    EXPECT_TRUE (panel().midiLed->isLit());
    EXPECT_EQ (panel().lcd->category, 5);
    EXPECT_EQ (panel().lcd->categoryText, categoryName (5));

    const auto editBuffer = model().getEditHolder().getEditProgram();

    for (int i = EditorPanel::firstLiveControl; i <= EditorPanel::lastLiveControl; ++i)
    {
        const auto stored = (juce::uint16) ProgramLayout::valueAt (editBuffer, i);
        // Indices up to 45 keep their value in the high byte and are shifted down, while later
        // indices are shown whole.
        EXPECT_EQ (control (i).value, i <= 45 ? stored >> 8 : stored) << i;
    }

    EXPECT_EQ (control (32).value, 0x4d);
    EXPECT_EQ (control (46).value, 2);

    for (int output = 0; output < 4; ++output)
        EXPECT_EQ (model().getAssignableController (output), 12 + output);

    // The lamp's 200 ms, with room for a machine busy with other tests.
    EXPECT_TRUE (waitUntil ([&] { return ! panel().midiLed->isLit(); }, 2000)) << "dark again after the dump";
}

TEST_F (EditorTest, TheTouchControllerFromTheSynthMovesThePadButFromTheHostOnlyTheReadOut)
{
    model().getEditHolder().setEditValue (83, 12);
    hub().refreshProgramDisplay();
    // prepareToPlay comes before any processBlock call.
    processor->prepareToPlay (44100.0, 256);

    synth.send (juce::MidiMessage::controllerEvent (1, 12, 100));
    // A controller from the synth on the touch X number reaches the host as parameter 52 at 100 /
    // 127.
    ASSERT_TRUE (waitUntil ([&] { return host.has (52, 100.0f / 127.0f); }));
    settle();

    auto& pad = *panel().touchPad;
    auto& readout = *panel().touchReadout;
    EXPECT_EQ (readout.cells[0], "100");
    EXPECT_EQ (pad.xValue, 100);
    EXPECT_TRUE (pad.crossHairShown);
    EXPECT_EQ (model().getProgramValue (69), 100);

    juce::MidiBuffer fromHost;
    fromHost.addEvent (juce::MidiMessage::controllerEvent (1, 12, 64), 0);
    blockOutput (*processor, fromHost);
    settle();

    // The same controller from the host only marks the readout, as '*' number '|' value. The pad,
    // program value 69 and the host's earlier value stay as they were.
    EXPECT_EQ (readout.cells[0], "*12 | 64");
    EXPECT_EQ (pad.xValue, 100);
    EXPECT_EQ (model().getProgramValue (69), 100);
    EXPECT_TRUE (host.has (52, 100.0f / 127.0f));
}

TEST_F (EditorTest, ThePadsAxesReachTheHostAndTheSynthAndSpringBack)
{
    model().getEditHolder().setEditValue (83, 12);
    model().getEditHolder().setEditValue (87, 13);
    hub().refreshProgramDisplay();
    settle();
    synth.clearReceived();

    auto& pad = *panel().touchPad;
    ComponentDriver mouse (pad);
    // A press near the bottom left, then a drag to the top right corner, pushes both axes to 127.
    mouse.press ({ 5, pad.getHeight() - 5 });
    settle();
    mouse.drag ({ pad.getWidth() - 1, 0 });
    settle();

    EXPECT_TRUE (host.has (52, 1.0f));
    EXPECT_TRUE (host.has (53, 1.0f));
    EXPECT_EQ (pad.xValue, 127) << "the pad follows the model's confirmation";
    EXPECT_EQ (pad.yValue, 127);

    // On release both axes spring back to 64, in the host (64 / 127), in program values 69 and 70,
    // and as controllers 12 and 13.
    mouse.release();
    settle();

    const auto controllers = withStatus (heardWhenQuiet(), 0xb0);
    EXPECT_NE (std::find (controllers.begin(), controllers.end(), Bytes { 0xb0, 12, 127 }), controllers.end());
    EXPECT_NE (std::find (controllers.begin(), controllers.end(), Bytes { 0xb0, 13, 127 }), controllers.end());
    EXPECT_TRUE (host.has (52, 64.0f / 127.0f));
    EXPECT_TRUE (host.has (53, 64.0f / 127.0f));
    EXPECT_EQ (model().getProgramValue (69), 64);
    EXPECT_EQ (model().getProgramValue (70), 64);
}

TEST_F (EditorTest, ControllerRulesForTheWheelsAndBankSelect)
{
    // Bank select is never taken for a touch controller, even when one is numbered 0 or 32.
    model().getEditHolder().setEditValue (83, 32);
    model().getEditHolder().setEditValue (87, 0);
    hub().refreshProgramDisplay();

    for (const auto controller : { 0, 32 })
        model().postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::synthController, 1, controller * 128 + 55));

    for (const auto controller : { 0, 32 })
        model().postPackedEvent (PackedMidiEvent::makeForChannel (PackedMidiEvent::hostController, 1, controller * 128 + 56));

    settle();
    // Neither source's bank-select controllers are taken for a touch controller, even though touch
    // controllers are set to 0 and 32: the readout stays empty and the crosshair hidden.
    EXPECT_TRUE (panel().touchReadout->cells.joinIntoString ("").isEmpty());
    EXPECT_FALSE (panel().touchPad->crossHairShown);

    // The modulation wheel follows controller 1 both from the synth (90) and from the host (70).
    synth.send (juce::MidiMessage::controllerEvent (1, 1, 90));
    ASSERT_TRUE (waitUntil ([&] { return keyboard().modWheel->value == 90.0f; }));

    processor->prepareToPlay (44100.0, 256);
    juce::MidiBuffer fromHost;
    fromHost.addEvent (juce::MidiMessage::controllerEvent (1, 1, 70), 0);
    blockOutput (*processor, fromHost);
    settle();
    EXPECT_EQ (keyboard().modWheel->value, 70.0f);
}

//==============================================================================
TEST_F (EditorTest, AKeyClickPlaysAtTheBoxVelocityAndTheVelocityMenuSetsTheNext)
{
    processor->prepareToPlay (44100.0, 256);
    auto& pad = *keyboard().pianoPad;
    // Key index 12 on the pad plays note 48 + 12 = 60.
    const int key = 12, note = 48 + key;

    // Menu item 0 means no menu visit, keeping the default 100. Item 51 picks velocity 50, as ids
    // are the value plus one.
    for (const auto& [menuItem, velocity] : { std::pair { 0, 100 }, { 51, 50 } })
    {
        SCOPED_TRACE (velocity);

        if (menuItem > 0)
        {
            menus.choose (menuItem);
            ComponentDriver (*keyboard().velocitySelector).click ({ 5, 5 });
            settle();
            EXPECT_EQ (keyboard().velocitySelector->valueText, juce::String (velocity));
        }

        // Draining the processor's output first leaves only the click's notes in the next block.
        blockOutput (*processor);
        synth.clearReceived();
        ComponentDriver (pad).click (pointOfKey (pad, key));

        EXPECT_EQ (heard (2), (std::vector<Bytes> { { 0x90, note, velocity }, { 0x80, note, 0 } }));
        // The same note on and note off reach both the synth and the host's MIDI output.
        EXPECT_EQ (bytesOf (blockOutput (*processor)), (std::vector<Bytes> { { 0x90, note, velocity }, { 0x80, note, 0 } }));
        EXPECT_EQ (pad.keyVelocities[key], 0);
    }

    const auto items = ScriptedMenus::itemsOf (menus.shown.at (0).menu);
    // The velocity menu offers 12 values from 10 to 127. Its ids run from 11 to 128, each the
    // value plus one.
    ASSERT_EQ (items.size(), 12u);
    EXPECT_EQ (items.front().text, "10");
    EXPECT_EQ (items.front().id, 11);
    EXPECT_EQ (items.back().text, "127");
    EXPECT_EQ (items.back().id, 128);
    EXPECT_EQ (menus.shown[0].attachedTo, nullptr) << "opens at the mouse";
}

TEST_F (EditorTest, ADismissedVelocityMenuKeepsTheVelocity)
{
    ComponentDriver (*keyboard().velocitySelector).click ({ 5, 5 });
    settle();

    EXPECT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (model().keyboardVelocity, 100);
    EXPECT_EQ (keyboard().velocitySelector->valueText, "100");
}

TEST_F (EditorTest, AReleaseTurnsOffExactlyTheNotesTheKeyboardTurnedOn)
{
    processor->prepareToPlay (44100.0, 256);
    auto& pad = *keyboard().pianoPad;

    // The synthesizer ends a note that is still held on screen: the release still ends it.
    {
        ComponentDriver mouse (pad);
        mouse.press (pointOfKey (pad, 12));
        // The note must be out on the press itself, before the synth's note off arrives.
        ASSERT_EQ (heard (1), (std::vector<Bytes> { { 0x90, 60, 100 } })) << "the note is out before the release is counted";
        synth.send (juce::MidiMessage::noteOff (1, 60));
        ASSERT_TRUE (waitUntil ([&] { return pad.keyVelocities[12] == 0; }));

        synth.clearReceived();
        mouse.release();
        // Even after the synth darkened key 12, releasing it still sends the note off for note 60.
        EXPECT_EQ (heard (1), (std::vector<Bytes> { { 0x80, 60, 0 } }));
    }

    // A note the synthesizer plays lights its key; a click elsewhere ends only its own
    // note, and every lit key goes dark.
    {
        synth.send (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90));
        ASSERT_TRUE (waitUntil ([&] { return pad.keyVelocities[14] > 0; }));

        blockOutput (*processor);
        synth.clearReceived();
        // Key 14 is lit by the synth's note 62, and the click on key 16 plays note 64.
        ComponentDriver (pad).click (pointOfKey (pad, 16));

        // Only note 64 is turned on and off, yet key 14 goes dark too.
        EXPECT_EQ (heardWhenQuiet(), (std::vector<Bytes> { { 0x90, 64, 100 }, { 0x80, 64, 0 } }));
        EXPECT_EQ (bytesOf (blockOutput (*processor)), (std::vector<Bytes> { { 0x90, 64, 100 }, { 0x80, 64, 0 } }));
        EXPECT_EQ (pad.keyVelocities[14], 0);
    }
}

TEST_F (EditorTest, ClosingTheEditorEndsTheNotesItsKeysHoldAndNoOthers)
{
    processor->prepareToPlay (44100.0, 256);

    // Two keys held in one glissando, and a note the synthesizer plays itself.
    {
        auto& pad = *keyboard().pianoPad;
        ComponentDriver mouse (pad);
        mouse.press (pointOfKey (pad, 12));
        ASSERT_EQ (heard (1).size(), 1u);
        // A glissando from key 12 to key 16 leaves both notes 60 and 64 on at once.
        mouse.drag (pointOfKey (pad, 16));
        ASSERT_EQ (heard (2), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x90, 64, 100 } }));

        synth.send (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90));
        ASSERT_TRUE (waitUntil ([&] { return pad.keyVelocities[14] > 0; }));
    }

    blockOutput (*processor);
    synth.clearReceived();
    editor.reset();

    const std::vector<Bytes> noteOffs { { 0x80, 60, 0 }, { 0x80, 64, 0 } };
    // Closing ends notes 60 and 64, which the keyboard started, but not note 62, which the synth
    // played.
    EXPECT_EQ (heard (2), noteOffs);
    EXPECT_EQ (bytesOf (blockOutput (*processor)), noteOffs);

    // A key released before the editor closes is not ended twice.
    editor = openEditorWithoutAbout (*processor);
    auto& pad = *keyboard().pianoPad;
    ComponentDriver (pad).click (pointOfKey (pad, 12));
    ASSERT_EQ (heard (4).size(), 4u);
    blockOutput (*processor);
    synth.clearReceived();

    editor.reset();
    EXPECT_TRUE (heardWhenQuiet().empty());
    EXPECT_TRUE (blockOutput (*processor).isEmpty());
}

TEST_F (EditorTest, ClosingTheEditorWithThePitchWheelBentSendsItBackToTheCentre)
{
    struct Case { const char* what; std::function<void()> beforeClosing; };

    const Case cases[] =
    {
        { "the wheel still held", [] {} },
        { "the wheel let go as the editor hid, with its change message still pending", [this] { editor->setVisible (false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor = openEditorWithoutAbout (*processor);
        editor->setVisible (true);
        synth.clearReceived();

        ComponentDriver mouse (*keyboard().pitchWheel);
        mouse.press ({ 10, 60 });
        mouse.drag ({ 10, 40 });
        // Dragging the wheel from y 60 to y 40 sends bend {0, 84}, that is 10752.
        ASSERT_EQ (heardWhenQuiet(), (std::vector<Bytes> { { 0xe0, 0, 84 } }));
        synth.clearReceived();

        c.beforeClosing();
        editor.reset();
        // In both cases, closing sends the centre {0, 64}, 8192, even if the editor was hidden
        // first.
        EXPECT_EQ (heardWhenQuiet(), (std::vector<Bytes> { { 0xe0, 0, 64 } }));
    }
}

TEST_F (EditorTest, AKeyOrPitchWheelHeldWhenTheWindowLosesTheButtonIsLetGoAndHoveringLaterPlaysNothing)
{
    editor->setVisible (true);

    // The component driver's pointer: one driver from the press to the release.
    const auto pressed = std::make_shared<std::unique_ptr<ComponentDriver>>();
    const MovePointer movePointer = [pressed] (juce::Component& control, juce::Point<int> position, bool buttonDown)
    {
        auto& driver = *pressed;

        if (buttonDown && driver == nullptr)
        {
            driver = std::make_unique<ComponentDriver> (control);
            driver->press (position);
        }
        else if (buttonDown)
        {
            driver->drag (position);
        }
        else if (driver != nullptr)
        {
            driver->release (position);
            driver.reset();
        }
    };

    // Each loss pairs a way of losing the button with a way to restore the editor afterwards.
    const GestureLoss losses[] =
    {
        { "the button reported up", [this] { mouseButton.down = false; }, [] {} },
        { "the editor hidden", [this] { editor->setVisible (false); }, [this] { editor->setVisible (true); } },
    };

    for (const auto& loss : losses)
        expectHeldGesturesLetGo (loss, movePointer);
}

TEST_F (EditorTest, EachWheelValueReachesTheSynthOnceAndInOrder)
{
    struct Case { const char* what; WheelCnt& wheel; int status, hostIndex; bool springsBack; };

    const Case cases[] =
    {
        { "pitch", *keyboard().pitchWheel, 0xe0, HostParameter::pitchBend, true },
        { "modulation", *keyboard().modWheel, 0xb0, HostParameter::modWheel, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth.clearReceived();
        host.clear();

        // 60 pixels in steps of 3 gives 20 moves, enough for at least three distinct values.
        dragUp (c.wheel, 60, 3);
        settle (100);

        std::vector<int> values;

        for (const auto& m : withStatus (heardWhenQuiet(), c.status))
            values.push_back (c.status == 0xe0 ? pitchBendValue (m) : m[2]);

        ASSERT_GE (values.size(), 3u);

        // Only the pitch wheel springs back, so its final centre value is checked and then dropped
        // before the ordering check.
        if (c.springsBack)
        {
            EXPECT_EQ (values.back(), 64 * 128) << "back to the centre";
            values.pop_back();
        }

        EXPECT_TRUE (strictlyIncreasing (values));
        EXPECT_TRUE (host.count ('v') > 0);
    }
}

//==============================================================================
TEST_F (EditorTest, LaysOutThePanelsAtEachSizeAndStoresTheSize)
{
    struct Case { int width, height; juce::Rectangle<int> panelBounds, keyboardBounds, lfoRate; };

    // Heights scale with width / 1505 from the full 444: 444 × 1279 / 1505 ≈ 377. The LFO rate
    // knob shrinks from 66 to 56 to 42 alongside.
    const Case cases[] =
    {
        { 978,  480, { 0, 23, 977, 288 },  { 0, 303, 977, 176 },  { 31, 42, 42, 42 } },
        { 1279, 628, { 0, 23, 1279, 377 }, { 0, 396, 1279, 231 }, { 41, 56, 56, 56 } },
        { 1505, 739, { 0, 23, 1505, 444 }, { 0, 467, 1505, 272 }, { 49, 66, 66, 66 } },
    };

    for (const auto& c : cases)
    {
        editor->setSize (c.width, c.height);
        SCOPED_TRACE (c.width);

        EXPECT_EQ (panel().getBounds(), c.panelBounds);
        EXPECT_EQ (keyboard().getBounds(), c.keyboardBounds);
        EXPECT_EQ (control (17).getBounds(), c.lfoRate);
        EXPECT_EQ (model().getSetting (SettingsFile::editorWidth), juce::String (c.width));
        EXPECT_EQ (model().getSetting (SettingsFile::editorHeight), juce::String (c.height));
    }
}

TEST (EditorLayout, ThePanelScaleStaysPositiveBesideTheBankPanel)
{
    struct Case { int width; bool besideBankPanel; float scale; };

    // Beside the bank panel, 500 pixels are taken first, so 1000 gives 500 / 1505. Widths that
    // leave nothing, such as 500, 300 or 0, fall back to minimumScale and never reach zero or
    // below.
    const Case cases[] =
    {
        { 1505, false, 1.0f }, { 2005, true, 1.0f }, { 978, false, 978.0f / 1505.0f },
        { 1000, true, 500.0f / 1505.0f }, { 500, true, MainComp::minimumScale }, { 300, true, MainComp::minimumScale },
        { 0, false, MainComp::minimumScale },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (MainComp::panelScale (c.width, c.besideBankPanel), c.scale) << c.width << " " << c.besideBankPanel;
}

TEST_F (EditorTest, ANewEditorAbandonsATransferAndShowsTheEditBuffer)
{
    editor.reset();
    // Transfer flags set while no editor exists, which a new editor must clear.
    model().transferActive = true;
    model().receivingBank = true;
    model().transferTimerOn = true;
    model().getEditHolder().setEditBufferName ("Reopened");

    editor = openEditorWithoutAbout (*processor);

    EXPECT_FALSE (model().transferActive);
    EXPECT_FALSE (model().receivingBank);
    EXPECT_FALSE (model().transferTimerOn);
    EXPECT_EQ (panel().lcd->name.trim(), "Reopened");
    EXPECT_EQ (keyboard().velocitySelector->valueText, "100");
}

//==============================================================================
TEST_F (EditorTest, TheValueListMenuOffersEachValueWithAText)
{
    struct Case { const char* what; int kind, first, last, choice, result; std::vector<juce::String> texts; };

    // choice is a scripted menu item id and result is the returned value. Item 3 gives 2 and item
    // 1 gives 0, each the id minus one, while 0 means dismissed and gives −1. Only values with a
    // text are offered, and a range whose first is above its last offers none.
    const Case cases[] =
    {
        { "LFO sync modes",      46, 0, 3, 3, 2,  { "ENV GATE", "KEYBOARD", "MIDI", "OFF/SYNC" } },
        { "first value",         46, 0, 3, 1, 0,  { "ENV GATE", "KEYBOARD", "MIDI", "OFF/SYNC" } },
        { "dismissed",           46, 0, 3, 0, -1, { "ENV GATE", "KEYBOARD", "MIDI", "OFF/SYNC" } },
        { "values without text", 48, 0, 3, 3, 2,  { "LFO/PGM", "WAVE" } },
        { "no value with text",  47, 0, 5, 0, -1, {} },
        { "empty range",         46, 3, 0, 0, -1, {} },
    };

    for (const auto& c : cases)
    {
        menus.shown.clear();
        menus.choose (c.choice);

        EXPECT_EQ (hub().showValueListMenu (c.kind, c.first, c.last), c.result) << c.what;
        // Even with nothing to offer, a menu is still shown once.
        ASSERT_EQ (menus.shown.size(), 1u) << c.what;

        std::vector<juce::String> texts;

        for (const auto& item : ScriptedMenus::itemsOf (menus.shown[0].menu))
            texts.push_back (item.text);

        EXPECT_EQ (texts, c.texts) << c.what;
    }
}

TEST_F (EditorTest, SendingTheEditBufferOrAStoredProgramSendsOneDump)
{
    settle();
    synth.clearReceived();

    hub().sendEditBuffer();
    const auto editBufferDump = model().getEditHolder().buildEditBufferDump (0);
    EXPECT_EQ (heard (1), (std::vector<Bytes> { toBytes (editBufferDump) }));
    EXPECT_EQ (editBufferDump.getSize(), SysexMessages::editBufferDumpSize);

    auto program = model().getBank (3)->getProgram (9);
    // 33 × 256 puts 33 in the high byte, which control 32 shows after the unstored send.
    program.set (32, (juce::int16) (33 * 256));
    synth.clearReceived();
    hub().sendProgram (true, 2, 5, program, true);

    EXPECT_EQ (model().getBank (2)->getProgram (5), program);

    // The dump goes out while its bank is selected on the synthesizer, then the current bank is again.
    const auto heardNow = heard (5);
    ASSERT_EQ (heardNow.size(), 5u);
    EXPECT_EQ (heardNow[2].size(), SysexMessages::programDumpSize);
    EXPECT_EQ (heardNow, (std::vector<Bytes> { { 0xb0, 0, 0 }, { 0xb0, 32, 2 }, toBytes (model().getBank (2)->buildProgramDump (5, 5, 0)),
                                              { 0xb0, 0, 0 }, { 0xb0, 32, 0 } }));

    // Not a slot: nothing is stored and nothing sent.
    synth.clearReceived();
    // Bank 8 and slot 128 are out of range, so nothing is stored or sent.
    hub().sendProgram (true, 8, 5, program, true);
    hub().sendProgram (true, 2, 128, program, true);
    EXPECT_TRUE (heardWhenQuiet().empty());

    // Not stored: the values become the edit buffer and the display shows them.
    hub().sendProgram (false, -1, -1, program, true);
    EXPECT_EQ (model().getEditHolder().getEditProgram(), program);
    EXPECT_EQ (control (32).value, 33);
    EXPECT_EQ (heard (1).size(), 1u);
}

//==============================================================================
TEST_F (EditorTest, AnEditorDeletedWhileItsMenuIsOpenSendsNothing)
{
    struct Case { const char* what; std::function<void()> openMenu; int chosen; };

    const Case cases[] =
    {
        { "velocity menu", [this] { ComponentDriver (*keyboard().velocitySelector).click ({ 5, 5 }); }, 128 },
        { "value list",    [this] { hub().showValueListMenu (46, 0, 3); }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor = openEditorWithoutAbout (*processor);
        settle();
        synth.clearReceived();
        host.clear();

        // The menu deletes the editor while open and then returns a choice, and nothing may act on
        // it.
        menus.whileOpen ([this, chosen = c.chosen] (juce::PopupMenu&)
        {
            editor.reset();
            return chosen;
        });

        // keyboardVelocity is atomic, so it is read with load.
        const auto velocityBefore = model().keyboardVelocity.load();
        c.openMenu();
        settle();

        EXPECT_EQ (editor, nullptr);
        EXPECT_EQ (model().keyboardVelocity, velocityBefore);
        EXPECT_TRUE (heardWhenQuiet().empty());
        EXPECT_TRUE (host.calls().empty());
    }
}

TEST_F (EditorTest, TheFileManagersDialogsGoToTheScriptedChooser)
{
    // The scripted chooser returns no file, so loading fails after one open request.
    EXPECT_FALSE (hub().getFileMan().loadSingleProgramFile());
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_FALSE (chooser.requests[0].save);
}

TEST_F (EditorTest, TheKeyboardSwitchesShowTheirNames)
{
    // Index 67 is the release switch and 68 the glide switch. A click moves each from its OFF to
    // its ON text and sets the program value to 1.
    for (const auto& [index, off, on] : { std::tuple { 67, "RELEASE OFF", "RELEASE ON" }, { 68, "GLIDE OFF", "GLIDE ON" } })
    {
        auto& knob = index == 67 ? *keyboard().releaseSwitch : *keyboard().glideSwitch;
        model().setProgramValue (index, 0);
        hub().refreshProgramDisplay();
        EXPECT_EQ (knob.valueText, off);

        ComponentDriver (knob).click ({ 5, 5 });
        settle (100);
        EXPECT_EQ (knob.valueText, on);
        EXPECT_EQ (model().getProgramValue (index), 1);
    }
}
