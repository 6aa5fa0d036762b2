/*
 * Builds a component that shows widget instances in titled rows, one cell per column, for
 * rendering at a given zoom. The constructor calls the five add methods in a fixed order. Each
 * method reserves its rows through nextRow, which records the row's top and advances rowsBottom,
 * so this call order sets the top-to-bottom order and the sheet's final height. Every control is
 * created through own(), which stores it in an OwnedArray that deletes it. Layout is written in
 * base units and scaled by z(). paint draws the column headers, row titles and separator lines
 * behind the child controls.
 */
#include "ControlSheet.h"

#include "Check_But.h"
#include "ComponentDriver.h"
#include "Envel.h"
#include "KeyBrd.h"
#include "LCD_Comp.h"
#include "RateSlider.h"
#include "SwitchLED.h"
#include "Midi_Led.h"
#include "StsBut.h"
#include "StsCont.h"
#include "StsLabArr.h"
#include "StsLabel.h"
#include "TS_Class.h"

namespace
{
    // One row of value controls: its style, parameter index, inclusive range, base size, and the
    // texts shown in the minimum, middle and maximum cells. The pressed cell reuses the middle
    // text.
    struct ValueRow
    {
        const char* title;
        int style, paramIndex, min, max, width, height;
        const char* texts[3];
    };

    // Rows written with empty braces for texts get null pointers in all three slots.
    const ValueRow valueRows[] =
    {
        { "knob, large",           StsContStyle::knobLarge,        20, 0, 255, 66, 80, { "0", "128", "255" } },
        { "knob, small",           StsContStyle::knobSmall,        21, 0, 255, 44, 60, { "-64", "0", "+63" } },
        { "rotary switch, 4",      StsContStyle::rotarySwitch,     40, 0,   3, 60, 60, {} },
        { "rotary switch, 6",      StsContStyle::rotarySwitch,     41, 0,   5, 60, 60, {} },
        { "value selector",        StsContStyle::valueSelector,    90, 0,  31, 200, 18, { "Bass", "Lead", "Strings" } },
        { "switch, captioned 65",  StsContStyle::switchCaptioned,  65, 0,   1, 100, 50, {} },
        { "switch, captioned 66",  StsContStyle::switchCaptioned,  66, 0,   1, 100, 50, { "SINGLE", "LOOP", "LOOP" } },
        { "switch, vertical",      StsContStyle::switchVertical,   60, 0,   1, 70, 50, { "OFF", "ON", "ON" } },
        { "switch, horizontal",    StsContStyle::switchHorizontal, 61, 0,   1, 100, 40, { "SAW", "PULSE", "PULSE" } },
        { "switch, on dark",       StsContStyle::switchOnDark,     62, 0,   1, 100, 40, { "KEY", "FREE", "FREE" } },
        { "cycle button",          StsContStyle::cycleButton,      63, 0,   3, 60, 16, { "1/4", "1/8", "1/16" } },
        { "value box",             StsContStyle::valueBox,         64, 0, 127, 60, 18, { "0", "64", "127" } },
    };

    // One row of buttons: a style and the caption shared by its three cells.
    struct ButtonRow { const char* title; int style; const char* caption; };

    const ButtonRow buttonRows[] =
    {
        { "check box (1)",          StsButStyle::checkBox,         "Local Off" },
        { "flat (5)",               StsButStyle::flat,             "Store" },
        { "small button (6)",       StsButStyle::smallButton,      "Copy" },
        { "bank button (7)",        StsButStyle::bankButton,       "BANK A" },
        { "lock toggle (8)",        StsButStyle::lockToggle,       "Lock Bank" },
        { "tool bar button (90)",   StsButStyle::toolbarButton,    "RECV" },
        { "text button orange (130)", StsButStyle::textButtonOrange, "WRITE" },
        { "text button check (135)",  StsButStyle::textButtonCheck,  "All Banks" },
        { "text button white (140)",  StsButStyle::textButtonWhite,  "Cancel" },
    };
}

ControlSheet::ControlSheet (float sheetZoom)
    : zoom (sheetZoom)
{
    addValueRows();
    addButtonRows();
    addPanelPieces();
    addEnvelopeAndKeyboard();
    addSettingsControls();
    // Width is the title column plus four cells, 190 + 4 × 215 = 1050 base units, which is 682
    // pixels at zoom 0.65 after truncation. The height adds a 10-unit margin below the last row.
    setSize (z (titleWidth + 4 * cellWidth), z (rowsBottom + 10));
}

ControlSheet::~ControlSheet()
{
    controls.clear();
}

// Returns the new row's top in base units. For example, the first call returns headerHeight, 30,
// and moves rowsBottom to 30 + height.
int ControlSheet::nextRow (const juce::String& title, int height)
{
    rows.push_back ({ title, rowsBottom });
    rowsBottom += height;
    return rows.back().y;
}

