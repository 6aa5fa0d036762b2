/*
 * Checks each PNG in one folder against the file of the same name in another, printing a line for
 * every picture that is missing, sized differently or changed, then a summary. Pixels are scanned
 * only once both images have equal bounds, yielding a count and the smallest rectangle covering
 * every differing pixel.
 */
#include "SnapshotComparison.h"

#include <algorithm>
#include <iostream>

namespace
{
    /** What differs between two pictures of one size: the count and the area of the differing pixels. */
    std::pair<int, juce::Rectangle<int>> differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        juce::Rectangle<int> area;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    // The first differing pixel starts the area, so the default rectangle at 0,0
                    // never joins the union; pixels (5,3) and (7,4) give x 5 y 3 w 3 h 2.
                    area = count++ == 0 ? pixel : area.getUnion (pixel);
                }
            }
        }

        return { count, area };
    }
}

bool compareSnapshots (const juce::File& before, const juce::File& after)
{
    auto same = true;
    auto pictures = before.findChildFiles (juce::File::findFiles, false, "*.png");
    // Sorted so the report lists pictures in a fixed order.
    std::sort (pictures.begin(), pictures.end());

    for (const auto& file : pictures)
    {
        const auto name = file.getFileName();
        const auto a = juce::ImageFileFormat::loadFrom (file);
        const auto b = juce::ImageFileFormat::loadFrom (after.getChildFile (name));

        // A second file that fails to load is reported as missing too.
        if (! b.isValid())
            std::cout << name << ": missing" << std::endl;
        else if (a.getBounds() != b.getBounds())
            std::cout << name << ": " << a.getWidth() << " x " << a.getHeight() << " against " << b.getWidth() << " x " << b.getHeight() << std::endl;
        else if (const auto [count, area] = differingPixels (a, b); count > 0)
            std::cout << name << ": " << count << " pixels differ within x " << area.getX() << " y " << area.getY()
                      << " w " << area.getWidth() << " h " << area.getHeight() << std::endl;
        else
            continue;

        // Reached only by the three reporting branches; a match skips it through continue.
        same = false;
    }

    std::cout << pictures.size() << " pictures compared: " << (same ? "all match" : "some differ") << std::endl;
    // An empty first folder prints "all match" yet returns false.
    return same && ! pictures.isEmpty();
}
