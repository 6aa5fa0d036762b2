/*
 * Checks how MidiCntrState handles host MIDI and output delays, and how the processor follows the
 * host's sample rate. processHostMidi empties the host buffer, copies the events the synthesizer
 * should get into a second buffer, and posts packed event words that takeEvents drains. It also
 * writes notes queued with queueNoteForHost back into the host buffer, spread over the block.
 * DelayTable reads seven delays from a settings block starting at entry 10 and picks one by
 * sample-rate index. One model serves every call in a test, so note state, bank and program carry
 * from case to case.
 */
#include "DataFileTestSupport.h"
#include "audio/KorvexAudioProcessor.h"
#include "MidiBufferText.h"
#include "files/SettingsFile.h"

#include <gtest/gtest.h>

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using Words = juce::Array<juce::int32>;

    // Keeps the bytes as given, so cases can feed cut-short messages and data bytes with the top
    // bit set.
    juce::MidiMessage messageOf (const Bytes& bytes)
    {
        return { bytes.data(), (int) bytes.size() };
    }

    // Channels are 1-based: status 0x91 gives 2. The cases build note payloads as note × 128 +
    // velocity and controller payloads as number × 128 + value, so 0x91 60 100 posts 7780.
    juce::int32 word (int kind, int channel, int payload)
    {
        return PackedMidiEvent::makeForChannel (kind, channel, payload);
    }

    class HostMidiTest : public testing::Test
    {
    protected:
        /** Runs one host block with the message at sample 100; returns what was forwarded to the synthesizer. */
        juce::String processOne (const Bytes& bytes, int numSamples = 512)
        {
            juce::MidiBuffer midi;
            midi.addEvent (messageOf (bytes), 100);
            // Cleared first so the returned text holds only this block's forwarded events.
            toSynth.clear();
            model.processHostMidi (midi, numSamples, toSynth);
            // With nothing queued, an empty host buffer shows the host's event was consumed, not
            // passed back.
            EXPECT_TRUE (midi.isEmpty());
            return describeMidi (toSynth);
        }

        MidiCntrState model;
        juce::MidiBuffer toSynth;
    };
}

TEST_F (HostMidiTest, FilterForwardsAndMirrorsEachKindOfMessage)
{
    using namespace PackedMidiEvent;

    // Controller 123 on channel 3 posts the controller word, payload 123 × 128 = 15744, then a
    // note-off for each note 0 to 127 on that channel.
    Words allNotesOff { word (hostController, 3, 123 * 128) };

    for (int note = 0; note < 128; ++note)
        allNotesOff.add (word (hostNoteOff, 3, note));

    struct Case { Bytes in; juce::String forwarded; Words posted; };

    // Velocity 0 mirrors as a note-off (0x9f: channel 16). Controllers 7, 3 and 88 are posted but
    // held back from the synthesizer, controller 0 does neither, and pressure and whole SysEx are
    // forwarded but not posted. Pitch bend is LSB + MSB × 128: 0 + 64 × 128 = 8192. Masking turns
    // 0x85 into 0x05 and 0xff into 0x7f; the masked controller 5 is not forwarded.
    const Case cases[] =
    {
        { { 0x91, 60, 100 },        "91.3c.64@100",       { word (hostNoteOn, 2, 60 * 128 + 100) } },
        { { 0x81, 60, 10 },         "81.3c.0a@100",       { word (hostNoteOff, 2, 60) } },
        { { 0x9f, 61, 0 },          "9f.3d.00@100",       { word (hostNoteOff, 16, 61) } },
        { { 0xb0, 7, 90 },          "",                   { word (hostController, 1, 7 * 128 + 90) } },
        { { 0xb0, 3, 1 },           "",                   { word (hostController, 1, 3 * 128 + 1) } },
        { { 0xb0, 88, 1 },          "",                   { word (hostController, 1, 88 * 128 + 1) } },
        { { 0xb0, 1, 64 },          "b0.01.40@100",       { word (hostController, 1, 1 * 128 + 64) } },
        { { 0xb4, 2, 5 },           "b4.02.05@100",       { word (hostController, 5, 2 * 128 + 5) } },
        { { 0xb0, 89, 5 },          "b0.59.05@100",       { word (hostController, 1, 89 * 128 + 5) } },
        { { 0xb0, 0, 1 },           "",                   {} },
        { { 0xb2, 123, 0 },         "b2.7b.00@100",       allNotesOff },
        { { 0xe1, 0x00, 0x40 },     "e1.00.40@100",       { word (hostPitchBend, 2, 8192) } },
        { { 0xd0, 99 },             "d0.63@100",          {} },
        { { 0xa0, 60, 99 },         "a0.3c.63@100",       {} },
        { { 0xf0, 0x04, 0x01, 0xf7 }, "f0.04.01.f7@100",  {} },
        // Only a whole SysEx message: on the wire any status byte but its end would end
        // it, and what follows would be read as other messages.
        { { 0xf0, 0x04, 0x01 },     "",                   {} },
        { { 0xf0, 0x04, 0x90, 60, 100, 0xf7 }, "",        {} },
        { { 0xf0, 0x04, 0xf8, 0x01, 0xf7 },    "",        {} },
        { { 0xf7, 0x01, 0xf7 },     "",                   {} },
        // A message cut short: what the synthesizer would take for its missing bytes is
        // the next message's, and the model would read bytes the host never gave.
        { { 0x91, 60 },             "",                   {} },
        { { 0x81 },                 "",                   {} },
        { { 0xb0, 1 },              "",                   {} },
        { { 0xc0 },                 "",                   {} },
        { { 0xe0, 0x00 },           "",                   {} },
        // Data bytes with the top bit set: the synthesizer never sees a stray status
        // byte, and the model takes nothing from them.
        { { 0x90, 0x85, 0x40 },     "90.05.40@100",       {} },
        { { 0x80, 0xff, 0x00 },     "80.7f.00@100",       {} },
        { { 0xb0, 0x81, 0x10 },     "b0.01.10@100",       {} },
        { { 0xb0, 0x85, 0x10 },     "",                   {} },
        { { 0xe0, 0x80, 0x80 },     "e0.00.00@100",       {} },
    };

    for (const auto& c : cases)
    {
        // The input's hex names a failing case; takeEvents drains the posted words, so each case
        // starts with none pending.
        EXPECT_EQ (processOne (c.in), c.forwarded) << juce::String::toHexString (c.in.data(), (int) c.in.size());
        EXPECT_EQ (model.takeEvents(), c.posted) << c.forwarded;
    }
}