void ControlSheet::addValueRows()
{
    columnTitles = { "minimum", "middle", "maximum", "pressed" };

    for (const auto& row : valueRows)
    {
        // Each row's height is at least 50, plus 24 for space above the control. A large knob
        // takes 80 + 24 = 104, and the 18-high value selector takes 50 + 24 = 74.
        const auto y = nextRow (row.title, juce::jmax (row.height, 50) + 24);
        // The middle value rounds up. A range of 0 to 255 gives 128, 0 to 3 gives 2, and 0 to 1
        // gives 1. The pressed cell also uses this middle value.
        const int values[] = { row.min, (row.min + row.max + 1) / 2, row.max, (row.min + row.max + 1) / 2 };

        for (int column = 0; column < 4; ++column)
        {
            auto* control = own (new StsCont());
            // These bounds are passed in base units, and the zoom is handed to the control
            // separately below.
            control->setBaseBounds (cellX (column) + 10, y + 6 + 16, row.width, row.height);
            control->setup (row.paramIndex, row.title, row.style, row.paramIndex);
            control->setRange (row.min, row.max);
            // Every row's minimum is 0, so -1 lies outside every range before the real value is
            // set.
            control->value = -1;
            // The pressed column, 3, takes the middle text at index 1, because texts holds only
            // three entries.
            control->setValueAndText (values[column], row.texts[column == 3 ? 1 : column]);
            control->setZoom (zoom);
            addAndMakeVisible (control);

            // Only the fourth cell is pressed, and only after it has been added to the sheet.
            if (column == 3)
                ComponentDriver (*control).press ({ 2, 2 });
        }
    }
}

void ControlSheet::addButtonRows()
{
    for (const auto& row : buttonRows)
    {
        const auto y = nextRow (row.title, 40);

        for (int column = 0; column < 3; ++column)
        {
            auto* button = own (new StsBut (row.caption, 1, row.style));
            // The position is scaled by the zoom, but the 120 × 24 size is passed unscaled.
            button->setup (z (cellX (column) + 10), z (y + 8), 120, 24);
            // The first cell stays at rest, the second is held down below, and only the third is
            // on.
            button->isOn = column == 2;
            addAndMakeVisible (button);

            if (column == 1)
            {
                // The press goes to the wrapped JUCE button when there is one, so the wrapped
                // button's own pressed drawing shows. Otherwise the press goes to the StsBut
                // itself.
                auto* target = button->getWrappedButton() != nullptr ? static_cast<juce::Component*> (button->getWrappedButton()) : button;
                ComponentDriver (*target).press ({ 5, 5 });
            }
        }
    }
}

void ControlSheet::addPanelPieces()
{
    {
        const auto y = nextRow ("label: text, filled, boxed", 40);

        for (int mode = 0; mode < 3; ++mode)
        {
            auto* label = own (new StsLabel());
            label->setTextAndFont ("ON-LINE", "Arial", 14.0f);
            label->setBoxColours (juce::Colour (0xff101417), juce::Colour (0xff6d6d6d));
            // Modes 0, 1 and 2 fill the three cells, in the order the row title names them: text,
            // filled, boxed.
            label->boxMode = mode;
            label->setBounds (z (cellX (mode) + 10), z (y + 8), 140, 22);
            addAndMakeVisible (label);
        }
    }

    {
        const auto y = nextRow ("program display, lamp", 90);
        auto* display = own (new LCD_Comp());
        display->setAll (0, 8, 3, "Velvet Strings Ensemble", "Strings");
        display->setPositionAndZoom (z (cellX (0) + 10), z (y + 6), zoom);
        addAndMakeVisible (display);

        auto* lamp = own (new Midi_Led());
        lamp->setLit (true);
        lamp->setTopLeftPosition (z (cellX (1) + 10), z (y + 10));
        addAndMakeVisible (lamp);
    }

    {
        const auto y = nextRow ("touch pad and read-out", 200);
        auto* pad = own (new TS_Class());
        pad->setZoom (zoom);
        pad->setTopLeftPosition (z (cellX (0) + 10), z (y + 6));
        pad->crossHairShown = true;
        pad->setValues (96, 100);
        addAndMakeVisible (pad);

        auto* readout = own (new StsLabArr());
        readout->setZoom (zoom);
        readout->setup ("Arial", 12.0f);
        readout->prefixes = { "X: ", "Y: ", "A: ", "G: " };
        // The read-out sits 174 units below the pad's top, under the pad.
        readout->setTopLeftPosition (z (cellX (0) + 10), z (y + 6 + 174));

        // Cells 0 to 3 show 0, 40, 80 and 120.
        for (int cell = 0; cell < 4; ++cell)
            readout->showValue (cell * 40, cell);

        addAndMakeVisible (readout);
    }
}

