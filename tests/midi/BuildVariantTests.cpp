// Where the two plug-ins differ, checked with the same fixtures in both: this file is
// compiled into the instrument's MIDI tests and into Orvalen Korvex Control's tests,
// with KORVEX_TESTING_CONTROL_BUILD saying which build the test program links.

#include "DataFileTestSupport.h"
#include "LinkFixture.h"
#include "files/SettingsFile.h"
#include "TestPlayHeads.h"

namespace
{
    constexpr bool controlBuild = KORVEX_TESTING_CONTROL_BUILD;

    /** The plug-in on the simulated synthesizer's ports, started with a settings file
        that differs from a fresh one in the entries given, and prepared at 44.1 kHz. */
    class BuildVariantTest : public FreshDataFolderTest
    {
    protected:
        void start (const SettingsChanges& changes)
        {
            ASSERT_TRUE (writeSettingsFileWith (changes));

            rig = std::make_unique<Rig>();
            processor().setRateAndBufferSizeDetails (44100.0, blockSize);
            processor().prepareToPlay (44100.0, blockSize);
            rig->synth.clearReceived();
            model().takeEvents();
        }

        void TearDown() override
        {
            if (rig != nullptr)
                processor().setPlayHead (nullptr);

            rig.reset();
        }

        KorvexAudioProcessor& processor()   { return *rig->processor; }
        MidiCntrState& model()              { return rig->model(); }

        /** One block of silence with the host's MIDI; returns the MIDI the block gives the host. */
        std::vector<Bytes> processBlock (const std::vector<std::pair<int, Bytes>>& hostMidi = {})
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            audio.clear();
            juce::MidiBuffer midi;

            for (const auto& [samplePosition, bytes] : hostMidi)
                midi.addEvent (toBlock (bytes).getData(), (int) bytes.size(), samplePosition);

            processor().processBlock (audio, midi);

            std::vector<Bytes> out;

            for (const auto metadata : midi)
                out.emplace_back (metadata.data, metadata.data + metadata.numBytes);

            return out;
        }

        static constexpr int blockSize = 512;
        std::unique_ptr<Rig> rig;
    };
}

TEST_F (BuildVariantTest, TheProcessorKeepsItsNameAndHostFace)
{
    ASSERT_NO_FATAL_FAILURE (start ({}));

    EXPECT_EQ (processor().getName(), "Orvalen Korvex");
    EXPECT_EQ (processor().getNumParameters(), 315);
    EXPECT_EQ (processor().getNumPrograms(), 128);
    EXPECT_EQ (processor().getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor().getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor().getLatencySamples(), 0);
    EXPECT_TRUE (processor().acceptsMidi());
    EXPECT_TRUE (processor().producesMidi());
}

TEST_F (BuildVariantTest, ALoopingTransportDrivesTheClockInTheInstrumentOnly)
{
    ASSERT_NO_FATAL_FAILURE (start ({ { SettingsFile::clockOutput, "1" } }));
    EXPECT_EQ (model().clockOutput.load(), ! controlBuild);

    // Over eleven seconds at 120 BPM, round a loop of one bar.
    LoopingPlayHead transport;
    processor().setPlayHead (&transport);

    for (int block = 0; block < 1000; ++block)
    {
        processBlock();
        transport.advance (blockSize, 44100.0);
    }

    std::map<int, int> realtime;

    for (const auto& message : rig->heardWhenQuiet())
        if (message.front() >= 0xf0)
            ++realtime[message.front()];

    for (const auto status : { 0xf8, 0xfa, 0xfb, 0xfc, 0xf2 })
    {
        SCOPED_TRACE (juce::String::toHexString (status));
        const auto count = realtime[status];

        if (controlBuild || status == 0xfa)   // a start is never sent: playing resumes with a continue
            EXPECT_EQ (count, 0);
        else
            EXPECT_GT (count, 0);
    }
}