TEST_F (HostMidiTest, NoteStateFollowsTheHostsNotesAndIgnoresNotesPastTheTable)
{
    processOne ({ 0x90, 127, 100 });
    processOne ({ 0x90, 60, 100 });
    EXPECT_EQ (model.getNoteState (127), 1);
    EXPECT_EQ (model.getNoteState (60), 1);

    // Velocity 0 clears entry 60, while the note-on with data byte 0xff leaves entry 127 as it was
    // set.
    processOne ({ 0x90, 60, 0 });
    processOne ({ 0x90, 0xff, 100 });
    EXPECT_EQ (model.getNoteState (60), 0);
    EXPECT_EQ (model.getNoteState (127), 1);

    model.clearNoteState();
    EXPECT_EQ (model.getNoteState (127), 0);
}

TEST_F (HostMidiTest, ProgramChangeSelectsOnlyANewProgramOfTheCurrentBank)
{
    // Controller 32 sets currentBank to its value without posting anything.
    processOne ({ 0xb0, 32, 3 });
    EXPECT_EQ (model.currentBank, 3);
    EXPECT_TRUE (model.takeEvents().isEmpty());

    const auto reloaded = Words { PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0) };

    struct Case { int program; Words posted; int currentProgram; };

    // Cases run in order on one model: 6 loads once and posts the reload, a second 6 changes
    // nothing, and 0x86 keeps 6.
    const Case cases[] =
    {
        { 0, {}, 0 },             // already current
        { 6, reloaded, 6 },
        { 6, {}, 6 },
        { 0x86, {}, 6 },          // not a program number
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (processOne ({ 0xc0, (juce::uint8) c.program }), "");
        EXPECT_EQ (model.takeEvents(), c.posted) << c.program;
        EXPECT_EQ (model.currentProgram, c.currentProgram) << c.program;
    }

    // The edit buffer now carries the name of program 6 in bank 3, loaded by the single reload.
    EXPECT_EQ (model.getEditHolder().getEditBufferName(), model.getBank (3)->getProgramName (6));
}

