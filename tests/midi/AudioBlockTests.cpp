// The audio block as the synthesizer hears it: the processor driven block by block
// like a host, on the simulated synthesizer's ports.

#include "../core/MidiBufferText.h"
#include "files/DataFolder.h"
#include "LinkFixture.h"
#include "files/SettingsFile.h"
#include "TestPlayHeads.h"


namespace
{
    constexpr double tempo = 120.0;

    struct LoopPoints
    {
        double startSample = 0.0, endSample = 0.0;
    };

    /** One audio block of the host: its length, where its transport stood at its first
        sample (counted in samples from song position 0), and the host's MIDI in it. */
    struct HostBlock
    {
        int numSamples;
        double startSample;
        bool playing;
        LoopPoints loop {};
        std::vector<std::pair<int, Bytes>> midi {};   // sample position, bytes
    };

    /** A host that stands for one block, then plays on in blocks of one size and goes
        back by the loop's length whenever a block has reached the loop end. */
    std::vector<HostBlock> loopingHost (LoopPoints loop, int blockSize, int numPlayingBlocks)
    {
        auto start = loop.startSample;
        std::vector<HostBlock> blocks { { blockSize, start, false, loop } };

        for (int i = 0; i < numPlayingBlocks; ++i)
        {
            blocks.push_back ({ blockSize, start, true, loop });
            start += blockSize;

            if (start >= loop.endSample)
                start -= loop.endSample - loop.startSample;
        }

        return blocks;
    }

    /** Host blocks that stand for one block, then play the sizes given from song position 0. */
    std::vector<HostBlock> steadyHost (const std::vector<int>& blockSizes)
    {
        std::vector<HostBlock> blocks { { 512, 0.0, false } };
        double start = 0.0;

        for (auto n : blockSizes)
        {
            blocks.push_back ({ n, start, true });
            start += n;
        }

        return blocks;
    }

    std::vector<int> repeated (const std::vector<int>& pattern, int times)
    {
        std::vector<int> result;

        for (int i = 0; i < times; ++i)
            result.insert (result.end(), pattern.begin(), pattern.end());

        return result;
    }

    /** Writes a settings file whose timing block gives every sample-rate index a delay
        of its own before the plug-in starts, and puts back what was there once the
        plug-in has gone (and written its settings). */
    class DistinctDelaySettings
    {
    public:
        DistinctDelaySettings()
        {
            hadFile = file.loadFileAsData (previous);

            auto entries = SettingsFile::defaultEntries();
            entries.set (10, "333");

            for (int index = 0; index < 6; ++index)
                entries.set (11 + index, juce::String (delaysMs[(size_t) index]));

            entries.set (18, juce::String (delaysMs[6]));
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (SettingsFile::writeSettingsText (file, SettingsFile::joinSettings (entries)));
        }

        ~DistinctDelaySettings()
        {
            if (hadFile)
                file.replaceWithData (previous.getData(), previous.getSize());
            else
                file.deleteFile();
        }

        // Sample-rate indices 0 to 5, then the seventh value that no rate selects.
        static constexpr std::array<int, 7> delaysMs { 3, 5, 7, 11, 13, 17, 19 };

    private:
        const juce::File file = getDataFile (SettingsFile::fileName);
        juce::MemoryBlock previous;
        bool hadFile = false;
    };

