#include "PictureTable.h"
#include "PngWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Renders every picture of the program into the folder given on the command
// line. Drawing is done in software, so no display is needed.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: korvex_artwork_generator <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& spec : artwork::pictureTable())
    {
        const auto file = folder.getChildFile (spec.fileName);

        if (! artwork::writePng (artwork::renderPicture (spec), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
