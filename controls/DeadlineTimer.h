#pragma once

#include <juce_events/juce_events.h>

/** A one-shot timer that fires no sooner than its delay after the last start.
    The framework's timer thread counts a restarted timer from its own last
    wake-up, so a plain restart can fire up to a period early; the control
    timers promise their delay from the last gesture, so an early call waits
    out the rest. Message thread only. */
class DeadlineTimer : public juce::Timer
{
public:
    /** Starts, or restarts, the wait; expired() follows once, after the delay. */
    void startDeadline (int milliseconds)
    {
        deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        startTimer (milliseconds);
    }

protected:
    /** Called once the delay of the last start has passed; the timer is stopped. */
    virtual void expired() = 0;

private:
    void timerCallback() final
    {
        const auto remaining = (int) (deadline - juce::Time::getMillisecondCounter());

        if (remaining > 0)
        {
            startTimer (remaining);
            return;
        }

        stopTimer();
        expired();
    }

    juce::uint32 deadline = 0;
};
