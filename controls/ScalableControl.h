#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the widgets that are laid out and drawn for one base size and shown
    at a float zoom: every placement and drawing coordinate is the base value
    times the zoom, truncated toward zero. Message thread only. */
class ScalableControl : public juce::Component
{
public:
    /** The zoom the control is drawn at; 1 draws the base size. */
    float zoom = 1.0f;

    /** int (length x zoom), truncating toward zero. */
    int scaled (float length) const noexcept     { return (int) (length * zoom); }

    /** Each coordinate of the base rectangle times the zoom, truncated. */
    juce::Rectangle<int> scaled (juce::Rectangle<float> base) const noexcept
    {
        return { scaled (base.getX()), scaled (base.getY()), scaled (base.getWidth()), scaled (base.getHeight()) };
    }

protected:
    /** Places the control at the base rectangle times the current zoom. */
    void placeAtZoom (juce::Rectangle<float> base)   { setBounds (scaled (base)); }
};
