/*
 * Checks how MidiClockGenerator turns host transport positions into MIDI clock (f8), continue
 * (fb), stop (fc) and song position (f2) messages for each block. ClockDriver keeps one generator
 * across blocks, so where the song stopped and whether it is playing carry over, and play advances
 * ppq by each block's length at a steady tempo. At 120 BPM and 48000 Hz a quarter note is 24000
 * samples and a clock falls every 1000. The tests cover grid placement, relocation, loops,
 * count-ins, resends, bad input and very large positions.
 */
#include "audio/MidiClockGenerator.h"
#include "MidiBufferText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using Position = juce::AudioPlayHead::PositionInfo;

    Position transport (double bpm, double ppq, bool playing)
    {
        Position position;
        position.setBpm (bpm);
        position.setPpqPosition (ppq);
        position.setIsPlaying (playing);
        return position;
    }

    Position looping (Position position, double loopStart, double loopEnd)
    {
        position.setIsLooping (true);
        position.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
        return position;
    }

    /** Drives a generator block by block and returns what each block produced. */
    struct ClockDriver
    {
        juce::String run (const Position& position, int numSamples, double sampleRate)
        {
            juce::MidiBuffer out;
            clock.generate (position, out, numSamples, sampleRate);
            return describeMidi (out);
        }

        /** Plays on from ppq for the given blocks at a steady tempo; returns each block's output. */
        juce::StringArray play (double bpm, double ppq, std::initializer_list<int> blockSizes, double sampleRate)
        {
            juce::StringArray blocks;

            for (auto n : blockSizes)
            {
                blocks.add (run (transport (bpm, ppq, true), n, sampleRate));
                // Quarter notes per block are n × bpm ÷ 60 ÷ rate: 512 samples at 120 BPM and
                // 48000 Hz advance 512 ÷ 24000.
                ppq += n * bpm / 60.0 / sampleRate;
            }

            return blocks;
        }

        MidiClockGenerator clock;
    };
}

TEST (MidiClockGenerator, SongPositionCountsSixteenthsUpToTheNextWithinTheRangeItCanSay)
{
    struct Case { double ppq; const char* expected; };

    // The position counts sixteenths, ppq × 4 rounded up: 2.26 gives 9.04 → 10 (0a), and 32 gives
    // 128, sent low 7 bits first as 00 01. It stops at 16383 (7f 7f), reached at 4095.75, and
    // negatives give 0.
    const Case cases[] =
    {
        { 0.0, "f2.00.00@0" }, { 2.26, "f2.0a.00@0" }, { 0.01, "f2.01.00@0" }, { 32.0, "f2.00.01@0" },
        { 4095.75, "f2.7f.7f@0" }, { 4096.0, "f2.7f.7f@0" }, { 1.0e9, "f2.7f.7f@0" }, { -0.01, "f2.00.00@0" }, { -4.0, "f2.00.00@0" },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer out;
        MidiClockGenerator::sendSongPosition (c.ppq, out);
        EXPECT_EQ (describeMidi (out), c.expected) << c.ppq;
    }
}

TEST (MidiClockGenerator, StartFromStopAt44100SendsContinueThenClocksOnTheGrid)
{
    ClockDriver driver;

    EXPECT_EQ (driver.run (transport (120.0, 0.0, false), 512, 44100.0), "fc@0 f2.00.00@0");
    EXPECT_EQ (driver.run (transport (120.0, 0.0, true), 512, 44100.0), "fb@0 f8@0");
    // At 44100 Hz a clock is 918.75 samples; this block starts at 512, so the next falls at
    // 406.75, sent at 407.
    EXPECT_EQ (driver.run (transport (120.0, 512.0 / 22050.0, true), 512, 44100.0), "f8@407");
    // Stopping at ppq 0.0232 puts the song at sixteenth 0.093, rounded up to 1.
    EXPECT_EQ (driver.run (transport (120.0, 512.0 / 22050.0, false), 512, 44100.0), "fc@0 f2.01.00@0");
    EXPECT_EQ (driver.run (transport (120.0, 512.0 / 22050.0, false), 512, 44100.0), "");
}

