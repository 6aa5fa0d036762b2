/*
 * Checks artwork::writePng by decoding the files it writes and comparing them byte for byte with
 * the same picture carried through JUCE's own PNG writer and reader. This is done for a
 * translucent and an opaque picture. A second test checks that a target inside a folder that does
 * not exist is reported as a failure.
 */
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** The picture as JUCE's own PNG writer and reader carry it through a file. */
juce::Image throughJucesWriter (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return juce::ImageFileFormat::loadFrom (stream.getData(), stream.getDataSize());
}

// The images count as equal only if format and bounds match and every row's first
// width-times-pixel-stride bytes agree; bytes past a row's last pixel are not compared.
bool samePixelBytes (const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (pa.pixelStride * a.getWidth())) != 0)
            return false;

    return true;
}

TEST (PngWriter, APictureDecodesToThePixelsJucesOwnWriterGives)
{
    // Every alpha from clear to opaque over changing colours, and an opaque picture:
    // the premultiplied pixels must come back exactly as the widgets drew them before.
    juce::Image translucent (juce::Image::ARGB, 256, 3, true);
    juce::Image opaque (juce::Image::RGB, 33, 5, true);

    for (int y = 0; y < translucent.getHeight(); ++y)
        for (int x = 0; x < translucent.getWidth(); ++x)
            translucent.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (255 - x), (juce::uint8) (y * 90), (juce::uint8) x));

    for (int y = 0; y < opaque.getHeight(); ++y)
        for (int x = 0; x < opaque.getWidth(); ++x)
            opaque.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 50), (juce::uint8) (x + y)));

    const juce::TemporaryFile file (".png");

    // The same temporary file is overwritten for each picture, so each decode reads only what the
    // last write produced.
    for (const auto& picture : { translucent, opaque })
    {
        ASSERT_TRUE (artwork::writePng (picture, file.getFile()));
        const auto decoded = juce::ImageFileFormat::loadFrom (file.getFile());

        EXPECT_TRUE (samePixelBytes (decoded, throughJucesWriter (picture))) << (picture.hasAlphaChannel() ? "ARGB" : "RGB");
    }
}

TEST (PngWriter, AFileThatCannotBeWrittenIsReported)
{
    const juce::Image picture (juce::Image::RGB, 4, 4, true);
    // createTempFile only picks a name and does not create anything, so the child's parent folder
    // does not exist and the write has to fail.
    const auto nowhere = juce::File::createTempFile ("no-such-folder").getChildFile ("picture.png");

    EXPECT_FALSE (artwork::writePng (picture, nowhere));
}
}
