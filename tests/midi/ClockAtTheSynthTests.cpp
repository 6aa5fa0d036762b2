// The plug-in played through scripted transports with the clock on, as the synthesizer
// hears it: every timing clock due on the sample at which the song reaches its point of
// the 24-per-quarter grid, every message due within the block that sent it, none due
// before one sent earlier, and a receiver following the messages never off the host.

#include "ScriptedHostRun.h"

#include <gtest/gtest.h>

namespace
{
    using Part = ScriptedTransport::Part;

    const std::vector<int> varyingBlocks { 512, 128, 512, 37, 1024, 2048, 1, 300, 64, 919, 0, 256 };

    struct Host
    {
        const char* name;
        std::vector<int> blocks;
        int bufferSamples;   // 0: each block handed over in its own time
    };

    const Host hosts[] =
    {
        { "varying blocks",                            varyingBlocks,     0 },
        { "2048-sample blocks",                        { 2048 },          0 },
        { "2048-sample buffers split into varying blocks", varyingBlocks, 2048 },
    };

    void expectExact (ScriptedHostRun& run, const juce::String& what)
    {
        const auto report = run.follow();
        EXPECT_TRUE (report.isExact()) << what << ": " << report.describe();
        EXPECT_EQ (run.messagesOutsideTheirBlock(), 0) << what;
    }
}

TEST (ClockAtTheSynth, FiveMinutesOfPlayStayOnTheGridWithoutLatencyAtEveryRate)
{
    // Each rate with a tempo, a host and an output delay of its own; the clock generator's
    // own tests go through every combination.
    struct Case { double sampleRate, bpm; const Host& host; int delayMs; };

    const Case cases[] =
    {
        { 44100.0, 120.0, hosts[0], 0 }, { 48000.0, 128.0, hosts[2], 3 }, { 88200.0, 140.0, hosts[1], 0 }, { 96000.0, 97.3, hosts[2], 11 },
    };

    for (const auto& c : cases)
    {
        ScriptedHostRun run (c.sampleRate, c.host.blocks, c.host.bufferSamples, c.delayMs);
        run.play ({ { 0.05, c.bpm, false }, { 300.0, c.bpm } });
        expectExact (run, juce::String (c.sampleRate) + " Hz, " + juce::String (c.bpm) + " BPM, " + c.host.name);
    }
}

TEST (ClockAtTheSynth, StopsRelocationsLoopsTempoChangesAndACountInKeepTheReceiverOnTheHost)
{
    const std::vector<Part> script
    {
        { 0.05, 120.0, false, -2.0 },                    // a count-in
        { 4.0, 120.0 },
        { 3.0, 140.0 },                                  // a tempo change
        { 0.5, 140.0, false },                           // stop, then resume
        { 3.0, 140.0 },
        { 2.0, 97.3, true, 13.1 },                       // relocated while playing, off the grid
        { 0.3, 97.3, false, 7.37 },                      // relocated while stopped
        { 8.0, 128.0, true, {}, { 7.37, 9.7 } },         // a loop off the sixteenth grid
        { 6.0, 128.0, true, 4.0, { 4.0, 6.0 } },         // a loop on it
    };

    for (auto rate : { 44100.0, 96000.0 })
        for (const auto& host : hosts)
        {
            ScriptedHostRun run (rate, host.blocks, host.bufferSamples, 5);
            run.play (script);
            expectExact (run, juce::String (rate) + " Hz, " + host.name);
        }
}
