/*
 * Checks the advanced settings panel, AdvCont, in three groups. The first group builds the panel
 * on its own and checks each control's name, style, value range, text kind, place and visibility.
 * The second loads programs through setValues and reads back the settings and both envelopes. The
 * third uses the AdvancedPanelTest fixture, which opens the panel inside a running editor. It
 * checks that an edit leaves as one edit-buffer dump, how the panel replaces and returns the
 * editor panel, and how host parameters and envelope drags spread to knobs, host and synthesizer.
 */
#include "model/ParameterText.h"
#include "TransferTesting.h"

namespace
{
    using Heard::isSysex;

    // Masks off the channel nibble, so 0xb3 counts as a controller just as 0xb0 does. An empty
    // message is never a controller.
    bool isController (const Bytes& message)   { return ! message.empty() && (message.front() & 0xf0) == 0xb0; }

    size_t countOf (const std::vector<Bytes>& heard, bool (*kind) (const Bytes&))
    {
        // The kind predicate is passed as a plain function pointer, which lets isSysex and
        // isController be counted alike.
        return (size_t) std::count_if (heard.begin(), heard.end(), kind);
    }

    /** A program whose values are all 0, but for the ones given. */
    ProgramRecord programWith (std::initializer_list<std::pair<int, int>> values, int size = ProgramLayout::numValues)
    {
        // The record starts empty. insertMultiple fills it with size zeros from index 0, so a size
        // below numValues gives a short program, as the 37-entry load further down uses.
        ProgramRecord record;
        record.insertMultiple (0, 0, size);

        for (const auto& [index, value] : values)
            record.set (index, (juce::int16) value);

        return record;
    }
}

//==============================================================================
TEST (AdvCont, SetsUpEachSettingWithItsFaceRangeAndPlace)
{
    // Each field mirrors a control member that the loop below checks: style against style,
    // textKind against displayParam, the range against minValue and maxValue, then bounds and
    // visibility.
    struct Case
    {
        int index;
        const char* name;
        int style, textKind, minimum, maximum;
        juce::Rectangle<int> bounds;
        bool shown;
    };

    namespace S = StsContStyle;

    // The rows are a sample across the panel. Index 97 borrows text kind 96 from its neighbour, 16
    // and 104 have bounds but are not shown, and 67 and 106 are hidden-style controls that stay
    // visible with empty bounds.
    const Case cases[] =
    {
        {   0, "Pot Map 1 Src",   S::valueSelector,  0, 0,    39, { 354, 213, 127, 18 }, true },
        {   5, "Pot Map 2dir",    S::cycleButton,   82, 0,     1, { 354, 378,  60, 16 }, true },
        {  16, "Pre Ptcb Up Amt", S::valueBox,      16, 0, 65535, { 670, 444,  60, 15 }, false },
        {  67, "Release on/off",  S::hidden,        58, 0,     1, {},                    true },
        {  83, "TS X Ctrl No",    S::valueSelector, 83, 0,   127, { 670,  94, 127, 18 }, true },
        {  95, "Clock Divider",   S::valueBox,      17, 2,    96, {  68, 213,  67, 18 }, true },
        {  96, "F Gate Src",      S::valueSelector, 96, 0,     6, { 199,  39, 127, 18 }, true },
        {  97, "A Gate Src",      S::valueSelector, 96, 0,     6, { 515,  39, 127, 18 }, true },
        { 104, "Pre Ptcb Dn Amt", S::valueBox,      16, 0, 65535, { 831, 444,  60, 15 }, false },
        { 106, "Global Cur",      S::hidden,         0, 0,     1, {},                    true },
        { 109, "Shape 1 Fixed v", S::valueBox,     100, 0,   127, { 103, 376,  60, 15 }, true },
        { 111, "Glide Mode",      S::valueSelector, 111, 0,    7, { 454, 407, 187, 18 }, true },
        { 113, "TS Gate LFO S&H", S::cycleButton,  107, 0,     1, { 898, 254,  60, 16 }, true },
    };

    AdvCont panel;
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1000, 444));
    // ASSERT rather than EXPECT, so the indexing below can never go past the end of controls.
    ASSERT_EQ (panel.controls.size(), AdvCont::numControls);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto& control = *panel.controls[c.index];
        EXPECT_EQ (control.paramIndex, c.index);
        EXPECT_EQ (control.name, c.name);
        EXPECT_EQ (control.style, c.style);
        EXPECT_EQ (control.displayParam, c.textKind);
        EXPECT_EQ (control.minValue, c.minimum);
        EXPECT_EQ (control.maxValue, c.maximum);
        EXPECT_EQ (control.getBounds(), c.bounds);
        EXPECT_EQ (control.isVisible(), c.shown);
    }

    // The faceless settings, the two never-seen ones and the placeholders 17 to 66
    // can never take a click; every other setting lies inside the panel.
    for (int i = 0; i < AdvCont::numControls; ++i)
    {
        SCOPED_TRACE (i);
        const auto& control = *panel.controls[i];
        // A control can take a click only when it is visible and has a non-empty rectangle. Index
        // 67 is visible, but its empty bounds make it unreachable.
        const auto reachable = control.isVisible() && ! control.getBounds().isEmpty();
        EXPECT_EQ (reachable, AdvCont::isSetting (i) && control.style != S::hidden && i != 16 && i != 104);

        if (reachable)
        {
            // Every reachable control must fit inside 0,0,1000,444. For example, index 83 spans x
            // 670 to 797 and y 94 to 112.
            EXPECT_TRUE (panel.getLocalBounds().contains (control.getBounds()));
        }
    }

    EXPECT_EQ (panel.filterEnvelope->getBounds(), juce::Rectangle<int> (42, 59, 288, 107));
    EXPECT_EQ (panel.volumeEnvelope->getBounds(), juce::Rectangle<int> (358, 59, 288, 107));
    // The two envelopes are told apart only by envelopeId: 0 for the filter and 1 for the volume.
    EXPECT_EQ (panel.filterEnvelope->envelopeId, 0);
    EXPECT_EQ (panel.volumeEnvelope->envelopeId, 1);
    EXPECT_EQ (panel.okButton->getBounds(), juce::Rectangle<int> (900, 17, 45, 14));
    EXPECT_EQ (panel.okButton->commandCode, AdvCont::okCommand);
}

