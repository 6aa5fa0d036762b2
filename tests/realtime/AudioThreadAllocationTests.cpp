// The host's audio thread must not allocate: the processor's blocks and the host's
// automation between them, counted once the plug-in has settled, with the editor
// open on the message thread or not.

#include "AllocationCounter.h"
#include "HostEvents.h"
#include "KorvexAudioProcessorEditor.h"
#include "LinkFixture.h"
#include "TestPlayHeads.h"

#include <thread>

namespace
{
    struct Scenario
    {
        const char* what;
        bool playing;         // the transport plays and the clock runs
        bool hostEvents;      // 64 host MIDI events in every block
        bool programChange;   // a host program change in every block
        bool automation;      // host parameters set before every block
        bool editor;
    };

    /** A host's automation: a sound parameter, a switch, the program, the modulation
        wheel, a note's aftertouch, pitch bend and channel pressure, new values each block. */
    void automate (KorvexAudioProcessor& processor, int blockNumber)
    {
        const auto step = (float) (blockNumber % 64) / 127.0f;

        for (const auto index : { 15, 40, HostParameter::program, HostParameter::modWheel, HostParameter::firstAftertouch + 60,
                                  HostParameter::pitchBend, HostParameter::channelPressure })
            processor.setParameter (index, step);
    }

    /** Plays blocks on a thread of its own, as a host's audio thread, while this thread
        serves the message loop, and returns the heap allocations made on it in the
        counted blocks. */
    long allocationsOnTheAudioThread (const Scenario& scenario)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 256, warmUpBlocks = 64, countedBlocks = 512;

        Rig rig;
        auto& processor = *rig.processor;
        LoopingPlayHead transport;
        transport.playing = scenario.playing;
        processor.setPlayHead (&transport);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        rig.model().clockOutput = true;
        processor.prepareToPlay (sampleRate, blockSize);

        std::unique_ptr<juce::AudioProcessorEditor> editor;

        if (scenario.editor)
        {
            rig.model().aboutShown = true;
            editor.reset (processor.createEditor());
        }

        std::atomic<long> allocations { 0 };
        std::atomic<bool> done { false };

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (8192);

            for (int block = 0; block < warmUpBlocks + countedBlocks; ++block)
            {
                midi.clear();

                if (scenario.hostEvents)
                    addHostEvents (midi, blockSize, block);

                if (scenario.programChange)
                    midi.addEvent (juce::MidiMessage::programChange (1, block % 128), blockSize / 2);

                const auto before = AllocationCounter::getCount();
                AllocationCounter::countOnThisThread (true);

                if (scenario.automation)
                    automate (processor, block);

                processor.processBlock (buffer, midi);
                AllocationCounter::countOnThisThread (false);

                if (block >= warmUpBlocks)
                    allocations += AllocationCounter::getCount() - before;

                transport.advance (blockSize, sampleRate);

                // A real-time host leaves the other threads the rest of each block.
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }

            done = true;
        });

        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        audio.join();
        editor.reset();
        processor.releaseResources();
        processor.setPlayHead (nullptr);
        return allocations;
    }
}

TEST (AudioThread, AllocatesNothingOnceSettled)
{
    const Scenario scenarios[] =
    {
        { "idle",                               false, false, false, false, false },
        { "the clock",                          true,  false, false, false, false },
        { "64 host events",                     true,  true,  false, false, false },
        { "64 host events, the editor open",    true,  true,  false, false, true },
        { "a program change",                   true,  false, true,  false, false },
        { "a program change, the editor open",  true,  false, true,  false, true },
        { "automation",                         true,  false, false, true,  false },
        { "automation, the editor open",        true,  false, false, true,  true },
    };

    for (const auto& scenario : scenarios)
        EXPECT_EQ (allocationsOnTheAudioThread (scenario), 0) << scenario.what;
}
