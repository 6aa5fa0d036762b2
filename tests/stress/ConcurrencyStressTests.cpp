#include "KorvexAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** Stands in for the editor: told of every post on the posting thread, it only
        asks for an update on the message thread, where it drains the queue. */
    struct DrainingListener final : public MidiCntrStateListener,
                                    private juce::AsyncUpdater
    {
        explicit DrainingListener (MidiCntrState& m) : model (m)   { model.addListener (this); }
        ~DrainingListener() override                             { model.removeListener (this); cancelPendingUpdate(); }

        void midiCntrStateChanged (MidiCntrState&) override      { triggerAsyncUpdate(); }
        void handleAsyncUpdate() override                        { drained += model.takeEvents().size(); }

        MidiCntrState& model;
        int drained = 0;
    };

    constexpr auto runTime = std::chrono::seconds (3);
}

TEST (ConcurrencyStress, AudioParameterMidiInputAndMessageThreadsTogether)
{
    KorvexAudioProcessor processor;
    auto& model = processor.getModel();
    processor.prepareToPlay (48000.0, 256);

    DrainingListener editor (model);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, foreignOutputEvents { 0 }, notesOut { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running)
        {
            const auto numSamples = random.nextInt (257);
            buffer.setSize (2, numSamples, false, false, true);

            for (int i = 0; i < 16; ++i)
            {
                const auto position = random.nextInt (juce::jmax (1, numSamples));
                midi.addEvent (juce::MidiMessage::noteOn (2, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))), position);
                midi.addEvent (juce::MidiMessage::controllerEvent (2, random.nextInt (128), random.nextInt (128)), position);
            }

            if (random.nextInt (50) == 0)
                midi.addEvent (juce::MidiMessage::programChange (2, random.nextInt (128)), 0);

            processor.processBlock (buffer, midi);

            for (const auto metadata : midi)
            {
                if (metadata.getMessage().getChannel() != 1)
                    ++foreignOutputEvents;
                else
                    ++notesOut;
            }

            midi.clear();
            ++blocks;
        }
    });

    std::thread parameters ([&]
    {
        juce::Random random (2);

        while (running)
            processor.setParameter (random.nextInt (HostParameter::numParameters), random.nextFloat());
    });

    std::thread midiInput ([&]
    {
        juce::Random random (3);

        while (running)
        {
            model.queueNoteForHost (juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) 64));
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    const auto end = std::chrono::steady_clock::now() + runTime;

    while (std::chrono::steady_clock::now() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        if (blocks % 97 == 0)
            processor.getModel().clearNoteState();
    }

    running = false;

    for (auto* thread : { &audio, &parameters, &midiInput })
        thread->join();

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_GT (blocks, 100);
    EXPECT_GT (notesOut, 0);
    EXPECT_EQ (foreignOutputEvents, 0) << "the host's own MIDI came back out";
    EXPECT_GT (editor.drained, 0);
}