TEST (AdvCont, LoadsSettingsAndBothEnvelopesFromAProgram)
{
    AdvCont panel;

    // Indices 37 to 40 feed the filter stages and 41 to 44 the volume stages, each read from the
    // high byte. So 0x5a00 gives 90, and 0xff00 must give 255, not a negative number.
    panel.setValues (programWith ({ { 37, 0x1000 }, { 38, 0x2000 }, { 39, 0x5a00 }, { 40, 0x7f00 },
                                    { 41, 0x0100 }, { 42, 0x0200 }, { 43, 0x0300 }, { 44, 0xff00 },
                                    { 0, 5 }, { 83, 12 }, { 95, 24 }, { 16, 999 } }));

    // Collects the stages in attack, decay, sustain, release order, so a whole envelope compares
    // in one expectation.
    const auto stagesOf = [] (const Envel& e) { return std::vector<float> { e.attack, e.decay, e.sustain, e.release }; };
    EXPECT_EQ (stagesOf (*panel.filterEnvelope), (std::vector<float> { 16, 32, 90, 127 }));
    EXPECT_EQ (stagesOf (*panel.volumeEnvelope), (std::vector<float> { 1, 2, 3, 255 })) << "values are unsigned";
    EXPECT_EQ (panel.controls[0]->value, 5);
    EXPECT_EQ (panel.controls[0]->valueText, parameterText (0, 5));
    EXPECT_EQ (panel.controls[83]->valueText, parameterText (83, 12));
    EXPECT_EQ (panel.controls[95]->valueText, "24");
    // The program sets 999 at index 16, yet the control stays 0, because index 16 is not loaded.
    EXPECT_EQ (panel.controls[16]->value, 0) << "never loaded";

    // A value the owner wrote without a text is rewritten by the next load of the same program.
    panel.controls[95]->valueText = "stale";
    // Reloading a program with the same values still replaces the text, so a hand-written text
    // cannot survive a load.
    panel.setValues (programWith ({ { 95, 24 } }));
    EXPECT_EQ (panel.controls[95]->valueText, "24");
}

