#include "midi/AudioBlockTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;

    double msOf (int numSamples)   { return numSamples * 1000.0 / rate; }

    struct Arrival
    {
        double atMs;
        int numSamples;
        int delayMs = 0;
        int lastMessagePosition = -1;
    };

    /** Where each block starts, and whether any started before the last message of the blocks before was due. */
    struct Placed
    {
        std::vector<double> starts;
        bool outOfOrder = false;
    };

    Placed place (const std::vector<Arrival>& arrivals)
    {
        AudioBlockTimeline timeline;
        Placed placed;
        auto lastDue = std::numeric_limits<double>::lowest();

        for (const auto& a : arrivals)
        {
            const auto placement = timeline.startBlock (a.atMs, a.delayMs, a.numSamples, rate, a.lastMessagePosition);
            placed.outOfOrder = placed.outOfOrder || placement.startMs < lastDue;
            placed.starts.push_back (placement.startMs);

            if (a.lastMessagePosition >= 0)
                lastDue = std::max (lastDue, placement.startMs + a.lastMessagePosition * placement.msPerSample);
        }

        return placed;
    }

    /** A host that hands over its own buffer of bufferSize samples as blocks of blockSize, all
        at once, one buffer every period; each block with a message on its last sample. */
    std::vector<Arrival> splittingHost (int bufferSize, int blockSize, double periodMs, int numBuffers, int delayMs = 0)
    {
        std::vector<Arrival> arrivals;

        for (int buffer = 0; buffer < numBuffers; ++buffer)
            for (int block = 0; block < bufferSize / blockSize; ++block)
                arrivals.push_back ({ 1000.0 + buffer * periodMs, blockSize, delayMs, blockSize - 1 });

        return arrivals;
    }

    /** A host rendering offline: blocks of 46 ms every millisecond. */
    std::vector<Arrival> renderingHost (int lastMessagePosition)
    {
        std::vector<Arrival> arrivals;

        for (int i = 0; i < 100; ++i)
            arrivals.push_back ({ 1000.0 + i, 2048, 0, lastMessagePosition });

        return arrivals;
    }
}

TEST (AudioBlockTimeline, AHostInRealTimeHasEachBlockStartWhenItArrivesPlusTheDelay)
{
    std::vector<Arrival> arrivals;
    std::vector<double> expected;
    double at = 1000.0;

    for (auto n : { 512, 128, 512, 37, 1024, 2048, 1, 300, 64, 919, 0, 256 })
    {
        arrivals.push_back ({ at, n, 20, n - 1 });
        expected.push_back (at + 20.0);
        at += msOf (n);
    }

    // A block late by 3 ms starts late; the one after it, back on time, starts on time
    // (the late block's only message is on its first sample, long due by then).
    arrivals.push_back ({ at + 3.0, 512, 20, 0 });
    expected.push_back (at + 23.0);
    arrivals.push_back ({ at + msOf (512), 512, 20, 511 });
    expected.push_back (at + msOf (512) + 20.0);

    const auto placed = place (arrivals);
    ASSERT_EQ (placed.starts.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (placed.starts[i], expected[i], 1.0e-9) << "block " << i;

    EXPECT_FALSE (placed.outOfOrder);
}

TEST (AudioBlockTimeline, BlocksHandedOverAtOnceAreLaidEndToEnd)
{
    // 2048 samples a buffer, in blocks of 512 or of 32, every 42.67 ms: each block within
    // half a sample of where it belongs.
    for (auto blockSize : { 512, 32 })
    {
        const auto placed = place (splittingHost (2048, blockSize, msOf (2048), 3, 5));
        ASSERT_EQ (placed.starts.size(), (size_t) (3 * 2048 / blockSize));

        for (size_t i = 0; i < placed.starts.size(); ++i)
            EXPECT_NEAR (placed.starts[i], 1005.0 + msOf (blockSize) * (double) i, msOf (1) / 2.0) << blockSize << "-sample block " << i;

        EXPECT_FALSE (placed.outOfOrder);
    }
}

TEST (AudioBlockTimeline, NoBlockStartsBeforeTheLastMessageOfTheBlockBeforeIsDue)
{
    struct Case { const char* what; std::vector<Arrival> arrivals; };

    const Case cases[] =
    {
        // Blocks longer than a thousand samples, handed over at once.
        { "long blocks at once", splittingHost (8192, 4096, msOf (8192), 4) },
        { "the delay lowered from 30 to 0 ms",
          { { 1000.0, 512, 30, 511 }, { 1000.0 + msOf (512), 512, 0, 0 }, { 1000.0 + msOf (1024), 512, 0, 100 } } },
        { "a block of no samples between two",
          { { 1000.0, 512, 0, 511 }, { 1000.0, 0, 0, 0 }, { 1000.0, 512, 0, 0 } } },
        { "a host rendering faster than real time", renderingHost (2047) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (place (c.arrivals).outOfOrder) << c.what;
}

TEST (AudioBlockTimeline, AHostWhoseAudioClockRunsFastIsNotFollowedEverLater)
{
    // Five minutes of buffers handed over in blocks, the audio clock 100 parts per million
    // fast, from a host that arrives in time or that keeps three buffers ahead: the lead
    // the blocks start with never grows and wears off, and without a head start stays
    // within a buffer.
    const auto periodMs = msOf (2048) * (1.0 - 1.0e-4);
    const auto numBuffers = (int) (300000.0 / periodMs);

    for (auto buffersAhead : { 0, 3 })
    {
        auto arrivals = splittingHost (2048, 256, periodMs, numBuffers);

        for (size_t i = 0; i < arrivals.size(); ++i)
            arrivals[i].atMs -= std::min ((double) (i / 8), (double) buffersAhead) * periodMs;

        const auto placed = place (arrivals);
        std::vector<double> leads;

        for (size_t i = 0; i < arrivals.size(); i += 8)
            leads.push_back (placed.starts[i] - arrivals[i].atMs);

        const auto firstLead = std::max (leads[(size_t) buffersAhead], msOf (2048));
        EXPECT_LE (*std::max_element (leads.begin() + buffersAhead, leads.end()), firstLead) << buffersAhead << " buffers ahead";
        EXPECT_LT (leads.back(), firstLead - (buffersAhead > 0 ? 10.0 : 0.0)) << buffersAhead << " buffers ahead";
        EXPECT_FALSE (placed.outOfOrder);
    }
}

TEST (AudioBlockTimeline, AHostRenderingFasterThanRealTimeIsFollowedOnlySoFar)
{
    // Laid end to end until they would start more than the largest lead ahead, then
    // started as they arrive, or with messages on their last samples, once the last of
    // those laid ahead is due: the lead stays within a block of the largest.
    for (const auto lastMessagePosition : { -1, 2047 })
    {
        const auto arrivals = renderingHost (lastMessagePosition);
        const auto placed = place (arrivals);
        auto worstLead = 0.0;
        int startedOnArrival = 0;

        for (size_t i = 0; i < arrivals.size(); ++i)
        {
            worstLead = std::max (worstLead, placed.starts[i] - arrivals[i].atMs);
            startedOnArrival += placed.starts[i] == arrivals[i].atMs ? 1 : 0;
        }

        EXPECT_GT (worstLead, AudioBlockTimeline::largestLeadMs - msOf (2048)) << lastMessagePosition;
        EXPECT_LE (worstLead, AudioBlockTimeline::largestLeadMs + msOf (2048)) << lastMessagePosition;

        if (lastMessagePosition < 0)
        {
            EXPECT_GE (startedOnArrival, 10);
        }
    }
}
