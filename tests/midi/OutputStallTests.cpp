// An output held up as when the thread that writes to it is not scheduled: the host
// plays notes and the clock runs meanwhile, and the synthesizer must be left in step.

#include "HeardNotes.h"
#include "LinkFixture.h"
#include "TestPlayHeads.h"

#include <optional>
#include <set>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** The plug-in on the simulated synthesizer, its clock running, played block by block
        with a new note in every block, held for eight blocks. On the host's time, the
        outputs' counter is held at each block's time on the host's sample count, long
        past, and moved to its end once the block is played, as if the host ran in real
        time however fast the test plays; otherwise the counter runs with the system's. */
    struct PlayingRig : public Rig
    {
        explicit PlayingRig (bool onHostTime)
        {
            if (onHostTime)
                hostMs = std::floor (preciseNowMs()) - 3600.0 * 1000.0;

            transport.loopEnd = 1.0e6;   // no loop within the test
            processor->setPlayHead (&transport);
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            model().clockOutput = true;
            model().setOutputDelays (0, { 0, 0, 0, 0, 0, 0, 0 });
            processor->prepareToPlay (sampleRate, blockSize);
        }

        ~PlayingRig()
        {
            devices.stallOutputs (false);
            processor->releaseResources();
            processor->setPlayHead (nullptr);
        }

        void playBlock (bool startNote = true)
        {
            juce::MidiBuffer midi;

            if (startNote)
                midi.addEvent (juce::MidiMessage::noteOn (1, noteOf (blockNumber), (juce::uint8) 100), 0);

            if (blockNumber >= blocksHeld)
                midi.addEvent (juce::MidiMessage::noteOff (1, noteOf (blockNumber - blocksHeld)), blockSize / 2);

            if (hostMs)
                devices.holdMillisecondCounter (*hostMs);

            processor->processBlock (audio, midi);
            transport.advance (blockSize, sampleRate);
            ++blockNumber;

            if (hostMs)
                devices.holdMillisecondCounter (*hostMs += blockSize * 1000.0 / sampleRate);
        }

        /** The host lets go of the notes it holds. */
        void releaseNotes()
        {
            for (int i = 0; i < blocksHeld; ++i)
                playBlock (false);
        }

        static int noteOf (int block)   { return 36 + block % 48; }
        static constexpr int blocksHeld = 8;

        bool allWritten()
        {
            return waitUntil ([this] { return ports().getNumMessagesWaiting() == 0; }, 30000);
        }

        LoopingPlayHead transport;
        juce::AudioBuffer<float> audio { 2, blockSize };
        int blockNumber = 0;
        std::optional<double> hostMs;
    };

    /** The song position of the first clock at or after a position: the sixteenth it begins or lies in. */
    int songPositionAt (double quarterNotes)
    {
        const auto clock = (int) std::ceil (quarterNotes * 24.0 - 1.0e-6);
        return (clock + 5) / 6;
    }
}

TEST (OutputStall, AStallLongerThanTheOutboxHoldsLeavesNoNoteSoundingAndResendsTheClocksPosition)
{
    PlayingRig rig (true);

    for (int i = 0; i < 20; ++i)
        rig.playBlock();

    ASSERT_TRUE (rig.allWritten());
    rig.devices.stallOutputs (true);

    // The host plays on until messages are dropped, and on for a while after.
    for (int i = 0; i < 1000000 && rig.ports().getNumMessagesDropped() == 0; ++i)
        rig.playBlock();

    ASSERT_GT (rig.ports().getNumMessagesDropped(), 0);

    for (int i = 0; i < 50; ++i)
        rig.playBlock();

    const auto heardBeforeRelease = rig.synth.getReceived().size();
    rig.devices.stallOutputs (false);

    // The host plays on: once the output has caught up, a block says where the song is.
    const auto relocationAfterRelease = [&]
    {
        std::vector<Bytes> relocation;
        const auto heard = rig.synth.getReceived();

        for (auto m = heard.begin() + (long) heardBeforeRelease; m != heard.end(); ++m)
            if (const auto bytes = toBytes (m->bytes); bytes[0] == 0xfc || bytes[0] == 0xf2 || bytes[0] == 0xfb)
                relocation.push_back (bytes);

        return relocation;
    };

    std::set<int> songPositionsAfter;

    for (int i = 0; i < 1000 && relocationAfterRelease().size() < 3; ++i)
    {
        ASSERT_TRUE (rig.allWritten());
        songPositionsAfter.insert (songPositionAt (rig.transport.ppq));
        rig.playBlock();
    }

    rig.releaseNotes();
    ASSERT_TRUE (rig.allWritten());
    EXPECT_EQ (notesLeftSounding (rig.synth.getReceived()).joinIntoString (" "), "");

    const auto relocation = relocationAfterRelease();
    ASSERT_EQ (relocation.size(), 3u);
    EXPECT_EQ (relocation[0], Bytes { 0xfc });
    EXPECT_EQ (relocation[1][0], 0xf2);
    EXPECT_EQ (songPositionsAfter.count (relocation[1][1] + relocation[1][2] * 128), 1u);
    EXPECT_EQ (relocation[2], Bytes { 0xfb });
}

TEST (OutputStall, ANoteOffLateByAStallOf300MsIsStillSent)
{
    PlayingRig rig (false);

    for (int i = 0; i < PlayingRig::blocksHeld; ++i)
        rig.playBlock();

    ASSERT_TRUE (rig.allWritten());
    const auto heardBeforeStall = rig.synth.getReceived().size();

    // The block's note-off is due while the output is held up for 300 ms.
    rig.devices.stallOutputs (true);
    rig.playBlock();
    juce::Thread::sleep (300);
    rig.devices.stallOutputs (false);
    rig.releaseNotes();
    ASSERT_TRUE (rig.allWritten());

    const auto heard = rig.synth.getReceived();
    const auto noteOff = std::find_if (heard.begin() + (long) heardBeforeStall, heard.end(),
                                       [] (const WireMessage& m) { return (juce::uint8) m.bytes[0] == 0x80; });
    ASSERT_NE (noteOff, heard.end());
    EXPECT_GT (noteOff->deliveredAtMs - noteOff->dueMs, 250.0);
    EXPECT_EQ (notesLeftSounding (heard).joinIntoString (" "), "");
    EXPECT_EQ (rig.ports().getNumMessagesDropped(), 0);
}

TEST (OutputStall, AHostRenderingFasterThanRealTimeLeavesNoNoteSounding)
{
    // Blocks far ahead of the output's counter start as they arrive: no note-off of one
    // may overtake the note-on of a block laid out before it.
    PlayingRig rig (false);

    for (int i = 0; i < 400; ++i)
        rig.playBlock();

    rig.releaseNotes();
    ASSERT_TRUE (rig.allWritten());
    EXPECT_EQ (notesLeftSounding (rig.synth.getReceived()).joinIntoString (" "), "");
    EXPECT_EQ (rig.ports().getNumMessagesDropped(), 0);
}
