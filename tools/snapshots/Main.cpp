// Renders the editor, its overlays, the tool bar and a sheet of every control to
// PNG files in the folder given on the command line, without a display; or
// compares two such folders pixel by pixel.

#include "ControlSheet.h"
#include "SnapshotComparison.h"

#include "audio/KorvexAudioProcessor.h"
#include "KorvexAudioProcessorEditor.h"
#include "KorvexLookAndFeel.h"
#include "MainComp.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

bool writeImage (const juce::Image& image, const juce::File& file)
{
    const auto ok = writePng (image, file);
    std::cout << (ok ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
    return ok;
}

bool writeSnapshot (juce::Component& component, const juce::File& file)
{
    return writeImage (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), file);
}

juce::File sizedFile (const juce::File& folder, const juce::String& name, int width, int height)
{
    return folder.getChildFile (name + "-" + juce::String (width) + "x" + juce::String (height) + ".png");
}

/** The editor at a size, with what a scene opens over its panels. */
bool writeEditor (const juce::File& folder, const juce::String& name, int width, int height,
                  const std::function<void (MainComp&)>& scene = {})
{
    KorvexAudioProcessor processor;
    processor.editorWidth = width;
    processor.editorHeight = height;

    // The panels, not the start-up About box over them.
    processor.getModel().aboutShown = true;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    if (scene)
        scene (*dynamic_cast<KorvexAudioProcessorEditor&> (*editor).getMainComp());

    return writeSnapshot (*editor, sizedFile (folder, name, width, height));
}

/** Orvalen Korvex Control's editor at a size, with what a scene opens: this tool links
    the instrument's processor, so the hub is drawn on a model of its own that takes
    Control's MIDI path, over the editor's black. */
bool writeControlEditor (const juce::File& folder, const juce::String& name, int width, int height,
                         const std::function<void (MainComp&)>& scene)
{
    MidiCntrState model (MidiDeviceLayer::getSystemLayer(), MidiCntrState::MidiPath::control);
    model.aboutShown = true;
    MainComp hub (model);
    hub.setSize (width, height);
    scene (hub);

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        hub.paintEntireComponent (g, true);
    }

    return writeImage (image, sizedFile (folder, name, width, height));
}

/** The tool bar alone, wider than its artwork, with the status text. */
bool writeToolbar (const juce::File& folder)
{
    AppBar toolbar;
    toolbar.setSize (1700, AppBar::height);
    toolbar.channelLabel->setText ("Chan: 16");
    toolbar.setStatusText (MainComp::onlineText);
    return writeSnapshot (toolbar, folder.getChildFile ("toolbar-1700.png"));
}

void showConnectionCheckFace (MainComp& hub)
{
    hub.showConnectionCheck (true);
    auto& check = *hub.getConnectionCheck();

    // No synthesizer answers here: step the retries until the box gives up.
    while (! check.notConnected)
        check.timerCallback();
}
}

int main (int argc, char** argv)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (argc == 4 && juce::String (argv[1]) == "--compare")
    {
        juce::ScopedJuceInitialiser_GUI juce;
        return compareSnapshots (cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3])) ? 0 : 1;
    }

    if (argc != 2)
    {
        std::cerr << "usage: korvex_snapshots OUTPUT_FOLDER\n"
                     "       korvex_snapshots --compare BEFORE_FOLDER AFTER_FOLDER" << std::endl;
        return 2;
    }

    const auto folder = cwd.getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    // The processor reads and writes its data files under HOME; keep the
    // user's own files out of it.
    const auto home = juce::File::createTempFile ("korvex-snapshots-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    bool ok = true;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;

        for (const auto zoom : { 1.0f, 0.65f })
        {
            ControlSheet sheet (zoom);
            ok = writeSnapshot (sheet, folder.getChildFile ("controls-zoom-" + juce::String (zoom, 2) + ".png")) && ok;
        }

        for (const auto size : { juce::Point<int> (978, 480), juce::Point<int> (1279, 628), juce::Point<int> (1505, 739) })
        {
            ok = writeEditor (folder, "editor", size.x, size.y) && ok;
            ok = writeEditor (folder, "advanced", size.x, size.y, [] (MainComp& hub)
            {
                hub.showPanel (PanelId::advancedPanel, true);
            }) && ok;
        }

        ok = writeToolbar (folder) && ok;

        for (const auto size : { juce::Point<int> (978, 480), juce::Point<int> (1505, 739) })
        {
            ok = writeEditor (folder, "about", size.x, size.y, [] (MainComp& hub)
            {
                hub.showPanel (PanelId::about, true, 0);
            }) && ok;

            // Receiving bank C, half way.
            ok = writeEditor (folder, "progress", size.x, size.y, [] (MainComp& hub)
            {
                hub.startBankTransfer (TransferMode::receiveBank, 2);
                hub.getProgressBox()->setProgress (63, "C:64");
            }) && ok;

            ok = writeEditor (folder, "host-slot", size.x, size.y, [] (MainComp& hub)
            {
                hub.showPanel (PanelId::hostSlotDialog, true, 5);
            }) && ok;

            const auto showMidiSettings = [] (MainComp& hub) { hub.showPanel (PanelId::midiSetup, true); };
            ok = writeEditor (folder, "midi-settings", size.x, size.y, showMidiSettings) && ok;
            ok = writeControlEditor (folder, "control-midi-settings", size.x, size.y, showMidiSettings) && ok;

            // Bank C listed from C:041.
            const auto showBankPanel = [] (MainComp& hub)
            {
                hub.showPanel (PanelId::bankPanel, true);
                hub.showBankInGrid (StsGrid::bankView, 2);
                hub.getBankComp().grid.selectAndReveal (40);
            };

            ok = writeEditor (folder, "bank-panel", size.x, size.y, showBankPanel) && ok;

            ok = writeEditor (folder, "library-view", size.x, size.y, [&] (MainComp& hub)
            {
                showBankPanel (hub);
                auto& bankPanel = hub.getBankComp();
                bankPanel.changeListenerCallback (bankPanel.libraryButton.get());
            }) && ok;

            ok = writeEditor (folder, "write-dialog", size.x, size.y, [&] (MainComp& hub)
            {
                showBankPanel (hub);
                hub.showPanel (PanelId::writeDialog, true);
            }) && ok;

            ok = writeEditor (folder, "rename", size.x, size.y, [] (MainComp& hub)
            {
                hub.showPanel (PanelId::writeDialog, true);
                auto& dialog = *hub.getWriteSnd();
                dialog.openRenameDialog (dialog.lcd.name);
            }) && ok;
        }

        ok = writeEditor (folder, "connection-check", 1505, 739, showConnectionCheckFace) && ok;
    }

    home.deleteRecursively();
    return ok ? 0 : 1;
}
