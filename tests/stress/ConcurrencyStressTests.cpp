#include "LinkFixture.h"
#include "TestPlayHeads.h"

#include <thread>

namespace
{
    /** Stands in for the editor: told of the posts of the message and MIDI-input threads,
        it only asks for an update on the message thread, where it drains the queue. */
    struct DrainingListener final : public MidiCntrStateListener,
                                    private juce::AsyncUpdater
    {
        DrainingListener (MidiCntrState& m, int& drainedSoFar) : model (m), drained (drainedSoFar)   { model.addListener (this); }
        ~DrainingListener() override                             { model.removeListener (this); cancelPendingUpdate(); }

        void midiCntrStateChanged (MidiCntrState&) override      { triggerAsyncUpdate(); }
        void handleAsyncUpdate() override                        { drained += model.takeEvents().size(); }

        MidiCntrState& model;
        int& drained;
    };

    /** What reached the outputs, tallied from the message thread. */
    struct OutputTally
    {
        std::atomic<int> clocksOnFirst { 0 }, forwardedNotesOnFirst { 0 }, clocksOnSecond { 0 };
    };

    constexpr auto runTime = std::chrono::seconds (3);
}

TEST (ConcurrencyStress, AudioParameterMidiInputAndMessageThreadsTogether)
{
    // Declared before the rig: the second output's receiver counts into it until the rig has gone.
    OutputTally tally;
    Rig rig;
    auto& processor = *rig.processor;
    auto& model = rig.model();

    rig.devices.outputs.add ({ "Second MIDI Out", "out-2" });
    rig.devices.connectReceiver ("out-2", [&tally] (const WireMessage& m)
    {
        if ((juce::uint8) m.bytes[0] == 0xf8)
            ++tally.clocksOnSecond;
    });

    LoopingPlayHead transport;
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    model.clockOutput = true;
    processor.prepareToPlay (48000.0, 256);

    int drained = 0;
    auto editor = std::make_unique<DrainingListener> (model, drained);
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

            for (int i = 0; i < 4; ++i)
            {
                const auto position = random.nextInt (juce::jmax (1, numSamples));
                midi.addEvent (juce::MidiMessage::noteOn (2, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))), position);
                midi.addEvent (juce::MidiMessage::controllerEvent (2, random.nextInt (128), random.nextInt (128)), position);
            }

            if (random.nextInt (50) == 0)
                midi.addEvent (juce::MidiMessage::programChange (2, random.nextInt (128)), 0);

            processor.processBlock (buffer, midi);
            transport.advance (numSamples, 48000.0);

            for (const auto metadata : midi)
            {
                if (metadata.getMessage().getChannel() != 1)
                    ++foreignOutputEvents;
                else
                    ++notesOut;
            }

            midi.clear();
            ++blocks;

            // Some rest between blocks, as a host has, keeps the traffic within what the outputs deliver.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    std::thread parameters ([&]
    {
        juce::Random random (2);

        while (running)
        {
            processor.setParameter (random.nextInt (HostParameter::numParameters), random.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // The synthesizer plays, turns knobs, changes programs and sends dumps; its
    // MIDI-out thread delivers them to the model as the system's MIDI-input thread does.
    std::thread synthPlayer ([&]
    {
        juce::Random random (3);

        for (int n = 0; running; ++n)
        {
            const auto note = random.nextInt (128);

            switch (n % 8)
            {
                case 0:  rig.synth.send (juce::MidiMessage::noteOn (1, note, (juce::uint8) (1 + random.nextInt (127)))); break;
                case 1:  rig.synth.send (juce::MidiMessage::noteOff (1, note)); break;
                case 2:  rig.synth.send (juce::MidiMessage::programChange (1, random.nextInt (128))); break;
                case 3:  rig.synth.send (juce::MidiMessage::pitchWheel (1, random.nextInt (16384))); break;
                default: rig.synth.send (juce::MidiMessage::controllerEvent (1, random.nextInt (128), random.nextInt (128))); break;
            }

            if (n % 97 == 0)
                rig.synth.sendEditBufferDump();
            else if (n % 89 == 0)
                rig.synth.sendProgramDump (random.nextInt (128));

            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    juce::Random random (4);
    const auto end = std::chrono::steady_clock::now() + runTime;

    for (int round = 1; std::chrono::steady_clock::now() < end; ++round)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        for (const auto& m : rig.synth.getReceived())
        {
            if ((juce::uint8) m.bytes[0] == 0xf8)
                ++tally.clocksOnFirst;
            else if ((juce::uint8) m.bytes[0] == 0x91)
                ++tally.forwardedNotesOnFirst;
        }

        rig.synth.clearReceived();

        if (round % 97 == 0)
            model.clearNoteState();

        // The editor closes and opens again while the MIDI-input thread tells it of its posts.
        if (round % 50 == 0)
        {
            editor.reset();
            editor = std::make_unique<DrainingListener> (model, drained);
        }

        // Now one output, now the other; choosing the first again replaces its port. Each
        // is kept for longer than the host's blocks run ahead of the output, since a change
        // drops what waits but the endings of notes.
        if (round % 100 == 0)
            model.selectOutputPort (1 + (round / 100) % 2);

        // Loading a host program sends its dump to the synthesizer while the other threads send too.
        if (round % 150 == 0)
            processor.setCurrentProgram (random.nextInt (128));
    }

    running = false;

    for (auto* thread : { &audio, &parameters, &synthPlayer })
        thread->join();

    processor.releaseResources();
    processor.setPlayHead (nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_GT (blocks, 100);
    EXPECT_GT (notesOut, 0);
    EXPECT_EQ (foreignOutputEvents, 0) << "the host's own MIDI came back out";
    EXPECT_GT (drained, 0);
    EXPECT_GT (tally.clocksOnFirst, 0);
    EXPECT_GT (tally.forwardedNotesOnFirst, 0);
    EXPECT_GT (tally.clocksOnSecond, 0);
}