TEST (MidiClockGenerator, SteadyPlayPutsClocksOnMultiplesOfTheTickWhateverTheBlockSizes)
{
    struct Case { double sampleRate; std::initializer_list<int> blocks; juce::StringArray expected; };

    // With 512-sample blocks, clock 1000 lands at 488 in the second and 2000 at 464 in the fourth,
    // the third having none; at 44100, 1837.5 falls in the second 1024 block at 814.
    const Case cases[] =
    {
        { 48000.0, { 512, 512, 512, 512 },  { "fb@0 f8@0", "f8@488", "", "f8@464" } },
        { 48000.0, { 512, 128, 512, 1024 }, { "fb@0 f8@0", "", "f8@360", "f8@848" } },
        { 44100.0, { 1024, 1024 },          { "fb@0 f8@0 f8@919", "f8@814" } },
    };

    for (const auto& c : cases)
    {
        ClockDriver driver;
        // A stopped zero-length block first fixes the stop point at 0, so playing from there sends
        // continue without a new song position.
        driver.run (transport (120.0, 0.0, false), 0, c.sampleRate);
        EXPECT_EQ (driver.play (120.0, 0.0, c.blocks, c.sampleRate), c.expected) << c.sampleRate;
    }
}

TEST (MidiClockGenerator, TransportChangesSendStopSongPositionAndContinue)
{
    // 120 BPM at 48000 Hz: 24000 samples a quarter note, a clock every 1000 samples.
    // Starts a quarter of a sample past a round position, so no boundary falls exactly on a sample.
    const auto offset = 0.25 / 24000.0;

    struct Step { Position position; int numSamples; juce::String expected; };
    struct Case { const char* name; std::vector<Step> steps; };

    // A sixteenth is 6000 samples. From ppq 1.1, sixteenth 4.4, the position is 5 and continue
    // waits for it at 3600 while clocks go out before it. Playing from 8.1, away from the stop at
    // 0, first sends position 33 (21). A jump while playing sends stop, the new position and,
    // being on a sixteenth, continue at once.
    const Case cases[] =
    {
        { "start between sixteenths waits for the next one", {
            { transport (120.0, 1.1 + offset, false), 512, "fc@0 f2.05.00@0" },
            { transport (120.0, 1.1 + offset, true), 4096, "f8@600 f8@1600 f8@2600 fb@3600 f8@3600" } } },
        { "start away from the stop point sends the song position first", {
            { transport (120.0, 0.0, false), 512, "fc@0 f2.00.00@0" },
            { transport (120.0, 8.1 + offset, true), 512, "f2.21.00@0" },
            { transport (120.0, 8.1 + offset + 512.0 / 24000.0, true), 4096, "f8@88 f8@1088 f8@2088 fb@3088 f8@3088 f8@4088" } } },
        { "relocation while stopped", {
            { transport (120.0, 0.0, false), 512, "fc@0 f2.00.00@0" },
            { transport (120.0, 4.0, false), 512, "fc@0 f2.10.00@0" },
            { transport (120.0, 4.0, false), 512, "" } } },
        { "relocation while playing", {
            { transport (120.0, 0.0, false), 0, "fc@0 f2.00.00@0" },
            { transport (120.0, 0.0, true), 1000, "fb@0 f8@0" },
            { transport (120.0, 8.0, true), 1000, "fc@0 f2.20.00@0 fb@0 f8@0" },
            { transport (120.0, 8.0 + 1000.0 / 24000.0, true), 1000, "f8@0" } } },
        { "first block after loading already playing", {
            { transport (120.0, 2.0, true), 1000, "fc@0 f2.08.00@0 fb@0 f8@0" } } },
    };

    for (const auto& c : cases)
    {
        ClockDriver driver;

        for (const auto& step : c.steps)
            EXPECT_EQ (driver.run (step.position, step.numSamples, 48000.0), step.expected) << c.name;
    }
}

