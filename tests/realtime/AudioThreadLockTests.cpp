// The host's audio thread waits for whoever holds a lock it takes: nothing may be
// allocated under one, on any thread, while the plug-in is driven from each of its
// threads with the editor open.

#include "AllocationCounter.h"
#include "HostEvents.h"
#include "KorvexAudioProcessorEditor.h"
#include "LinkFixture.h"
#include "MainComp.h"

#include <thread>

namespace
{
    class AudioThreadLockTest : public testing::Test,
                                protected Rig
    {
    protected:
        AudioThreadLockTest()
        {
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
            model().aboutShown = true;
            editor.reset (dynamic_cast<KorvexAudioProcessorEditor*> (processor->createEditor()));
            heardWhenQuiet();
        }

        ~AudioThreadLockTest() override
        {
            editor.reset();
            processor->releaseResources();
        }

        MainComp& hub() const   { return *editor->getMainComp(); }

        /** Blocks on a thread of their own, as the host's audio thread plays them: a busy
            host's MIDI with a program change, and the host's automation before each block.
            The last block plays a note that the editor shows once it has drained them all. */
        void playBlocks()
        {
            const auto shownKey = 12, shownNote = model().keyboardBaseNote + shownKey;
            const auto& keys = hub().getKeyboard().pianoPad->keyVelocities;
            ASSERT_NE (keys[shownKey], 90);

            std::atomic<bool> done { false };

            std::thread audio ([&]
            {
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;

                for (int block = 0; block < numBlocks; ++block)
                {
                    midi.clear();
                    addHostEvents (midi, blockSize, block);
                    midi.addEvent (juce::MidiMessage::programChange (1, block % 128), blockSize / 2);

                    if (block == numBlocks - 1)
                        midi.addEvent (juce::MidiMessage::noteOn (1, shownNote, (juce::uint8) 90), blockSize - 1);

                    const auto step = (float) (block % 64) / 127.0f;

                    for (const auto index : { 15, 40, HostParameter::program, HostParameter::modWheel,
                                              HostParameter::firstAftertouch + 60, HostParameter::pitchBend })
                        processor->setParameter (index, step);

                    processor->processBlock (buffer, midi);
                }

                done = true;
            });

            EXPECT_TRUE (waitUntil ([&] { return done.load(); }));
            audio.join();
            EXPECT_TRUE (waitUntil ([&] { return keys[shownKey] == 90; })) << "the editor never drained the blocks' events";
            heardWhenQuiet();
        }

        /** The synthesizer plays, turns sound-parameter knobs and the modulation wheel, bends
            and presses keys, from its MIDI-out thread; the editor and the host drain it all. */
        void synthPlays()
        {
            for (int i = 0; i < 100; ++i)
            {
                const auto note = 36 + i % 48;
                synth.send (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
                synth.send (juce::MidiMessage::controllerEvent (1, 19, i % 128));   // filter cutoff, MSB
                synth.send (juce::MidiMessage::controllerEvent (1, 51, i % 128));   // and LSB
                synth.send (juce::MidiMessage::controllerEvent (1, 1, i % 128));
                synth.send (juce::MidiMessage::pitchWheel (1, 8192 + i * 40));
                synth.send (juce::MidiMessage::aftertouchChange (1, note, i % 128));
                synth.send (juce::MidiMessage::noteOff (1, note));
            }

            heardWhenQuiet();
        }

        /** Edit-buffer and program dumps from the synthesizer, and the edit-buffer request
            by which the editor asks for one. */
        void synthSendsDumps()
        {
            for (int slot = 0; slot < 10; ++slot)
            {
                synth.sendEditBufferDump();
                synth.sendProgramDump (slot);
            }

            model().requestEditBuffer();
            heardWhenQuiet();
        }

        void bankReceive()
        {
            hub().startBankTransfer (TransferMode::receiveBank, 2);
            EXPECT_TRUE (waitUntil ([this] { return hub().getProgressBox() == nullptr; }));
            heardWhenQuiet();
        }

        /** Programs selected by the synthesizer, by the host's program and parameters, and
            by the editor, which selects through the host. */
        void programSelection()
        {
            for (int program = 0; program < 10; ++program)
            {
                synth.send (juce::MidiMessage::programChange (1, program));
                processor->setCurrentProgram (program);
                processor->setParameter (HostParameter::program, (float) (program + 20) / 127.0f);
                model().notifyHostOfHostValue (HostParameter::bank, program % 7);
                model().notifyHostOfHostValue (HostParameter::program, program + 40);
            }

            heardWhenQuiet();
        }

        /** The host saves and restores its state: the bank and the current program. */
        void hostState()
        {
            for (int program = 0; program < 10; ++program)
            {
                processor->setCurrentProgram (program);
                juce::MemoryBlock bank, current;
                processor->getStateInformation (bank);
                processor->getCurrentProgramStateInformation (current);
                processor->setStateInformation (bank.getData(), (int) bank.getSize());
                processor->setCurrentProgramStateInformation (current.getData(), (int) current.getSize());
            }

            heardWhenQuiet();
        }

        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 256, numBlocks = 200;

        std::unique_ptr<KorvexAudioProcessorEditor> editor;
    };
}

TEST_F (AudioThreadLockTest, NothingIsAllocatedUnderOneOnAnyThread)
{
    struct Case
    {
        const char* what;
        std::function<void()> drive;
    };

    const Case cases[] =
    {
        { "host MIDI and automation on the audio thread", [this] { playBlocks(); } },
        { "the synthesizer playing",                      [this] { synthPlays(); } },
        { "dumps from the synthesizer",                   [this] { synthSendsDumps(); } },
        { "a bank receive",                               [this] { bankReceive(); } },
        { "program selection",                            [this] { programSelection(); } },
        { "the host's state saved and restored",          [this] { hostState(); } },
    };

    for (const auto& c : cases)
    {
        const auto before = AllocationCounter::getCountUnderAudioThreadLocks();
        c.drive();
        EXPECT_EQ (AllocationCounter::getCountUnderAudioThreadLocks() - before, 0) << c.what;
    }
}
