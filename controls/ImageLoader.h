#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The one place where the widgets get their pictures. A picture is named by its
    embedded resource name (for example "knob_strip_png") and decoded on its first
    request in the process; every later request, from any control of any instance
    of the plug-in, gets the same image. Decoded pictures are kept until JUCE shuts
    down, when the last instance closes, rather than for as long as JUCE's image
    cache would: an editor opened after a pause decodes nothing.
    Message thread only. */
class ImageLoader final
{
public:
    /** The picture of that name; an invalid image when no such picture exists. */
    static juce::Image load (const char* resourceName);

    /** While one of these lives, load() asks its function first; an invalid image
        from the function falls through to the embedded picture. Tests use it to
        draw flat colour strips in place of the artwork. */
    class ScopedSubstitute final
    {
    public:
        explicit ScopedSubstitute (std::function<juce::Image (const juce::String& resourceName)>);
        ~ScopedSubstitute();

    private:
        std::function<juce::Image (const juce::String&)> substitute;
        const std::function<juce::Image (const juce::String&)>* previous = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedSubstitute)
    };

private:
    ImageLoader() = delete;
};

/** A control's handle on one picture: named when the control is built, loaded
    when it is first drawn, so that what is never shown is never decoded.
    Message thread only. */
class LazyImage final
{
public:
    /** No picture: get() gives an invalid image, which draws nothing. */
    LazyImage() = default;
    explicit LazyImage (const char* resourceName);

    /** The picture; the first call loads it. */
    const juce::Image& get() const;

private:
    const char* resourceName = nullptr;
    mutable juce::Image image;
};
