/*
 * Builds the library view. It places 32 blank bank-style buttons at one spot, hides LIBRARY, and
 * adds the lamp and the grid, then listens to every child. A press on FILE, MIDI, PRESETS or the
 * lamp sets the matching BankPanelCode and sends a change message, while any other source sends
 * nothing.
 */
#include "LibComp.h"
#include "BankPanelCode.h"
#include "LibrarianParts.h"

using namespace LibrarianParts;

LibComp::LibComp()
{
    for (int i = 0; i < numBlankButtons; ++i)
        blankButtons.add (makeButton ({}, 0, StsButStyle::bankButton, { 85, 75, 70, 24 }));

    for (auto* button : blankButtons)
        addAndMakeVisible (button);

    // The view is already the library, so its own LIBRARY button stays hidden.
    libraryButton->setVisible (false);
    addAndMakeVisible (useLoadedDataLamp);

    addGrid (*this, grid, panelGridBounds);

    listenToChildren (*this, *this);
}

void LibComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == fileButton.get())
        panelCode = BankPanelCode::bankFileMenu;
    else if (source == midiButton.get())
        panelCode = BankPanelCode::bankTransferMenu;
    else if (source == presetsButton.get())
        panelCode = BankPanelCode::factoryMenu;
    else if (source == &useLoadedDataLamp)
        panelCode = BankPanelCode::useLoadedData;
    else
        return;

    sendChangeMessage();
}
