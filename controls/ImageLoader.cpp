/*
 * Resolves picture names to decoded images. A test substitute is asked first; otherwise the
 * embedded resource is looked up and decoded once into a process-wide map keyed by the data's
 * address. LazyImage defers this lookup until its first get().
 */
#include "ImageLoader.h"

#include <ArtworkData.h>

#include <map>

namespace
{
    const std::function<juce::Image (const juce::String&)>* activeSubstitute = nullptr;

    /** Every picture decoded in the process, by its embedded data. JUCE deletes it
        at shutdown, with its own image cache. */
    class KeptImages final : private juce::DeletedAtShutdown
    {
    public:
        KeptImages() = default;
        ~KeptImages() override { clearSingletonInstance(); }

        juce::Image get (const char* data, int size)
        {
            // Decoding happens only the first time an address is seen; a failed decode is stored
            // as a null image and not retried here.
            const auto [entry, added] = images.try_emplace (data);

            if (added)
                entry->second = juce::ImageFileFormat::loadFrom (data, (size_t) size);

            return entry->second;
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (KeptImages)

    private:
        std::map<const char*, juce::Image> images;

        JUCE_DECLARE_NON_COPYABLE (KeptImages)
    };

    JUCE_IMPLEMENT_SINGLETON (KeptImages)
}

juce::Image ImageLoader::load (const char* resourceName)
{
    if (activeSubstitute != nullptr)
        if (auto image = (*activeSubstitute) (resourceName); image.isValid())
            return image;

    int size = 0;

    // An unknown name leaves data null and falls through to the invalid image.
    if (auto* data = ArtworkData::getNamedResource (resourceName, size))
        return KeptImages::getInstance()->get (data, size);

    return {};
}

ImageLoader::ScopedSubstitute::ScopedSubstitute (std::function<juce::Image (const juce::String&)> function)
    : substitute (std::move (function)), previous (activeSubstitute)
{
    // Stores a pointer to its own member; the destructor restores the previous substitute, so
    // nested substitutes unwind in reverse order.
    activeSubstitute = &substitute;
}

ImageLoader::ScopedSubstitute::~ScopedSubstitute()
{
    activeSubstitute = previous;
}

LazyImage::LazyImage (const char* name) : resourceName (name)
{
}

const juce::Image& LazyImage::get() const
{
    // A picture that failed to load stays null, so every later get() asks the loader again.
    if (image.isNull() && resourceName != nullptr)
        image = ImageLoader::load (resourceName);

    return image;
}