TEST_F (HostMidiTest, PendingNotesAreSpreadOverTheBlockInTheirOrderAndSpacing)
{
    struct Case { std::vector<juce::uint32> stamps; int numSamples; juce::String expected; };

    // Stamps are milliseconds. The expected positions fit numSamples × (stamp − first) ÷ (span +
    // 1), rounded down, span being last minus first: 5000 and 5010 in 512 samples give 512 × 10 ÷
    // 11 = 465, and in the last case 5300 and 5501 remain, giving 512 × 201 ÷ 202 = 509.
    const Case cases[] =
    {
        { { 5000 },                   512,  "90.3c.64@0" },
        { { 5000, 5010 },             512,  "90.3c.64@0 90.3c.64@465" },
        { { 5000, 5000, 5001 },       64,   "90.3c.64@0 90.3c.64@0 90.3c.64@32" },
        { { 5000, 5002, 5004 },       3,    "90.3c.64@0 90.3c.64@1 90.3c.64@2" },
        { { 5000, 5300, 5499 },       1,    "90.3c.64@0 90.3c.64@0 90.3c.64@0" },
        { { 5000, 5300, 5501 },       512,  "90.3c.64@0 90.3c.64@509" },   // the first is past its 500 ms
    };

    for (const auto& c : cases)
    {
        // Queued notes wait for the next processHostMidi, which also empties the queue so the next
        // case starts fresh.
        for (auto stamp : c.stamps)
            model.queueNoteForHost (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), stamp);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (2, 70, (juce::uint8) 1), 0);   // the host's own: never in the output
        model.processHostMidi (midi, c.numSamples, toSynth);
        // Reads the host buffer, not toSynth: queued notes go back to the host.
        EXPECT_EQ (describeMidi (midi), c.expected) << c.stamps.size() << " notes in " << c.numSamples;
    }
}

