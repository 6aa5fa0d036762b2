/*
 * Plays a script of parts as a run of host blocks, hands each block with its position to the
 * player, and records in idealClocks the sample at which each 24-per-quarter timing clock is first
 * reached. play walks the parts in order, and playPart cuts every block at the pattern size, the
 * loop end, the part's remaining length and the host-buffer boundary before it moves the song on.
 * The played count, song position, pattern index, clock index and play state carry over between
 * parts and between play calls, so a later script continues the earlier one. followClock then
 * follows heard messages as a clock receiver would and scores them against those ideal clocks in a
 * ClockReport.
 */
#include "ScriptedTransport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // A grid point this close past a sample, in samples, counts as reached there.
    constexpr long double sampleTolerance = 1.0e-6L;
}

ScriptedTransport::ScriptedTransport (double rate, std::vector<int> blockPattern, int bufferSamples)
    : sampleRate (rate), hostBufferSamples (bufferSamples), pattern (std::move (blockPattern))
{
}

// Parts run strictly in order; nothing is reset between them, so each part begins where the
// previous one left the song.
void ScriptedTransport::play (const std::vector<Part>& script, const Player& player)
{
    for (const auto& part : script)
        playPart (part, player);
}

void ScriptedTransport::playPart (const Part& part, const Player& player)
{
    // At 48000 Hz and 120 bpm this is 60 × 48000 / 120 = 24000 samples per quarter; long double
    // keeps the clock grid from drifting over long runs.
    const auto samplesPerQuarter = 60.0L * sampleRate / part.bpm;
    const auto looping = part.loop.end > part.loop.start;
    // Rounded to the nearest sample: 0.5 s at 48000 Hz gives 24000 samples.
    auto remaining = (juce::int64) std::llround (part.seconds * sampleRate);
    // The clock grid carries on from the last part only if play did not stop and the song did not
    // move; otherwise it restarts at the first clock at or after the song position.
    auto continuous = wasPlaying && part.playing && ! part.locateTo.has_value();

    if (part.locateTo.has_value())
        song = *part.locateTo;

    while (remaining > 0)
    {
        // Block sizes cycle through the pattern and keep their place across parts and play calls.
        auto numSamples = (juce::int64) pattern[nextBlockSize];
        nextBlockSize = (nextBlockSize + 1) % pattern.size();

        // Up to the first sample at or past the loop end, where the host goes back.
        const auto wraps = part.playing && looping && song < part.loop.end;

        if (wraps)
            numSamples = std::min (numSamples, (juce::int64) std::ceil ((part.loop.end - song) * samplesPerQuarter - sampleTolerance));

        numSamples = std::min (numSamples, remaining);

        if (hostBufferSamples > 0)
            numSamples = std::min (numSamples, hostBufferSamples - played % hostBufferSamples);

        // The position reported is the song position at the block's first sample, before this
        // block moves it on.
        Block block { played, (int) numSamples, {} };
        block.position.setBpm (part.bpm);
        block.position.setPpqPosition ((double) song);
        block.position.setIsPlaying (part.playing);

        if (looping)
        {
            block.position.setIsLooping (true);
            block.position.setLoopPoints (juce::AudioPlayHead::LoopPoints { part.loop.start, part.loop.end });
        }

        player (block);

        if (part.playing)
        {
            // A new stretch of play starts at the first clock at or after its position,
            // and never before song position 0.
            if (! continuous)
                nextIdealClock = std::max ((juce::int64) 0, (juce::int64) std::ceil (song * 24.0L - 1.0e-6L));

            // Collects every clock that falls inside this block; the clock that stops the loop
            // stays in nextIdealClock for the next block.
            for (;; ++nextIdealClock)
            {
                // The clock's offset in the block, clamped at 0 so a clock already passed lands on
                // the block's first sample; at song 0 and 24000 samples per quarter, clock 1 lands
                // at 1000.
                const auto offset = std::max (0.0L, std::ceil (((long double) nextIdealClock / 24.0L - song) * samplesPerQuarter - sampleTolerance));

                if (offset >= numSamples)
                    break;

                idealClocks.push_back ({ played + (juce::int64) offset, nextIdealClock });
            }

            song += numSamples / samplesPerQuarter;
            continuous = true;

            // The song counts as at the loop end when it is within the sample tolerance of it; the
            // overshoot past the end is carried over to the loop start, and the grid restarts
            // there.
            if (wraps && song >= part.loop.end - sampleTolerance / samplesPerQuarter)
            {
                song = part.loop.start + (song - part.loop.end);
                continuous = false;
            }
        }

        played += numSamples;
        remaining -= numSamples;
    }

    // Remembered so the next part can tell whether play runs on without a break.
    wasPlaying = part.playing;
}

