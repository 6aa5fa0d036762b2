#pragma once

#include "ImageLoader.h"

#include <map>

/** Serves pictures of one flat colour each in place of the named artwork while
    it lives, so that a pixel of a snapshot tells which picture was drawn there. */
class FlatPictures final
{
public:
    struct Picture { const char* name; juce::Colour colour; int width, height; };

    explicit FlatPictures (std::initializer_list<Picture> pictures)
    {
        for (const auto& p : pictures)
        {
            juce::Image image (juce::Image::ARGB, p.width, p.height, true);
            image.clear (image.getBounds(), p.colour);
            images[p.name] = image;
        }
    }

private:
    std::map<juce::String, juce::Image> images;
    ImageLoader::ScopedSubstitute substitute { [this] (const juce::String& name)
                                               {
                                                   const auto found = images.find (name);
                                                   return found != images.end() ? found->second : juce::Image();
                                               } };
};