TEST (MidiClockGenerator, AResendSaysWhereTheSongIsAsAfterARelocationWhateverWasSentBefore)
{
    // 120 BPM at 48000 Hz in blocks of one clock, 1000 samples; clock 12 begins sixteenth 2.
    struct Step { int clock; bool playing, resendFirst; juce::String expected; };
    struct Case { const char* name; std::vector<Step> steps; };

    // Clock 12 is ppq 0.5, sixteenth 2. A resend sends stop and the current position, plus
    // continue and a clock when playing on a sixteenth; at clock 8, between sixteenths, continue
    // waits for clock 12 though clocks carry on.
    const Case cases[] =
    {
        { "playing", {
            { 11, true, false, "f8@0" },
            { 12, true, true,  "fc@0 f2.02.00@0 fb@0 f8@0" },
            { 13, true, false, "f8@0" } } },
        { "stopped", {
            { 12, false, false, "" },
            { 12, false, true,  "fc@0 f2.02.00@0" },
            { 12, false, false, "" } } },
        { "its continue still waiting for the next sixteenth", {
            { 7,  false, false, "" },
            { 7,  true,  false, "f8@0" },
            { 8,  true,  true,  "fc@0 f2.02.00@0 f8@0" },
            { 9,  true,  false, "f8@0" }, { 10, true, false, "f8@0" }, { 11, true, false, "f8@0" },
            { 12, true,  false, "fb@0 f8@0" } } },
    };

    for (const auto& c : cases)
    {
        ClockDriver driver;

        // Stopped at the first step, or played up to it, without a jump.
        const auto& first = c.steps.front();
        // A zero-length stopped block sets where the song stands before the steps, so the steps
        // don't count as a jump.
        driver.run (transport (120.0, first.playing ? 0.0 : first.clock / 24.0, false), 0, 48000.0);

        for (int clock = 0; first.playing && clock < first.clock; ++clock)
            driver.run (transport (120.0, clock / 24.0, true), 1000, 48000.0);

        for (const auto& step : c.steps)
        {
            if (step.resendFirst)
                driver.clock.resendPosition();

            EXPECT_EQ (driver.run (transport (120.0, step.clock / 24.0, step.playing), 1000, 48000.0), step.expected)
                << c.name << ", clock " << step.clock;
        }
    }
}

TEST (MidiClockGenerator, LoopStopsBeforeTheEndThenResumesFromTheLoopStart)
{
    // Loop of one quarter note, 24 clocks of 1000 samples, played in blocks of one clock.
    ClockDriver driver;
    driver.run (looping (transport (120.0, 0.0, false), 0.0, 1.0), 0, 48000.0);

    juce::StringArray blocks;

    // block % 24 wraps ppq back to 0 at block 24, as a looping host would.
    for (int block = 0; block < 26; ++block)
        blocks.add (driver.run (looping (transport (120.0, (block % 24) / 24.0, true), 0.0, 1.0), 1000, 48000.0));

    EXPECT_EQ (blocks[0], "fb@0 f8@0");

    for (int block = 1; block < 23; ++block)
        EXPECT_EQ (blocks[block], "f8@0") << block;

    // The last clock before the loop end is followed by stop in the same block; at the loop start,
    // position 0, continue and a clock follow.
    EXPECT_EQ (blocks[23], "f8@0 fc@0");
    EXPECT_EQ (blocks[24], "f2.00.00@0 fb@0 f8@0");
    EXPECT_EQ (blocks[25], "f8@0");
}

