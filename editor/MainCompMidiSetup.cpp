// The hub and the MIDI settings: opening the window filled in from the ports and
// the model, acting on its SetupCommands and on its clock and latency settings;
// and the connection check. Orvalen Korvex Control, whose model takes the Control
// MIDI path, has no clock: its window offers the ports only.

#include "MainComp.h"
#include "files/SettingsFile.h"

namespace
{
    // A window's port list is "NONE" and then the devices as they were when it opened;
    // a device is chosen and shown by its name, wherever it stands in the system now.

    juce::StringArray devicesIn (const juce::StringArray& shownList)
    {
        auto devices = shownList;
        devices.remove (0);
        return devices;
    }

    PortName portAt (const juce::StringArray& shownList, int menuIndex)
    {
        return PortName::at (devicesIn (shownList), menuIndex - 1);
    }

    /** "NONE" for a port that is closed, so that it never shows under the name it had. */
    int menuIndexOf (const juce::StringArray& shownList, const PortName& open)
    {
        return open.findIn (devicesIn (shownList)) + 1;
    }

    bool drivesClock (const MidiCntrState& model) noexcept
    {
        return model.midiPath == MidiCntrState::MidiPath::instrument;
    }
}

void MainComp::showMidiSetup (bool open)
{
    midiSetupOpen = open;

    if (! open)
    {
        model.loadOrSavePortNames (1);
        midiSetup = nullptr;
        return;
    }

    const auto withClock = drivesClock (model);
    midiSetup = std::make_unique<MIDI_Setup> (withClock ? MIDI_Setup::Variant::withClock : MIDI_Setup::Variant::portsOnly);
    addAndMakeVisible (midiSetup.get());
    midiSetup->addChangeListener (this);
    midiSetup->setBounds (20, 32, 400, 220);

    auto& ports = model.getPorts();
    ports.refreshMidiOutputNames();
    ports.refreshMidiInputNames();
    midiSetup->setPortLists (ports.getInputNames(), ports.getOutputNames());
    midiSetup->thirdIndex = ports.getSelectedThird() + 1;
    showPortsInMidiSetup();
    bringToFront (*midiSetup);

    if (withClock)
    {
        midiSetup->clockCheckBox->setChecked (model.clockOutput);
        midiSetup->createSyncPanel (getWidth(), getHeight());
        midiSetup->syncPanel->setValues (model.bufferRangeMode, (int) model.sampleRate, model.sampleRateIndex,
                                         model.getDelayTable().getDelays());
        midiSetup->syncPanel->addChangeListener (this);
    }
    else
    {
        midiSetup->placePanel (getWidth(), getHeight());
    }

    model.requestEditBuffer();
}

void MainComp::showPortsInMidiSetup()
{
    const auto& ports = model.getPorts();
    midiSetup->inputIndex = menuIndexOf (midiSetup->inputNames, ports.getOpenPort (true));
    midiSetup->inputOpenMark = midiSetup->inputIndex > 0;
    midiSetup->outputIndex = menuIndexOf (midiSetup->outputNames, ports.getOpenPort (false));
    midiSetup->outputOpenMark = midiSetup->outputIndex > 0;
    midiSetup->repaint();
}

bool MainComp::handleMidiSetupChange (juce::ChangeBroadcaster* source)
{
    if (! midiSetupOpen || midiSetup == nullptr)
        return false;

    if (source == midiSetup.get())
    {
        // May close the window: nothing of it is touched after this.
        handleMidiSetupCommand (midiSetup->code, midiSetup->value);
        return true;
    }

    if (auto* sync = midiSetup->syncPanel.get(); sync != nullptr && source == sync)
    {
        model.setOutputDelays (sync->mode, sync->delays);
        return true;
    }

    return false;
}

void MainComp::handleMidiSetupCommand (int code, int value)
{
    switch (code)
    {
        case SetupCommand::requestEditBuffer:
            model.requestEditBuffer();
            break;

        case SetupCommand::ok:
            model.requestEditBuffer();
            model.writeSettings();
            showPanel (PanelId::midiSetup, false);
            break;

        case SetupCommand::restartConnectionCheck:
            if (midiScan != nullptr)
                showConnectionCheck (false);

            showConnectionCheck (true);
            break;

        case SetupCommand::inputPort:
        case SetupCommand::outputPort:
            // The index means a device only in the list the window shows.
            if (midiSetup == nullptr)
                break;

            // Every port change asks again, so the status reads "OFF-LINE" until
            // the synthesizer answers on the new port.
            if (code == SetupCommand::inputPort)
                model.selectInputPort (portAt (midiSetup->inputNames, value));
            else
                model.selectOutputPort (portAt (midiSetup->outputNames, value));

            showPortsInMidiSetup();
            model.requestEditBuffer();
            model.writeSettings();
            break;

        case SetupCommand::clockOutput:
            // Without a clock the setting stays as the file has it.
            if (drivesClock (model))
            {
                model.clockOutput = value == 1;
                model.setSetting (SettingsFile::clockOutput, value == 1 ? "1" : "0");
            }

            [[fallthrough]];

        case SetupCommand::thirdPort:
            model.requestEditBuffer();
            model.writeSettings();
            break;

        default:
            break;
    }
}

//==============================================================================
void MainComp::showConnectionCheck (bool show)
{
    model.connectionCheckOpen = show;

    if (! show)
    {
        midiScan = nullptr;
        return;
    }

    midiScan = std::make_unique<MIDI_scan> (model);
    addChildComponent (midiScan.get());
    midiScan->addChangeListener (this);
    midiScan->setAlwaysOnTop (true);
    midiScan->setVisible (true);
    placeConnectionCheck();
    midiScan->start();
}

void MainComp::layoutMidiOverlays()
{
    // The MIDI settings keep their place and cover the whole editor from it.
    if (midiSetupOpen && midiSetup != nullptr)
        midiSetup->setSize (getWidth(), getHeight());

    if (midiScan != nullptr)
        placeConnectionCheck();
}

void MainComp::placeConnectionCheck()
{
    midiScan->placeFace ({ juce::jmax (0, (getWidth() - MIDI_scan::faceWidth) / 2), connectionCheckTop,
                           MIDI_scan::faceWidth, MIDI_scan::faceHeight });
}

bool MainComp::handleConnectionCheckChange (juce::ChangeBroadcaster* source)
{
    if (midiScan == nullptr || source != midiScan.get())
        return false;

    if (model.connectionCheckOpen)
        showConnectionCheck (false);

    return true;
}
