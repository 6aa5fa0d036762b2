/*
 * Builds the shared librarian base: four menu buttons and an OK placed off the panel, all shown,
 * with the panel set to its fixed size. paint draws the common picture.
 */
#include "LibrarianPanel.h"
#include "LibrarianParts.h"

using namespace LibrarianParts;

LibrarianPanel::LibrarianPanel()
    : fileButton (makeMenuButton ("FILE", 0)),
      midiButton (makeMenuButton ("MIDI", 1)),
      presetsButton (makeMenuButton ("PRESETS", 2)),
      libraryButton (makeMenuButton ("LIBRARY", 3)),
      okButton (makeOffPanelOkButton()),
      background (panelPicture())
{
    // The panel is buffered and opaque, so the picture paintPanel draws must cover the whole
    // panel.
    setBufferedToImage (true);
    setOpaque (true);

    for (auto* button : { fileButton.get(), midiButton.get(), presetsButton.get(), libraryButton.get(), okButton.get() })
        addAndMakeVisible (button);

    setSize (panelWidth, panelHeight);
}

void LibrarianPanel::paint (juce::Graphics& g)
{
    paintPanel (g, background);
}
