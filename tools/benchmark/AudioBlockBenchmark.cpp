// Measures the processor's audio block with its MIDI ports on virtual devices. Three
// tables: per scenario, sample rate and block size, the time per block and the heap
// allocations made on the audio thread (blocks back to back first, then in real time as
// from a host, on a thread at real-time priority where the system grants it; with an
// editor open, the blocks run on a thread of their own while the main thread serves the
// editor's messages, as in a host; the host's automation calls setParameter on the audio
// thread before each block, as Ardour's does, and is counted with it); the clock's own cost per block;
// and how the clock lies against the host over five minutes, every clock compared with the
// sample at which the song reaches its point of the grid. Run it by hand: it is built with
// the tests but not run by them.
// ONLY=<part of a scenario name> and BLOCK=<size> narrow the first table; ACCURACY=0 skips the last.

#include "AllocationCounter.h"
#include "HostEvents.h"
#include "audio/KorvexAudioProcessor.h"
#include "audio/MidiClockGenerator.h"
#include "ScriptedHostRun.h"
#include "TestPlayHeads.h"
#include "VirtualMidiDevices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** Runs the calling thread at real-time priority, as hosts run their audio thread,
        while it exists; where the system refuses, the thread stays as it was. */
    class ScopedRealTimePriority
    {
    public:
        ScopedRealTimePriority()
        {
            pthread_getschedparam (pthread_self(), &previousPolicy, &previous);
            const sched_param realTime { sched_get_priority_min (SCHED_FIFO) + 10 };
            granted = pthread_setschedparam (pthread_self(), SCHED_FIFO, &realTime) == 0;
        }

        ~ScopedRealTimePriority()
        {
            if (granted)
                pthread_setschedparam (pthread_self(), previousPolicy, &previous);
        }

        bool granted = false;

    private:
        int previousPolicy = SCHED_OTHER;
        sched_param previous {};
    };

    struct Scenario
    {
        const char* name;
        double bpm;           // 0: transport stopped
        bool hostEvents;      // 64 host MIDI events in every block
        bool programChange;   // a host program change in every block
        bool automation;      // a sound parameter, the modulation wheel and pitch bend set before every block
        bool midiInput;       // the synthesizer sends 2000 messages/s, drained meanwhile
        bool editor;          // an editor is open: the blocks run on a thread of their own,
                              // and the events they post reach the message thread
    };

    const Scenario scenarios[] =
    {
        { "idle",                  0.0,   false, false, false, false, false },
        { "clock 120 BPM loop",    120.0, false, false, false, false, false },
        { "clock 300 BPM loop",    300.0, false, false, false, false, false },
        { "clock + 64 events",     120.0, true,  false, false, false, false },
        { "MIDI input 2000/s",     0.0,   false, false, false, true,  false },
        { "64 events + editor",    120.0, true,  false, false, false, true },
        { "program change",        120.0, false, true,  false, false, false },
        { "program ch. + editor",  120.0, false, true,  false, false, true },
        { "automation",            120.0, false, false, true,  false, false },
        { "automation + editor",   120.0, false, false, true,  false, true },
    };

    struct Result
    {
        int numBlocks = 0;
        double backToBackMedianUs = 0, medianUs = 0, p99Us = 0, maxUs = 0;
        double allocationsPerBlock = 0;
        long messagesSent = 0;
        int messagesDropped = 0;
        bool realTime = false;
    };

    /** What a host's automation sets before a block: values that change every block. */
    void automate (KorvexAudioProcessor& processor, int blockNumber)
    {
        const auto step = (float) (blockNumber & 63) / 127.0f;
        processor.setParameter (15, step * 2.0f);
        processor.setParameter (HostParameter::modWheel, step);
        processor.setParameter (HostParameter::pitchBend, step);
    }

    double percentile (std::vector<double> values, double fraction)
    {
        const auto index = (size_t) std::min ((double) values.size() - 1.0, fraction * (double) values.size());
        std::nth_element (values.begin(), values.begin() + (long) index, values.end());
        return values[index];
    }

    Result run (const Scenario& scenario, double sampleRate, int blockSize)
    {
        VirtualMidiDevices devices;
        devices.inputs.add ({ "Benchmark In", "in" });
        devices.outputs.add ({ "Benchmark Out", "out" });

        std::atomic<long> messagesSent { 0 };
        devices.connectReceiver ("out", [&] (const WireMessage&) { ++messagesSent; });

        KorvexAudioProcessor processor (devices);
        auto& model = processor.getModel();
        model.selectInputPort (1);
        model.selectOutputPort (1);
        model.clockOutput = true;

        LoopingPlayHead playHead;
        playHead.playing = scenario.bpm > 0.0;
        playHead.bpm = playHead.playing ? scenario.bpm : 120.0;
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        std::atomic<bool> inputRunning { scenario.midiInput };
        std::thread input, drain;

        if (scenario.midiInput)
        {
            input = std::thread ([&]
            {
                for (auto next = Clock::now(); inputRunning; next += std::chrono::microseconds (500))
                {
                    devices.deliverToInput ("in", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
                    std::this_thread::sleep_until (next);
                }
            });

            drain = std::thread ([&]
            {
                while (inputRunning)
                {
                    model.takeEvents();
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                }
            });
        }

        // First back to back, as fast as the blocks go: their cost with everything in the
        // caches. Then in real time, as a host calls: half a second of audio, at least 100
        // blocks for the percentiles, at most 2000.
        const auto numBlocks = juce::jlimit (100, 2000, (int) (0.5 * sampleRate / blockSize));
        const auto warmUpBlocks = 32, backToBackBlocks = 200;
        const auto blockMs = blockSize * 1000.0 / sampleRate;
        const auto spinMs = 0.2;

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        std::vector<double> times, backToBackTimes;
        times.reserve ((size_t) numBlocks);
        backToBackTimes.reserve ((size_t) backToBackBlocks);
        long allocations = 0;
        double nextBlockMs = 0.0;
        bool realTime = false;

        const auto measureBlocks = [&]
        {
            ScopedRealTimePriority priority;
            realTime = priority.granted;

            for (int block = -warmUpBlocks - backToBackBlocks; block < numBlocks; ++block)
            {
                midi.clear();

                if (scenario.hostEvents)
                    addHostEvents (midi, blockSize, block);

                if (scenario.programChange)
                    midi.addEvent (juce::MidiMessage::programChange (1, block & 127), blockSize / 2);

                // The wait sleeps, then spins its last stretch: a thread at real-time priority
                // that never sleeps is held up by the system for tens of milliseconds every second.
                if (block == 0)
                    nextBlockMs = preciseNowMs() + 2.0 * blockMs + 20.0;   // what the fast blocks queued has gone out

                if (block >= 0)
                {
                    std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (nextBlockMs - spinMs - preciseNowMs()));

                    while (preciseNowMs() < nextBlockMs) {}
                }

                const auto allocationsBefore = AllocationCounter::getCount();
                AllocationCounter::countOnThisThread (true);
                const auto start = Clock::now();

                if (scenario.automation)
                    automate (processor, block);

                processor.processBlock (audio, midi);
                const auto end = Clock::now();
                AllocationCounter::countOnThisThread (false);

                const auto blockUs = std::chrono::duration<double, std::micro> (end - start).count();

                if (block >= -backToBackBlocks && block < 0)
                    backToBackTimes.push_back (blockUs);

                if (block >= 0)
                {
                    times.push_back (blockUs);
                    allocations += AllocationCounter::getCount() - allocationsBefore;
                    nextBlockMs += blockMs;
                }

                playHead.advance (blockSize, sampleRate);
            }
        };

        if (scenario.editor)
        {
            model.aboutShown = true;
            const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            std::atomic<bool> measured { false };
            std::thread audioThread ([&] { measureBlocks(); measured = true; });

            while (! measured)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            audioThread.join();
        }
        else
        {
            measureBlocks();
        }

        inputRunning = false;

        for (auto* thread : { &input, &drain })
            if (thread->joinable())
                thread->join();

        // The blocks back to back ran ahead of the counter, and their messages with them, at most
        // by the timeline's largest lead; then every message is due within a block and the delay.
        const auto lastDueMs = AudioBlockTimeline::largestLeadMs + 2.0 * blockMs + model.getOutputDelayMs();
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (lastDueMs + 50.0));
        processor.releaseResources();

        Result result;
        result.numBlocks = numBlocks;
        result.realTime = realTime;
        result.maxUs = *std::max_element (times.begin(), times.end());
        result.p99Us = percentile (times, 0.99);
        result.medianUs = percentile (times, 0.5);
        result.backToBackMedianUs = percentile (backToBackTimes, 0.5);
        result.allocationsPerBlock = (double) allocations / numBlocks;
        result.messagesSent = messagesSent;
        result.messagesDropped = model.getPorts().getNumMessagesDropped();

        devices.connectReceiver ("out", {});
        return result;
    }

    void printBlockTimes()
    {
        std::printf ("The audio block. Hot: the median over 200 blocks back to back; the other times for blocks in\n"
                     "real time, the host's automation before them included. Allocs: heap allocations on the audio\n"
                     "thread per block. Sent: the messages that reached the synthesizer's port; dropped: the messages\n"
                     "that found the outbox full.\n\n");
        std::printf ("%-20s %7s %5s %6s %8s %9s %9s %9s %8s %7s %7s\n", "scenario", "rate", "block", "blocks",
                     "hot us", "median us", "p99 us", "max us", "allocs", "sent", "dropped");

        for (const auto& scenario : scenarios)
        {
            if (getenv ("ONLY") != nullptr && ! juce::String (scenario.name).contains (getenv ("ONLY")))
                continue;

            for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
                for (auto blockSize : { 32, 64, 128, 256, 512, 1024, 2048 })
                {
                    if (getenv ("BLOCK") != nullptr && blockSize != atoi (getenv ("BLOCK")))
                        continue;

                    const auto r = run (scenario, rate, blockSize);
                    std::printf ("%-20s %7.0f %5d %6d %8.2f %9.2f %9.2f %9.2f %8.3f %7ld %7d%s\n",
                                 scenario.name, rate, blockSize, r.numBlocks, r.backToBackMedianUs, r.medianUs, r.p99Us, r.maxUs,
                                 r.allocationsPerBlock, r.messagesSent, r.messagesDropped,
                                 r.realTime ? "" : " (not at real-time priority)");
                    std::fflush (stdout);
                }
        }
    }

    /** The clock generator alone, round a loop at 120 BPM, at 44100 Hz in blocks of 2048. */
    void printClockCost()
    {
        constexpr double rate = 44100.0;
        constexpr int blockSize = 2048, numBlocks = 20000, blocksPerSample = 100;

        MidiClockGenerator clock;
        LoopingPlayHead playHead;
        juce::MidiBuffer out;
        out.ensureSize (2048);
        std::vector<double> nsPerBlock;

        for (int sample = 0; sample < numBlocks / blocksPerSample; ++sample)
        {
            const auto start = Clock::now();

            for (int block = 0; block < blocksPerSample; ++block)
            {
                out.clear();
                clock.generate (*playHead.getPosition(), out, blockSize, rate);
                playHead.advance (blockSize, rate);
            }

            nsPerBlock.push_back (std::chrono::duration<double, std::nano> (Clock::now() - start).count() / blocksPerSample);
        }

        std::printf ("\nThe clock's own cost per block at 44100 Hz and 2048 samples (120 BPM round a loop of one bar, about\n"
                     "2 clocks a block), over %d blocks back to back: median %.0f ns, slowest hundred blocks %.0f ns a block.\n",
                     numBlocks, percentile (nsPerBlock, 0.5), *std::max_element (nsPerBlock.begin(), nsPerBlock.end()));
    }

    /** Five minutes of play through the processor: each clock's due time, on the host's
        sample count, against the sample at which the song reaches its grid point. */
    void printClockAccuracy()
    {
        const std::vector<int> varyingBlocks { 512, 128, 512, 37, 1024, 2048, 1, 300, 64, 919, 0, 256 };

        struct Host
        {
            const char* name;
            std::vector<int> blocks;
            int bufferSamples;
        };

        const Host hosts[] =
        {
            { "32",                   { 32 },        0 },
            { "2048",                 { 2048 },      0 },
            { "varying",              varyingBlocks, 0 },
            { "varying, 2048 at once", varyingBlocks, 2048 },
        };

        std::printf ("\nThe clock at the synthesizer over 5 minutes of play, with the output delay taken off. Error: of each\n"
                     "clock's due time against the first sample at which the song reaches its point of the 24-per-quarter\n"
                     "grid, in samples (latency is the error's range); drift: the error of the last clock, in clocks.\n"
                     "Receiver: clocks at which a receiver following the messages was off the host's clock.\n\n");
        std::printf ("%7s %6s %-22s %7s %7s %11s %9s %14s %9s\n", "rate", "BPM", "blocks", "clocks", "ideal",
                     "worst error", "drift", "latency", "receiver");

        for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
            for (auto bpm : { 97.3, 120.0, 128.0, 140.0 })
                for (const auto& host : hosts)
                {
                    ScriptedHostRun run (rate, host.blocks, host.bufferSamples);
                    run.play ({ { 0.05, bpm, false }, { 300.0, bpm } });
                    const auto report = run.follow();
                    const auto samplesPerClock = rate * 60.0 / bpm / 24.0;

                    std::printf ("%7.0f %6.1f %-22s %7d %7d %11.2f %9.3f %6.0f..%-6.0f %9d%s\n", rate, bpm, host.name,
                                 (int) report.heardClocks, (int) report.idealClocks, report.worstErrorSamples,
                                 report.lastErrorSamples / samplesPerClock, report.smallestErrorSamples, report.largestErrorSamples,
                                 report.receiverOffByATick, report.isExact() ? "" : "  NOT EXACT");
                    std::fflush (stdout);
                }
    }
}

int main()
{
    // The processor reads and writes its data files under HOME: keep them away from the user's.
    auto home = juce::File::createTempFile ("korvex-benchmark");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;

        printBlockTimes();
        printClockCost();

        if (getenv ("ACCURACY") == nullptr || atoi (getenv ("ACCURACY")) != 0)
            printClockAccuracy();
    }

    home.deleteRecursively();
    return 0;
}