TEST_F (HostMidiTest, ZeroSampleBlockKeepsTheNotesForTheNextBlock)
{
    model.queueNoteForHost (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    model.queueNoteForHost (juce::MidiMessage::noteOff (1, 60), 1010);

    juce::MidiBuffer midi;
    // A zero-length block has no sample for the notes, so both stay queued.
    model.processHostMidi (midi, 0, toSynth);
    EXPECT_TRUE (midi.isEmpty());

    model.processHostMidi (midi, 512, toSynth);
    EXPECT_EQ (describeMidi (midi), "90.3c.64@0 80.3c.00@465");

    model.processHostMidi (midi, 512, toSynth);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (HostMidiTest, ClearingTheNoteStateDropsThePendingNotes)
{
    model.queueNoteForHost (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    model.clearNoteState();

    juce::MidiBuffer midi;
    model.processHostMidi (midi, 512, toSynth);
    EXPECT_TRUE (midi.isEmpty());
}

//==============================================================================
TEST (SampleRateIndex, ListedRatesHaveTheirOwnIndexAndEveryOtherRateSharesTheFirst)
{
    // Only 48100, 88200, 96000, 176400 and 192000 get indices 1 to 5; every other rate here,
    // 48000, zero and negatives included, gets index 0 like 44100.
    struct Case { int rate, index; };

    const Case cases[] =
    {
        { 44100, 0 }, { 48100, 1 }, { 48000, 0 }, { 88200, 2 }, { 96000, 3 }, { 176400, 4 }, { 192000, 5 },
        { 22050, 0 }, { 0, 0 }, { -44100, 0 }, { 384000, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DelayTable::sampleRateIndexFor (c.rate), c.index) << c.rate;
}

TEST (OutputDelays, FreshSettingsGetTheDefaultTimingBlock)
{
    juce::StringArray settings { "1", "2" };
    DelayTable table;
    table.loadFromSettings (settings);

    EXPECT_EQ (table.getDelays(), (juce::Array<int> { 0, 0, 0, 0, 0, 0, 0 }));
    // The list is padded to 19 entries, the nine from index 10 being the default block; the
    // existing entries keep their text.
    EXPECT_EQ (settings.size(), 19);
    EXPECT_EQ (settings.joinIntoString (",", 10, 9), "333,0,0,0,0,0,0,402,0");
    EXPECT_EQ (settings[1], "2");
}

TEST (OutputDelays, MarkedTimingBlockKeepsItsDelays)
{
    struct Case { juce::String marker; juce::Array<int> delays; };

    const Case cases[] =
    {
        { "333", { 5, 15, 20, 25, 30, 35, 45 } },
        { "332", { 0, 0, 0, 0, 0, 0, 0 } },
        { "",    { 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray settings;

        for (int i = 0; i < 20; ++i)
            settings.add (juce::String (i * 5 - 45));   // entries 12..16 read 15..35, 18 reads 45

        settings.set (10, c.marker);
        settings.set (11, "5");

        DelayTable table;
        table.loadFromSettings (settings);
        // With marker 333 the seven delays come from entries 11 to 16 and 18, skipping 17; any
        // other marker, empty included, gives zeros, and the marker is rewritten to 333.
        EXPECT_EQ (table.getDelays(), c.delays) << c.marker;
        EXPECT_EQ (settings[10], "333");
    }
}

TEST (OutputDelays, DelayInForceFollowsTheSampleRateIndex)
{
    DelayTable table;
    table.setDelays ({ 1, 2, 3, 4, 5, 6, 7 });

    struct Case { int index, delay; };
    // Indices 0 to 6 pick a delay; 7 and −1 fall outside and give 0.
    const Case cases[] = { { 0, 1 }, { 1, 2 }, { 5, 6 }, { 6, 7 }, { 7, 0 }, { -1, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (table.getDelayMs (c.index), c.delay) << c.index;

    table.setDelays ({ 9, 8 });
    EXPECT_EQ (table.getDelays(), (juce::Array<int> { 9, 8, 0, 0, 0, 0, 0 }));
}

TEST_F (HostMidiTest, AppliedDelaysAreWrittenToTheSettingsAndTakeEffectAtOnce)
{
    model.sampleRateIndex = DelayTable::sampleRateIndexFor (48000);
    model.setOutputDelays (0, { 20, 30, 0, 0, 0, 0 });

    EXPECT_EQ (model.getOutputDelayMs(), 20);
    EXPECT_EQ (model.getSettings().joinIntoString (",", 10, 9), "333,20,30,0,0,0,0,0,0");

    // Changing sampleRateIndex alone switches to the second delay, with no reapply.
    model.sampleRateIndex = DelayTable::sampleRateIndexFor (48100);
    EXPECT_EQ (model.getOutputDelayMs(), 30);
}

class OutputDelaySettingsTest : public FreshDataFolderTest {};

TEST_F (OutputDelaySettingsTest, StartUpTakesTheDelaysOfAMarkedBlockAndRepairsAnUnmarkedOne)
{
    struct Case { juce::String marker; int delayAt44100, delayAt96000; juce::String blockAfterStart; };

    const Case cases[] =
    {
        { "333", 20, 35, "333,20,30,0,35,0,0,0,7" },
        { "334", 0, 0,   "333,0,0,0,0,0,0,402,0" },
    };

    for (const auto& c : cases)
    {
        // Entries 11 and 14 hold the delays for index 0 (44100) and index 3 (96000).
        auto entries = SettingsFile::defaultEntries();
        entries.set (10, c.marker);
        entries.set (11, "20");
        entries.set (12, "30");
        entries.set (14, "35");
        entries.set (18, "7");
        dataFolder.createDirectory();
        ASSERT_TRUE (SettingsFile::writeSettingsText (getDataFile (SettingsFile::fileName), SettingsFile::joinSettings (entries)));

        MidiCntrState model;
        EXPECT_EQ (model.getOutputDelayMs(), c.delayAt44100) << c.marker;
        model.sampleRateIndex = DelayTable::sampleRateIndexFor (96000);
        EXPECT_EQ (model.getOutputDelayMs(), c.delayAt96000) << c.marker;
        // A marked block stays as written; an unmarked one is replaced by the default block, its
        // delays dropped.
        EXPECT_EQ (model.getSettings().joinIntoString (",", 10, 9), c.blockAfterStart) << c.marker;
        EXPECT_EQ (model.bufferRangeMode, 0);
    }
}

TEST (ProcessorSampleRate, FollowsTheHostsRateWithoutAPrepare)
{
    KorvexAudioProcessor processor;
    // Only this prepareToPlay runs; the cases change the rate with setRateAndBufferSizeDetails,
    // and processBlock alone must pick it up.
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getModel().sampleRateIndex, 0);

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;

    struct Case { double rate; int index; };
    const Case cases[] = { { 96000.0, 3 }, { 48000.0, 0 }, { 48100.0, 1 }, { 192000.4, 5 } };

    for (const auto& c : cases)
    {
        processor.setRateAndBufferSizeDetails (c.rate, 256);
        processor.processBlock (audio, midi);
        EXPECT_EQ (processor.getModel().sampleRateIndex, c.index) << c.rate;
        // The rate is stored truncated, so 192000.4 reads 192000 and still maps to index 5.
        EXPECT_EQ (processor.getModel().sampleRate, (double) (int) c.rate);
        EXPECT_EQ (processor.getModel().blockSize, 256);
    }
}

TEST (ProcessorAudio, PassesThroughUntouched)
{
    KorvexAudioProcessor processor;

    for (auto blockSize : { 0, 1, 32, 511, 4096 })
    {
        processor.prepareToPlay (48000.0, blockSize);
        juce::AudioBuffer<float> audio (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                audio.setSample (channel, i, (float) (channel + 1) * 0.001f * (float) i);

        const juce::AudioBuffer<float> original (audio);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (audio.getSample (channel, i), original.getSample (channel, i)) << blockSize;
    }
}