TEST (MidiClockGenerator, ACountInHoldsTheContinueAndTheClocksUntilSongPositionZero)
{
    // 120 BPM at 48000 Hz: the song reaches 0 one quarter note, 24000 samples, into the play.
    ClockDriver driver;

    EXPECT_EQ (driver.run (transport (120.0, -1.0, false), 512, 48000.0), "fc@0 f2.00.00@0");
    EXPECT_EQ (driver.run (transport (120.0, -1.0, true), 23000, 48000.0), "");
    // This block starts 1000 samples before ppq 0, so continue and the first clock wait until
    // sample 1000. From −0.5 the song reaches 0 after 12000 samples.
    EXPECT_EQ (driver.run (transport (120.0, -1.0 + 23000.0 / 24000.0, true), 3000, 48000.0), "fb@1000 f8@1000 f8@2000");

    // Moved to a negative position while playing: stop, song position 0, and again nothing until 0.
    EXPECT_EQ (driver.run (transport (120.0, -0.5, true), 12500, 48000.0), "fc@0 f2.00.00@0 fb@12000 f8@12000");
}

TEST (MidiClockGenerator, DisabledGeneratorKeepsTransportMessagesButSendsNoClocks)
{
    ClockDriver driver;
    driver.clock.enabled = false;

    EXPECT_EQ (driver.run (transport (120.0, 0.0, false), 512, 44100.0), "fc@0 f2.00.00@0");
    EXPECT_EQ (driver.run (transport (120.0, 0.0, true), 512, 44100.0), "fb@0");
    EXPECT_EQ (driver.run (transport (120.0, 512.0 / 22050.0, true), 512, 44100.0), "");
}

TEST (MidiClockGenerator, UnusableTempoOrRateProducesNothingAndLeavesTheStateAsItWas)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case { double bpm, ppq, sampleRate; };

    const Case cases[] =
    {
        { 0.0, 0.5, 48000.0 }, { -120.0, 0.5, 48000.0 }, { nan, 0.5, 48000.0 }, { inf, 0.5, 48000.0 },
        { 120.0, 0.5, 0.0 }, { 120.0, 0.5, -48000.0 }, { 120.0, nan, 48000.0 }, { 120.0, 1.0e300, 48000.0 },
    };

    for (const auto& c : cases)
    {
        ClockDriver undisturbed, disturbed;

        // Both drivers play the same first block; one then gets bad input and must match the other
        // on the following blocks.
        for (auto* driver : { &undisturbed, &disturbed })
            driver->play (120.0, 0.0, { 1000 }, 48000.0);

        EXPECT_EQ (disturbed.run (transport (c.bpm, c.ppq, true), 1000, c.sampleRate), "") << c.bpm << " " << c.ppq << " " << c.sampleRate;
        EXPECT_EQ (disturbed.play (120.0, 1000.0 / 24000.0, { 1000, 1000 }, 48000.0),
                   undisturbed.play (120.0, 1000.0 / 24000.0, { 1000, 1000 }, 48000.0));
    }
}

TEST (MidiClockGenerator, TickTooShortToCountSendsNoClocksButStillContinues)
{
    ClockDriver driver;
    driver.run (transport (1.0e7, 0.0, false), 0, 44100.0);
    // At 10 million BPM and 44100 Hz a quarter note is about 0.26 samples, so a clock spans far
    // less than one sample.
    EXPECT_EQ (driver.run (transport (1.0e7, 0.0, true), 64, 44100.0), "fb@0");
}

TEST (MidiClockGenerator, ClockGridHoldsBeyondThirtyTwoBitsOfSamples)
{
    // Five billion samples in, at 48000 Hz: more than eight hours at 120 BPM.
    const auto blockStart = 5'000'000'000.0 - 100.0;
    // The block starts 100 samples before a multiple of 1000, and the next one, at 5000001948, 52
    // before one, so clocks fall at 100 and 52.
    const auto ppq = blockStart / 24000.0;

    ClockDriver driver;
    driver.run (transport (120.0, ppq, false), 0, 48000.0);
    EXPECT_EQ (driver.run (transport (120.0, ppq, true), 2048, 48000.0), "f8@100 f8@1100");
    EXPECT_EQ (driver.run (transport (120.0, ppq + 2048.0 / 24000.0, true), 2048, 48000.0), "f8@52 f8@1052");
}
