// The tool bar's menus: the MIDI channel, EDIT with the program clipboard, FILE
// and SEND. Each is built when it opens and acts on the model as it stands when
// the choice is made.

#include "MainComp.h"
#include "EditorMenus.h"
#include "files/SettingsFile.h"

namespace
{
    // Builds the separator item itself, so two calls in a row give two visible separators, as the
    // send menu uses.
    void addSeparator (juce::PopupMenu& menu)
    {
        // PopupMenu::addSeparator() never adds two in a row.
        juce::PopupMenu::Item separator;
        separator.isSeparator = true;
        menu.addItem (std::move (separator));
    }
}

void MainComp::showChannelMenu()
{
    juce::PopupMenu menu;

    // The item ids are the channel numbers 1 to 16, so the menu's result is the channel itself.
    for (int channel = 1; channel <= 16; ++channel)
        menu.addItem (channel, "Channel " + juce::String (channel));

    const auto channel = showMenu (*this, std::move (menu), appBar->channelLabel.get());

    // Any result below 1 leaves the channel, the setting and the label as they were.
    if (channel < 1)
        return;

    // The settings file takes it when the model is destroyed.
    model.midiChannel = channel;
    model.setSetting (SettingsFile::midiChannel, juce::String (channel));
    appBar->channelLabel->setText ("Chan: " + juce::String (channel));
}

//==============================================================================
void MainComp::showEditMenu()
{
    // The ids match the switch below; any other result falls to default and changes nothing.
    enum { copyItem = 1, pasteItem = 2 };

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + model.getEditHolder().getEditBufferName());
    // The paste entry names the clipboard's program 0 only once something was copied; before that
    // it shows plain text, and pasteClipboard does nothing either.
    menu.addItem (pasteItem, clipboardFilled ? "Paste: " + programClipboard->getProgramName (0) : juce::String ("Paste "));

    switch (showMenu (*this, std::move (menu), appBar->editButton.get()))
    {
        case copyItem:   copyEditBufferToClipboard(); break;
        case pasteItem:  pasteClipboard(); break;
        default:         break;
    }
}

void MainComp::copyEditBufferToClipboard()
{
    // Copying also sends the edit buffer to the synthesizer and refreshes the display through
    // sendEditBuffer.
    copyToClipboard (model.getEditHolder().getEditProgram());
    sendEditBuffer();
}

void MainComp::copyToClipboard (const ProgramRecord& program)
{
    // Each copy makes a new one-program bank that replaces any earlier clipboard; the copy always
    // sits at program 0.
    programClipboard = std::make_unique<AutoBank> (0);
    programClipboard->initialiseBank();
    programClipboard->storeProgram (0, program);
    clipboardFilled = true;
}

void MainComp::pasteClipboard()
{
    // The pasted program goes to the edit buffer rather than a bank slot (store is false), and the
    // display is refreshed.
    if (clipboardFilled)
        sendProgram (false, 0, 0, programClipboard->getProgram (0), true);
}

//==============================================================================
void MainComp::showFileMenu()
{
    enum { loadItem = 1, saveItem = 2 };

    auto& editBuffer = model.getEditHolder();
    juce::PopupMenu menu;
    menu.addItem (loadItem, "Load Single Program");
    menu.addItem (saveItem, "Save " + editBuffer.getEditBufferName());

    switch (showMenu (*this, std::move (menu), appBar->fileButton.get()))
    {
        case loadItem:
        {
            // False also when the editor was closed while the dialog was open.
            if (! fileMan->loadSingleProgramFile())
                return;

            // The loaded dump becomes the edit buffer and is then sent on to the synthesizer.
            const auto& dump = fileMan->getLoadedDump();
            editBuffer.setEditBufferFromDump (dump.getData(), dump.getSize());
            sendEditBuffer();
            break;
        }

        case saveItem:
            // The dump carries the model's device id as it is when the choice is made, and the
            // file is offered under the edit buffer's name.
            saveProgramFile (editBuffer.buildEditBufferDump ((juce::uint8) model.deviceId.load()), editBuffer.getEditBufferName());
            break;

        default:
            break;
    }
}

//==============================================================================
void MainComp::showSendMenu()
{
    enum { currentItem = 1, hostProgramItem = 2, automationItem = 3 };

    const auto& editBuffer = model.getEditHolder();
    juce::PopupMenu menu;
    menu.addItem (currentItem, "Current Preset: " + editBuffer.getEditBufferName());
    // Names the program at the model's host program index, which the second entry loads.
    menu.addItem (hostProgramItem, "FX Bank Preset: " + editBuffer.getProgramName (model.hostProgram));
    addSeparator (menu);
    addSeparator (menu);
    menu.addItem (automationItem, "Send Automation parameters");

    switch (showMenu (*this, std::move (menu), appBar->sendButton.get()))
    {
        case currentItem:      sendEditBuffer(); break;
        // Loads the model's current program instead of sending the edit buffer.
        case hostProgramItem:  model.loadCurrentProgram(); break;
        case automationItem:   startAutomationSend(); break;
        default:               break;
    }
}
