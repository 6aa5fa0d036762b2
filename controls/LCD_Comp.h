#pragma once

#include "ImageLoader.h"
#include "ScalableControl.h"

/** The program display: bank letter and program number, the name on two lines
    of twelve characters, and the category, over a picture of a display. A click
    on one of its three lines is reported in `clickedArea`. Message thread only. */
class LCD_Comp final : public ScalableControl,
                       public juce::ChangeBroadcaster
{
public:
    LCD_Comp();

    void setBankAndProgram (int newBank, int newProgram);
    void setName (const juce::String& newName);
    void setCategory (int newCategory, const juce::String& text);
    void setAll (int newBank, int newProgram, int newCategory, const juce::String& newName, const juce::String& categoryName);

    /** Places the display at an already scaled position, sized 123 x 68 times the zoom. */
    void setPositionAndZoom (int x, int y, float newZoom);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    enum Area { bankAndProgramLine = 1, nameLines = 2, categoryLine = 3 };

    /** "A:001" for bank 0, program 0 (both counted from 0). */
    static juce::String formatBankAndProgram (int bank, int program);

    juce::String name;
    juce::String bankAndProgramText;
    juce::String nameLine1, nameLine2;
    juce::String categoryText;
    int program = 0;
    int bank = 0;
    int category = 0;
    int clickedArea = 0;

private:
    void storeBankAndProgram (int newBank, int newProgram);
    void storeName (const juce::String& newName);

    LazyImage displayPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