TEST_F (BuildVariantTest, HostMidiReachesTheSynthesizerAndTheEditorInTheInstrumentOnly)
{
    ASSERT_NO_FATAL_FAILURE (start ({}));

    const auto toHost = processBlock ({ { 0,   { 0x90, 60, 100 } },
                                        { 10,  { 0xb0, 1, 64 } },
                                        { 20,  { 0xb0, 7, 90 } },
                                        { 30,  { 0xc0, 5 } },
                                        { 40,  { 0x80, 60, 0 } } });
    EXPECT_TRUE (toHost.empty());

    std::vector<Bytes> channelMessages;

    for (const auto& message : rig->heardWhenQuiet())
        if (message.front() >= 0x80 && message.front() < 0xf0)
            channelMessages.push_back (message);

    std::set<int> kinds;

    for (auto word : model().takeEvents())
        kinds.insert (PackedMidiEvent::kindOf (word));

    if (controlBuild)
    {
        EXPECT_TRUE (channelMessages.empty());
        EXPECT_TRUE (kinds.empty());
        EXPECT_EQ (model().currentProgram.load(), 0);
    }
    else
    {
        // The notes and the modulation wheel go on; the program change selects the
        // program, whose bank select and program change the synthesizer hears first.
        std::vector<Bytes> expected { { 0x80, 60, 0 }, { 0x90, 60, 100 }, { 0xb0, 0, 0 }, { 0xb0, 1, 64 }, { 0xb0, 32, 0 }, { 0xc0, 5 } };
        std::sort (channelMessages.begin(), channelMessages.end());
        EXPECT_EQ (channelMessages, expected);
        EXPECT_EQ (kinds.count (PackedMidiEvent::hostNoteOn), 1u);
        EXPECT_EQ (kinds.count (PackedMidiEvent::hostController), 1u);
        EXPECT_EQ (model().currentProgram.load(), 5);
    }

    // The on-screen keyboard's notes reach the host in either build.
    model().sendKeyboardNoteOn (1, 62, 90, true);
    EXPECT_EQ (processBlock ({ { 0, { 0x91, 64, 100 } } }), (std::vector<Bytes> { { 0x90, 62, 90 } }));
}

TEST_F (BuildVariantTest, SoundControllersWaitForTheOutputDelayInTheInstrumentOnly)
{
    SettingsChanges delays { { SettingsFile::delayBlockMarker, "333" }, { SettingsFile::seventhOutputDelay, "500" } };

    for (int index = 0; index < 6; ++index)
        delays.push_back ({ SettingsFile::firstOutputDelay + index, "500" });

    ASSERT_NO_FATAL_FAILURE (start (delays));

    // A knob turned to its top: a 14-bit value, sent as a pair of controllers.
    const auto turnKnob = [this]
    {
        model().setProgramValue (32, 0);
        processor().setParameter (15, 1.0f);
    };

    turnKnob();
    const auto received = [this] { waitUntil ([this] { return rig->synth.getReceived().size() >= 2; }); return rig->synth.getReceived(); }();
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (toBytes (received[0].bytes), (Bytes { 0xb0, 19, 127 }));

    for (const auto& message : received)
    {
        const auto waitMs = message.dueMs - message.queuedAtMs;

        if (controlBuild)
            EXPECT_LT (waitMs, 2.0);
        else
            EXPECT_NEAR (waitMs, 500.0, 2.0);
    }

    // The same pair again is not sent, in either build.
    rig->synth.clearReceived();
    turnKnob();
    EXPECT_TRUE (rig->heardWhenQuiet().empty());
}

TEST_F (BuildVariantTest, EverySampleRateKeepsItsIndexAndTheAudioPassesUntouched)
{
    ASSERT_NO_FATAL_FAILURE (start ({}));

    struct Case { double rate; int index; };
    const Case cases[] { { 44100.0, 0 }, { 48000.0, 0 }, { 48100.0, 1 }, { 88200.0, 2 }, { 96000.0, 3 }, { 176400.0, 4 }, { 192000.0, 5 } };

    for (const auto& c : cases)
    {
        processor().prepareToPlay (c.rate, blockSize);
        EXPECT_EQ (model().sampleRateIndex.load(), c.index) << c.rate;
    }

    juce::AudioBuffer<float> audio (2, blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        audio.setSample (0, i, std::sin ((float) i * 0.1f));
        audio.setSample (1, i, (float) i / blockSize - 0.5f);
    }

    juce::AudioBuffer<float> original (audio);
    juce::MidiBuffer midi;
    processor().processBlock (audio, midi);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (audio.getReadPointer (channel), original.getReadPointer (channel), sizeof (float) * blockSize), 0) << channel;
}
