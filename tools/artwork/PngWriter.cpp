/*
 * Encodes a JUCE image into a PNG file with libpng, row by row. writePng opens the file and
 * creates the libpng structures; encode sets the header and compression and feeds the rows;
 * fillRow converts each image row into the byte layout libpng expects. Errors inside libpng come
 * back through its setjmp buffer, so encode holds the recovery point, and writePng frees
 * everything whether or not encoding succeeded.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace artwork
{
namespace
{
    /** The bytes of one row as PNG stores them: RGB, or RGBA with the colour no longer premultiplied by the alpha. */
    void fillRow (const juce::Image::BitmapData& pixels, int y, bool alpha, std::vector<png_byte>& row)
    {
        auto* out = row.data();

        for (int x = 0; x < pixels.width; ++x)
        {
            const auto* in = pixels.getPixelPointer (x, y);

            if (alpha)
            {
                // JUCE keeps ARGB pixels premultiplied while PNG stores straight alpha. Each pixel
                // is therefore copied, unpremultiplied and written in R, G, B, A order, leaving
                // the image itself unchanged.
                auto p = *reinterpret_cast<const juce::PixelARGB*> (in);
                p.unpremultiply();
                *out++ = p.getRed();
                *out++ = p.getGreen();
                *out++ = p.getBlue();
                *out++ = p.getAlpha();
            }
            else
            {
                const auto& p = *reinterpret_cast<const juce::PixelRGB*> (in);
                *out++ = p.getRed();
                *out++ = p.getGreen();
                *out++ = p.getBlue();
            }
        }
    }

    /** Encodes the picture into the open file; false when libpng reports an error,
        which it does by jumping back here. */
    bool encode (png_structp png, png_infop info, std::FILE* stream, const juce::Image::BitmapData& pixels,
                 bool alpha, std::vector<png_byte>& row)
    {
        // setjmp returns 0 on the first pass. libpng's error handler jumps back here with a
        // non-zero value, which ends the encoding with false.
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_init_io (png, stream);
        png_set_IHDR (png, info, (png_uint_32) pixels.width, (png_uint_32) pixels.height, 8,
                      alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level (png, 9);
        png_write_info (png, info);

        for (int y = 0; y < pixels.height; ++y)
        {
            fillRow (pixels, y, alpha, row);
            png_write_row (png, row.data());
        }

        png_write_end (png, info);
        return true;
    }
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    const auto alpha = image.hasAlphaChannel();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // One row buffer, 4 bytes per pixel with alpha and 3 without, is reused for every row.
    std::vector<png_byte> row ((size_t) image.getWidth() * (alpha ? 4 : 3));

    file.deleteFile();
    auto* stream = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

    if (stream == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    const auto written = info != nullptr && encode (png, info, stream, pixels, alpha, row);

    // When info was never created its pointer is passed as null, so libpng frees only the write
    // struct.
    png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
    // fclose runs even when encoding failed, and its result counts: a file that cannot be closed
    // cleanly also reports false.
    return std::fclose (stream) == 0 && written;
}
}