TEST (AdvCont, AShortProgramGivesAFlatEnvelopeAndSettingsAtTheirLowest)
{
    AdvCont panel;
    // The first load leaves the filter attack at 64 (0x4000). The second load is only 37 entries
    // long, indices 0 to 36, so every envelope index lies past its end. The envelope must then
    // fall flat rather than keep the old 64.
    panel.setValues (programWith ({ { 37, 0x4000 } }));
    panel.setValues (programWith ({ { 0, 7 } }, 37));

    EXPECT_EQ (panel.filterEnvelope->attack, 0.0f);
    EXPECT_EQ (panel.filterEnvelope->decay, 0.0f);
    EXPECT_EQ (panel.filterEnvelope->sustain, 0.0f);
    EXPECT_EQ (panel.filterEnvelope->release, 0.0f);
    EXPECT_EQ (panel.controls[0]->value, 7);

    for (int i = 69; i < AdvCont::numControls; ++i)
        EXPECT_EQ (panel.controls[i]->value, panel.controls[i]->minValue) << i;

    // The clock divider's minimum is 2, so a missing value gives 2, not 0.
    EXPECT_EQ (panel.controls[95]->value, 2) << "the clock divider's lowest";
}

//==============================================================================
class AdvancedPanelTest : public EditorTest
{
protected:
    AdvancedPanelTest()
    {
        // Each test starts with the panel already open through the app bar. Clearing the synth and
        // host records after settling means each test sees only its own traffic.
        clickButton (*hub().getAppBar().advancedButton);
        settle();
        synth.clearReceived();
        host.clear();
    }

    AdvCont& advanced() const   { return hub().getAdvancedPanel(); }
};

TEST_F (AdvancedPanelTest, EachEditGoesOutAsOneEditBufferDumpAndNoController)
{
    struct Case
    {
        const char* gesture;
        int index;
        std::function<void()> act;
        int expected;
    };

    // Presses at (10, 8) and drags straight up by pixels. A negative count drags down, and 500
    // pixels overshoots either end of the clock divider's 2 to 96 range.
    const auto dragUp = [this] (int index, int pixels)
    {
        ComponentDriver mouse (*advanced().controls[index]);
        mouse.press ({ 10, 8 });
        mouse.drag ({ 10, 8 - pixels });
        mouse.release();
    };

    const Case cases[] =
    {
        { "cycle button press", 2, [this]
          {
              // Setting the value to 0 first makes the click's result known: one press steps it to
              // 1.
              advanced().controls[2]->setValueAndText (0, "NORMAL");
              ComponentDriver (*advanced().controls[2]).click ({ 5, 5 });
          }, 1 },
        { "value list pick", 0, [this]
          {
              // Menu item ids are the value plus one, so scripting item 6 picks value 5.
              menus.choose (5 + 1);
              ComponentDriver (*advanced().controls[0]).click ({ 5, 5 });
          }, 5 },
        { "clock divider dragged past its top", 95, [&] { dragUp (95, 500); }, 96 },
        { "clock divider dragged past its bottom", 95, [&] { dragUp (95, -500); }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gesture);
        // Cleared per case, so the counts below cover only this gesture.
        synth.clearReceived();

        c.act();
        settle (300);

        const auto heardNow = heardWhenQuiet();
        // Exactly one sysex dump of 149 bytes, starting F0 04 01, and no controller at all:
        // advanced settings travel only as a whole edit buffer.
        ASSERT_EQ (countOf (heardNow, isSysex), 1u);
        const auto dump = *std::find_if (heardNow.begin(), heardNow.end(), isSysex);
        EXPECT_EQ (dump.size(), 149u);
        EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 3), (Bytes { 0xf0, 0x04, 0x01 }));
        EXPECT_EQ (countOf (heardNow, isController), 0u);

        // The new value has to agree in three places: the control, the model's edit holder, and
        // the simulated synth's own edit buffer.
        EXPECT_EQ (advanced().controls[c.index]->value, c.expected);
        EXPECT_EQ (model().getEditHolder().getEditValue (c.index), c.expected);
        EXPECT_EQ (synth.getEditBuffer()[c.index], c.expected) << "the synthesizer took the dump in";
    }

    // Across all four gestures the host hears nothing, so advanced settings are never automated.
    EXPECT_TRUE (host.calls().empty());
}

TEST_F (AdvancedPanelTest, ADismissedValueListSendsNothing)
{
    // No choice is scripted, so the menu is dismissed. The only things that may happen are the
    // menu showing and nothing being sent.
    ComponentDriver (*advanced().controls[0]).click ({ 5, 5 });
    settle();

    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (ScriptedMenus::itemsOf (menus.shown[0].menu).front().text, parameterText (0, 0));
    EXPECT_TRUE (heardWhenQuiet().empty());
}

