#include "MidiClockGenerator.h"

#include <cmath>

namespace
{
    constexpr double defaultTempo = 120.0;
    constexpr juce::uint8 timingClock = 0xf8, continueByte = 0xfb, stopByte = 0xfc, songPositionByte = 0xf2;

    // Sample counts beyond this are not real sessions; they would overflow the arithmetic below.
    constexpr double largestSampleCount = 1.0e18;

    // Positions beyond this are not real sessions either: clock indices would stop being whole numbers.
    constexpr double largestPosition = 1.0e12;

    // How far a grid point may lie past a sample, in samples, and still count as reached
    // there: the host's position and the grid differ in their last bits of rounding.
    constexpr double sampleTolerance = 1.0e-6;

    // How far, in clocks, a grid point may lie before a position and still count as at it.
    constexpr double clockTolerance = 1.0e-6;

    bool isUsable (double value) noexcept
    {
        return std::isfinite (value) && value > 0.0;
    }

    /** The first index in [from, to) for which a predicate that turns true once and stays true
        holds, or \p to when it never does. */
    template <typename Predicate>
    int firstSampleWhere (int from, int to, Predicate&& isReached)
    {
        while (from < to)
        {
            const auto middle = from + (to - from) / 2;

            if (isReached (middle))
                to = middle;
            else
                from = middle + 1;
        }

        return from;
    }

    /** Nearest integer with halves rounded up, as the clock grid and the loop distance are measured. */
    juce::int64 roundHalfUp (double value) noexcept
    {
        const auto whole = std::floor (value);
        return (juce::int64) whole + (value - whole >= 0.5 ? 1 : 0);
    }
}

juce::int64 MidiClockGenerator::firstClockFrom (double positionInQuarterNotes) noexcept
{
    return (juce::int64) std::ceil (positionInQuarterNotes * clocksPerQuarterNote - clockTolerance);
}

void MidiClockGenerator::addByte (juce::MidiBuffer& out, juce::uint8 byte, int samplePosition)
{
    out.addEvent (&byte, 1, samplePosition);
}

void MidiClockGenerator::sendSongPosition (double positionInQuarterNotes, juce::MidiBuffer& out)
{
    const auto sixteenths = (juce::int64) std::ceil (juce::jlimit (-largestSampleCount, largestSampleCount, positionInQuarterNotes * 4.0));
    const juce::uint8 bytes[] = { songPositionByte, (juce::uint8) (sixteenths & 0x7f), (juce::uint8) ((sixteenths >> 7) & 0x7f) };
    out.addEvent (bytes, 3, 0);
}

void MidiClockGenerator::generate (const juce::AudioPlayHead::PositionInfo& position,
                                   juce::MidiBuffer& out, int numSamples, double sampleRate)
{
    const auto bpm = position.getBpm().orFallback (defaultTempo);
    const auto start = position.getPpqPosition().orFallback (0.0);
    const auto loop = position.getLoopPoints().orFallback (juce::AudioPlayHead::LoopPoints {});
    const auto samplesPerQuarter = isUsable (bpm) ? 60.0 / bpm * sampleRate : 0.0;

    if (! isUsable (samplesPerQuarter) || ! std::isfinite (start) || std::abs (start) >= largestPosition
         || std::abs (samplesPerQuarter * start) >= largestSampleCount)
        return;

    const auto quartersPerSample = bpm / 60.0 / sampleRate;
    const auto tolerance = sampleRate * toleranceSeconds * quartersPerSample;
    const auto jump = start < lastPosition - tolerance || start > lastPosition + tolerance;
    const auto nextSixteenth = std::ceil (start * 4.0) * 0.25;

    if (! (position.getIsPlaying() || position.getIsRecording()))
    {
        if (running || jump)
        {
            addByte (out, stopByte, 0);
            sendSongPosition (start, out);
        }

        lastPosition = start;
        flags = continuePending;
        running = false;
        return;
    }

    if (! running || jump)
        nextClock = firstClockFrom (start);

    if (! running)
    {
        boundary = nextSixteenth;

        if (jump)
            sendSongPosition (boundary, out);
    }
    else if (jump)
    {
        boundary = nextSixteenth;

        if (flags == 0)
        {
            addByte (out, stopByte, 0);
            sendSongPosition (start, out);
            flags = continuePending;
        }
        else if (stopAtLoopEnd)
        {
            sendSongPosition (start, out);
            flags = continuePending;
        }
        else
        {
            flags = 0;
        }
    }

    running = true;
    lastPosition = start + juce::jmax (0, numSamples) * quartersPerSample;

    if (numSamples <= 0)
        return;

    const auto samplesPerClock = samplesPerQuarter / clocksPerQuarterNote;

    // Clock m falls on the first sample at which the position reaches m / 24 quarter notes.
    const auto firstSampleReaching = [start, samplesPerQuarter] (double quarterNotes)
    {
        return juce::jmax (0.0, std::ceil ((quarterNotes - start) * samplesPerQuarter - sampleTolerance));
    };

    const auto looping = position.getIsLooping() && loop.ppqStart != loop.ppqEnd;

    // Continue and the stop before the loop end each fall on a single sample. The position
    // grows with the sample index, so both are found by bisection rather than sample by sample.
    const auto positionAt = [start, quartersPerSample] (int i) { return start + i * quartersPerSample; };
    const auto watchContinue = (flags & continuePending) != 0;
    const auto watchLoopEnd = looping && (flags & stopBeforeLoopEndSent) == 0;

    if (watchContinue || watchLoopEnd)
    {
        const auto atBoundary = firstSampleWhere (0, numSamples, [&] (int i) { return positionAt (i) >= boundary; });

        if (atBoundary < numSamples && watchContinue)
        {
            addByte (out, continueByte, atBoundary);
            flags &= (juce::uint8) ~continuePending;
        }

        if (atBoundary < numSamples && watchLoopEnd)
        {
            // Within a tick of the loop end; past the end the distance only grows.
            const auto nearLoopEnd = [&] (int i)
            {
                return (double) roundHalfUp (std::abs (loop.ppqEnd - positionAt (i)) * samplesPerQuarter) <= std::nearbyint (samplesPerClock);
            };

            const auto candidate = firstSampleWhere (atBoundary, numSamples, [&] (int i)
            {
                return positionAt (i) >= loop.ppqEnd || nearLoopEnd (i);
            });

            if (candidate < numSamples && nearLoopEnd (candidate))
            {
                if (stopAtLoopEnd)
                    addByte (out, stopByte, candidate);

                flags |= stopBeforeLoopEndSent;
            }
        }
    }

    // A tick shorter than a sample would put several clocks on one sample: no clocks then.
    if (! enabled || samplesPerQuarter < clocksPerQuarterNote)
    {
        nextClock = firstClockFrom (lastPosition);
        return;
    }

    // In steady play the count carries on from the block before, so a clock that the
    // host's rounding moved over the boundary between two blocks is sent once, at worst
    // a sample late, rather than twice or never.
    for (;; ++nextClock)
    {
        const auto sample = firstSampleReaching ((double) nextClock / clocksPerQuarterNote);

        if (sample >= numSamples)
            break;

        addByte (out, timingClock, (int) sample);
    }
}
