/*
 * Checks the picture loading and the look-and-feel that the controls draw with. The ImageLoader
 * tests show that each name is decoded once and stays shared even after JUCE's ImageCache drops
 * unused images. They also show that a LazyImage asks for its picture only on first use, that an
 * unknown name gives an invalid image, and that a ScopedSubstitute overrides names only while it
 * lives. The look-and-feel tests check that Arial is swapped for a face of matching metrics and
 * that the object is the default look-and-feel for as long as it exists.
 */
#include "ImageLoader.h"
#include "KorvexLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
TEST (ImageLoader, EveryRequestForAPictureSharesOneDecodedImage)
{
    const auto first = ImageLoader::load ("knob_strip_png");
    const auto second = ImageLoader::load ("knob_strip_png");

    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 3419);
    // The same pixel-data pointer shows that the second load reused the first decode.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (ImageLoader, KeepsEveryDecodedPictureWhenJucesImageCacheLetsGoOfUnusedImages)
{
    // A property lives with the decoded pixels, so it shows whether a later request
    // gets the same picture or a fresh decode.
    const juce::Identifier mark ("markedByTheTest");
    // The mark is stored on the decoded image's properties, so only a load that returns that same
    // decode will still carry it.
    ImageLoader::load ("about_title_logo_png").getProperties()->set (mark, true);

    // This drops every cached image that nothing else references, so the mark survives only if the
    // loader still holds the first decode.
    juce::ImageCache::releaseUnusedImages();

    EXPECT_TRUE (ImageLoader::load ("about_title_logo_png").getProperties()->contains (mark));
}

TEST (ImageLoader, ALazyImageLoadsItsPictureOnlyWhenFirstAskedForIt)
{
    juce::StringArray requests;
    // The recorder serves no picture, so each request falls through to the embedded artwork while
    // the list counts how often the name was asked for.
    ImageLoader::ScopedSubstitute recorder ([&] (const juce::String& name)
                                            {
                                                requests.add (name);
                                                return juce::Image();
                                            });

    const LazyImage picture ("knob_strip_png");
    EXPECT_TRUE (requests.isEmpty());

    EXPECT_EQ (picture.get().getWidth(), 3419);
    EXPECT_EQ (picture.get().getWidth(), 3419);
    EXPECT_EQ (requests, juce::StringArray ("knob_strip_png")) << "loaded once, then held";

    EXPECT_FALSE (LazyImage().get().isValid()) << "no name, no picture";
}

TEST (ImageLoader, AnUnknownNameGivesNoPicture)
{
    EXPECT_FALSE (ImageLoader::load ("no_such_picture_png").isValid());
}

TEST (ImageLoader, ASubstituteServesItsPicturesOnlyWhileItLives)
{
    const juce::Image flat (juce::Image::ARGB, 3, 2, true);
    {
        ImageLoader::ScopedSubstitute substitute ([&] (const juce::String& name)
                                                  { return name == "knob_strip_png" ? flat : juce::Image(); });

        EXPECT_EQ (ImageLoader::load ("knob_strip_png").getPixelData(), flat.getPixelData());
        EXPECT_EQ (ImageLoader::load ("rotary_switch_strip_png").getWidth(), 370) << "names it does not serve fall through";
    }

    EXPECT_EQ (ImageLoader::load ("knob_strip_png").getWidth(), 3419);
}

TEST (KorvexLookAndFeel, ArialIsDrawnInAFaceOfTheSameMetricsKeepingTheStyle)
{
    KorvexLookAndFeel lookAndFeel;
    const auto systemHasArial = juce::Font::findAllTypefaceNames().contains ("Arial");
    // Without Arial on the system the substitute face is expected; the width check below still
    // tells a real bold from the plain face under a bold style.
    const juce::String expectedFace = systemHasArial ? "Arial" : KorvexLookAndFeel::substituteForArial;

    const auto plain = lookAndFeel.getTypefaceForFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    const auto bold = lookAndFeel.getTypefaceForFont (juce::Font ("Arial", 13.0f, juce::Font::bold));
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (bold, nullptr);

    EXPECT_EQ (plain->getName(), expectedFace);
    EXPECT_EQ (bold->getName(), expectedFace);
    EXPECT_EQ (bold->getStyle(), "Bold");
    // At 13 points a true bold face is more than 2% wider than the plain one; a lookup that fell
    // back to the plain face would fail this.
    EXPECT_GT (bold->getStringWidth ("filter cutoff"), plain->getStringWidth ("filter cutoff") * 1.02f)
        << "a face that falls back loses its bold";

    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain))->getName(), "DejaVu Sans")
        << "other faces are looked up as they are";
}

TEST (KorvexLookAndFeel, IsTheDefaultWhileItLives)
{
    {
        KorvexLookAndFeel lookAndFeel;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &lookAndFeel);
    }

    // Once the object is destroyed, the default look-and-feel is no longer a KorvexLookAndFeel.
    EXPECT_EQ (dynamic_cast<KorvexLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
}
