#pragma once

#include "ImageLoader.h"
#include "StsBut.h"

/** What the bank panel and the library view have in common: the librarian's
    picture, FILE, MIDI, PRESETS and LIBRARY along the top, the OK placed outside
    the panel, and the BankPanelCode a press leaves in `panelCode` before the
    panel's change message. Message thread only. */
class LibrarianPanel : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ChangeBroadcaster
{
public:
    void paint (juce::Graphics&) override;

    const std::unique_ptr<StsBut> fileButton, midiButton, presetsButton, libraryButton, okButton;
    int panelCode = 0;

protected:
    /** The panel at its size with its buttons shown; the derived panel adds the
        rest and then listens to every child. */
    LibrarianPanel();

private:
    LazyImage background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianPanel)
};
