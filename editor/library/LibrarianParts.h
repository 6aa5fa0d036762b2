#pragma once

#include "ImageLoader.h"
#include "StsBut.h"
#include "StsGrid.h"

/** What the bank panel, the library view and the write dialog share: their
    buttons and their 500 x 444 picture. Message thread only. */
namespace LibrarianParts
{
    constexpr int panelWidth = 500, panelHeight = 444;
    constexpr int numBanks = 8;

    /** The command code of the panels' menu and view buttons, which are told apart by identity. */
    constexpr int panelButtonCommand = 6;
    constexpr int okCommand = 1111, cancelCommand = 1113;

    /** "BANK A" .. "BANK G", "BANK H-XL". */
    juce::String bankButtonText (int bank);

    /** A button placed at `bounds` and set up in its style. */
    std::unique_ptr<StsBut> makeButton (const juce::String& text, int commandCode, int style, juce::Rectangle<int> bounds);

    /** The eight bank buttons, one below another from `firstY`; button i has command i. */
    void makeBankButtons (juce::OwnedArray<StsBut>& buttons, int firstY);

    /** The "Category" button at its place. */
    std::unique_ptr<StsBut> makeCategoryButton (int y);

    /** FILE, MIDI, PRESETS and LIBRARY along the top, at positions 0 to 3. */
    std::unique_ptr<StsBut> makeMenuButton (const juce::String& text, int position);

    /** The panels' OK, placed outside them, where it cannot be pressed. */
    std::unique_ptr<StsBut> makeOffPanelOkButton();

    /** Where the bank panel and the library view show their program grid. */
    inline const juce::Rectangle<int> panelGridBounds { 170, 70, 270, 324 };

    /** Places a program grid in a panel, set up as every owner does, visible. */
    void addGrid (juce::Component& panel, StsGrid& grid, juce::Rectangle<int> bounds);

    /** The listener hears every child that sends change messages, but those left out. */
    void listenToChildren (juce::Component& parent, juce::ChangeListener& listener,
                           std::initializer_list<const juce::Component*> leftOut = {});

    /** The panels' picture; the same image for every panel. */
    LazyImage panelPicture();

    /** Black behind the panel's picture. */
    void paintPanel (juce::Graphics&, const LazyImage& picture);
}
