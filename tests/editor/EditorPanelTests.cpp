/*
 * Tests EditorPanel: how its controls are built from the parameter table, how a program record
 * loads into them, the disabled fine-tune knob, zoom scaling and opaque painting. Each test builds
 * its own panel. recordOf supplies program records whose values have a high byte equal to their
 * index, so a wrongly indexed control reads a wrong number. Listener counts change broadcasts, to
 * show that loading a program sends none once posted messages are delivered.
 */
#include "ComponentDriver.h"
#include "EditorPanel.h"
#include "Waits.h"
#include "model/ParameterText.h"

#include <gtest/gtest.h>

namespace
{
    /** A program record of `size` values, value i = i x 256 + 255 unless overridden. */
    ProgramRecord recordOf (int size, std::initializer_list<std::pair<int, int>> overrides = {})
    {
        // Example: with no override, value 17 is 17 x 256 + 255 = 0x11ff, so a control reading the
        // high byte sees 0x11.
        ProgramRecord record;

        for (int i = 0; i < size; ++i)
            record.add ((juce::int16) (i * 256 + 255));

        for (const auto& [index, value] : overrides)
            record.set (index, (juce::int16) value);

        return record;
    }

    struct Listener final : public juce::ChangeListener
    {
        // Counts every broadcast from any control it is attached to; the tests expect zero.
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++messages; }
        int messages = 0;
    };
}

TEST (EditorPanel, BuildsTheLiveControlsFromTheTableAndKeepsTheIndexing)
{
    EditorPanel panel;
    // 112 slots, placeholders included, so controls[i] is always the control for parameter i; the
    // loop checks this through paramIndex.
    ASSERT_EQ (panel.controls.size(), 112);

    // kind is compared with displayParam, the format parameterText uses. Indices 22 and 59 share
    // one name but differ in style and range.
    struct Case { int index; const char* name; int style, kind, maximum; juce::Rectangle<int> bounds; };

    const Case cases[] =
    {
        { 17, "LFO Rate",        StsContStyle::knobLarge,        17, 255, { 49, 66, 66, 66 } },
        { 22, "Osc 3 Freq",      StsContStyle::knobLarge,        18, 255, { 527, 66, 66, 66 } },
        { 32, "Filter Cutoff",   StsContStyle::knobLarge,        17, 255, { 1095, 65, 66, 66 } },
        { 44, "Volume Release",  StsContStyle::knobSmall,        17, 255, { 1300, 297, 44, 55 } },
        { 46, "LFO Sync",        StsContStyle::rotarySwitch,     46,   3, { 52, 168, 60, 60 } },
        { 55, "Octave osc 3",    StsContStyle::rotarySwitch,     53,   5, { 530, 168, 60, 60 } },
        { 59, "Osc 3 Freq",      StsContStyle::switchVertical,   59,   1, { 549, 362, 40, 50 } },
        { 64, "noise on/off",    StsContStyle::switchHorizontal, 58,   1, { 1014, 382, 50, 34 } },
        { 66, "Env KB Gate",     StsContStyle::switchCaptioned,  66,   1, { 1286, 382, 70, 44 } },
    };

    for (const auto& c : cases)
    {
        // Controls are reached by pointer through the controls array.
        const auto& control = *panel.controls[c.index];
        EXPECT_EQ (control.paramIndex, c.index);
        EXPECT_EQ (control.name, c.name) << c.index;
        EXPECT_EQ (control.style, c.style) << c.index;
        EXPECT_EQ (control.displayParam, c.kind) << c.index;
        EXPECT_EQ (control.minValue, 0) << c.index;
        EXPECT_EQ (control.maxValue, c.maximum) << c.index;
        EXPECT_EQ (control.getBounds(), c.bounds) << c.index;
        EXPECT_TRUE (control.isVisible()) << c.index;
    }

    // Placeholders keep their slots to preserve the indexing, but stay hidden with the hidden
    // style.
    for (const int placeholder : { 0, 3, 16, 67, 100, 111 })
    {
        EXPECT_FALSE (panel.controls[placeholder]->isVisible()) << placeholder;
        EXPECT_EQ (panel.controls[placeholder]->style, StsContStyle::hidden) << placeholder;
    }

    // Slots keep their table name and display kind whether live or not; slot 16 is a placeholder
    // yet still named.
    EXPECT_EQ (panel.controls[2]->name, "Pot Map 1 dir");
    EXPECT_EQ (panel.controls[2]->displayParam, 82);
    EXPECT_EQ (panel.controls[16]->name, "Pre Ptcb Up Amt");
}

