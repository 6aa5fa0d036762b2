/*
 * Implements the tests' waits as polling loops with a deadline fixed on entry from the
 * high-resolution millisecond counter. waitUntil runs the message loop in short slices between
 * checks, and the next two helpers build on it with a flag or a counter that only the message loop
 * changes. spinUntil polls without the loop, so it can run on any thread.
 */
#include "Waits.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <thread>

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        // Runs the loop for up to 2 ms and then checks the condition again, so a result is noticed
        // soon after the message that caused it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

bool deliverPostedMessages (int timeoutMs)
{
    // The message queue is first in, first out: once this arrives, so has all before it.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    // The flag is shared, so a message delivered after a timed-out wait still writes to memory
    // that exists.
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return waitUntil ([&delivered] { return delivered->load(); }, timeoutMs);
}

bool waitForTimerTicks (int intervalMs, int ticks, int timeoutMs)
{
    struct TickCounter final : public juce::Timer
    {
        void timerCallback() override   { ++count; }

        int count = 0;
    };

    TickCounter counter;
    counter.startTimer (intervalMs);
    return waitUntil ([&counter, ticks] { return counter.count >= ticks; }, timeoutMs);
}

bool spinUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        // Yields instead of sleeping, so the condition is checked again within a scheduling slice
        // while the MIDI threads run.
        std::this_thread::yield();
    }

    return true;
}
