#pragma once

#include "ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The About box: the instrument's name, a picture of its panel, the version and
    the credits over the darkened editor. A click closes it, and so does its timer
    when it was opened with a close delay. It only reports; its owner closes it.
    Message thread only. */
class AboutPanel final : public juce::Component,
                         public juce::ChangeBroadcaster,
                         public juce::Timer
{
public:
    /** A close delay of 0 or less keeps the box until it is clicked. */
    AboutPanel (const juce::String& versionText, int closeDelayMs);

    /** Stops a close timer that has not fired yet. */
    void stopCloseTimer();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    int originX = 340, originY = 85;

    /** How far the face reaches right of and below its origin, margin included. */
    static constexpr int faceRight = 667, faceBottom = 526;
    bool closeTimerRunning = false;
    const juce::String versionText;

private:
    LazyImage picture, creditLogo, titleLogo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
