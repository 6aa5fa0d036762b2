/*
 * Builds the rename box: two stacked single-line editors, one for each half of the program name,
 * above Cancel and OK. Each editor accepts at most halfLength characters and selects its whole
 * text on focus, so typing replaces the half. The box sits at 146, 16, the write dialog's display
 * corner, so it covers the display's name. The owner reads the editors' texts and listens to the
 * two buttons.
 */
#include "RenameCnt.h"
#include "ControlPainting.h"
#include "LibrarianParts.h"

namespace
{
    void setUpHalf (juce::TextEditor& editor, const juce::String& text, juce::Colour highlight)
    {
        editor.setFont (ControlPainting::kitFont (12.0f));
        editor.setMultiLine (false);
        editor.setReturnKeyStartsNewLine (false);
        editor.setReadOnly (false);
        editor.setCaretVisible (true);
        editor.setScrollbarsShown (false);
        editor.setPopupMenuEnabled (true);
        editor.setSelectAllWhenFocused (true);
        // The length limit applies to typing only. The text set below is not cut, so a longer
        // starting text stays whole.
        editor.setInputRestrictions (RenameCnt::halfLength);
        editor.setColour (juce::TextEditor::highlightColourId, highlight);
        editor.setText (text, false);
    }
}

RenameCnt::RenameCnt (const juce::String& firstHalf, const juce::String& secondHalf)
    : okButton (LibrarianParts::makeButton ("OK", LibrarianParts::okCommand, StsButStyle::textButtonWhite, { 70, 42, 50, 18 })),
      cancelButton (LibrarianParts::makeButton ("Cancel", LibrarianParts::cancelCommand, StsButStyle::textButtonWhite, { 0, 42, 50, 18 }))
{
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);

    // A light highlight on the top half and a dark one on the bottom half.
    setUpHalf (firstEditor, firstHalf, juce::Colour (0x40ffffff));
    firstEditor.setBounds (0, 0, 120, 20);
    addAndMakeVisible (firstEditor);

    setUpHalf (secondEditor, secondHalf, juce::Colour (0x40000000));
    secondEditor.setBounds (0, 20, 120, 20);
    addAndMakeVisible (secondEditor);

    setBounds (146, 16, 120, 62);
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
