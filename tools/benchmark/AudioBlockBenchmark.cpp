// Times the processor's audio block with its MIDI ports on virtual devices, in the
// scenarios that load it, one line per scenario, sample rate and block size: time per
// block, heap allocations per block on the audio thread (those of the MIDI output's
// own queueing counted apart), and how far each timing clock is due from its place on
// the clock grid. Blocks come back to back first, then in real time as from a host,
// on a thread at real-time priority where the system grants it. Run it by hand: it is
// built with the tests but not run by them.

#include "AllocationCounter.h"
#include "KorvexAudioProcessor.h"
#include "TestPlayHeads.h"
#include "VirtualMidiDevices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** The virtual devices, with what each output allocates while it queues counted
        apart: that is the MIDI output's own (JUCE's allocates a node per message). */
    class QueueCountingDevices final : public MidiDeviceLayer
    {
    public:
        explicit QueueCountingDevices (VirtualMidiDevices& d) : devices (d) {}

        double getMillisecondCounterHiRes() override                       { return devices.getMillisecondCounterHiRes(); }
        juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override    { return devices.getAvailableInputs(); }
        juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override   { return devices.getAvailableOutputs(); }

        std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override
        {
            return devices.openInput (identifier, callback);
        }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
        {
            auto output = devices.openOutput (identifier);
            return output != nullptr ? std::make_unique<Output> (std::move (output), *this) : nullptr;
        }

        /** Audio thread: what the outputs' queueing cost so far. */
        std::atomic<long> queueingAllocations { 0 }, queueingNs { 0 };

    private:
        class Output final : public MidiOutputPort
        {
        public:
            Output (std::unique_ptr<MidiOutputPort> o, QueueCountingDevices& d) : output (std::move (o)), owner (d) {}

            void startBackgroundThread() override     { output->startBackgroundThread(); }
            void stopBackgroundThread() override      { output->stopBackgroundThread(); }
            void clearAllPendingMessages() override   { output->clearAllPendingMessages(); }
            void sendNow (const juce::uint8* data, int numBytes) override   { output->sendNow (data, numBytes); }

            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double sampleRate) override
            {
                const auto before = AllocationCounter::getCount();
                const auto start = std::chrono::steady_clock::now();
                output->sendBlockOfMessages (buffer, startMs, sampleRate);
                owner.queueingNs += std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - start).count();
                owner.queueingAllocations += AllocationCounter::getCount() - before;
            }

        private:
            std::unique_ptr<MidiOutputPort> output;
            QueueCountingDevices& owner;
        };

        VirtualMidiDevices& devices;
    };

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
        double bpm;        // 0: transport stopped
        bool hostEvents;   // 64 host MIDI events in every block
        bool midiInput;    // the synthesizer sends 2000 messages/s, drained meanwhile
    };

    const Scenario scenarios[] =
    {
        { "idle",               0.0,   false, false },
        { "clock 120 BPM loop", 120.0, false, false },
        { "clock 300 BPM loop", 300.0, false, false },
        { "clock + 64 events",  120.0, true,  false },
        { "MIDI input 2000/s",  0.0,   false, true },
    };

    struct Result
    {
        int numBlocks = 0;
        double medianUs = 0, p99Us = 0, maxUs = 0, ownAllocationsPerBlock = 0, queueingAllocationsPerBlock = 0;
        double ownMedianUs = 0, ownP99Us = 0, backToBackMedianUs = 0;   // without the output's queueing
        double worstClockErrorUs = 0;
        int clocksChecked = 0, clocksMissing = 0, clocksExtra = 0;
        bool realTime = false;
    };

    /** One measured block: when the processor had it, and the transport of the block
        before, which its clock is generated from. */
    struct BlockRecord
    {
        double startMs = 0, endMs = 0;
        double clockPpq = 0;
        int clockSamples = 0;
    };

    struct HeardClock
    {
        double queuedAtMs, dueMs;
    };

    double percentile (std::vector<double>& values, double fraction)
    {
        const auto index = (size_t) std::min ((double) values.size() - 1.0, fraction * (double) values.size());
        std::nth_element (values.begin(), values.begin() + (long) index, values.end());
        return values[index];
    }

    void addHostEvents (juce::MidiBuffer& midi, int numSamples, int blockNumber)
    {
        // 64 events: notes on and off, controllers that go on and ones that do not, pitch bend.
        for (int i = 0; i < 16; ++i)
        {
            const auto position = numSamples * i / 16;
            const auto note = 36 + (blockNumber + i) % 48;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), position);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, i % 2 == 0 ? 1 : 74, i * 8), position);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + i * 100), position);
        }
    }

    /** Each timing clock's due time against its place on the grid the clock keeps:
        every tick-th sample counted from song position 0, within the block whose
        transport it comes from, from the moment the processor had the block on, plus
        the output delay. Clocks are matched to their blocks by when they were queued. */
    void checkClocks (const std::vector<BlockRecord>& blocks, std::vector<HeardClock> heard,
                      double bpm, double sampleRate, int delayMs, Result& result)
    {
        const auto samplesPerQuarter = 60.0 / bpm * sampleRate;
        const auto tick = (juce::int64) std::nearbyint (sampleRate * 60.0 / (bpm * 24.0));
        std::sort (heard.begin(), heard.end(), [] (const HeardClock& a, const HeardClock& b)
                   { return a.queuedAtMs < b.queuedAtMs || (a.queuedAtMs == b.queuedAtMs && a.dueMs < b.dueMs); });

        auto next = heard.begin();

        for (const auto& block : blocks)
        {
            // Clocks queued before this block belong to no measured block.
            while (next != heard.end() && next->queuedAtMs < block.startMs)
                ++next;

            const auto start = (juce::int64) std::floor (block.clockPpq * samplesPerQuarter + 0.5);
            auto sample = ((start + tick - 1) / tick) * tick;

            for (; next != heard.end() && next->queuedAtMs <= block.endMs; ++next, sample += tick)
            {
                if (sample >= start + block.clockSamples)
                {
                    ++result.clocksExtra;
                    continue;
                }

                const auto idealMs = block.startMs + delayMs + (double) (sample - start) * 1000.0 / sampleRate;
                result.worstClockErrorUs = std::max (result.worstClockErrorUs, std::abs (next->dueMs - idealMs) * 1000.0);
                ++result.clocksChecked;
            }

            if (sample < start + block.clockSamples)
                result.clocksMissing += (int) ((start + block.clockSamples - 1 - sample) / tick + 1);
        }
    }

    Result run (const Scenario& scenario, double sampleRate, int blockSize)
    {
        VirtualMidiDevices devices;
        devices.inputs.add ({ "Benchmark In", "in" });
        devices.outputs.add ({ "Benchmark Out", "out" });
        QueueCountingDevices countingDevices (devices);

        std::mutex heardLock;
        std::vector<HeardClock> heard;
        heard.reserve (1 << 20);
        devices.connectReceiver ("out", [&] (const WireMessage& m)
        {
            if (m.bytes.getSize() == 1 && (juce::uint8) m.bytes[0] == 0xf8)
            {
                const std::lock_guard<std::mutex> sl (heardLock);
                heard.push_back ({ m.queuedAtMs, m.dueMs });
            }
        });

        KorvexAudioProcessor processor (countingDevices);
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
        std::vector<double> times, ownTimes, backToBackTimes;
        times.reserve ((size_t) numBlocks);
        ownTimes.reserve ((size_t) numBlocks);
        backToBackTimes.reserve ((size_t) backToBackBlocks);
        std::vector<BlockRecord> records;
        records.reserve ((size_t) numBlocks);
        long ownAllocations = 0, queueingAllocations = 0;
        double clockPpq = 0.0, nextBlockMs = 0.0;
        int clockSamples = 0;
        auto priority = std::make_unique<ScopedRealTimePriority>();
        const auto realTime = priority->granted;

        for (int block = -warmUpBlocks - backToBackBlocks; block < numBlocks; ++block)
        {
            midi.clear();

            if (scenario.hostEvents)
                addHostEvents (midi, blockSize, block);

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
            const auto queueingBefore = countingDevices.queueingAllocations.load();
            const auto queueingNsBefore = countingDevices.queueingNs.load();
            AllocationCounter::countOnThisThread (true);
            const auto startMs = preciseNowMs();
            const auto start = Clock::now();
            processor.processBlock (audio, midi);
            const auto end = Clock::now();
            const auto endMs = preciseNowMs();
            AllocationCounter::countOnThisThread (false);

            const auto blockUs = std::chrono::duration<double, std::micro> (end - start).count();
            const auto ownUs = blockUs - (double) (countingDevices.queueingNs.load() - queueingNsBefore) / 1000.0;

            if (block >= -backToBackBlocks && block < 0)
                backToBackTimes.push_back (ownUs);

            if (block >= 0)
            {
                const auto queueing = countingDevices.queueingAllocations.load() - queueingBefore;
                times.push_back (blockUs);
                ownTimes.push_back (ownUs);
                queueingAllocations += queueing;
                ownAllocations += AllocationCounter::getCount() - allocationsBefore - queueing;
                records.push_back ({ startMs, endMs, clockPpq, clockSamples });
                nextBlockMs += blockMs;
            }

            clockPpq = playHead.ppq;
            clockSamples = blockSize;
            playHead.advance (blockSize, sampleRate);
        }

        priority.reset();
        inputRunning = false;

        for (auto* thread : { &input, &drain })
            if (thread->joinable())
                thread->join();

        // Every clock queued is due within a block and the delay; let them all arrive.
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (2.0 * blockMs + model.getOutputDelayMs() + 50.0));
        processor.releaseResources();

        Result result;
        result.numBlocks = numBlocks;
        result.realTime = realTime;
        result.maxUs = *std::max_element (times.begin(), times.end());
        result.p99Us = percentile (times, 0.99);
        result.medianUs = percentile (times, 0.5);
        result.backToBackMedianUs = percentile (backToBackTimes, 0.5);
        result.ownMedianUs = percentile (ownTimes, 0.5);
        result.ownP99Us = percentile (ownTimes, 0.99);
        result.ownAllocationsPerBlock = (double) ownAllocations / numBlocks;
        result.queueingAllocationsPerBlock = (double) queueingAllocations / numBlocks;

        {
            const std::lock_guard<std::mutex> sl (heardLock);

            if (playHead.playing)
                checkClocks (records, heard, scenario.bpm, sampleRate, model.getOutputDelayMs(), result);
        }

        devices.connectReceiver ("out", {});
        return result;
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

        std::printf ("Clock error: the largest distance of a timing clock's due time from its place on the grid;\n"
                     "the bound is one sample period plus 0.1 ms. Own: the block without the MIDI output's queueing;\n"
                     "hot own: its median over 200 blocks back to back. The other figures are for blocks in real time.\n"
                     "Allocations per block: the block's own, then the MIDI output's queueing.\n\n");
        std::printf ("%-20s %7s %5s %6s %8s %9s %9s %9s %9s %9s %8s %8s %10s %8s %7s\n", "scenario", "rate", "block", "blocks",
                     "hot own", "median us", "p99 us", "max us", "own med", "own p99", "allocs", "queueing", "clock err", "bound", "clocks");

        for (const auto& scenario : scenarios)
            if (getenv ("ONLY") == nullptr || juce::String (scenario.name).contains (getenv ("ONLY")))
            for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
                for (auto blockSize : { 32, 64, 128, 256, 512, 1024, 2048 })
                if (getenv ("BLOCK") == nullptr || blockSize == atoi (getenv ("BLOCK")))
                {
                    const auto r = run (scenario, rate, blockSize);
                    std::printf ("%-20s %7.0f %5d %6d %8.2f %9.2f %9.2f %9.2f %9.2f %9.2f %8.3f %8.3f",
                                 scenario.name, rate, blockSize, r.numBlocks, r.backToBackMedianUs, r.medianUs, r.p99Us, r.maxUs,
                                 r.ownMedianUs, r.ownP99Us, r.ownAllocationsPerBlock, r.queueingAllocationsPerBlock);

                    if (scenario.bpm > 0.0)
                    {
                        const auto boundUs = 1.0e6 / rate + 100.0;
                        std::printf (" %8.2f us %5.1f us %5d%s", r.worstClockErrorUs, boundUs, r.clocksChecked,
                                     r.worstClockErrorUs <= boundUs && r.clocksMissing == 0 && r.clocksExtra == 0 ? "" : " OUT OF BOUND");

                        if (r.clocksMissing != 0 || r.clocksExtra != 0)
                            std::printf (" (%d missing, %d extra)", r.clocksMissing, r.clocksExtra);
                    }

                    std::printf ("%s\n", r.realTime ? "" : " (not at real-time priority)");
                    std::fflush (stdout);
                }
    }

    home.deleteRecursively();
    return 0;
}
