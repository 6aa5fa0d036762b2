#pragma once

#include "BankPanelCode.h"
#include "LibComp.h"
#include "StsGrid.h"

/** The librarian panel beside the editor: the program grid, bank buttons and
    Category to choose what it lists, FILE, MIDI and PRESETS for the bank menus, the
    "Use Loaded Data" toggle and LIBRARY, which uncovers the library view. The panel
    changes no data and opens no menu: it records the view asked for and a
    BankPanelCode, and the hub, listening to the panel, its grid and its OK, acts.
    Message thread only. */
class BankComp final : public LibrarianPanel
{
public:
    BankComp();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const std::unique_ptr<StsBut> useLoadedDataButton;
    juce::OwnedArray<StsBut> bankButtons;
    const std::unique_ptr<StsBut> categoryButton;
    StsGrid grid;
    LibComp libComp;

    /** The view the grid lists or is to list (StsGrid::ViewMode). */
    int viewMode = StsGrid::bankView;
    /** The bank 0..7 (bank view) or the category 0..31 (category view). */
    int viewValue = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
