#pragma once

#include "DeadlineTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The MIDI activity lamp: lit by the owner, it goes out 200 ms after the last
    lighting, so a stream of activity keeps it on. Message thread only. */
class Midi_Led final : public juce::Component,
                       private DeadlineTimer
{
public:
    Midi_Led();
    ~Midi_Led() override;

    void setLit (bool on);
    bool isLit() const noexcept   { return lit; }

    void paint (juce::Graphics&) override;

    static constexpr int litDurationMs = 200;

private:
    void expired() override;

    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Midi_Led)
};