    /** The plug-in on the simulated synthesizer's ports, driven like a host drives it,
        block by block, each with the transport it shows. The outputs' millisecond
        counter is held at each block's time on the host's sample count, long past, so
        every message is due at a known time; each step holds it at a time of its own,
        so that each message the synthesizer hears is traced to the step that queued
        it and its due time checked. */
    class AudioBlockRig : private DistinctDelaySettings,
                          public Rig
    {
    public:
        AudioBlockRig (double rate, bool clockOutput) : sampleRate (rate)
        {
            processor->setPlayHead (&playHead);
            processor->setRateAndBufferSizeDetails (rate, 512);
            model().clockOutput = clockOutput;
            processor->prepareToPlay (rate, 512);
            synth.clearReceived();
        }

        ~AudioBlockRig()
        {
            processor->releaseResources();
            processor->setPlayHead (nullptr);
        }

        void play (const std::vector<HostBlock>& blocks)
        {
            for (const auto& block : blocks)
                play (block);
        }

        void play (const HostBlock& block)
        {
            const auto samplesPerQuarter = sampleRate * 60.0 / tempo;
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (tempo);
            position.setPpqPosition (block.startSample / samplesPerQuarter);
            position.setIsPlaying (block.playing);

            if (block.loop.endSample > block.loop.startSample)
            {
                position.setIsLooping (true);
                position.setLoopPoints (juce::AudioPlayHead::LoopPoints { block.loop.startSample / samplesPerQuarter,
                                                                          block.loop.endSample / samplesPerQuarter });
            }

            playHead.position = position;

            juce::AudioBuffer<float> audio (2, block.numSamples);
            juce::MidiBuffer midi;

            for (const auto& [samplePosition, bytes] : block.midi)
                midi.addEvent (toBlock (bytes).getData(), (int) bytes.size(), samplePosition);

            step ([&] { processor->processBlock (audio, midi); });
            hostMs += block.numSamples * 1000.0 / sampleRate;
        }

        /** Runs the action at the host's current time, a microsecond after the step before
            when the host's time has not moved since. */
        void step (const std::function<void()>& action)
        {
            const auto heldMs = steps.empty() ? hostMs : juce::jmax (hostMs, steps.back().hostMs + 1.0e-3);
            steps.push_back ({ heldMs });
            devices.holdMillisecondCounter (heldMs);
            action();
        }

        struct Heard
        {
            int step;   // -1: queued outside every step
            Bytes bytes;
            int samplePosition;
            juce::String timing;   // empty when due exactly the expected delay after its step
        };

        /** Every message the synthesizer heard, in the order they are due. The timing of
            one that is not due exactly delayMs after its step, counted from its sample
            position, reads "now" when it was due at once, else "+" and its delay. */
        std::vector<Heard> heardFromSteps (int delayMs)
        {
            // With the counter running again everything is long due and goes out at once.
            devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());
            heardWhenQuiet();
            auto received = synth.getReceived();
            std::stable_sort (received.begin(), received.end(),
                              [] (const WireMessage& a, const WireMessage& b) { return a.dueMs < b.dueMs; });

            constexpr double margin = 1.0e-6;
            std::vector<Heard> heard;

            for (const auto& m : received)
            {
                const auto within = std::find_if (steps.begin(), steps.end(), [&] (const Step& s)
                                                  { return m.queuedAtMs == s.hostMs; });
                const auto stepIndex = within != steps.end() ? (int) std::distance (steps.begin(), within) : -1;
                const auto startMs = m.dueMs - m.samplePosition * 1000.0 / sampleRate;
                juce::String timing = "+?";

                if (within != steps.end())
                {
                    if (std::abs (startMs - delayMs - within->hostMs) < margin)
                        timing = {};
                    else if (std::abs (startMs - std::floor (within->hostMs)) < margin)
                        timing = "now";
                    else
                        timing = "+" + juce::String (startMs - within->hostMs, 3);
                }

                heard.push_back ({ stepIndex, toBytes (m.bytes), m.samplePosition, timing });
            }

            return heard;
        }

        /** What each step sent the synthesizer as text: "fb@0 f8@919", with the timing
            of messages not due exactly delayMs after the step; then, if any, the
            messages queued outside every step. */
        std::vector<juce::String> describePerStep (int delayMs)
        {
            std::vector<juce::String> perStep (steps.size());
            juce::String stray;

            for (const auto& h : heardFromSteps (delayMs))
            {
                juce::MidiBuffer one;
                one.addEvent (toBlock (h.bytes).getData(), (int) h.bytes.size(), h.samplePosition);
                auto& text = h.step >= 0 ? perStep[(size_t) h.step] : stray;
                text = (text + " " + describeMidi (one) + (h.timing.isEmpty() ? "" : " " + h.timing)).trim();
            }

            if (stray.isNotEmpty())
                perStep.push_back ("outside the steps: " + stray);

            return perStep;
        }

        const double sampleRate;

    private:
        struct Step
        {
            double hostMs = 0.0;   // the counter while it ran
        };

