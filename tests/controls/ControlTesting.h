#pragma once

#include "ComponentDriver.h"
#include "ImageLoader.h"
#include "KorvexLookAndFeel.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ControlTesting
{
/** An owner that reads a control's members when a change message is delivered,
    as the editor does, and keeps what it read. */
template <typename Reading>
class ChangeRecorder final : public juce::ChangeListener
{
public:
    ChangeRecorder (juce::ChangeBroadcaster& source, std::function<Reading()> readOwnerView)
        : broadcaster (source), read (std::move (readOwnerView))
    {
        broadcaster.addChangeListener (this);
    }

    ~ChangeRecorder() override   { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override   { readings.push_back (read()); }

    /** What was delivered since the last call, once every message posted before it was. */
    std::vector<Reading> take()
    {
        EXPECT_TRUE (deliverPostedMessages());
        return std::exchange (readings, {});
    }

    /** What was delivered since the last call, after letting messages and timers through
        for this long. */
    std::vector<Reading> take (int pumpMs)
    {
        ComponentDriver::pump (pumpMs);
        return std::exchange (readings, {});
    }

private:
    juce::ChangeBroadcaster& broadcaster;
    std::function<Reading()> read;
    std::vector<Reading> readings;
};

/** Film strips of one flat colour per frame, with a different colour between
    frames, so that a pixel of a snapshot tells which frame was drawn. */
inline juce::Colour frameColour (int frame)   { return juce::Colour::fromRGB ((juce::uint8) (20 + 3 * frame), 40, 200); }
inline const juce::Colour gapColour { 0xff00ff00 };

/** The frame whose colour this is, or -1. */
inline int frameOf (juce::Colour c)
{
    const auto red = (int) c.getRed();
    return c.getGreen() == 40 && c.getBlue() == 200 && red >= 20 && (red - 20) % 3 == 0 ? (red - 20) / 3 : -1;
}

inline juce::Image flatStrip (int width, int height, int frameWidth, int step)
{
    juce::Image strip (juce::Image::ARGB, width, height, true);
    juce::Graphics g (strip);
    g.fillAll (gapColour);

    for (int frame = 0; frame * step < width; ++frame)
    {
        g.setColour (frameColour (frame));
        g.fillRect (frame * step, 0, frameWidth, height);
    }

    return strip;
}

/** Serves flat strips in place of the artwork's film strips while it lives. */
class FlatStrips final
{
public:
    FlatStrips() : substitute ([] (const juce::String& name) { return stripFor (name); }) {}

private:
    static juce::Image stripFor (const juce::String& name)
    {
        struct Strip { const char* name; int width, height, frameWidth, step; };
        static const Strip strips[] =
        {
            { "knob_strip_png",              3419,  56,  56,  57 },
            { "rotary_switch_strip_png",      370,  60,  60,  62 },
            { "switch_captioned_strip_png",   200,  50, 100, 100 },
            { "switch_vertical_strip_png",    100, 100,  50,  50 },
            { "switch_horizontal_strip_png",  200,  50, 100, 100 },
            { "switch_dark_strip_png",        200,  50, 100, 100 },
            { "small_button_strip_png",       121,  16,  60,  61 },
            { "bank_button_strip_png",        142,  24,  71,  72 },
            { "lock_lamp_strip_png",           28,   9,  14,  15 },
        };

        for (const auto& s : strips)
            if (name == s.name)
                return flatStrip (s.width, s.height, s.frameWidth, s.step);

        return {};
    }

    ImageLoader::ScopedSubstitute substitute;
};

/** The frame shown at a point of a control's snapshot, or -1. */
inline int frameAt (juce::Component& c, juce::Point<int> p)
{
    return frameOf (ComponentDriver::snapshot (c).getPixelAt (p.x, p.y));
}
}
