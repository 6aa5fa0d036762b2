#pragma once

#include "model/MidiCntrState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The connection check: while it runs, it repeats the model's edit-buffer
    request on its timer, one request per tick in cycles with an idle tick after
    each; when the synthesizer answers it reports, and its owner closes it. When
    the cycles are used up it takes its bounds and shows "NOT CONNECTED!" with
    two hints and a "Host settings" link (the project has no support page, so the
    link opens nothing). Until then it has no size: nothing shows and nothing can
    click it. A click on the face reports too. Message thread only. */
class MIDI_scan final : public juce::Component,
                        public juce::ChangeBroadcaster,
                        public juce::Timer
{
public:
    explicit MIDI_scan (MidiCntrState& model);
    ~MIDI_scan() override;

    /** Starts the retries from the first cycle. */
    void start();

    /** Where the face shows once the cycles are used up, or at once when it is shown. */
    void placeFace (juce::Rectangle<int> faceBounds);

    /** One retry step. Public so that a test or the snapshot tool can step it. */
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // About five seconds in all: the box gives up on tick
    // cycleLimit x (requestsPerCycle + 1) + 1, that is after 5000 ms.
    static constexpr int tickIntervalMs = 500;
    static constexpr int defaultCycleLimit = 3, defaultRequestsPerCycle = 2;

    /** Enough room for the link, which ends at x 500, and the last hint, whose
        baseline is at y 75. */
    static constexpr int faceWidth = 520, faceHeight = 90;

    MidiCntrState* const model;
    bool notConnected = false;
    int cycleLimit = defaultCycleLimit;
    int requestsPerCycle = defaultRequestsPerCycle;
    int cycleCount = 0;
    int requestCount = 0;
    int boxX = 0, boxY = 0, boxWidth = faceWidth, boxHeight = faceHeight;
    const std::unique_ptr<juce::HyperlinkButton> hostSettingsLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_scan)
};
