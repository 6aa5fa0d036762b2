/*
 * Generates the factory series files and the start-up bank image file into the folder given as the
 * only argument. Each series below the bank model's series count is built by FactoryDesign,
 * checked against the byte size the model gives for that series' bank count, and written. The
 * start-up images are written last. A wrong argument count returns 2; every other failure stops at
 * once with 1.
 */
#include "FactoryDesign.h"

#include "model/VrelOrvBanks.h"

#include <iostream>

// Writes series0.bin .. series7.bin and the start-up banks' images, startup-banks.bin,
// into the folder given as the only argument.
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    // A relative argument is taken from the current working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // This fails before any file is written.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (int series = 0; series < VrelOrvBanks::numSeries; ++series)
    {
        const auto data = FactoryDesign::buildSeries (series);
        const auto file = folder.getChildFile ("series" + juce::String (series) + ".bin");

        // A size mismatch stops before this series is written, but earlier series may already be
        // on disk.
        if (data.getSize() != VrelOrvBanks::seriesBytes (VrelOrvBanks::numBanksInSeries (series)))
        {
            std::cerr << "series " << series << " came out with the wrong size\n";
            return 1;
        }

        if (! file.replaceWithData (data.getData(), data.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto images = FactoryDesign::buildStartUpBankImages();
    const auto imageFile = folder.getChildFile ("startup-banks.bin");

    if (! imageFile.replaceWithData (images.getData(), images.getSize()))
    {
        std::cerr << "cannot write " << imageFile.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
