// The clock generator played through scripted transports: every timing clock compared
// with the sample at which the song reaches its point of the 24-per-quarter grid, and a
// receiver that follows the messages compared with the host at every clock it counts.

#include "audio/MidiClockGenerator.h"
#include "ScriptedTransport.h"

#include <gtest/gtest.h>

namespace
{
    using Part = ScriptedTransport::Part;

    // Block sizes for the transport, used in this order. The list mixes sizes that are not powers
    // of two (37, 300, 919) with a 1-sample and a 0-sample entry, so clocks must also land right
    // when a block is tiny or empty.
    const std::vector<int> varyingBlocks { 512, 128, 512, 37, 1024, 2048, 1, 300, 64, 919, 0, 256 };
    // At 44100 Hz and 120 BPM a clock falls every 44100 / (120 * 24 / 60) = 918.75 samples, so the
    // grid points are mostly between samples.
    const double sampleRates[] = { 44100.0, 48000.0, 88200.0, 96000.0 };
    const double tempi[] = { 97.3, 120.0, 128.0, 140.0 };

    // Labels a block list for failure messages: { 512 } gives "512-sample blocks" and any longer
    // list gives "varying blocks".
    juce::String blocksName (const std::vector<int>& blocks)
    {
        return blocks.size() == 1 ? juce::String (blocks.front()) + "-sample blocks" : juce::String ("varying blocks");
    }

    /** Plays the script through a generator; what it produced, in order, on the run's sample count. */
    ClockReport follow (double sampleRate, const std::vector<int>& blocks, const std::vector<Part>& script)
    {
        ScriptedTransport transport (sampleRate, blocks);
        MidiClockGenerator clock;
        std::vector<HeardMessage> heard;
        juce::MidiBuffer out;

        // The buffer is cleared before each call, so only the messages of the current block are
        // read back.
        transport.play (script, [&] (const ScriptedTransport::Block& block)
        {
            out.clear();
            clock.generate (block.position, out, block.numSamples, sampleRate);

            for (const auto metadata : out)
            {
                // A position of 0 is accepted on its own, so a message at the start of a 0-sample
                // block still passes. Any other position must lie inside the block.
                EXPECT_TRUE (metadata.samplePosition == 0 || metadata.samplePosition < block.numSamples)
                    << "outside its block at sample " << block.start;
                // Block offsets become absolute sample numbers, and the raw bytes are copied, so
                // the report can compare the messages against the whole run.
                heard.push_back ({ block.start + metadata.samplePosition, { metadata.data, metadata.data + metadata.numBytes } });
            }
        });

        // The heard messages are scored against the clocks the transport says the song should have
        // produced.
        return followClock (transport.idealClocks, heard);
    }

    /** The host stands for a moment, then plays from its position for the given time. */
    std::vector<Part> standThenPlay (double bpm, double seconds)
    {
        // The transport stands still for 0.05 seconds before playing, so the generator also meets
        // a stopped transport before the first clock.
        return { { 0.05, bpm, false }, { seconds, bpm, true } };
    }
}

TEST (MidiClockGrid, FiveMinutesOfPlayKeepEveryClockOnItsSampleAtEveryRateTempoAndBlockSize)
{
    for (auto rate : sampleRates)
        for (auto bpm : tempi)
            for (const auto& blocks : { std::vector<int> { 32 }, std::vector<int> { 512 }, std::vector<int> { 2048 }, varyingBlocks })
            {
                // The 300-second run is the five minutes in the test name.
                const auto report = follow (rate, blocks, standThenPlay (bpm, 300.0));
                EXPECT_TRUE (report.isExact()) << rate << " Hz, " << bpm << " BPM, " << blocksName (blocks) << ": " << report.describe();
                // Five minutes at 24 clocks per quarter: at 120 BPM that is 120 * 5 * 24 = 14400
                // clocks. ceil covers a product that comes out fractional, such as 97.3 BPM.
                EXPECT_EQ (report.idealClocks, (size_t) std::ceil (bpm * 5.0 * 24.0)) << rate << " Hz, " << bpm << " BPM";
            }
}

TEST (MidiClockGrid, ATempoChangeLosesNoClock)
{
    // Parts after the first give only length and tempo, so they play. One of them runs at 300 BPM
    // for 0.4 seconds, a short, fast stretch between slower ones.
    const std::vector<Part> script
    {
        { 0.05, 120.0, false }, { 7.3, 120.0 }, { 6.1, 140.0 }, { 5.0, 97.3 }, { 3.3, 128.0 }, { 0.4, 300.0 }, { 2.0, 60.0 },
    };

    for (auto rate : sampleRates)
        for (const auto& blocks : { std::vector<int> { 512 }, varyingBlocks })
        {
            const auto report = follow (rate, blocks, script);
            EXPECT_TRUE (report.isExact()) << rate << " Hz, " << blocksName (blocks) << ": " << report.describe();
        }
}

TEST (MidiClockGrid, AFollowingReceiverStaysOnTheHostsClockThroughStopsRelocationsAndLoops)
{
    // what names the case in failure messages. Parts with a fourth value start from that position,
    // where negative values are the before-the-song cases. A fifth value gives the loop bounds.
    struct Case { const char* what; std::vector<Part> script; };

    const Case cases[] =
    {
        { "stop and resume, then a start elsewhere",
          { { 0.05, 120.0, false }, { 3.0 }, { 0.5, 120.0, false }, { 3.0 }, { 0.3, 120.0, false },
            { 0.2, 120.0, false, 7.37 }, { 2.0 } } },
        { "relocations while playing",
          { { 0.05, 120.0, false }, { 2.0 }, { 2.0, 120.0, true, 13.1 }, { 2.0, 120.0, true, 2.0 },
            { 2.0, 120.0, true, 5.0417 }, { 1.0, 120.0, true, 0.3 } } },
        { "loop on the sixteenth grid",      { { 0.05, 120.0, false }, { 20.0, 120.0, true, {}, { 4.0, 8.0 } } } },
        { "loop off the sixteenth grid",     { { 0.05, 120.0, false, 1.3 }, { 20.0, 120.0, true, {}, { 1.3, 3.7 } } } },
        { "loop within one sixteenth",       { { 0.05, 120.0, false, 2.05 }, { 5.0, 120.0, true, {}, { 2.05, 2.2 } } } },
        { "count-in from before the song",   { { 0.05, 120.0, false, -4.0 }, { 5.0 } } },
        { "pre-roll off the grid, relocated back before the song while playing",
          { { 0.05, 120.0, false, -2.3 }, { 3.0 }, { 2.0, 120.0, true, -0.71 } } },
    };

    for (const auto& c : cases)
        for (auto rate : sampleRates)
            for (auto bpm : tempi)
                for (const auto& blocks : { std::vector<int> { 32 }, std::vector<int> { 512 }, std::vector<int> { 2048 }, varyingBlocks })
                {
                    // The script is copied so every tempo can be written over it. Only the tempo
                    // changes; positions, loops and play flags stay as the case gives them.
                    auto script = c.script;

                    for (auto& part : script)
                        part.bpm = bpm;

                    // Each case runs at 4 rates × 4 tempi × 4 block lists, 64 runs in all.
                    const auto report = follow (rate, blocks, script);
                    EXPECT_TRUE (report.isExact()) << c.what << ", " << rate << " Hz, " << bpm << " BPM, " << blocksName (blocks)
                                                   << ": " << report.describe();
                }
}
