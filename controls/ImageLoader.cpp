#include "ImageLoader.h"

#include <ArtworkData.h>

namespace
{
    const std::function<juce::Image (const juce::String&)>* activeSubstitute = nullptr;
}

juce::Image ImageLoader::load (const char* resourceName)
{
    if (activeSubstitute != nullptr)
        if (auto image = (*activeSubstitute) (resourceName); image.isValid())
            return image;

    int size = 0;

    if (auto* data = ArtworkData::getNamedResource (resourceName, size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}

ImageLoader::ScopedSubstitute::ScopedSubstitute (std::function<juce::Image (const juce::String&)> function)
    : substitute (std::move (function)), previous (activeSubstitute)
{
    activeSubstitute = &substitute;
}

ImageLoader::ScopedSubstitute::~ScopedSubstitute()
{
    activeSubstitute = previous;
}
