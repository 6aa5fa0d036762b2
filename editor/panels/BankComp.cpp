#include "BankComp.h"
#include "LibrarianParts.h"

using namespace LibrarianParts;

namespace
{
    std::unique_ptr<StsBut> makeUseLoadedDataButton()
    {
        auto button = makeButton ("Use Loaded Data", 99, StsButStyle::lockToggle, { 52, 21, 100, 15 });
        button->textColour = juce::Colour (0xfffefefe);
        button->fontHeight = 10.0f;
        button->setTooltip ("Selected presets will be automatically sent to Orvalen");
        return button;
    }
}

BankComp::BankComp()
    : useLoadedDataButton (makeUseLoadedDataButton()),
      categoryButton (makeCategoryButton (336))
{
    makeBankButtons (bankButtons, 75);

    addAndMakeVisible (*useLoadedDataButton);

    for (auto* button : bankButtons)
        addAndMakeVisible (button);

    addAndMakeVisible (*categoryButton);
    addGrid (*this, grid, panelGridBounds);
    addChildComponent (libComp);

    // The hub alone hears the grid and OK, which this panel ignores: a menu the hub
    // opens on the grid's message may close the editor, and the broadcaster must
    // then have no listener left to call on a grid that is gone.
    listenToChildren (*this, *this, { &grid, okButton.get() });
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    const auto bank = bankButtons.indexOf (dynamic_cast<StsBut*> (source));

    if (bank >= 0)
    {
        viewMode = StsGrid::bankView;
        viewValue = bank;
        panelCode = BankPanelCode::showView;
    }
    else if (source == categoryButton.get())
    {
        viewMode = StsGrid::categoryView;
        viewValue = 0;
        panelCode = BankPanelCode::showView;
    }
    else if (source == fileButton.get())
    {
        panelCode = BankPanelCode::bankFileMenu;
    }
    else if (source == midiButton.get())
    {
        panelCode = BankPanelCode::bankTransferMenu;
    }
    else if (source == presetsButton.get())
    {
        panelCode = BankPanelCode::factoryMenu;
    }
    else if (source == libraryButton.get())
    {
        // The library view covers the panel until the hub closes it; no one is told.
        libComp.setTopLeftPosition (0, 0);
        libComp.setVisible (true);
        return;
    }
    else if (source == useLoadedDataButton.get())
    {
        panelCode = BankPanelCode::useLoadedData;
    }
    else
    {
        return;
    }

    sendChangeMessage();
}
