#pragma once

#include "LibrarianPanel.h"
#include "StsGridLib.h"
#include "SwitchLED.h"

/** The library view: a second panel over the bank panel, with the bank panel's
    picture and menu buttons, a "Use Loaded Data" lamp and a cyan program grid that
    is never filled. It is inert: its presses become panel codes and change
    messages that no one acts on, and once shown it stays until the bank panel closes.
    Message thread only. */
class LibComp final : public LibrarianPanel
{
public:
    LibComp();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int numBlankButtons = 32;

    /** All at the place of the bank panel's "BANK A", one on top of another. */
    juce::OwnedArray<StsBut> blankButtons;
    SwitchLED useLoadedDataLamp { "Use Loaded Data", 10.0f };
    StsGridLib grid;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibComp)
};
