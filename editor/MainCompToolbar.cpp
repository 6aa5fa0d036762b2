// The hub's tool bar: its creation, its buttons' commands, the lock, the channel
// label, the timer ticks that pace transfers, and the status text.

#include "MainComp.h"

// Puts the bar across the top at the base width, then makes the hub listen to the bar itself, to
// each command button, to the channel label and to the lock, so that every one of them reaches
// handleToolbarChange.
void MainComp::createToolbar()
{
    appBar = std::make_unique<AppBar>();
    addAndMakeVisible (*appBar);
    appBar->setBounds (0, 0, baseWidth, AppBar::height);
    // The bar's own change messages carry its timer ticks, which pace transfers and the automation
    // send.
    appBar->addChangeListener (this);

    for (auto* button : appBar->getCommandButtons())
        button->addChangeListener (this);

    appBar->channelLabel->addChangeListener (this);
    appBar->lockButton->addChangeListener (this);

    // The label starts from the model's channel and is later rewritten only by the channel menu.
    appBar->channelLabel->setText ("Chan: " + juce::String (model.midiChannel.load()));
}

// Returns true when the source is a part of the bar and false otherwise. Command buttons are
// matched by pointer first, and the first match wins.
bool MainComp::handleToolbarChange (juce::ChangeBroadcaster* source)
{
    for (auto* button : appBar->getCommandButtons())
    {
        if (source == button)
        {
            handleToolbarCommand (button->commandCode);
            return true;
        }
    }

    // The lock carries BANK's command code: it is told apart by pointer.
    if (source == appBar->lockButton.get())
        appBar->locked = appBar->lockButton->isOn;
    else if (source == appBar->channelLabel.get())
        showChannelMenu();
    else if (source == appBar.get())
    {
        // Other codes from the bar itself are ignored, yet they still count as handled.
        if (appBar->commandCode == AppBar::timerTick)
            transferTimerStep();
    }
    else
        return false;

    return true;
}

void MainComp::handleToolbarCommand (int code)
{
    // Flips a panel from its current state, so pressing the same button twice closes what the
    // first press opened.
    const auto toggle = [this] (PanelId target) { showPanel (target, ! isPanelOpen (target)); };

    switch (code)
    {
        case ToolbarCommand::bank:            toggle (PanelId::bankPanel); break;
        case ToolbarCommand::file:            showFileMenu(); break;
        case ToolbarCommand::edit:            showEditMenu(); break;
        case ToolbarCommand::midi:            toggle (PanelId::midiSetup); break;
        // The host slot dialog is only ever opened here, never toggled, and it is given the
        // model's host program.
        case ToolbarCommand::host:            showPanel (PanelId::hostSlotDialog, true, model.hostProgram); break;
        case ToolbarCommand::send:            showSendMenu(); break;
        // Asks the synthesizer for its edit buffer, with 0 as the request's number.
        case ToolbarCommand::receive:         model.sendDumpRequest (MidiCntrState::editBufferRequestType, 0); break;
        case ToolbarCommand::advanced:        toggle (PanelId::advancedPanel); break;
        case ToolbarCommand::write:           toggle (PanelId::writeDialog); break;
        case ToolbarCommand::about:           toggle (PanelId::about); break;
        case ToolbarCommand::sendEditBuffer:  sendEditBuffer(); break;
        case ToolbarCommand::paste:           pasteClipboard(); break;
        case ToolbarCommand::keyboard:        toggle (PanelId::keyboard); break;
        // Unknown codes do nothing.
        default:                              break;
    }
}

void MainComp::showStatusText (const juce::String& text)
{
    appBar->setStatusText (text);

    // The text is mirrored in the MIDI setup panel only while that panel is open and exists.
    if (midiSetupOpen && midiSetup != nullptr)
        midiSetup->statusLabel->setText (text);
}
