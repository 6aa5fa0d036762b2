/*
 * Shows the current program on a small display. The setters store bank, program, name and category
 * and build the strings that paint draws: a bank line, two name lines of twelve characters each,
 * and a category line. A press reports which area was hit through clickedArea and a change
 * message. Every position is a point on a 123 × 68 design grid, multiplied by zoom.
 */
#include "LCD_Comp.h"
#include "ControlPainting.h"

namespace
{
    constexpr int lineLength = 12;
}

LCD_Comp::LCD_Comp()
    : displayPicture ("program_display_png")
{
    setSize (123, 68);
}

juce::String LCD_Comp::formatBankAndProgram (int bank, int program)
{
    // Example: bank 0, program 4 gives "A:005"; program 99 gives "A:100"; program 999 gives
    // "A:1000", since no zeros are added.
    const auto number = program + 1;
    const juce::String zeros = number < 10 ? "00" : (number < 100 ? "0" : "");
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank)) + ":" + zeros + juce::String (number);
}

void LCD_Comp::storeBankAndProgram (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    // The store functions leave repainting to their callers, so setAll repaints once for all its
    // values.
    bankAndProgramText = formatBankAndProgram (bank, program);
}

void LCD_Comp::storeName (const juce::String& newName)
{
    name = newName;
    nameLine1 = name.substring (0, lineLength);
    // Characters past the 24th are never shown; a name of 12 or fewer characters leaves the second
    // line empty.
    nameLine2 = name.substring (lineLength, 2 * lineLength);
}

void LCD_Comp::setBankAndProgram (int newBank, int newProgram)
{
    storeBankAndProgram (newBank, newProgram);
    repaint();
}

void LCD_Comp::setName (const juce::String& newName)
{
    storeName (newName);
    repaint();
}

void LCD_Comp::setCategory (int newCategory, const juce::String& text)
{
    category = newCategory;
    categoryText = text;
    repaint();
}

void LCD_Comp::setAll (int newBank, int newProgram, int newCategory, const juce::String& newName,
                       const juce::String& categoryName)
{
    storeBankAndProgram (newBank, newProgram);
    storeName (newName);
    category = newCategory;
    categoryText = categoryName;
    repaint();
}

void LCD_Comp::setPositionAndZoom (int x, int y, float newZoom)
{
    zoom = newZoom;
    setBounds (x, y, scaled (123), scaled (68));
    repaint();
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    // The bands are in design pixels times zoom. At zoom 2, a press below y 36 hits the bank line,
    // below 96 the name lines, and above 100 the category; 96 to 100 is the gap.
    const auto y = (float) e.y;

    // The gap between the name window and the category line answers nothing.
    if (y < 18 * zoom)       clickedArea = bankAndProgramLine;
    else if (y < 48 * zoom)  clickedArea = nameLines;
    else if (y > 50 * zoom)  clickedArea = categoryLine;
    else                     return;

    // The owner reads clickedArea when the message arrives; because change messages coalesce, only
    // the last press before delivery is reported.
    sendChangeMessage();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    using ControlPainting::kitFont;

    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.drawImage (displayPicture.get(), 0, 0, scaled (123), scaled (68), 0, 0, 123, 68);

    g.setFont (kitFont (15 * zoom, juce::Font::bold));
    // Each name line is clipped to 108 design pixels, and the true argument lets overlong text end
    // in an ellipsis.
    g.drawText (nameLine1, scaled (12), scaled (20), scaled (108), scaled (12), juce::Justification::centredLeft, true);
    g.drawText (nameLine2, scaled (12), scaled (35), scaled (108), scaled (12), juce::Justification::centredLeft, true);

    // The name lines are drawn in black, and the bank line and category in white.
    g.setColour (juce::Colours::white);
    g.setFont (kitFont (14 * zoom, juce::Font::bold));
    g.drawText (bankAndProgramText, scaled (16), scaled (5), scaled (104), scaled (14), juce::Justification::centredLeft, true);

    g.setFont (kitFont (13 * zoom));
    g.drawText (categoryText, scaled (4), scaled (50), scaled (108), scaled (13), juce::Justification::centred, true);
}
