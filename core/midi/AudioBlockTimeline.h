#pragma once

#include <limits>

/** Places the audio blocks a host hands over on the MIDI output's millisecond counter:
    when the first sample of each block is due, so that a message at a sample position
    is due that many samples later.

    A block starts when it arrives, plus the output delay. A host that hands over several
    blocks at once, splitting a buffer of its own, or that keeps a few buffers ahead, has
    blocks arrive well before the block before them has played: those are laid end to
    end instead, each taken as a little (0.02 %) shorter than it is, so that the lead
    wears off rather than grows on an audio clock that runs fast. No block starts before
    the last message of the block before it is due, so the messages stay in the order
    they were made. A host that runs further ahead than a real-time host does (rendering
    offline) is followed no further: its next block starts when it arrives, or once the
    last message of the blocks before is due, and takes no time, its messages all due
    then, so that none goes out before a message made earlier.

    One thread at a time: the audio thread, or the host's while it sends no block. */
class AudioBlockTimeline final
{
public:
    /** When a block's messages are due: the first sample at startMs, and a message at a
        sample position that many times msPerSample later. */
    struct Placement
    {
        double startMs, msPerSample;
    };

    /** Places the next block. lastMessagePosition is the sample position of the block's
        last message, -1 when it has none. */
    Placement startBlock (double nowMs, int delayMs, int numSamples, double sampleRate, int lastMessagePosition) noexcept;

    /** The furthest a host runs ahead of the counter and is still followed end to end. */
    static constexpr double largestLeadMs = 250.0;

private:
    static constexpr double lowest = std::numeric_limits<double>::lowest();

    double nextStartMs = lowest;   // where the next block follows on, before the delay
    double lastSpanMs = 0.0;
    double lastDueMs = lowest;
};
