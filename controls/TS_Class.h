#pragma once

#include "DeadlineTimer.h"
#include "ScalableControl.h"
#include "StsCont.h"

/** The X/Y touch pad: dragging asks for two values, 0 to 127 each, through two
    invisible StsCont axis children, so the owner handles the pad like any knob;
    on release both axes ask to spring back to 64. The pad moves its cross-hair
    only when the owner commits values through setValues(). Message thread only. */
class TS_Class final : public ScalableControl,
                       private DeadlineTimer
{
public:
    TS_Class();
    ~TS_Class() override;

    /** Places the pad at its fixed spot of the panel times the zoom, hiding the cross-hair. */
    void setZoom (float newZoom);

    /** Committed values; a negative argument keeps that axis. */
    void setValues (int x, int y);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int centreValue = 64;
    static constexpr int hideDelayMs = 500;
    static constexpr float baseX = 647, baseY = 234, baseWidth = 241, baseHeight = 172;

    int xValue = 0, yValue = 0;
    const std::unique_ptr<StsCont> horizontalAxis, verticalAxis;

    /** The owner may raise it to show values that arrive from outside. */
    bool crossHairShown = false;

    /** The mouse is down on the pad. */
    bool isHeld() const noexcept   { return held; }

    /** Top-left corner of the square around the cross-hair's dot. */
    juce::Point<float> getCursorPosition() const noexcept   { return { cursorX, cursorY }; }

private:
    void expired() override;
    void updateCursor();

    float cursorSize = 20.0f;
    float cursorX = 0, cursorY = 0;
    bool held = false;
    float width = baseWidth, height = baseHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TS_Class)
};
