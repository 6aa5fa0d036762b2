// Renders the editor and a sheet of every control to PNG files in the folder
// given on the command line, without a display.

#include "ControlSheet.h"

#include "KorvexAudioProcessor.h"
#include "KorvexLookAndFeel.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

bool writeSnapshot (juce::Component& component, const juce::File& file)
{
    const auto ok = writePng (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), file);
    std::cout << (ok ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
    return ok;
}

bool writeEditor (const juce::File& folder, int width, int height)
{
    KorvexAudioProcessor processor;
    processor.editorWidth = width;
    processor.editorHeight = height;

    // The panels, not the start-up About box over them.
    processor.getModel().aboutShown = true;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    return writeSnapshot (*editor, folder.getChildFile ("editor-" + juce::String (width) + "x" + juce::String (height) + ".png"));
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: korvex_snapshots OUTPUT_FOLDER" << std::endl;
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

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
            ok = writeEditor (folder, size.x, size.y) && ok;
    }

    home.deleteRecursively();
    return ok ? 0 : 1;
}
