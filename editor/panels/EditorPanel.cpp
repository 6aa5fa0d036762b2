/*
 * Builds the program editor panel from two tables: hidden placeholders for items 0 to 16 and, for
 * items 17 to 66, a row giving each live control's style, text kind, range and bounds at zoom 1.
 * The constructor creates the children and places them at those zoom-1 positions. setValues loads
 * the live controls from a ProgramRecord, and setZoom rescales the children from the same base
 * constants. paint covers the panel with pictures drawn at half their stored size at zoom 1.
 */
#include "EditorPanel.h"
#include "model/ParameterText.h"

namespace
{
    // One live control's row: the name and text kind handed to StsCont::setup, its style, the top
    // of its 0-based range, and its bounds at zoom 1.
    struct LiveControl
    {
        const char* name;
        int style, textKind, maximum;
        int x, y, width, height;
    };

    namespace S = StsContStyle;

    // Items 17 to 66, in index order. Every range starts at 0.
    constexpr LiveControl liveControls[] =
    {
        { "LFO Rate",          S::knobLarge,        17, 255,   49,  82, 66, 66 },
        { "Glide Rate",        S::knobSmall,        17, 255,   60, 382, 44, 55 },
        { "Mod Wheel Amt",     S::knobSmall,        17, 255,  158, 382, 44, 55 },
        { "Pedal Amt",         S::knobSmall,        17, 255,  255, 382, 44, 55 },
        { "Osc 2 Freq",        S::knobLarge,        18, 255,  433,  82, 66, 66 },
        { "Osc 3 Freq",        S::knobLarge,        18, 255,  527,  82, 66, 66 },
        { "Osc 1 Wave",        S::knobSmall,        17, 255,  350, 290, 44, 55 },
        { "Osc 2 Wave",        S::knobSmall,        17, 255,  444, 290, 44, 55 },
        { "Osc 3 Wave",        S::knobSmall,        17, 255,  538, 290, 44, 55 },
        { "Filter Spacing",    S::knobSmall,        18, 255, 1106, 168, 44, 55 },
        { "Ext Audio",         S::knobSmall,        17, 255,  949,  92, 44, 55 },
        { "Osc 1 level",       S::knobSmall,        17, 255,  949, 168, 44, 55 },
        { "Osc 2 level",       S::knobSmall,        17, 255,  949, 240, 44, 55 },
        { "Osc 3 level",       S::knobSmall,        17, 255,  949, 313, 44, 55 },
        { "Noise level",       S::knobSmall,        17, 255,  949, 386, 44, 55 },
        { "Filter Cutoff",     S::knobLarge,        17, 255, 1095,  81, 66, 66 },
        { "Filter Res",        S::knobSmall,        17, 255, 1106, 240, 44, 55 },
        { "Filter Env Amt",    S::knobSmall,        18, 255, 1204, 386, 44, 55 },
        { "Filter kb Amt",     S::knobSmall,        17, 255, 1106, 313, 44, 55 },
        { "Head Phone Amt",    S::knobSmall,        17, 255, 1400, 240, 44, 55 },
        { "Filter Attack",     S::knobSmall,        17, 255, 1204,  92, 44, 55 },
        { "Filter Decay",      S::knobSmall,        17, 255, 1204, 168, 44, 55 },
        { "Filter Sustain",    S::knobSmall,        17, 255, 1204, 240, 44, 55 },
        { "Filter Release",    S::knobSmall,        17, 255, 1204, 313, 44, 55 },
        { "Volume Attack",     S::knobSmall,        17, 255, 1300,  92, 44, 55 },
        { "Volume Decay",      S::knobSmall,        17, 255, 1300, 168, 44, 55 },
        { "Volume Sustain",    S::knobSmall,        17, 255, 1300, 240, 44, 55 },
        { "Volume Release",    S::knobSmall,        17, 255, 1300, 313, 44, 55 },
        { "Master Volume",     S::knobLarge,        17, 255, 1389,  81, 66, 66 },
        { "LFO Sync",          S::rotarySwitch,     46,   3,   52, 184, 60, 60 },
        { "Wheel Src",         S::rotarySwitch,     47,   5,  150,  85, 60, 60 },
        { "Wheel Dst",         S::rotarySwitch,     48,   5,  150, 184, 60, 60 },
        { "Wheel Shaping",     S::rotarySwitch,     49,   3,  150, 282, 60, 60 },
        { "Pedal Src",         S::rotarySwitch,     47,   5,  247,  85, 60, 60 },
        { "Pedal Dst",         S::rotarySwitch,     48,   5,  247, 184, 60, 60 },
        { "Pedal Shaping",     S::rotarySwitch,     49,   3,  247, 282, 60, 60 },
        { "Octave osc 1",      S::rotarySwitch,     53,   5,  342, 184, 60, 60 },
        { "Octave osc 2",      S::rotarySwitch,     53,   5,  436, 184, 60, 60 },
        { "Octave osc 3",      S::rotarySwitch,     53,   5,  530, 184, 60, 60 },
        { "Osc 1-2 Sync",      S::switchVertical,   58,   1,  361, 378, 40, 50 },
        { "Osc 3-1 FM",        S::switchVertical,   58,   1,  419, 378, 40, 50 },
        { "Osc 3 KB Ctrl",     S::switchVertical,   56,   1,  491, 378, 40, 50 },
        { "Osc 3 Freq",        S::switchVertical,   59,   1,  549, 378, 40, 50 },
        { "Ext Audio on/off",  S::switchHorizontal, 58,   1, 1014, 104, 50, 34 },
        { "Osc 1 on/off",      S::switchHorizontal, 58,   1, 1014, 180, 50, 34 },
        { "Osc 2 on/off",      S::switchHorizontal, 58,   1, 1014, 252, 50, 34 },
        { "Osc 3 on/off",      S::switchHorizontal, 58,   1, 1014, 325, 50, 34 },
        { "noise on/off",      S::switchHorizontal, 58,   1, 1014, 398, 50, 34 },
        { "Filter Mode",       S::switchCaptioned,  65,   1, 1102, 398, 50, 44 },
        { "Env KB Gate",       S::switchCaptioned,  66,   1, 1286, 398, 70, 44 },
    };