//==============================================================================
bool ClockReport::isExact() const
{
    // Clock counts must match exactly; the error limit is one sample either way.
    return heardClocks == idealClocks && worstErrorSamples <= 1.0 && receiverOffByATick == 0 && faults.isEmpty();
}

juce::String ClockReport::describe() const
{
    return juce::String ((int) heardClocks) + " clocks of " + juce::String ((int) idealClocks)
         + ", worst error " + juce::String (worstErrorSamples, 2) + " samples, last " + juce::String (lastErrorSamples, 2)
         + ", receiver off at " + juce::String (receiverOffByATick) + " of " + juce::String (receiverClocksCounted)
         + (faults.isEmpty() ? juce::String() : "; " + faults.joinIntoString ("; "));
}

ClockReport followClock (const std::vector<ScriptedTransport::IdealClock>& ideal, const std::vector<HeardMessage>& heard)
{
    ClockReport report;
    report.idealClocks = ideal.size();

    // Keeps only the first five fault texts so one repeated fault cannot flood the report.
    const auto fault = [&report] (const juce::String& text)
    {
        if (report.faults.size() < 5)
            report.faults.add (text);
    };

    // The clock the host has reached at a sample: the last ideal one, a sample's leeway given.
    const auto hostClockAt = [&ideal] (juce::int64 sample) -> juce::int64
    {
        // Searching for sample + 1 finds the last ideal clock at or before one sample later, so a
        // clock due on the next sample already counts as reached; ideal samples only grow, as
        // upper_bound needs. With clocks at 0, 1000 and 2000, sample 999 gives the clock at 1000.
        // Before the first clock the result is -1.
        const auto after = std::upper_bound (ideal.begin(), ideal.end(), sample + 1,
                                             [] (juce::int64 s, const ScriptedTransport::IdealClock& c) { return s < c.sample; });
        return after == ideal.begin() ? -1 : std::prev (after)->index;
    };

    // previousSample starts at the lowest value, so the first message can never be out of order.
    juce::int64 counter = 0, previousSample = std::numeric_limits<juce::int64>::min();
    bool running = false;

    for (const auto& message : heard)
    {
        const auto at = " at sample " + juce::String (message.sample);

        if (message.sample < previousSample)
            fault ("due before a message sent earlier" + at);

        previousSample = message.sample;

        switch (message.bytes.front())
        {
            case 0xf2:
                if (running)
                    fault ("song position while running" + at);

                // Song position counts sixteenths in two 7-bit bytes, six clocks each: bytes 0x10
                // 0x00 give 16 sixteenths, so counter 96, four quarters.
                counter = 6 * (message.bytes[1] + 128 * message.bytes[2]);
                break;

            case 0xfb:
                if (running)
                    fault ("continue while running" + at);

                running = true;
                break;

            case 0xfc:
                running = false;
                break;

            case 0xf8:
            {
                // The nth clock heard is set against the nth ideal clock, whatever the receiver's
                // running state.
                const auto n = report.heardClocks++;

                if (n < ideal.size())
                {
                    // Positive when the clock is heard late.
                    const auto error = (double) (message.sample - ideal[n].sample);
                    report.worstErrorSamples = std::max (report.worstErrorSamples, std::abs (error));
                    report.smallestErrorSamples = std::min (report.smallestErrorSamples, error);
                    report.largestErrorSamples = std::max (report.largestErrorSamples, error);
                    report.lastErrorSamples = error;
                }

                if (running)
                {
                    ++report.receiverClocksCounted;

                    if (counter != hostClockAt (message.sample))
                    {
                        // Every mismatch is counted, but only the first one writes a fault text.
                        if (report.receiverOffByATick++ == 0)
                            fault ("receiver at clock " + juce::String (counter) + ", host at " + juce::String (hostClockAt (message.sample)) + at);
                    }

                    ++counter;
                }

                break;
            }

            default:
                fault ("unexpected " + juce::String::toHexString (message.bytes.data(), (int) message.bytes.size()) + at);
                break;
        }
    }

    // The count is ideal minus heard, so extra clocks show as a negative number missing.
    if (report.heardClocks != report.idealClocks)
        fault (juce::String ((juce::int64) report.idealClocks - (juce::int64) report.heardClocks) + " clocks missing");

    return report;
}
