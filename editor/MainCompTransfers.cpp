// Programs and banks between the hub and the synthesizer: the edit buffer or a bank
// slot sent as a whole SysEx dump, bank receives and transmits under the progress
// box, the automation send, writing to a slot, and saving to files.

#include "MainComp.h"
#include "model/ParameterText.h"
#include "files/SafeFileWrite.h"

namespace
{
    /** What a tick of the tool bar's timer does (the model's timer task). */
    enum TimerTask { transmitTask = 100, automationTask = 199 };

    // One program per tick of a transmit; one of an automation entry's three steps.
    constexpr int transmitIntervalMs = 100, automationIntervalMs = 50;

    constexpr int lastProgram = ProgramLayout::programsPerBank - 1;
    constexpr int lastBankOfTransmitAll = 6;   // G: "H-XL" is never part of an all-banks transfer

    bool isReceive (int mode) noexcept   { return mode == TransferMode::receiveBank || mode == TransferMode::receiveAllBanks; }
    bool isTransmit (int mode) noexcept  { return mode == TransferMode::transmitBank || mode == TransferMode::transmitAllBanks; }

    /** Selects a bank on the synthesizer only: the model's current bank stays. */
    void selectBankOnSynth (MIDI_PORTS_Control& ports, int channel, int bank)
    {
        ports.sendController (channel, 0, 0);
        ports.sendController (channel, 32, bank);
    }
}

void MainComp::sendProgram (bool store, int bank, int program, const ProgramRecord& values, bool refresh)
{
    const auto deviceByte = (juce::uint8) model.deviceId.load();
    auto& ports = model.getPorts();
    const int channel = model.midiChannel;

    if (store)
    {
        auto* target = model.getBank (bank);

        if (target == nullptr || ! juce::isPositiveAndBelow (program, ProgramLayout::programsPerBank))
            return;

        target->storeProgram (program, values);

        // The synthesizer stores a program dump into the bank it has selected: select
        // the target bank around the dump, then return to the model's current bank.
        selectBankOnSynth (ports, channel, bank);
        ports.sendSysex (target->buildProgramDump (program, program, deviceByte));
        selectBankOnSynth (ports, channel, model.currentBank);

        // An open bank panel shows the slot's new content where its list stood.
        if (bankPanelOpen)
            refreshBankGrid();
    }
    else
    {
        auto& editBuffer = model.getEditHolder();
        editBuffer.setEditProgram (values);
        ports.sendSysex (editBuffer.buildEditBufferDump (deviceByte));
    }

    if (refresh)
        refreshProgramDisplay();
}

void MainComp::sendEditBuffer()
{
    sendProgram (false, -1, -1, model.getEditHolder().getEditProgram(), true);
}

//==============================================================================
void MainComp::writeProgramToSlot (const ProgramRecord& program, const juce::String& name, int category, int bank, int slot)
{
    const auto written = renamedProgram (program, name, category);
    auto& editBuffer = model.getEditHolder();

    // Another program loaded meanwhile keeps its own name.
    if (editBuffer.getEditProgram() == program)
        editBuffer.setEditProgram (written);

    sendProgram (true, bank, slot, written, true);
}

//==============================================================================
void MainComp::openProgressBox (bool cancellable)
{
    progBar = std::make_unique<ProgBar> (getWidth(), getHeight());
    addChildComponent (*progBar);
    model.transferActive = true;
    progBar->cancelButton->setVisible (cancellable);

    // The hub stays the button's only listener: it deletes the box from its message.
    progBar->cancelButton->addChangeListener (this);
    coverEditor (*progBar);
}

void MainComp::showTransferProgress (int bank, int program)
{
    if (progBar != nullptr)
        progBar->setProgress (program, bankLetter (bank) + ":" + juce::String (program + 1));
}

void MainComp::startBankTransfer (int mode, int bank)
{
    // An automation send shows its progress box only from its first tick.
    if (model.transferActive || model.transferTimerOn || model.getBank (bank) == nullptr || ! (isReceive (mode) || isTransmit (mode)))
        return;

    openProgressBox (true);
    savedBank = model.currentBank;
    model.startBankTransfer (mode, bank);

    if (isReceive (mode))
        return;

    model.timerTask = transmitTask;
    model.transferTimerOn = true;
    appBar->startTimer (transmitIntervalMs);
}

