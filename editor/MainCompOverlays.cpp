// The hub's panel switching and its overlays: the About box, the host-program
// slot dialog and the keyboard panel, and the one switch through which every
// panel and overlay opens and closes.

#include "MainComp.h"

void MainComp::showPanel (PanelId target, bool open, int argument)
{
    switch (target)
    {
        case PanelId::about:
            if (open)
                openAbout (argument);
            else
                closeAbout();
            break;

        case PanelId::hostSlotDialog:
            model.hostSlotOpen = open;

            // The dialog itself closes through closeHostSlotDialog.
            if (open)
                openHostSlotDialog (argument);
            break;

        case PanelId::keyboard:         showKeyboardPanel (open); break;
        case PanelId::advancedPanel:    showAdvancedPanel (open); break;
        case PanelId::writeDialog:      showWriteDialog (open); break;
        case PanelId::midiSetup:        showMidiSetup (open); break;

        case PanelId::bankPanel:
            // The bank panel takes the advanced panel's place beside the editor panel.
            if (advancedOpen)
                showAdvancedPanel (false);

            showBankPanel (open);
            break;
    }
}

bool MainComp::isPanelOpen (PanelId target) const
{
    switch (target)
    {
        case PanelId::about:            return aboutOpen;
        case PanelId::hostSlotDialog:   return model.hostSlotOpen;
        case PanelId::keyboard:         return keyboardShown;
        case PanelId::advancedPanel:    return advancedOpen;
        case PanelId::bankPanel:        return bankPanelOpen;
        case PanelId::writeDialog:      return writeDialogOpen;
        case PanelId::midiSetup:        return midiSetupOpen;
    }

    return false;
}

void MainComp::bringToFront (juce::Component& child)
{
    child.setAlwaysOnTop (false);
    child.setAlwaysOnTop (true);
}

void MainComp::coverEditor (juce::Component& overlay, bool takeFocus)
{
    // Lying over everything, the overlay takes every click; with the focus, every
    // key. It is never made modal: a host defers deleting an editor while one of
    // its components is, and on Linux stops running the plug-in's messages then.
    overlay.setBounds (getLocalBounds());
    bringToFront (overlay);
    overlay.setVisible (true);
    overlay.setWantsKeyboardFocus (true);

    if (takeFocus)
        overlay.grabKeyboardFocus();
}

void MainComp::layoutOverlays()
{
    // Each covers the whole editor, however the window is resized while it is open.
    for (auto* overlay : { static_cast<juce::Component*> (aboutPanel.get()), static_cast<juce::Component*> (progBar.get()),
                           static_cast<juce::Component*> (hostSlotDialog.get()) })
        if (overlay != nullptr)
            overlay->setBounds (getLocalBounds());

    layoutMidiOverlays();
}

//==============================================================================
void MainComp::showStartupAbout()
{
    // Once per processor: later editors open without it.
    if (model.aboutShown)
        return;

    showPanel (PanelId::about, ! aboutOpen, startupAboutDelayMs);
    model.aboutShown = true;
}

void MainComp::openAbout (int closeDelayMs)
{
    aboutOpen = true;
    aboutPanel = std::make_unique<AboutPanel> (versionText, closeDelayMs);
    addChildComponent (*aboutPanel);

    // The hub stays its only listener: it deletes the box from the box's own message.
    aboutPanel->addChangeListener (this);

    // The start-up box, which closes by itself, comes up as the host opens the editor:
    // the keyboard stays where the host has it.
    coverEditor (*aboutPanel, closeDelayMs <= 0);
}

void MainComp::closeAbout()
{
    aboutOpen = false;

    if (aboutPanel != nullptr)
    {
        aboutPanel->stopCloseTimer();
        aboutPanel->setVisible (false);
        aboutPanel = nullptr;
    }

    // A connection check shown at start-up closes with the About box.
    if (model.connectionCheckOpen)
        showConnectionCheck (false);
}

//==============================================================================
void MainComp::openHostSlotDialog (int slot)
{
    hostSlotDialog = std::make_unique<UpdHostCont> (slot, model.getEditHolder().getProgramName (slot), getWidth(), getHeight());
    addChildComponent (*hostSlotDialog);
    model.hostSlotOpen = true;
    hostSlotDialog->okButton->addChangeListener (this);
    hostSlotDialog->cancelButton->addChangeListener (this);
    coverEditor (*hostSlotDialog);
}

void MainComp::closeHostSlotDialog (int slot)
{
    if (slot >= 0)
        model.getEditHolder().storeEditBuffer (slot);

    model.hostSlotOpen = false;

    hostSlotDialog = nullptr;
}

void MainComp::showCurrentHostProgram()
{
    if (hostSlotDialog == nullptr)
        return;

    const int slot = model.hostProgram;
    hostSlotDialog->setSlot (slot, model.getEditHolder().getProgramName (slot));
}

//==============================================================================
void MainComp::showKeyboardPanel (bool open)
{
    keyboardShown = open;
    bringToFront (*keyBrd);
    keyBrd->setVisible (open);
    layoutChildren();
}

void MainComp::showAdvancedPanel (bool open)
{
    // The advanced panel never opens beside the bank panel.
    if (bankPanelOpen && open)
        return;

    advancedOpen = open;
    editorPanel->setVisible (! open);
    advCont->setVisible (open);
    layoutChildren();
}

//==============================================================================
bool MainComp::handleOverlayChange (juce::ChangeBroadcaster* source)
{
    if (aboutPanel != nullptr && source == aboutPanel.get())
    {
        showPanel (PanelId::about, ! aboutOpen);
        return true;
    }

    if (progBar != nullptr && source == progBar->cancelButton.get())
    {
        if (model.transferActive)
        {
            cancelTransfer();
            refreshProgramDisplay();
        }

        return true;
    }

    if (hostSlotDialog != nullptr && model.hostSlotOpen)
    {
        if (source == hostSlotDialog->cancelButton.get())
        {
            closeHostSlotDialog (-1);
            return true;
        }

        if (source == hostSlotDialog->okButton.get())
        {
            closeHostSlotDialog (hostSlotDialog->getSlot());
            return true;
        }
    }

    return false;
}
