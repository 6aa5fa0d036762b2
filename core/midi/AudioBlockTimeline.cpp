#include "midi/AudioBlockTimeline.h"

#include <algorithm>

namespace
{
    // How much shorter than its length a block laid after the one before is taken to be:
    // more than audio and system clocks differ by, so that a host running ahead of the
    // counter on a fast audio clock is not followed ever later, and too little to hear.
    constexpr double slew = 0.0002;
}

AudioBlockTimeline::Placement AudioBlockTimeline::startBlock (double nowMs, int delayMs, int numSamples, double sampleRate,
                                                              int lastMessagePosition) noexcept
{
    const auto lead = nextStartMs - nowMs;

    if (lead > largestLeadMs)
    {
        // Spread out from its arrival, the block's messages would be due before those laid
        // ahead of it, and a note-off could overtake its note-on: it takes no time instead.
        const auto due = std::max (nowMs + delayMs, lastDueMs);
        lastSpanMs = 0.0;
        nextStartMs = due - delayMs;

        if (lastMessagePosition >= 0)
            lastDueMs = due;

        return { due, 0.0 };
    }

    // A block that arrives while less than half of the block before has played is one
    // of several handed over at once; one that comes later than that is on its own, and
    // starting it on arrival keeps a block that came late from making the next ones late.
    const auto start = lead > lastSpanMs / 2.0 ? nextStartMs : nowMs;
    const auto msPerSample = sampleRate > 0.0 ? 1000.0 / sampleRate : 0.0;
    lastSpanMs = std::max (0, numSamples) * msPerSample;
    nextStartMs = start + lastSpanMs * (1.0 - slew);

    const auto due = std::max (start + delayMs, lastDueMs);

    if (lastMessagePosition >= 0)
        lastDueMs = std::max (lastDueMs, due + lastMessagePosition * msPerSample);

    return { due, msPerSample };
}