    // The table must hold exactly one row per item from 17 to 66, which is 50 rows, so adding or
    // dropping a row without moving those bounds fails to compile.
    static_assert (std::size (liveControls) == EditorPanel::lastLiveControl - EditorPanel::firstLiveControl + 1);

    // Items 0 to 16: the pot maps and the pitch-bend amount, edited on the advanced panel.
    struct Placeholder { const char* name; int textKind; };

    // Names and text kinds for items 0 to 16. They are set up hidden only so that item k still
    // lines up with program value k.
    constexpr Placeholder placeholders[] =
    {
        { "Pot Map 1 Src", 0 }, { "Pot Map 1 Dst", 0 }, { "Pot Map 1 dir", 82 }, { "Pot Map 1 amt", 3 },
        { "Pot Map 2 Src", 0 }, { "Pot Map 2 dir", 82 }, { "Pot Map 2 Dst", 0 }, { "Pot Map 2 amt", 3 },
        { "Pot Map 3 Src", 0 }, { "Pot Map 3 dir", 82 }, { "Pot Map 3 Dst", 0 }, { "Pot Map 3 amt", 3 },
        { "Pot Map 4 Src", 0 }, { "Pot Map 4 dir", 82 }, { "Pot Map 4 Dst", 0 }, { "Pot Map 4 amt", 3 },
        { "Pre Ptcb Up Amt", 16 },
    };

    // Keeps placeholders[i] in range for every i below firstLiveControl, which is 17 rows.
    static_assert (std::size (placeholders) == EditorPanel::firstLiveControl);

    // The program display's and the lamp's positions at zoom 1. setZoom rescales them from these
    // values every time, so zoom changes never compound.
    const juce::Rectangle<float> lcdBase { 703.0f, 62.0f, 123.0f, 68.0f };
    const juce::Point<float> lampBase { 864.0f, 93.0f };
    // The read-out's bounds at zoom 1. setZoom scales its position and height but keeps this
    // width.
    const juce::Rectangle<float> readoutBase { 647.0f, 406.0f, 241.0f, 14.0f };

    // The item number the fine-tune knob is set up with. The knob is a separate child and is not
    // one of the controls.
    constexpr int fineTuneIndex = 100;
    constexpr float readoutFontHeight = 12.0f;
}

// Builds the controls first, then places the display and the lamp at their zoom-1 corners, and
// gives the touch pad and read-out whatever zoom holds at that moment.
EditorPanel::EditorPanel()
    : fineTuneKnob (std::make_unique<StsCont>()),
      lcd (std::make_unique<LCD_Comp>()),
      midiLed (std::make_unique<Midi_Led>()),
      touchPad (std::make_unique<TS_Class>()),
      touchReadout (std::make_unique<StsLabArr>()),
      leftEdge ("editor_edge_left_png"),
      rightEdge ("editor_edge_right_png"),
      background ("editor_panel_png")
{
    // Because the panel is buffered and opaque, paint must cover every pixel, and it does so by
    // filling black first.
    setBufferedToImage (true);
    setOpaque (true);

    buildEditorControls();

    addAndMakeVisible (lcd.get());
    lcd->setTopLeftPosition ((int) lcdBase.getX(), (int) lcdBase.getY());

    addAndMakeVisible (midiLed.get());
    midiLed->setTopLeftPosition ((int) lampBase.getX(), (int) lampBase.getY());

    addAndMakeVisible (touchPad.get());
    touchPad->setZoom (zoom);

    touchReadout->setZoom (zoom);
    touchReadout->setup ("Arial", readoutFontHeight);
    // One prefix per read-out cell, in X, Y, A, G order.
    touchReadout->prefixes = { "X: ", "Y: ", "A: ", "G: " };
    addAndMakeVisible (touchReadout.get());

    setSize (baseWidth, 716);
}