void ControlSheet::addEnvelopeAndKeyboard()
{
    {
        // The envelope editor is drawn at one size whatever the editor's.
        const auto y = nextRow ("envelope editor", 120);
        // One envelope has four equal stages and the other has uneven ones, so both shapes can be
        // compared.
        const int envelopes[][4] = { { 30, 30, 30, 30 }, { 120, 60, 200, 90 } };

        for (int column = 0; column < 2; ++column)
        {
            auto* envelope = own (new Envel());
            envelope->setBounds (z (cellX (0) + 10) + column * 300, z (y + 6), 288, 107);
            const auto* stages = envelopes[column];
            envelope->setEnvelope (stages[0], stages[1], stages[2], stages[3]);
            addAndMakeVisible (envelope);
        }
    }

    {
        // The keyboard panel shrunk to the sheet's width, a chord and a moved wheel showing.
        const auto panelZoom = (float) (4 * cellWidth) / KeyBrd::baseWidth;
        // panelZoom shrinks the keyboard's base width to the four cells, 860 units. The row takes
        // the scaled base height plus 12.
        const auto y = nextRow ("keyboard panel", (int) (KeyBrd::baseHeight * panelZoom) + 12);
        auto* keyboard = own (new KeyBrd());
        keyboard->setBaseX (0);
        // The sheet's zoom and the panel's shrink factor are multiplied, so the keyboard stays in
        // proportion at either sheet zoom.
        keyboard->setZoom (zoom * panelZoom);
        keyboard->setTopLeftPosition (z (cellX (0)), z (y + 6));

        // Four keys are shown down together to form the chord.
        for (auto key : { 12, 16, 19, 22 })
            keyboard->pianoPad->showKey (key, 100);

        keyboard->pitchWheel->setValue (100, false);
        keyboard->modWheel->setValue (40, false);
        keyboard->glideSwitch->setValueAndText (1, "ON");
        keyboard->releaseSwitch->setValueAndText (0, "OFF");
        keyboard->velocitySelector->setValueAndText (100, "100");
        addAndMakeVisible (keyboard);
    }
}

void ControlSheet::addSettingsControls()
{
    // The first two columns hold check boxes and lamps, and the last two hold sliders.
    const auto y = nextRow ("check box, lamp, slider", 60);

    for (int column = 0; column < 2; ++column)
    {
        auto* box = own (new Check_But());
        box->setup ("Clock ON/OFF", 14.0f);
        box->labelInside = true;
        // The first column is unchecked and off, and the second is checked and on.
        box->setChecked (column == 1);
        box->setBounds (z (cellX (column) + 10), z (y + 6), 200, 15);
        addAndMakeVisible (box);

        auto* lamp = own (new SwitchLED ("Use Loaded Data", 13.0f));
        lamp->isOn = column == 1;
        lamp->setTopLeftPosition (z (cellX (column) + 10), z (y + 30));
        addAndMakeVisible (lamp);
    }

    for (int column = 2; column < 4; ++column)
    {
        auto* slider = own (new RateSlider());
        // Column 2 shows 250 and column 3 shows 1000. Only column 3's slider is then pressed, at
        // base point (190, 9).
        slider->setValue (column == 2 ? 250 : 1000);
        slider->setTopLeftPosition (z (cellX (column) + 10), z (y + 6));
        addAndMakeVisible (slider);

        if (column == 3)
            ComponentDriver (*slider).press ({ 190, 9 });
    }
}

void ControlSheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d2226));
    // The font size scales with the zoom, like every other length on the sheet.
    g.setFont (juce::Font ("Arial", 13.0f * zoom, juce::Font::plain));
    g.setColour (juce::Colour (0xffb8c0c4));

    // Only addValueRows fills columnTitles, so the four headers appear once across the top band of
    // headerHeight.
    for (int column = 0; column < columnTitles.size(); ++column)
        g.drawText (columnTitles[column], z (cellX (column) + 10), 0, z (cellWidth), z (headerHeight), juce::Justification::centredLeft);

    for (const auto& row : rows)
    {
        // Each title is drawn in a 30-unit band at its row's top. The separator is drawn in a
        // darker colour, then the text colour is restored before the next title.
        g.drawText (row.title, z (8), z (row.y), z (titleWidth - 12), z (30), juce::Justification::centredLeft);
        g.setColour (juce::Colour (0xff2c3338));
        g.drawHorizontalLine (z (row.y), 0.0f, (float) getWidth());
        g.setColour (juce::Colour (0xffb8c0c4));
    }
}