void MainComp::transferTimerStep()
{
    // A tick delivered after the transfer ended does nothing.
    if (! model.transferTimerOn)
        return;

    if (model.timerTask == transmitTask)
    {
        const int program = model.transferProgram;
        model.transferProgram = program + 1;
        transmitBankStep (model.transferBank, program);
    }
    else if (model.timerTask == automationTask)
    {
        automationStep();
    }
}

void MainComp::transmitBankStep (int bank, int program)
{
    if (program > lastProgram)
    {
        finishTransfer();
        return;
    }

    auto& ports = model.getPorts();
    const auto* source = model.getBank (bank);

    if (! ports.isOutputOpen() || source == nullptr)
        return;

    // The step's own bank: a bank select from the synthesizer meanwhile changes nothing sent.
    ports.sendSysex (source->buildProgramDump (program, program, (juce::uint8) model.deviceId.load()));

    if (! model.transferActive)
        return;

    showTransferProgress (bank, program);

    if (program < lastProgram)
        return;

    if (model.transferMode == TransferMode::transmitAllBanks && bank < lastBankOfTransmitAll)
    {
        model.transferBank = bank + 1;
        model.transferProgram = 0;
        model.sendBankSelect (model.midiChannel, bank + 1);
        return;
    }

    finishTransfer();
}

bool MainComp::isAutomationSend() const noexcept
{
    return model.transferTimerOn && model.timerTask == automationTask;
}

void MainComp::finishTransfer()
{
    closeTransfer (false);
}

void MainComp::cancelTransfer()
{
    closeTransfer (true);
}

void MainComp::closeTransfer (bool beforeItsEnd)
{
    // Only a bank transfer that was still running sends the synthesizer back to its
    // bank, after the last of a receive's requests: not a stale end of a receive, a
    // second finish, or the automation send, whose end would discard the synthesizer's
    // unsaved edits. Cut short, the transfer leaves the model there too, loaded, so that
    // the display, the knobs and the next transfer agree with the synthesizer.
    model.endTransfer (isAutomationSend() ? MidiCntrState::noBank : savedBank, beforeItsEnd);

    if (progBar != nullptr)
    {
        progBar->setVisible (false);
        progBar = nullptr;
    }

    if (model.transferTimerOn)
    {
        model.transferTimerOn = false;
        appBar->stopTimer();
    }
}

//==============================================================================
void MainComp::startAutomationSend()
{
    if (model.transferActive || model.transferTimerOn)
        return;

    automationIndices.clearQuick();
    automationValues.clearQuick();

    for (int i = EditorPanel::firstLiveControl; i <= EditorPanel::lastLiveControl; ++i)
    {
        automationIndices.add (i);
        automationValues.add (editorPanel->controls[i]->value);
    }

    for (const auto* knob : { keyBrd->releaseSwitch.get(), keyBrd->glideSwitch.get() })
    {
        automationIndices.add (knob->paramIndex);
        automationValues.add (knob->value);
    }

    model.timerTask = automationTask;
    model.transferBank = 0;      // the phase of the entry's three ticks
    model.transferProgram = 0;   // the entry
    model.transferTimerOn = true;
    appBar->startTimer (automationIntervalMs);
}

void MainComp::automationStep()
{
    const int entry = model.transferProgram, phase = model.transferBank;
    const int numEntries = automationIndices.size();

    if (entry == 0 && phase == 0)
    {
        openProgressBox (false);
    }
    else if (entry >= numEntries)
    {
        finishTransfer();
        return;
    }
    else if (progBar != nullptr)
    {
        progBar->setProgress (ProgBar::maximum / numEntries * entry, {});
    }

    switch (phase)
    {
        case 0:
            model.transferBank = 1;
            break;

        case 1:
            model.notifyHostOfValue (automationIndices[entry], automationValues[entry]);
            model.transferBank = 2;
            break;

        default:
            model.transferBank = 0;
            model.transferProgram = entry + 1;
            break;
    }
}

//==============================================================================
void MainComp::saveProgramFile (const juce::MemoryBlock& dump, const juce::String& name)
{
    saveWithChooser (dump, FileMan::saveProgramMode, name);
}

void MainComp::saveWithChooser (const juce::MemoryBlock& bytes, int mode, const juce::String& defaultName)
{
    // False as well when the editor was closed while the dialog was open.
    if (! fileMan->runChooser (FileMan::saveKind, mode, defaultName))
        return;

    // The old file stays when the new one could not be written.
    if (! replaceFileContent (juce::File (fileMan->getChosenFile()), bytes))
        showStatusText (saveFailedText);
}
