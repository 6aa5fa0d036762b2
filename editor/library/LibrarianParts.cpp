/*
 * Builds the buttons, grid placement, listener wiring and painting shared by the librarian panels.
 * Every button goes through makeButton, which sets it up at its bounds in one step. Bank buttons
 * stand in one column 32 pixels apart, and menu buttons sit in a row 78 pixels apart.
 * listenToChildren subscribes only the children a panel has when it is called, so it belongs after
 * they are added.
 */
#include "LibrarianParts.h"
#include "model/ParameterText.h"

#include <algorithm>

namespace LibrarianParts
{
juce::String bankButtonText (int bank)
{
    // Only the last index, 7, gets the fixed "H-XL" text; every other bank takes its letter from
    // bankLetter.
    return bank == numBanks - 1 ? juce::String ("BANK H-XL")
                                : "BANK " + bankLetter (bank);
}

std::unique_ptr<StsBut> makeButton (const juce::String& text, int commandCode, int style, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<StsBut> (text, commandCode, style);
    button->setup (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    return button;
}

void makeBankButtons (juce::OwnedArray<StsBut>& buttons, int firstY)
{
    for (int bank = 0; bank < numBanks; ++bank)
        buttons.add (makeButton (bankButtonText (bank), bank, StsButStyle::bankButton, { 85, firstY + 32 * bank, 70, 24 }));
}

std::unique_ptr<StsBut> makeCategoryButton (int y)
{
    auto button = makeButton ("Category", panelButtonCommand, StsButStyle::bankButton, { 85, y, 70, 24 });
    button->textColour = juce::Colour (0xfffde780);
    return button;
}

std::unique_ptr<StsBut> makeMenuButton (const juce::String& text, int position)
{
    // Position 2, for example, lands at x 310.
    return makeButton (text, panelButtonCommand, StsButStyle::bankButton, { 154 + 78 * position, 18, 70, 24 });
}

std::unique_ptr<StsBut> makeOffPanelOkButton()
{
    // An x of -400 puts the button outside any panel's visible area.
    return makeButton ("OK", okCommand, StsButStyle::textButtonWhite, { -400, 30, 60, 20 });
}

void addGrid (juce::Component& panel, StsGrid& grid, juce::Rectangle<int> bounds)
{
    grid.setBounds (bounds);
    grid.applyStandardSetup();
    panel.addAndMakeVisible (grid);
}

void listenToChildren (juce::Component& parent, juce::ChangeListener& listener,
                       std::initializer_list<const juce::Component*> leftOut)
{
    // Walks direct children only, skipping any that are not change broadcasters and any in
    // leftOut.
    for (auto* child : parent.getChildren())
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (child))
            if (std::find (leftOut.begin(), leftOut.end(), child) == leftOut.end())
                broadcaster->addChangeListener (&listener);
}

LazyImage panelPicture()
{
    return LazyImage ("bank_panel_png");
}

void paintPanel (juce::Graphics& g, const LazyImage& picture)
{
    g.fillAll (juce::Colours::black);
    // Copies the picture's top-left panelWidth by panelHeight region without scaling.
    g.drawImage (picture.get(), 0, 0, panelWidth, panelHeight, 0, 0, panelWidth, panelHeight);
}
}
