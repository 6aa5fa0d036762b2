#include "audio/MidiClockGenerator.h"

#include <cmath>
#include <utility>

namespace
{
    constexpr double defaultTempo = 120.0;
    constexpr juce::uint8 timingClock = 0xf8, continueByte = 0xfb, stopByte = 0xfc, songPositionByte = 0xf2;

    // Sample counts beyond this are not real sessions; a clock's offset from the start of a
    // block would lose its whole samples.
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

    constexpr juce::int64 clocksPerSixteenth = MidiClockGenerator::clocksPerQuarterNote / 4;

    // The two 7-bit data bytes of a song position pointer say no more than this.
    constexpr juce::int64 largestSongPosition = 16383;
}

juce::int64 MidiClockGenerator::firstClockFrom (double positionInQuarterNotes) noexcept
{
    // Before song position 0 (a count-in, a pre-roll) the first clock is the one at 0.
    const auto position = std::isnan (positionInQuarterNotes) ? 0.0 : juce::jlimit (0.0, largestPosition, positionInQuarterNotes);
    return (juce::int64) std::ceil (position * clocksPerQuarterNote - clockTolerance);
}

juce::int64 MidiClockGenerator::sixteenthFrom (double positionInQuarterNotes) noexcept
{
    // Rounded up from the first clock, so that a song position and the continue that
    // waits for it always agree on which clock the sixteenth begins with.
    const auto clock = firstClockFrom (positionInQuarterNotes);
    return clock / clocksPerSixteenth + (clock % clocksPerSixteenth > 0 ? 1 : 0);
}

void MidiClockGenerator::addByte (juce::MidiBuffer& out, juce::uint8 byte, int samplePosition)
{
    out.addEvent (&byte, 1, samplePosition);
}

void MidiClockGenerator::sendSongPosition (double positionInQuarterNotes, juce::MidiBuffer& out)
{
    const auto sixteenths = juce::jmin (sixteenthFrom (positionInQuarterNotes), largestSongPosition);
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

    const auto tolerance = toleranceSeconds * bpm / 60.0;
    const auto resend = std::exchange (positionResendPending, false);
    const auto jump = resend || start < lastPosition - tolerance || start > lastPosition + tolerance;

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
    {
        // The continue waits for the next sixteenth, which is also where the song position
        // sent now points: the receiver counts on from there with the clock that comes with it.
        nextClock = firstClockFrom (start);
        continueClock = sixteenthFrom (start) * clocksPerSixteenth;

        if (! running)
        {
            if (jump)
                sendSongPosition (start, out);
        }
        else if (flags == 0 || resend)
        {
            // The synthesizer may have missed a stop or continue that was lost: stop it in any case.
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
    lastPosition = start + juce::jmax (0, numSamples) * bpm / 60.0 / sampleRate;

    if (numSamples <= 0)
        return;

    // Clock m falls on the first sample at which the position reaches m / 24 quarter notes;
    // the continue and the stop before the loop end are found with the same arithmetic, so
    // each falls on the very sample of the clock it goes with.
    const auto firstSampleReaching = [start, samplesPerQuarter] (double clocks)
    {
        const auto offset = (clocks / clocksPerQuarterNote - start) * samplesPerQuarter;
        return juce::jmax (0.0, std::ceil (offset - sampleTolerance));
    };

    auto afterContinue = 0.0;

    if ((flags & continuePending) != 0)
    {
        afterContinue = firstSampleReaching ((double) continueClock);

        if (afterContinue < numSamples)
        {
            addByte (out, continueByte, (int) afterContinue);
            flags &= (juce::uint8) ~continuePending;
        }
    }

    // A tick shorter than a sample would put several clocks on one sample: no clocks then.
    if (enabled && samplesPerQuarter >= clocksPerQuarterNote)
    {
        // In steady play the count carries on from the block before, so a clock that the
        // host's rounding moved over the boundary between two blocks is sent once, at worst
        // a sample late, rather than twice or never.
        for (;; ++nextClock)
        {
            const auto sample = firstSampleReaching ((double) nextClock);

            if (sample >= numSamples)
                break;

            addByte (out, timingClock, (int) sample);
        }
    }
    else
    {
        nextClock = firstClockFrom (lastPosition);
    }

    // Once the continue is out, the stop goes with the last clock before the loop end, just
    // after it; a host that went past the end by more than a clock gets none.
    const auto looping = position.getIsLooping() && loop.ppqEnd != loop.ppqStart;

    if (looping && (flags & (stopBeforeLoopEndSent | continuePending)) == 0)
    {
        const auto lastClockBeforeEnd = loop.ppqEnd * clocksPerQuarterNote - 1.0;
        const auto atStop = juce::jmax (afterContinue, firstSampleReaching (lastClockBeforeEnd));
        const auto pastEnd = (loop.ppqEnd + 1.0 / clocksPerQuarterNote - start) * samplesPerQuarter;

        if (atStop < numSamples && atStop <= pastEnd + sampleTolerance)
        {
            if (stopAtLoopEnd)
                addByte (out, stopByte, (int) atStop);

            flags |= stopBeforeLoopEndSent;
        }
    }
}
