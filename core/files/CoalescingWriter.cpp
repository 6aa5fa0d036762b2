/*
 * Turns bursts of change reports into single calls of the write function on a background thread.
 * changed() stamps the time, bumps the change count, then starts or wakes the thread; run() loops
 * on waitForQuiet, which sleeps until the count passes writtenCount and then until the quiet time
 * or the longest delay runs out. stop() sets stopped under the same lock changed() takes, then
 * joins the thread.
 */
#include "files/CoalescingWriter.h"

namespace
{
    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }
}

CoalescingWriter::CoalescingWriter (std::function<void()> writeFunction, int quietTimeMs, int longestDelayMs)
    : juce::Thread ("coalescing writer"), write (std::move (writeFunction)), quietMs (quietTimeMs), longestMs (longestDelayMs)
{
}

CoalescingWriter::~CoalescingWriter()
{
    stop();
}

void CoalescingWriter::changed()
{
    lastChangeMs = nowMs();
    ++changeCount;

    // Under the lock, so that no change restarts the thread once stop() has begun.
    const juce::ScopedLock sl (startLock);

    if (stopped)
        return;

    startThread();
    notify();
}

void CoalescingWriter::stop()
{
    {
        const juce::ScopedLock sl (startLock);
        stopped = true;
    }

    // A timeout of -1 waits without limit for a write in progress to return.
    stopThread (-1);
}

void CoalescingWriter::run()
{
    while (waitForQuiet())
    {
        // Counted before the write: a change that comes while it runs is written again.
        writtenCount = changeCount.load();
        write();
        ++numWrites;
    }
}

bool CoalescingWriter::waitForQuiet()
{
    while (changeCount == writtenCount)
    {
        if (threadShouldExit())
            return false;

        wait (-1);
    }

    const auto burstStartMs = nowMs();

    for (;;)
    {
        if (threadShouldExit())
            return false;

        const auto now = nowMs();
        // With quiet 500 and longest 2000, changes every 300 ms keep quietLeft positive, so the
        // write comes once longestLeft reaches 0, 2000 ms after the burst began.
        const auto quietLeft = quietMs - (now - lastChangeMs);
        const auto longestLeft = longestMs - (now - burstStartMs);

        if (quietLeft <= 0.0 || longestLeft <= 0.0)
            return true;

        wait ((int) std::ceil (juce::jmin (quietLeft, longestLeft)));
    }
}
