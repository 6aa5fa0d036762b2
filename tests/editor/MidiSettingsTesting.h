#pragma once

#include "TransferTesting.h"

/** A click in the middle of a row that opens a port menu. */
inline juce::Point<int> rowPoint (const MIDI_Setup& window, int rowTop)
{
    return { window.panelX + 100, window.panelY + rowTop + 12 };
}

/** The MIDI settings in the editor, on devices "Other" and "Synth In" each way, with
    the simulated synthesizer behind "Synth In". The test opens and closes the plug-in
    as a host would. */
class MidiSettingsTest : public FreshDataFolderTest
{
protected:
    MidiSettingsTest()
    {
        listDevices ({ "Other", "Synth In" });
        devices.connectReceiver ("out-other", [this] (const WireMessage& m)
        {
            const juce::ScopedLock sl (otherLock);
            heardByOther.push_back (toBytes (m.bytes));
        });
    }

    ~MidiSettingsTest() override   { closePlugin(); }

    /** The system's devices, each way, in this order: "Other" and "Synth In" as one
        is plugged in or out. */
    void listDevices (std::initializer_list<const char*> names)
    {
        devices.inputs.clear();
        devices.outputs.clear();

        for (const juce::String name : names)
        {
            const auto identifier = name == "Other" ? "other" : "synth";
            devices.inputs.add ({ name, juce::String ("in-") + identifier });
            devices.outputs.add ({ name, juce::String ("out-") + identifier });
        }
    }

    /** The plug-in as the port-names file leaves it, with its editor open at the largest size. */
    void openPlugin()
    {
        processor = std::make_unique<KorvexAudioProcessor> (devices);
        editor = openEditorWithoutAbout (*processor);
        editor->setSize (MainComp::baseWidth, MainComp::baseHeight);
        settle();
    }

    void openPlugin (const juce::String& savedInput, const juce::String& savedOutput)
    {
        writePortNamesFile (portNamesContent (savedInput, savedOutput));
        openPlugin();
    }

    void closePlugin()
    {
        editor.reset();
        processor.reset();
    }

    /** The tool bar's MIDI button opens and closes the window. */
    void clickMidiButton()
    {
        clickButton (*hub().getAppBar().midiButton);
        settle();
    }

    void openWindow()
    {
        ASSERT_EQ (hub().getMidiSetup(), nullptr);
        clickMidiButton();
        ASSERT_NE (hub().getMidiSetup(), nullptr);
    }

    /** Picks item `itemId` (1 is "NONE") from the list of a row. */
    void pick (int rowTop, int itemId)
    {
        menus.choose (itemId);
        ComponentDriver (window()).click (rowPoint (window(), rowTop));
        settle();
    }

    void clickOk()
    {
        clickButton (*window().okButton);
        settle();
    }

    MainComp& hub() const               { return *editor->getMainComp(); }
    MIDI_Setup& window() const          { return *hub().getMidiSetup(); }
    MidiCntrState& model() const        { return processor->getModel(); }
    MIDI_PORTS_Control& ports() const   { return model().getPorts(); }

    juce::String openInputName() const    { return ports().getOpenPort (true).name; }
    juce::String openOutputName() const   { return ports().getOpenPort (false).name; }

    /** The names the window shows, with their lamps. */
    juce::String shownInput() const       { return window().inputNames[window().inputIndex]; }
    juce::String shownOutput() const      { return window().outputNames[window().outputIndex]; }

    /** All "Other" was sent, once the plug-in's output has written everything it holds. */
    std::vector<Bytes> heardOnOther()
    {
        waitUntilLinkQuiet (synth, processor.get());
        const juce::ScopedLock sl (otherLock);
        return heardByOther;
    }

    static void settle (int milliseconds = 100)   { ComponentDriver::pump (milliseconds); }

    VirtualMidiDevices devices;
    SimulatedSynth synth { devices, "out-synth", "in-synth" };
    ScriptedMenus menus;
    DialogSeams::ScopedSubstitute seams { &menus, nullptr };
    std::unique_ptr<KorvexAudioProcessor> processor;
    std::unique_ptr<KorvexAudioProcessorEditor> editor;

    juce::CriticalSection otherLock;
    std::vector<Bytes> heardByOther;
};