TEST (EditorPanel, LoadsAProgramsValuesWithoutReportingAndRewritesEveryText)
{
    EditorPanel panel;
    Listener listener;

    for (auto* control : panel.controls)
        control->addChangeListener (&listener);

    struct Case { const char* what; ProgramRecord record; int index, value; };

    // Knobs take the unsigned high byte: 0x12ff gives 0x12, and 0xc8ff, negative as int16, gives
    // 0xc8 = 200 with no sign extension. Switches take the whole value. Indices past the record's
    // end, or any index of an empty record, read 0.
    const Case cases[] =
    {
        { "8-bit value from the high byte", recordOf (200, { { 17, 0x12ff } }), 17, 0x12 },
        { "sign bit is part of the value",  recordOf (200, { { 32, (juce::int16) 0xc8ff } }), 32, 200 },
        { "whole value of a switch",        recordOf (200, { { 46, 2 } }), 46, 2 },
        { "last live control",              recordOf (200, { { 66, 1 } }), 66, 1 },
        { "beyond a short record",          recordOf (60), 63, 0 },
        { "empty record",                   {}, 17, 0 },
    };

    for (const auto& c : cases)
    {
        // The same panel is reused across cases, so this also shows a missing value resets to 0
        // rather than keeping the previous one.
        panel.setValues (c.record);
        const auto& control = *panel.controls[c.index];
        EXPECT_EQ (control.value, c.value) << c.what;
        EXPECT_EQ (control.valueText, parameterText (control.displayParam, c.value)) << c.what;
    }

    // The same program again still rewrites each text.
    panel.controls[32]->valueText = "stale";
    // 0x6400 has high byte 0x64 = 100, so "100" must replace the planted "stale" text.
    panel.setValues (recordOf (200, { { 32, 0x6400 } }));
    EXPECT_EQ (panel.controls[32]->valueText, "100");

    // Placeholders and the fine-tune knob are left as they are.
    EXPECT_EQ (panel.controls[16]->value, 0);
    // The fine-tune knob is outside controls, so setValues never reaches it.
    EXPECT_EQ (panel.fineTuneKnob->value, 0);

    // Change messages are posted asynchronously, so they are delivered before the count is
    // checked.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (listener.messages, 0);

    for (auto* control : panel.controls)
        control->removeChangeListener (&listener);
}

TEST (EditorPanel, TheFineTuneKnobIsShownButTakesNoInput)
{
    EditorPanel panel;
    auto& knob = *panel.fineTuneKnob;
    Listener listener;
    knob.addChangeListener (&listener);

    EXPECT_TRUE (knob.isVisible());
    EXPECT_FALSE (knob.isEnabled());
    EXPECT_EQ (knob.paramIndex, 100);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (60, 274, 44, 55));
    // The knob lives outside controls, which is why program loads skip it.
    EXPECT_FALSE (panel.controls.contains (&knob));

    // Clicks, drags and the wheel over the knob reach the panel, which ignores them.
    panel.setVisible (true);
    // The hit test at the knob's centre lands on the panel, so the knob itself never receives
    // mouse events.
    EXPECT_EQ (panel.getComponentAt (knob.getBounds().getCentre()), &panel);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (listener.messages, 0);
    EXPECT_EQ (knob.valueText, "");
    knob.removeChangeListener (&listener);
}

TEST (EditorPanel, ScalesItsChildrenByTruncationAndKeepsTheReadOutWidth)
{
    EditorPanel panel;

    struct Case { float zoom; juce::Rectangle<int> lfoRate, lcd, pad, readout; juce::Point<int> lamp; };

    // Positions and sizes are truncated: 49 x 0.65 = 31.85 gives 31, and 647 x 0.65 = 420.55 gives
    // 420. The readout keeps its width of 241 while its height becomes 14 x 0.65 = 9.1, truncated
    // to 9.
    const Case cases[] =
    {
        { 1.0f,  { 49, 66, 66, 66 }, { 703, 62, 123, 68 }, { 647, 234, 241, 172 }, { 647, 406, 241, 14 }, { 864, 93 } },
        { 0.65f, { 31, 42, 42, 42 }, { 456, 40, 79, 44 },  { 420, 152, 156, 111 }, { 420, 263, 241, 9 },  { 561, 60 } },
    };

    for (const auto& c : cases)
    {
        panel.setZoom (c.zoom);
        EXPECT_EQ (panel.controls[17]->getBounds(), c.lfoRate) << c.zoom;
        EXPECT_EQ (panel.lcd->getBounds(), c.lcd) << c.zoom;
        EXPECT_EQ (panel.touchPad->getBounds(), c.pad) << c.zoom;
        EXPECT_EQ (panel.touchReadout->getBounds(), c.readout) << c.zoom;
        EXPECT_EQ (panel.midiLed->getPosition(), c.lamp) << c.zoom;
        EXPECT_EQ (panel.midiLed->getWidth(), 8) << "the lamp is never scaled";
        // The readout's font scales linearly: 12 x 0.65 = 7.8.
        EXPECT_FLOAT_EQ (panel.touchReadout->fontHeight, 12.0f * c.zoom);
    }
}

TEST (EditorPanel, PaintsEveryPixelOfItsAreaWhateverLiesBeneath)
{
    // The panel is opaque and buffered: JUCE starts its buffer uncleared.
    EditorPanel panel;

    for (const auto zoom : { 1.0f, 0.85f, 0.65f })
    {
        panel.setZoom (zoom);
        // The size truncates the same way: 1505 x 0.85 = 1279.25 gives 1279.
        panel.setSize ((int) (1505.0f * zoom), (int) (444.0f * zoom));

        const auto paintOver = [&panel] (juce::Colour beneath)
        {
            // The image starts transparent, and each call fills it with a different colour before
            // the panel paints.
            juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (beneath);
            panel.paint (g);
            return image;
        };

        const auto overMagenta = paintOver (juce::Colours::magenta);
        const auto overLime = paintOver (juce::Colours::lime);
        int differing = 0;

        // Any pixel that differs between the two backgrounds was left unpainted by the panel.
        for (int y = 0; y < overMagenta.getHeight(); ++y)
            for (int x = 0; x < overMagenta.getWidth(); ++x)
                differing += overMagenta.getPixelAt (x, y) != overLime.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << "zoom " << zoom;
    }
}
