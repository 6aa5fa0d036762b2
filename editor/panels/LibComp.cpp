#include "LibComp.h"
#include "BankPanelCode.h"
#include "LibrarianParts.h"

using namespace LibrarianParts;

LibComp::LibComp()
    : fileButton (makeMenuButton ("FILE", 0)),
      midiButton (makeMenuButton ("MIDI", 1)),
      presetsButton (makeMenuButton ("PRESETS", 2)),
      libraryButton (makeMenuButton ("LIBRARY", 3)),
      okButton (makeOffPanelOkButton()),
      background (panelPicture())
{
    setBufferedToImage (true);
    setOpaque (true);

    for (int i = 0; i < numBlankButtons; ++i)
        blankButtons.add (makeButton ({}, 0, StsButStyle::bankButton, { 85, 75, 70, 24 }));

    for (auto* button : blankButtons)
        addAndMakeVisible (button);

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get(), libraryButton.get(), okButton.get() })
        addAndMakeVisible (button);

    libraryButton->setVisible (false);
    addAndMakeVisible (useLoadedDataLamp);

    addGrid (*this, grid, { 170, 70, 270, 324 });

    listenToChildren (*this, *this);

    setSize (panelWidth, panelHeight);
}

void LibComp::paint (juce::Graphics& g)
{
    paintPanel (g, background);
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