TEST_F (AdvancedPanelTest, TakesTheEditorPanelsPlaceUnscaledAndCentredAndItsOkReturnsIt)
{
    struct Case { int width, height; juce::Rectangle<int> bounds; };

    // The panel keeps its 1000 by 444 size at every editor size. At 1505 wide it is centred at x
    // 252, from (1505 − 1000) / 2. At 978 wide, narrower than the panel, x stays at 0. y is 23 in
    // both cases.
    for (const auto& c : { Case { 1505, 739, { 252, 23, 1000, 444 } },
                           Case { 978, 480, { 0, 23, 1000, 444 } } })
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, c.height);

        EXPECT_EQ (advanced().getBounds(), c.bounds);
        EXPECT_TRUE (advanced().isVisible());
        EXPECT_FALSE (panel().isVisible());
        // A higher child index puts the panel in front of the keyboard in z-order.
        EXPECT_GT (hub().getIndexOfChildComponent (&advanced()), hub().getIndexOfChildComponent (&keyboard()))
            << "above the keyboard";
    }

    clickButton (*advanced().okButton);

    EXPECT_FALSE (hub().isPanelOpen (PanelId::advancedPanel));
    EXPECT_FALSE (advanced().isVisible());
    EXPECT_TRUE (panel().isVisible());
    // After OK the editor panel is back at the top left under the 23-pixel bar.
    EXPECT_EQ (panel().getPosition(), juce::Point<int> (0, 23));
}

//==============================================================================
TEST_F (AdvancedPanelTest, TheHostsFilterDecayMovesTheEnvelope)
{
    constexpr int filterDecayHostIndex = 21;
    // Host parameters are normalised, so 200 / 255 maps back to a decay of 200 on the 0 to 255
    // scale.
    processor->setParameter (filterDecayHostIndex, 200.0f / 255.0f);
    settle();

    EXPECT_EQ (advanced().filterEnvelope->decay, 200.0f);
    EXPECT_EQ (control (38).value, 200);
}

TEST_F (AdvancedPanelTest, DraggingTheAttackPeakMovesItsKnobTheHostAndTheSynth)
{
    constexpr int filterAttack = 37, filterAttackHostIndex = 20;
    auto& envelope = *advanced().filterEnvelope;
    const auto attack = (int) envelope.attack;
    // The attack peak's x is 24 + 62 / 255 × attack, and its y is 23. An attack of 0 puts it at x
    // 24, and 255 puts it at x 86.
    const auto peak = juce::Point<int> (juce::roundToInt (24.0f + 62.0f / 255.0f * (float) attack), 23);
    ASSERT_EQ (envelope.handleAt (peak), Envel::attackPeak);

    ComponentDriver mouse (envelope);
    mouse.press (peak);
    // 30 pixels at 1.5 pixels a step gives 20 steps, hence expected = attack + 20.
    mouse.drag (peak.translated (30, 0));   // 1.5 pixels a step
    mouse.release();
    // Waiting for every host gesture to close makes sure the drag's last value has been published
    // before it is read.
    ASSERT_TRUE (waitUntil ([this] { return host.hasClosedEveryGesture(); }));

    const auto expected = attack + 20;
    EXPECT_EQ (envelope.attack, (float) expected);
    EXPECT_EQ (control (filterAttack).value, expected);
    EXPECT_TRUE (host.has (filterAttackHostIndex, (float) expected / 255.0f));

    const auto heardNow = heardWhenQuiet();
    EXPECT_GE (countOf (heardNow, isController), 1u);
    EXPECT_EQ (countOf (heardNow, isSysex), 0u);
    // The synth stores the setting in the high byte, so it is shifted down by 8 before comparing
    // with the 0 to 255 value.
    EXPECT_EQ (synth.getEditBuffer()[filterAttack] >> 8, expected) << "the synthesizer applied its controllers";
}

TEST_F (AdvancedPanelTest, ANewTouchControllerNumberIsFollowedByThePad)
{
    constexpr int touchXController = 83;
    // Item 13 picks controller number 12 for the touch X setting at index 83.
    menus.choose (12 + 1);
    ComponentDriver (*advanced().controls[touchXController]).click ({ 5, 5 });
    settle();
    ASSERT_EQ (model().getAssignableController (0), 12);

    // Controller 12 from the synth now drives the pad's X axis and program value 69.
    synth.send (juce::MidiMessage::controllerEvent (1, 12, 64));
    ASSERT_TRUE (waitUntil ([this] { return panel().touchPad->xValue == 64; }));
    EXPECT_TRUE (panel().touchPad->crossHairShown);
    EXPECT_EQ (model().getProgramValue (69), 64);
}