        ScriptedPlayHead playHead;
        std::vector<Step> steps;
        double hostMs = std::floor (preciseNowMs()) - 3600.0 * 1000.0 + 0.25;   // an hour ago, off the whole millisecond
    };

    // Entry 11 of the settings, sample-rate index 0.
    constexpr int delayAt44100And48000 = DistinctDelaySettings::delaysMs[0];
}

//==============================================================================
TEST (AudioBlockClock, SteadyPlaySendsEachClockOnItsSampleWhateverTheBlockSizes)
{
    struct Case
    {
        const char* what;
        double sampleRate;
        double samplesPerClock;
        std::vector<int> blockSizes;
    };

    const Case cases[] =
    {
        { "512, 128, 512 at 48000 Hz",         48000.0, 1000, repeated ({ 512, 128, 512 }, 8) },
        { "512, 128, 512 at 44100 Hz",         44100.0, 918.75, repeated ({ 512, 128, 512 }, 8) },
        { "mixed sizes, empty blocks included", 44100.0, 918.75,
          { 1, 2048, 37, 512, 0, 1000, 64, 4096, 333, 128, 0, 256, 1500, 2047, 32, 919, 918 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioBlockRig rig (c.sampleRate, true);
        const auto blocks = steadyHost (c.blockSizes);
        rig.play (blocks);

        // Every message in place on the song's sample count; the first block after
        // loading says stop and song position 0 from the position it starts with.
        std::vector<double> clocks, continues;
        juce::StringArray others;

        for (const auto& h : rig.heardFromSteps (delayAt44100And48000))
        {
            const auto at = h.step > 0 ? blocks[(size_t) h.step].startSample + h.samplePosition : -1.0;

            if (h.bytes == Bytes { 0xf8 } && h.timing.isEmpty())
                clocks.push_back (at);
            else if (h.bytes == Bytes { 0xfb } && h.timing.isEmpty())
                continues.push_back (at);
            else if (h.step != 0)
                others.add (juce::String::toHexString (h.bytes.front()) + " in step " + juce::String (h.step) + " " + h.timing);
        }

        std::vector<double> expectedClocks;

        // Clock m on the first sample at which the song reaches m / 24 quarter notes.
        for (int m = 0; std::ceil (m * c.samplesPerClock) < blocks.back().startSample + blocks.back().numSamples; ++m)
            expectedClocks.push_back (std::ceil (m * c.samplesPerClock));

        EXPECT_EQ (clocks, expectedClocks);
        EXPECT_EQ (continues, std::vector<double> { 0.0 });
        EXPECT_TRUE (others.isEmpty()) << others.joinIntoString (", ");
    }
}

TEST (AudioBlockClock, LoopsAndJumpsReachTheSynthAsStopSongPositionAndContinue)
{
    struct Case
    {
        const char* what;
        double sampleRate;
        std::vector<HostBlock> blocks;
        std::vector<juce::String> expected;   // per block, what it sent for its own samples
    };

    const Case cases[] =
    {
        // Loop of half a quarter note from 0.5; blocks of two clocks.
        { "loop at 48000 Hz", 48000.0, loopingHost ({ 12000.0, 24000.0 }, 2000, 9),
          { "fc@0 f2.02.00@0",
            "fb@0 f8@0 f8@1000",
            "f8@0 f8@1000", "f8@0 f8@1000", "f8@0 f8@1000", "f8@0 f8@1000",
            "f8@0 f8@1000 fc@1000",                 // with the last clock before the loop end
            "f2.02.00@0 fb@0 f8@0 f8@1000",         // back at the loop start
            "f8@0 f8@1000", "f8@0 f8@1000" } },
        // The same loop in quarter notes; the host passes the loop end inside a block
        // and lands between sixteenths, so the continue waits for the next one.
        { "loop at 44100 Hz", 44100.0, loopingHost ({ 11025.0, 22050.0 }, 2000, 10),
          { "fc@0 f2.02.00@0",
            "fb@0 f8@0 f8@919 f8@1838",
            "f8@757 f8@1675", "f8@594 f8@1513", "f8@432 f8@1350", "f8@269 f8@1188",
            "f8@107 fc@107 f8@1025 f8@1944",
            "f2.03.00@0 f8@863 f8@1782",
            "f8@700 f8@1619",
            "fb@538 f8@538 f8@1457",
            "f8@375 f8@1294" } },
        // One clock per block; a quarter of a sample off the grid where a boundary
        // must not fall exactly on a sample.
        { "jumps at 48000 Hz", 48000.0,
          { { 1000, 0.0, false }, { 1000, 0.0, true }, { 1000, 1000.0, true },
            { 1000, 1200000.0, true }, { 1000, 1201000.0, true }, { 1000, 1202000.0, false },
            { 1000, 54240.25, false }, { 6000, 54240.25, true }, { 1000, 60240.25, true } },
          { "fc@0 f2.00.00@0",
            "fb@0 f8@0",
            "f8@0",
            "fc@0 f2.48.01@0 fb@0 f8@0",            // on to quarter note 50 while playing
            "f8@0",
            "fc@0 f2.49.01@0",                      // stopped past sixteenth 200
            "fc@0 f2.0a.00@0",                      // moved back to 2.26 while stopped
            "f8@760 f8@1760 f8@2760 f8@3760 f8@4760 fb@5760 f8@5760",
            "f8@760" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioBlockRig rig (c.sampleRate, true);
        rig.play (c.blocks);
        EXPECT_EQ (rig.describePerStep (delayAt44100And48000), c.expected);
    }
}

//==============================================================================
TEST (AudioBlockDelays, ClockForwardedMidiAndSoundControllersWaitTheDelayOfTheRate)
{
    struct Case { double sampleRate; int delayMs; };

    const Case cases[] =
    {
        { 44100.0, 3 }, { 48000.0, 3 }, { 48100.0, 5 }, { 88200.0, 7 }, { 96000.0, 11 }, { 176400.0, 13 }, { 192000.0, 17 },
    };

    // In the order they are due: the host's program change selects the program at once;
    // the sound parameter's controllers wait like the clock, the modulation wheel does not.
    const std::vector<juce::String> expected
    {
        "b0.00.00@0 now b0.20.00@0 now c0.05@0 now fc@0 f2.00.00@0 fb@0 f8@0 90.3c.64@0 b0.01.07@100 80.3c.00@300",
        "b0.13.7f@0 b0.33.40@0",
        "b0.01.40@0 now",
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        AudioBlockRig rig (c.sampleRate, true);
        rig.play ({ { 512, 0.0, true, {}, { { 0, { 0x90, 60, 100 } }, { 0, { 0xc0, 5 } }, { 100, { 0xb0, 1, 7 } }, { 300, { 0x80, 60, 0 } } } } });

        rig.model().setProgramValue (rig.model().hostToValueIndex (15), 0);
        rig.step ([&] { rig.processor->setParameter (15, 1.0f); });
        rig.step ([&] { rig.processor->setParameter (HostParameter::modWheel, 64.0f / 127.0f); });

        EXPECT_EQ (rig.describePerStep (c.delayMs), expected);
    }
}

TEST (AudioBlockDelays, AForwardedNoteOffNeverOvertakesItsNoteOn)
{
    // At 192000 Hz the delay, 17 ms, is longer than the time from the note-on to the
    // next block's first sample, where the note-off is.
    struct Case { int blockSize, noteOnAt; };
    const Case cases[] = { { 512, 100 }, { 2048, 0 }, { 256, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.blockSize) + " samples, note-on at " + juce::String (c.noteOnAt));
        AudioBlockRig rig (192000.0, false);
        rig.play ({ { c.blockSize, 0.0, false, {}, { { c.noteOnAt, { 0x90, 60, 100 } } } },
                    { c.blockSize, 0.0, false, {}, { { 0, { 0x80, 60, 0 } } } } });

        EXPECT_EQ (rig.describePerStep (17), (std::vector<juce::String> { "90.3c.64@" + juce::String (c.noteOnAt), "80.3c.00@0" }));
        EXPECT_EQ (rig.heard (2), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x80, 60, 0 } }));
    }
}

