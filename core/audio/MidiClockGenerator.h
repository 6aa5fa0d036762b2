#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns the host's transport into MIDI real-time messages for the synthesizer:
    timing clocks (24 per quarter note), continue, stop and song position pointers,
    each at a sample position within the block it is given.

    Clock m falls on the first sample at which the host's position reaches m / 24
    quarter notes: the grid is counted in the position's own units, never in rounded
    samples, so it cannot drift from the host, and a tempo change only changes how far
    apart the clocks fall.

    Audio thread only: the processor calls it under its clock lock, and prepare and
    release change the enabled flag under the same lock. */
class MidiClockGenerator final
{
public:
    MidiClockGenerator() = default;

    /** Adds the messages of a block of numSamples samples that began at the given
        transport position; a position without a tempo counts as 120 BPM. A tempo or
        sample rate that is not a positive finite number, or a position that is not
        finite, produces nothing and leaves the generator as it was. */
    void generate (const juce::AudioPlayHead::PositionInfo& position,
                   juce::MidiBuffer& out, int numSamples, double sampleRate);

    /** The next block tells the synthesizer where the song is, as after a relocation:
        stop and song position, then continue at the next sixteenth while playing.
        Called after messages to the synthesizer were lost. */
    void resendPosition() noexcept   { positionResendPending = true; }

    /** Adds a song position pointer for the sixteenth note at or after the position, at
        sample 0: 0 for a position before the song, and at most 16383. */
    static void sendSongPosition (double positionInQuarterNotes, juce::MidiBuffer& out);

    static constexpr int clocksPerQuarterNote = 24;

    /** Timing clocks are produced; continue, stop and song position are produced either way. */
    bool enabled = true;

    /** Stop shortly before the loop end, and send a song position after a jump while playing. */
    bool stopAtLoopEnd = true;

private:
    enum Flags : juce::uint8
    {
        stopBeforeLoopEndSent = 1,
        continuePending       = 2
    };

    static void addByte (juce::MidiBuffer& out, juce::uint8 byte, int samplePosition);
    /** The index of the first clock of the grid at or after a position, and never before
        song position 0: clocks and continue wait for the song to reach it. */
    static juce::int64 firstClockFrom (double positionInQuarterNotes) noexcept;
    /** The sixteenth note at or after a position, counted from song position 0. */
    static juce::int64 sixteenthFrom (double positionInQuarterNotes) noexcept;

    // Until the first block, the synthesizer may be playing from anywhere: that block stops
    // it and says where the song is, and a host already playing gets a continue as after a jump.
    bool running = true;
    double lastPosition = -999.0;   // where the next block should begin
    double toleranceSeconds = 0.001;
    juce::uint8 flags = 0;
    bool positionResendPending = false;
    juce::int64 nextClock = 0;       // the grid index of the next timing clock to send
    juce::int64 continueClock = 0;   // the clock a pending continue goes out with: the next sixteenth after a start or jump

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiClockGenerator)
};
