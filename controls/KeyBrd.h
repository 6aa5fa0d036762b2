#pragma once

#include "ImageLoader.h"
#include "PianoPad.h"
#include "StsCont.h"
#include "WheelCnt.h"

/** The keyboard strip along the bottom of the editor: the piano keys, the pitch
    and modulation wheels, the Glide and Release switches and the note velocity
    selector, over the panel's artwork. It decides nothing: the owner listens to
    the children and handles them. There is no octave choice; the owner maps a
    key index to a note with a fixed offset. Message thread only. */
class KeyBrd final : public ScalableControl
{
public:
    KeyBrd();

    /** Places the panel at (x, 467), 1505 x 272, unscaled. */
    void setBaseX (int x);

    /** Scales the panel and every child by the same zoom. */
    void setZoom (float newZoom);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    static constexpr float baseY = 467.0f, baseWidth = 1505.0f, baseHeight = 272.0f;

    // The children the owner listens to.
    const std::unique_ptr<WheelCnt> modWheel;
    const std::unique_ptr<WheelCnt> pitchWheel;
    const std::unique_ptr<StsCont> velocitySelector;
    const std::unique_ptr<StsCont> glideSwitch;
    const std::unique_ptr<StsCont> releaseSwitch;
    const std::unique_ptr<PianoPad> pianoPad;

private:
    juce::Rectangle<float> baseBounds { 0.0f, baseY, baseWidth, baseHeight };
    LazyImage panel, wheelWell, overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