//==============================================================================
// The host's MIDI as a faulty host or track gives it, and the notes a host leaves sounding.

TEST (AudioBlockHostMidi, AMessageThatIsNotWholeIsNotForwardedAndWhatFollowsIsHeard)
{
    struct Case { const char* what; Bytes broken; };

    const Case cases[] =
    {
        { "without its end",             { 0xf0, 0x43, 0x10, 0x01 } },
        { "with a note among its data",  { 0xf0, 0x43, 0x92, 62, 100, 0xf7 } },
        { "a note-on cut short",         { 0x92, 62 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioBlockRig rig (44100.0, false);
        rig.play ({ { 512, 0.0, false, {}, { { 0, c.broken }, { 100, { 0x90, 60, 100 } } } },
                    { 512, 0.0, false, {}, { { 0, { 0x80, 60, 0 } } } } });

        // What the output was given, then what its port puts on the wire.
        EXPECT_EQ (rig.describePerStep (delayAt44100And48000), (std::vector<juce::String> { "90.3c.64@100", "80.3c.00@0" }));
        EXPECT_EQ (rig.heard (0), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x80, 60, 0 } }));
    }
}

TEST (AudioBlockHostMidi, AnEventOutsideItsBlockGoesAtItsEdgeAndHoldsNothingBack)
{
    struct Case
    {
        const char* what;
        std::vector<HostBlock> blocks;
        std::vector<Bytes> heard;
        std::vector<juce::String> perStep;
    };

    const Case cases[] =
    {
        { "a note hours past its block",
          { { 512, 0.0, false, {}, { { 1 << 30, { 0x90, 60, 100 } } } },
            { 512, 0.0, false, {}, { { 0, { 0x90, 62, 100 } } } },
            { 512, 0.0, false, {}, { { 0, { 0x80, 62, 0 } }, { 10, { 0x80, 60, 0 } } } } },
          { { 0x90, 60, 100 }, { 0x90, 62, 100 }, { 0x80, 62, 0 }, { 0x80, 60, 0 } },
          { "90.3c.64@511", "90.3e.64@0", "80.3e.00@0 80.3c.00@10" } },
        { "a note-off before its block",
          { { 512, 0.0, false, {}, { { 500, { 0x90, 60, 100 } } } },
            { 512, 0.0, false, {}, { { -1000, { 0x80, 60, 0 } } } } },
          { { 0x90, 60, 100 }, { 0x80, 60, 0 } },
          { "90.3c.64@500", "80.3c.00@0" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioBlockRig rig (44100.0, false);
        rig.play (c.blocks);

        // On the running counter everything the blocks sent is due by now.
        rig.devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());
        const auto heard = rig.heard (c.heard.size());
        EXPECT_EQ (heard, c.heard);

        // A message held back for hours would keep the output from ever falling quiet.
        if (heard.size() == c.heard.size())
        {
            EXPECT_EQ (rig.describePerStep (delayAt44100And48000), c.perStep);
        }
    }
}

TEST (AudioBlockHostMidi, SuspendingEndsTheNotesTheHostLeftSoundingAndNoOthers)
{
    // At 192000 Hz the delay is 17 ms: the host's note-ons still wait behind it when the
    // host suspends the plug-in.
    AudioBlockRig rig (192000.0, false);
    rig.step ([&] { rig.model().sendKeyboardNoteOn (1, 64, 90, true); });
    rig.play ({ 512, 0.0, false, {}, { { 100, { 0x90, 60, 100 } }, { 200, { 0x91, 60, 100 } }, { 300, { 0x91, 60, 0 } },
                                       { 400, { 0x92, 62, 100 } }, { 450, { 0x93, 64, 100 } }, { 460, { 0xb3, 123, 0 } } } });
    rig.step ([&] { rig.processor->releaseResources(); });

    // The key held on the on-screen keyboard is the player's, not the host's: it sounds on.
    EXPECT_EQ (rig.describePerStep (17), (std::vector<juce::String> {
        "90.40.5a@0 now",
        "90.3c.64@100 91.3c.64@200 91.3c.00@300 92.3e.64@400 93.40.64@450 b3.7b.00@460",
        "80.3c.00@0 82.3e.00@0" }));
    EXPECT_EQ (rig.heard (0), (std::vector<Bytes> { { 0x90, 64, 90 }, { 0x90, 60, 100 }, { 0x91, 60, 100 }, { 0x91, 60, 0 },
                                                     { 0x92, 62, 100 }, { 0x93, 64, 100 }, { 0xb3, 123, 0 },
                                                     { 0x80, 60, 0 }, { 0x82, 62, 0 } }));
}
