/*
 * Checks every embedded picture in ArtworkData against the size and alpha channel the widgets
 * expect. A table of ExpectedPicture rows, built by a macro from each resource's name, drives a
 * parameterised test that decodes each row through JUCE's ImageCache and compares width, height
 * and alpha channel. A second test compares the table's names with the resource list, so a picture
 * added without a row, or a row naming no resource, fails. A third test checks that the cache
 * hands back one shared image when the same data is requested again.
 */
#include <ArtworkData.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <set>

namespace
{
// One row of the table: the resource's name as a string, its embedded bytes and their count, and
// the size and alpha channel its decode must have.
struct ExpectedPicture
{
    const char* resourceName;
    const char* data;
    int dataSize;
    int width;
    int height;
    bool alpha;
};

// Lets gtest name a failing row by its resource instead of dumping the struct's bytes.
void PrintTo (const ExpectedPicture& picture, std::ostream* os)
{
    *os << picture.resourceName;
}

// Stringises the name for resourceName and pastes name##Size to reach the byte count, so a row's
// name, data and size always belong together; for example, knob_strip_png gives
// ArtworkData::knob_strip_png and ArtworkData::knob_strip_pngSize.
#define KORVEX_PICTURE(name, width, height, alpha) ExpectedPicture { #name, ArtworkData::name, ArtworkData::name##Size, width, height, alpha }

// The sizes the widgets and panels rely on when they cut frames out of a strip
// or scale a background; a picture of another size would show the wrong part.
const ExpectedPicture expectedPictures[] =
{
    KORVEX_PICTURE (knob_strip_png,              3419,  56, true),
    KORVEX_PICTURE (rotary_switch_strip_png,      370,  60, true),
    KORVEX_PICTURE (selector_bar_png,             200,  18, true),
    KORVEX_PICTURE (selector_arrow_png,            14,  18, true),
    KORVEX_PICTURE (switch_captioned_strip_png,   200,  50, true),
    KORVEX_PICTURE (switch_vertical_strip_png,    100, 100, true),
    KORVEX_PICTURE (switch_horizontal_strip_png,  200,  50, true),
    KORVEX_PICTURE (switch_dark_strip_png,        200,  50, true),
    KORVEX_PICTURE (small_button_strip_png,       121,  16, true),
    KORVEX_PICTURE (bank_button_strip_png,        142,  24, true),
    KORVEX_PICTURE (lock_lamp_strip_png,           28,   9, true),
    KORVEX_PICTURE (check_mark_on_png,             15,  11, true),
    KORVEX_PICTURE (check_mark_off_png,            15,  11, true),
    KORVEX_PICTURE (envelope_background_png,      288, 107, true),
    KORVEX_PICTURE (glass_overlay_png,            210,  66, true),
    KORVEX_PICTURE (program_display_png,          123,  68, true),
    KORVEX_PICTURE (activity_lamp_png,             13,   7, true),
    KORVEX_PICTURE (check_box_pressed_png,         20,  11, true),
    KORVEX_PICTURE (check_box_empty_png,           20,  11, true),
    KORVEX_PICTURE (check_box_ticked_png,          20,  11, true),
    KORVEX_PICTURE (lamp_button_strip_png,         28,   9, true),
    KORVEX_PICTURE (slider_bar_png,               200,  18, true),
    KORVEX_PICTURE (slider_arrows_png,            200,  18, true),
    KORVEX_PICTURE (white_key_png,                 40, 240, true),
    KORVEX_PICTURE (white_key_pressed_png,         40, 240, true),
    KORVEX_PICTURE (black_key_png,                 26, 156, true),
    KORVEX_PICTURE (black_key_pressed_png,         26, 156, true),
    KORVEX_PICTURE (key_shadow_left_png,            8, 246, true),
    KORVEX_PICTURE (key_shadow_right_png,           8, 246, true),
    KORVEX_PICTURE (wheel_strip_png,             1084, 112, true),
    KORVEX_PICTURE (keyboard_panel_png,          1506, 272, true),
    KORVEX_PICTURE (wheel_well_png,               168, 291, true),
    KORVEX_PICTURE (keyboard_overlay_png,        1440,  78, true),
    KORVEX_PICTURE (toolbar_png,                 1539,  23, false),
    KORVEX_PICTURE (editor_panel_png,            3010, 888, false),
    KORVEX_PICTURE (editor_edge_left_png,          25, 887, false),
    KORVEX_PICTURE (editor_edge_right_png,         25, 887, false),
    KORVEX_PICTURE (advanced_panel_png,          1000, 444, true),
    KORVEX_PICTURE (bank_panel_png,               500, 444, false),
    KORVEX_PICTURE (grid_thumb_png,                25,  43, true),
    KORVEX_PICTURE (grid_track_png,                36, 325, true),
    KORVEX_PICTURE (grid_separator_png,           280,   3, true),
    KORVEX_PICTURE (about_picture_png,            627, 241, true),
    KORVEX_PICTURE (about_credit_logo_png,        389, 162, true),
    KORVEX_PICTURE (about_title_logo_png,         632, 131, true),
};

#undef KORVEX_PICTURE

class EmbeddedPicture : public testing::TestWithParam<ExpectedPicture> {};

TEST_P (EmbeddedPicture, DecodesThroughTheImageCacheAtItsSize)
{
    const auto& expected = GetParam();
    const auto image = juce::ImageCache::getFromMemory (expected.data, expected.dataSize);

    // ASSERT ends the row here, since the size and alpha checks below mean nothing for an image
    // that failed to decode.
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), expected.width);
    EXPECT_EQ (image.getHeight(), expected.height);
    EXPECT_EQ (image.hasAlphaChannel(), expected.alpha);
}

// Each instance is named after its resource, which is usable as a test name because every name
// comes from a C++ identifier; a failure then reads like
// EmbeddedPicture.DecodesThroughTheImageCacheAtItsSize/knob_strip_png.
INSTANTIATE_TEST_SUITE_P (Artwork, EmbeddedPicture, testing::ValuesIn (expectedPictures),
                          [] (const testing::TestParamInfo<ExpectedPicture>& param) { return std::string (param.param.resourceName); });

TEST (Artwork, EveryEmbeddedPictureIsChecked)
{
    std::set<std::string> checked;
    for (const auto& picture : expectedPictures)
        checked.insert (picture.resourceName);

    // The set drops duplicate rows, so equal sizes here, together with each listed name being
    // found exactly once below, mean the table covers exactly the resource list.
    ASSERT_EQ ((size_t) ArtworkData::namedResourceListSize, checked.size());

    for (int i = 0; i < ArtworkData::namedResourceListSize; ++i)
        EXPECT_EQ (checked.count (ArtworkData::namedResourceList[i]), 1u) << ArtworkData::namedResourceList[i];
}

TEST (Artwork, RepeatedRequestsShareOneDecodedImage)
{
    const auto first = juce::ImageCache::getFromMemory (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
    const auto second = juce::ImageCache::getFromMemory (ArtworkData::knob_strip_png, ArtworkData::knob_strip_pngSize);
    const auto other = juce::ImageCache::getFromMemory (ArtworkData::rotary_switch_strip_png, ArtworkData::rotary_switch_strip_pngSize);

    ASSERT_TRUE (first.isValid());
    // juce::Image equality compares the shared pixel data, so equality means the second request
    // got the cached decode and not a fresh one; different data must give a different image.
    EXPECT_EQ (first, second);
    EXPECT_NE (first, other);
}
}
