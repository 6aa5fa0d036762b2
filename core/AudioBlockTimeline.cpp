#include "AudioBlockTimeline.h"

#include <algorithm>

namespace
{
    // How much shorter than its length a block laid after the one before is taken to be:
    // more than audio and system clocks differ by, so that a host running ahead of the
    // counter on a fast audio clock is not followed ever later, and too little to hear.
    constexpr double slew = 0.0002;
}

double AudioBlockTimeline::startBlock (double nowMs, int delayMs, int numSamples, double sampleRate, int lastMessagePosition) noexcept
{
    // A block that arrives while less than half of the block before has played is one
    // of several handed over at once; one that comes later than that is on its own, and
    // starting it on arrival keeps a block that came late from making the next ones late.
    const auto lead = nextStartMs - nowMs;
    auto start = nowMs;

    if (lead > largestLeadMs)
        lastDueMs = lowest;
    else if (lead > lastSpanMs / 2.0)
        start = nextStartMs;

    const auto msPerSample = sampleRate > 0.0 ? 1000.0 / sampleRate : 0.0;
    lastSpanMs = std::max (0, numSamples) * msPerSample;
    nextStartMs = start + lastSpanMs * (1.0 - slew);

    const auto due = std::max (start + delayMs, lastDueMs);

    if (lastMessagePosition >= 0)
        lastDueMs = std::max (lastDueMs, due + lastMessagePosition * msPerSample);

    return due;
}