void EditorPanel::buildEditorControls()
{
    // All numControls (112) controls become children but stay hidden; only the live range is set
    // up as visible below.
    for (int i = 0; i < numControls; ++i)
        addChildComponent (controls.add (std::make_unique<StsCont>()));

    addChildComponent (fineTuneKnob.get());

    for (int i = 0; i < firstLiveControl; ++i)
        controls[i]->setup (i, placeholders[i].name, StsContStyle::hidden, placeholders[i].textKind);

    for (int i = firstLiveControl; i <= lastLiveControl; ++i)
    {
        // Row i − 17 of the table. For example, item 17 is row 0, "LFO Rate", and item 46 is row
        // 29, "LFO Sync", with range 0..3.
        const auto& c = liveControls[i - firstLiveControl];
        auto& control = *controls[i];
        control.setBaseBounds (c.x, c.y, c.width, c.height);
        control.setup (i, c.name, c.style, c.textKind);
        // Knobs run 0..255, selectors 0..3 or 0..5, and switches 0..1.
        control.setRange (0, c.maximum);
        control.setVisible (true);
    }

    fineTuneKnob->setBaseBounds (60, 290, 44, 55);
    fineTuneKnob->setup (fineTuneIndex, "Fine Tune", StsContStyle::knobSmall, 17);
    fineTuneKnob->setRange (0, 255);
    fineTuneKnob->setVisible (true);

    // JUCE still hands a disabled component its mouse: the panel takes it instead.
    fineTuneKnob->setEnabled (false);
    // Neither the knob nor any child of it takes clicks, so a press on it reaches the panel.
    fineTuneKnob->setInterceptsMouseClicks (false, false);
}

// Each live value is read as an unsigned 16-bit number. Items up to ProgramLayout::lastWideValue
// keep only the high byte and the rest keep the whole number: a stored 0x8000 on a wide item shows
// 128, and a stored 3 on a narrow item shows 3. The text comes from parameterText for the
// control's displayParam.
void EditorPanel::setValues (const ProgramRecord& values)
{
    for (int i = firstLiveControl; i <= lastLiveControl; ++i)
    {
        // A negative stored value wraps: −1 reads as 65535, which shows 255 on a wide item.
        const auto stored = (juce::uint16) ProgramLayout::valueAt (values, i);
        const auto v = i <= ProgramLayout::lastWideValue ? stored >> 8 : (int) stored;
        auto& control = *controls[i];
        // v is never negative, so after this reset it always differs from what the control holds
        // when setValueAndText runs.
        control.value = -1;
        control.setValueAndText (v, parameterText (control.displayParam, v));
    }
}

// Only the visible children are rescaled; the hidden placeholders keep their zoom.
void EditorPanel::setZoom (float newZoom)
{
    zoom = newZoom;

    for (int i = firstLiveControl; i <= lastLiveControl; ++i)
        controls[i]->setZoom (zoom);

    fineTuneKnob->setZoom (zoom);
    lcd->setPositionAndZoom (scaled (lcdBase.getX()), scaled (lcdBase.getY()), zoom);
    midiLed->setTopLeftPosition (scaled (lampBase.getX()), scaled (lampBase.getY()));
    touchPad->setZoom (zoom);

    // The read-out keeps its width and its cells the layout they got at zoom 1.
    touchReadout->setBounds (scaled (readoutBase.getX()), scaled (readoutBase.getY()),
                             (int) readoutBase.getWidth(), scaled (readoutBase.getHeight()));
    // The font grows with the zoom: at zoom 1.5, 12 becomes 18.
    touchReadout->fontHeight = readoutFontHeight * zoom;
}

void EditorPanel::paint (juce::Graphics& g)
{
    // The pictures' scaled edges leave the last column partly uncovered, and the
    // buffered image of an opaque panel starts out uncleared.
    g.fillAll (juce::Colours::black);
    // An opaque colour, so the pictures below are drawn at full opacity.
    g.setColour (juce::Colour (0xff000000));
    // The source is 3010 × 888, twice the base size, so at zoom 1 it is drawn at half scale into
    // 1505 × 444.
    g.drawImage (background.get(), 0, 0, scaled (1505.0f), scaled (444.0f), 0, 0, 3010, 888);
    g.drawImage (leftEdge.get(), 0, 0, scaled (12.5f), scaled (443.5f), 0, 0, 25, 887);
    g.drawImage (rightEdge.get(), scaled (1492.0f), 0, scaled (12.5f), scaled (443.5f), 0, 0, 25, 887);
}
