// Times the processor's audio block in the scenarios that load it, counts the heap
// allocations the audio thread makes, and prints one line per scenario, sample rate
// and block size. Run it by hand: it is built with the tests but not run by them.

#include "AllocationCounter.h"
#include "KorvexAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** A host transport that moves on by each block and wraps around its loop. */
    struct BenchmarkPlayHead final : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            info.setIsPlaying (playing);
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints { 0.0, loopEnd });
            return info;
        }

        void advance (int numSamples, double sampleRate)
        {
            ppq += numSamples * bpm / 60.0 / sampleRate;

            if (ppq >= loopEnd)
                ppq -= loopEnd;
        }

        double bpm = 120.0, ppq = 0.0, loopEnd = 16.0;
        bool playing = false;
    };

    enum class Scenario { idle, hostMidi, midiInput };

    struct Result
    {
        double medianUs = 0, p99Us = 0, maxUs = 0, allocationsPerBlock = 0;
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

    Result run (Scenario scenario, double sampleRate, int blockSize, int numBlocks)
    {
        KorvexAudioProcessor processor;
        auto& model = processor.getModel();
        BenchmarkPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        std::atomic<bool> inputRunning { scenario == Scenario::midiInput };
        std::thread input, drain;

        if (scenario == Scenario::midiInput)
        {
            input = std::thread ([&]
            {
                for (auto next = Clock::now(); inputRunning; next += std::chrono::microseconds (500))
                {
                    model.queueNoteForHost (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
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

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::vector<double> times;
        times.reserve ((size_t) numBlocks);
        long allocations = 0;
        const auto warmUpBlocks = 64;

        for (int block = -warmUpBlocks; block < numBlocks; ++block)
        {
            midi.clear();

            if (scenario == Scenario::hostMidi)
                addHostEvents (midi, blockSize, block);

            const auto allocationsBefore = AllocationCounter::getCount();
            AllocationCounter::countOnThisThread (true);
            const auto start = Clock::now();
            processor.processBlock (audio, midi);
            const auto end = Clock::now();
            AllocationCounter::countOnThisThread (false);

            playHead.advance (blockSize, sampleRate);

            if (block >= 0)
            {
                times.push_back (std::chrono::duration<double, std::micro> (end - start).count());
                allocations += AllocationCounter::getCount() - allocationsBefore;
            }

            if (scenario == Scenario::midiInput)
                std::this_thread::sleep_for (std::chrono::microseconds (50));
        }

        inputRunning = false;

        for (auto* thread : { &input, &drain })
            if (thread->joinable())
                thread->join();

        processor.releaseResources();

        Result result;
        result.maxUs = *std::max_element (times.begin(), times.end());
        result.p99Us = percentile (times, 0.99);
        result.medianUs = percentile (times, 0.5);
        result.allocationsPerBlock = (double) allocations / numBlocks;
        return result;
    }

    const char* nameOf (Scenario scenario)
    {
        switch (scenario)
        {
            case Scenario::idle:      return "idle";
            case Scenario::hostMidi:  return "64 host events";
            case Scenario::midiInput: return "MIDI input 2000/s";
        }

        return "";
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

        std::printf ("%-20s %8s %6s %10s %10s %10s %12s\n", "scenario", "rate", "block", "median us", "p99 us", "max us", "allocs/block");

        for (auto scenario : { Scenario::idle, Scenario::hostMidi, Scenario::midiInput })
            for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
                for (auto blockSize : { 32, 64, 128, 256, 512, 1024, 2048 })
                {
                    const auto numBlocks = scenario == Scenario::midiInput ? 500 : 2000;
                    const auto r = run (scenario, rate, blockSize, numBlocks);
                    std::printf ("%-20s %8.0f %6d %10.2f %10.2f %10.2f %12.3f\n", nameOf (scenario), rate, blockSize,
                                 r.medianUs, r.p99Us, r.maxUs, r.allocationsPerBlock);
                }
    }

    home.deleteRecursively();
    return 0;
}
