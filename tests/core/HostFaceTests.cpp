/*
 * Tests the host-facing side of KorvexAudioProcessor: parameter names and texts, selecting and
 * renaming its 128 host programs, and saving and restoring bank and program chunks. The fixture
 * owns one processor. model() reaches its MidiCntrState, and hostPrograms() reaches the AutoBank
 * holding the host programs and the edit buffer. Many tests drain the model's events with
 * takeEvents first, so the later check sees only the events of the step under test, usually
 * exactly one editBufferReloaded. Chunks are built by hand from a marker, a version text, image
 * bytes and an optional trailer. Rejected chunks must leave the image, the edit buffer, the
 * current program and the event queue as they were.
 */
#include "SimulatedSynth.h"
#include "audio/KorvexAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace
{
    // A bank chunk is the 17-byte marker, the 10-byte version text and the 51200-byte bank image:
    // 17 + 10 + 51200 = 51227. The trailer adds "HostProgram" (11 bytes) and one program byte.
    constexpr int bankChunkSize = 51227;
    constexpr int bankChunkWithTrailerSize = bankChunkSize + 12;
    // A program chunk is the 21-byte marker, the 10-byte version text and 400 program bytes, 431
    // in all.
    constexpr int programChunkSize = 431;
    // The name every host program reports before it is renamed.
    constexpr const char* defaultName = "Preset      Default PROG";

    juce::MemoryBlock bytesOf (const char* text)
    {
        return { text, std::strlen (text) };
    }

    juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t start, size_t size)
    {
        return { static_cast<const char*> (block.getData()) + start, size };
    }

    juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
    {
        // A fixed seed gives each case the same bytes on every run.
        juce::Random random (seed);
        juce::MemoryBlock block (size);

        for (size_t i = 0; i < size; ++i)
            block[i] = (char) random.nextInt (256);

        return block;
    }

    /** What follows a bank chunk's defined bytes to name the current host program. */
    juce::MemoryBlock trailerFor (int program)
    {
        auto trailer = bytesOf ("HostProgram");
        // The number is stored as one raw byte, so 128 still fits and must be rejected by the
        // reader.
        const auto byte = (char) program;
        trailer.append (&byte, 1);
        return trailer;
    }

    /** A chunk with the given marker and version, the data after them random. */
    juce::MemoryBlock chunkOf (const char* marker, const char* version, size_t totalSize, juce::int64 seed)
    {
        auto chunk = randomBytes (totalSize, seed);
        const auto header = juce::String (marker) + version;
        // The header is cut to totalSize, so a chunk shorter than its header holds only part of
        // it.
        chunk.copyFrom (header.toRawUTF8(), 0, (size_t) juce::jmin ((int) totalSize, header.length()));
        return chunk;
    }

    /** A program whose touch-surface controller numbers are 10, 11, 12 and a stored -1. */
    ProgramRecord programWithControllers (int fill)
    {
        ProgramRecord record;
        // Every value is fill except the controller entries set below.
        record.insertMultiple (0, (juce::int16) fill, ProgramLayout::numValues);
        record.set (83, 10);
        record.set (87, 11);
        record.set (91, 12);
        record.set (94, -1);
        return record;
    }

    struct ChangeCounter final : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++calls; }
        int calls = 0;
    };

    class HostFaceTest : public testing::Test
    {
    protected:
        MidiCntrState& model()      { return processor.getModel(); }
        AutoBank& hostPrograms()    { return model().getEditHolder(); }

        // The single event each program load is expected to leave in the model.
        const juce::int32 reloaded = PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0);

        KorvexAudioProcessor processor;
    };
}

//==============================================================================
TEST_F (HostFaceTest, ParameterNamesAcrossEveryRange)
{
    struct Case { int hostIndex; const char* expected; };

    // Host index ranges: 0..55 named model parameters, 56 the program, 57..184 CC# 0..127 (64 and
    // 89 carry their own names), 185..312 AT# 0..127, 313 pitch bend and 314 channel pressure.
    // Indices 315 and -1 are outside the range and have no name.
    const Case cases[] =
    {
        { 0, "LFO Rate" }, { 5, "Osc 3 Freq" }, { 42, "Osc 3 Freq" }, { 55, "Touch Surf G" },
        { 56, "PROGRAM" }, { 57, "CC# 0" }, { 64, "VOLUME" }, { 89, "BANK" }, { 184, "CC# 127" },
        { 185, "AT# 0" }, { 312, "AT# 127" }, { 313, "PITCHBEND" }, { 314, "CHANNELPRESS" },
        { 315, "" }, { -1, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.getParameterName (c.hostIndex), juce::String (c.expected)) << c.hostIndex;

    // The host asks through the overloads with a length limit.
    processor.setParameter (21, 0.0f);
    // Parameter 21 is set to 0 first so that its text is known. The deprecated overloads are
    // called with their warnings silenced.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (processor.getParameterName (15, 6), "Filter");
    EXPECT_EQ (processor.getParameterText (21, 1024), "-128");
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

TEST_F (HostFaceTest, SoundParameterTextsFollowTheModelsValues)
{
    struct Case { int hostIndex; float value; const char* expected; };

    const Case cases[] =
    {
        { 0, 0.5f, "128" },     { 21, 0.0f, "-128" },  { 26, 1.0f, "127" },     { 28, 1.0f, "255" },
        { 29, 1.0f, "OFF/SYNC" }, { 30, 1.0f, "" },     { 31, 0.0f, "" },       { 31, 1.0f, "OSC 3" },
        { 32, 1.0f, "FILTER ENV" }, { 34, 1.0f, "-123" }, { 36, 0.0f, "" },     { 37, 1.0f, "8o" },
        { 39, 1.0f, "ON" },     { 41, 1.0f, "OFF" },   { 42, 1.0f, "LO" },      { 48, 1.0f, "HIGHPASSLOWPASS" },
        { 49, 0.0f, "KEYBOARD" }, { 50, 1.0f, "RELEASE ON" }, { 51, 0.0f, "GLIDE OFF" },
        { 52, 1.0f, "127" },    { 55, 0.5f, "64" },
    };

    for (const auto& c : cases)
    {
        processor.setParameter (c.hostIndex, c.value);
        EXPECT_EQ (processor.getParameterText (c.hostIndex), juce::String (c.expected)) << c.hostIndex;
    }
}

TEST_F (HostFaceTest, PerformanceParameterTextsFollowTheHeldValues)
{
    // Before any change, volume reads 100, CC# 0 reads 0 and the bank is A. The program text is
    // the bank letter, a one-based three-digit number and the program name.
    EXPECT_EQ (processor.getParameterText (64), "100");
    EXPECT_EQ (processor.getParameterText (57), "0");
    EXPECT_EQ (processor.getParameterText (89), "A");
    EXPECT_EQ (processor.getParameterText (56), "A:001 " + model().getBank (0)->getProgramName (0));

    processor.setParameter (313, 0.5f);
    // 0.5 reads 8192, half of 16384.
    EXPECT_EQ (processor.getParameterText (313), "8192");

    // A bank value of 2/6 selects bank index 2, shown as C. A program value of 9/127 selects index
    // 9, shown as 010.
    processor.setParameter (89, 2.0f / 6.0f);
    processor.setParameter (56, 9.0f / 127.0f);
    EXPECT_EQ (processor.getParameterText (89), "C");
    EXPECT_EQ (processor.getParameterText (56), "C:010 " + model().getBank (2)->getProgramName (9));

    processor.setParameter (56, 99.0f / 127.0f);
    EXPECT_EQ (processor.getParameterText (56), "C:100 " + model().getBank (2)->getProgramName (99));

    // 7/6 lies above 1 yet selects bank index 7, shown as H. A program value of 1.0 selects index
    // 127, shown as 128.
    processor.setParameter (89, 7.0f / 6.0f);
    processor.setParameter (56, 1.0f);
    EXPECT_EQ (processor.getParameterText (56), "H:128 " + model().getBank (7)->getProgramName (127));
    EXPECT_EQ (processor.getParameterText (-1), "");
}

//==============================================================================
TEST_F (HostFaceTest, SelectingAHostProgramLoadsItAndTakesItsControllers)
{
    hostPrograms().storeProgram (9, programWithControllers (3));
    // This drains the events of storeProgram so that only the selection's event is checked.
    model().takeEvents();

    processor.setCurrentProgram (9);

    EXPECT_EQ (processor.getCurrentProgram(), 9);
    EXPECT_EQ (hostPrograms().getEditProgram(), programWithControllers (3));
    EXPECT_EQ (model().getAssignableController (0), 10);
    EXPECT_EQ (model().getAssignableController (1), 11);
    EXPECT_EQ (model().getAssignableController (2), 12);
    // The stored -1 in the fourth controller reads back as 65535.
    EXPECT_EQ (model().getAssignableController (3), 65535);
    EXPECT_EQ (model().takeEvents(), juce::Array<juce::int32> { reloaded });

    // Numbers outside 0..127 are ignored: the current program stays 9, and no event or command
    // bytes follow.
    for (int outside : { -1, 128 })
    {
        processor.setCurrentProgram (outside);
        EXPECT_EQ (processor.getCurrentProgram(), 9);
    }

    EXPECT_TRUE (model().takeEvents().isEmpty());
    EXPECT_TRUE (processor.takeCommandBytes().isEmpty());
}

TEST_F (HostFaceTest, RenamingAHostProgramAlsoSelectsAndLoadsIt)
{
    struct Case { int slot; const char* given; const char* stored; };

    // Stored names are padded with spaces or cut to 24 characters, so an empty name becomes 24
    // spaces.
    const Case cases[] =
    {
        { 4, "Warm Pad", "Warm Pad                " },
        { 0, "", "                        " },
        { 127, "A name far longer than twenty-four", "A name far longer than  " },
    };

    for (const auto& c : cases)
    {
        model().takeEvents();
        processor.changeProgramName (c.slot, c.given);

        EXPECT_EQ (processor.getProgramName (c.slot), juce::String (c.stored));
        EXPECT_EQ (processor.getCurrentProgram(), c.slot);
        EXPECT_EQ (hostPrograms().getEditBufferName(), juce::String (c.stored));
        EXPECT_EQ (model().takeEvents(), juce::Array<juce::int32> { reloaded });
    }

    EXPECT_EQ (processor.getProgramName (5), defaultName);
    EXPECT_EQ (processor.getProgramName (128), "");

    // Slot 128 is outside the range, so the rename is ignored and slot 127 from the last case
    // stays current.
    processor.changeProgramName (128, "Nowhere");
    EXPECT_EQ (processor.getCurrentProgram(), 127);
}

TEST_F (HostFaceTest, WhileTheSlotDialogIsOpenProgramChangesGoToTheEditor)
{
    ChangeCounter editor;
    processor.addChangeListener (&editor);

    hostPrograms().storeProgram (7, programWithControllers (5));
    const auto editBuffer = hostPrograms().getEditProgram();
    model().takeEvents();
    // With hostSlotOpen set, a selection only moves the current program number and notifies the
    // editor. Nothing loads, renames are dropped and no event is posted.
    model().hostSlotOpen = true;

    processor.setCurrentProgram (7);
    processor.setCurrentProgram (3);
    processor.setCurrentProgram (8);
    processor.changeProgramName (2, "Ignored");

    EXPECT_EQ (processor.getCurrentProgram(), 8);
    EXPECT_EQ (hostPrograms().getEditProgram(), editBuffer);
    EXPECT_EQ (processor.getProgramName (2), defaultName);
    // The controllers were never taken, so output 0 still reads -1.
    EXPECT_EQ (model().getAssignableController (0), -1);
    EXPECT_TRUE (model().takeEvents().isEmpty());

    // The editor is told asynchronously through the change broadcaster, so the test waits for at
    // least one callback.
    EXPECT_TRUE (waitUntil ([&editor] { return editor.calls >= 1; }));

    // There is one command byte per setCurrentProgram call made while the dialog was open. Taking
    // them empties the queue.
    const juce::Array<juce::uint8> three { 180, 180, 180 };
    EXPECT_EQ (processor.takeCommandBytes(), three);
    EXPECT_TRUE (processor.takeCommandBytes().isEmpty());

    // Once the dialog closes, a selection loads again.
    model().hostSlotOpen = false;
    processor.setCurrentProgram (7);
    EXPECT_EQ (hostPrograms().getEditProgram(), programWithControllers (5));
    EXPECT_TRUE (processor.takeCommandBytes().isEmpty());

    processor.removeChangeListener (&editor);
}

//==============================================================================
TEST_F (HostFaceTest, BankChunkRoundTripRestoresEveryHostProgramAndTheCurrentSound)
{
    // One program differs beyond its name, so a copy of the names alone shows.
    hostPrograms().storeProgram (40, programWithControllers (77));

    for (int slot = 0; slot < 128; ++slot)
        processor.changeProgramName (slot, "Host " + juce::String (slot));

    processor.setCurrentProgram (40);
    // An edit made after selecting 40 must reach the saved chunk, because getStateInformation
    // first writes the edit buffer back into program 40.
    processor.setParameter (0, 1.0f);
    const auto edited = hostPrograms().getEditProgram();

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    // Layout: the marker at 0, the version at 17, the bank image at 27 and the trailer naming
    // program 40 at 51227.
    ASSERT_EQ (chunk.getSize(), (size_t) bankChunkWithTrailerSize);
    EXPECT_EQ (slice (chunk, 0, 17), bytesOf ("OrvalenPluginBank"));
    EXPECT_EQ (slice (chunk, 17, 10), bytesOf ("Version100"));
    EXPECT_EQ (slice (chunk, 27, 51200), hostPrograms().getBankImage());
    EXPECT_EQ (slice (chunk, bankChunkSize, 12), trailerFor (40));
    EXPECT_EQ (hostPrograms().getProgram (40), edited) << "saving keeps the edited sound in its host program";

    KorvexAudioProcessor restored;
    auto& restoredModel = restored.getModel();
    restoredModel.takeEvents();

    // A fresh processor must get back all names, the image, program 40 as current with its edited
    // sound and controllers, and exactly one reload event.
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ (restored.getProgramName (slot), ("Host " + juce::String (slot)).paddedRight (' ', 24));

    EXPECT_EQ (restoredModel.getEditHolder().getBankImage(), hostPrograms().getBankImage());
    EXPECT_EQ (restored.getCurrentProgram(), 40);
    EXPECT_EQ (restoredModel.getEditHolder().getEditProgram(), edited);
    EXPECT_FLOAT_EQ (restored.getParameter (0), 1.0f);
    EXPECT_EQ (restoredModel.getAssignableController (0), 10);
    EXPECT_EQ (restoredModel.takeEvents(), juce::Array<juce::int32> { reloaded });
}

TEST_F (HostFaceTest, BankChunkWithoutAUsableTrailerLoadsTheCurrentHostProgram)
{
    hostPrograms().storeProgram (9, programWithControllers (21));
    juce::MemoryBlock plain;
    processor.getStateInformation (plain);
    // Cutting the chunk to bankChunkSize drops the trailer, giving the plain format.
    plain.setSize (bankChunkSize);

    const auto withTrailer = [&plain] (const juce::MemoryBlock& trailer)
    {
        auto chunk = plain;
        chunk.append (trailer.getData(), trailer.getSize());
        return chunk;
    };

    auto otherMarker = trailerFor (3);
    // A lower-case "h" makes the marker differ only in case.
    otherMarker[0] = 'h';

    struct Case { const char* what; juce::MemoryBlock chunk; };

    const Case cases[] =
    {
        { "the plain format", plain },
        { "a program number above 127", withTrailer (trailerFor (128)) },
        { "another marker", withTrailer (otherMarker) },
        { "a marker without its number", withTrailer (slice (trailerFor (3), 0, 11)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KorvexAudioProcessor restored;
        // Program 9 is made current first. Without a usable trailer the restore keeps that number
        // and loads slot 9 from the chunk, which holds programWithControllers (21).
        restored.setCurrentProgram (9);
        restored.getModel().takeEvents();

        restored.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());

        EXPECT_EQ (restored.getCurrentProgram(), 9);
        EXPECT_EQ (restored.getModel().getEditHolder().getEditProgram(), programWithControllers (21));
        EXPECT_EQ (restored.getModel().takeEvents(), juce::Array<juce::int32> { reloaded });
    }
}

TEST_F (HostFaceTest, BankChunksTakenByMarkerAndLengthAlone)
{
    struct Case { const char* what; juce::MemoryBlock chunk; };

    // Neither the version text nor any bytes after the first 51227 are checked. In both cases the
    // image comes from bytes 27 to 51227.
    const Case cases[] =
    {
        { "other version text", chunkOf ("OrvalenPluginBank", "Version999", bankChunkSize, 1) },
        { "longer than needed", chunkOf ("OrvalenPluginBank", "Version100", bankChunkSize + 4000, 2) },
    };

    for (const auto& c : cases)
    {
        processor.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ (hostPrograms().getBankImage(), slice (c.chunk, 27, 51200)) << c.what;
    }
}

TEST_F (HostFaceTest, RejectedBankChunksChangeNothing)
{
    const auto good = chunkOf ("OrvalenPluginBank", "Version100", bankChunkSize, 3);

    struct Case { const char* what; juce::MemoryBlock chunk; };

    // Rejected: anything shorter than 51227 bytes, a wrong marker (compared case-sensitively) and
    // random bytes.
    const Case cases[] =
    {
        { "one byte short", slice (good, 0, bankChunkSize - 1) },
        { "header only", slice (good, 0, 27) },
        { "part of the marker", slice (good, 0, 10) },
        { "program chunk", chunkOf ("OrvalenPluginSettings", "Version100", bankChunkSize, 4) },
        { "marker in other case", chunkOf ("orvalenpluginbank", "Version100", bankChunkSize, 5) },
        { "garbage", randomBytes (bankChunkSize, 6) },
        { "single byte", randomBytes (1, 7) },
    };

    // A selection and an edit give state that a wrong load would overwrite.
    processor.setCurrentProgram (6);
    processor.setParameter (0, 1.0f);
    const auto before = hostPrograms().getBankImage();
    const auto editBuffer = hostPrograms().getEditProgram();
    model().takeEvents();

    for (const auto& c : cases)
    {
        processor.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ (hostPrograms().getBankImage(), before) << c.what;
    }

    // A null pointer, a zero size and a negative size are rejected in the same way.
    processor.setStateInformation (nullptr, bankChunkSize);
    processor.setStateInformation (good.getData(), 0);
    processor.setStateInformation (good.getData(), -bankChunkSize);
    EXPECT_EQ (hostPrograms().getBankImage(), before);
    EXPECT_EQ (hostPrograms().getEditProgram(), editBuffer);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_TRUE (model().takeEvents().isEmpty());
}

TEST_F (HostFaceTest, ProgramChunkKeepsTheEditedSoundInItsHostProgram)
{
    processor.setCurrentProgram (5);
    processor.setParameter (15, 1.0f);
    hostPrograms().setEditBufferName ("Edited");
    const auto edited = hostPrograms().getEditProgram();

    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);

    ASSERT_EQ (chunk.getSize(), (size_t) programChunkSize);
    EXPECT_EQ (slice (chunk, 0, 21), bytesOf ("OrvalenPluginSettings"));
    EXPECT_EQ (slice (chunk, 21, 10), bytesOf ("Version100"));
    EXPECT_EQ (slice (chunk, 31, 400), hostPrograms().getProgramBytes (5));
    EXPECT_EQ (hostPrograms().getProgram (5), edited);
    EXPECT_EQ (processor.getProgramName (5), "Edited                  ");

    KorvexAudioProcessor restored;
    auto& restoredModel = restored.getModel();
    restored.setCurrentProgram (3);
    restoredModel.takeEvents();

    // The chunk loads into the current program (3) and the edit buffer, not into slot 5 where it
    // came from. Slot 5 of the new processor keeps the default name.
    restored.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (restoredModel.getEditHolder().getProgram (3), edited);
    EXPECT_EQ (restoredModel.getEditHolder().getEditProgram(), edited);
    EXPECT_EQ (restored.getProgramName (5), defaultName);
    EXPECT_FLOAT_EQ (restored.getParameter (15), 1.0f);
    EXPECT_EQ (restoredModel.takeEvents(), juce::Array<juce::int32> { reloaded });
}

TEST_F (HostFaceTest, ProgramChunkBringsItsControllersAlong)
{
    hostPrograms().storeProgram (2, programWithControllers (1));
    processor.setCurrentProgram (2);

    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);

    KorvexAudioProcessor restored;
    restored.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (restored.getModel().getEditHolder().getEditProgram(), programWithControllers (1));

    // The restored outputs equal the source's, and output 2 holds 12 from the stored record.
    for (int output = 0; output < 4; ++output)
        EXPECT_EQ (restored.getModel().getAssignableController (output), model().getAssignableController (output)) << output;

    EXPECT_EQ (restored.getModel().getAssignableController (2), 12);
}

TEST_F (HostFaceTest, RejectedProgramChunksChangeNothing)
{
    const auto good = chunkOf ("OrvalenPluginSettings", "Version100", programChunkSize, 8);

    struct Case { const char* what; juce::MemoryBlock chunk; };

    const Case cases[] =
    {
        { "one byte short", slice (good, 0, programChunkSize - 1) },
        { "marker and version only", slice (good, 0, 31) },
        { "part of the marker", slice (good, 0, 20) },
        { "bank chunk", chunkOf ("OrvalenPluginBank", "Version100", bankChunkSize, 9) },
        { "garbage", randomBytes (programChunkSize, 10) },
    };

    processor.setCurrentProgram (6);
    const auto image = hostPrograms().getBankImage();
    const auto editBuffer = hostPrograms().getEditProgram();
    model().takeEvents();

    for (const auto& c : cases)
    {
        processor.setCurrentProgramStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ (hostPrograms().getBankImage(), image) << c.what;
        EXPECT_EQ (hostPrograms().getEditProgram(), editBuffer) << c.what;
    }

    // A null pointer and a negative size are rejected too.
    processor.setCurrentProgramStateInformation (nullptr, programChunkSize);
    processor.setCurrentProgramStateInformation (good.getData(), -1);
    EXPECT_EQ (hostPrograms().getBankImage(), image);
    EXPECT_TRUE (model().takeEvents().isEmpty());
}

TEST_F (HostFaceTest, GarbageInsideWellFormedChunksNeverGivesTheHostValuesAboveOne)
{
    // Twenty seeds put random images and programs behind well-formed headers. All 315 parameters
    // must still read within 0..1, each text must be computed, and the program name must stay
    // within 24 characters.
    for (juce::int64 seed = 0; seed < 20; ++seed)
    {
        const auto bank = chunkOf ("OrvalenPluginBank", "Version100", bankChunkSize, 100 + seed);
        const auto program = chunkOf ("OrvalenPluginSettings", "Version100", programChunkSize, 200 + seed);

        processor.setStateInformation (bank.getData(), (int) bank.getSize());
        processor.setCurrentProgram ((int) seed);
        processor.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());

        for (int h = 0; h < 315; ++h)
        {
            const auto value = processor.getParameter (h);
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "seed " << seed << " parameter " << h << " reads " << value;
            // The result is not checked; the call only has to complete.
            processor.getParameterText (h);
        }

        EXPECT_LE (processor.getProgramName ((int) seed).length(), 24);
    }
}

TEST_F (HostFaceTest, ChunksFromTheDispatcherThreadNeverTearAProgramReadMeanwhile)
{
    juce::MemoryBlock chunks[2];

    for (int i = 0; i < 2; ++i)
    {
        chunks[i] = chunkOf ("OrvalenPluginBank", "Version100", bankChunkSize, i);
        // Filling each image with one byte value makes every 16-bit value in it 0x1111 or 0x2222.
        // A program read while a load is half done would then show mixed values or some other
        // value.
        std::memset (static_cast<char*> (chunks[i].getData()) + 27, i == 0 ? 0x11 : 0x22, 51200);
    }

    processor.setStateInformation (chunks[0].getData(), (int) chunks[0].getSize());
    std::atomic<bool> done { false };

    // The dispatcher thread alternates 2000 loads between the two images while this thread keeps
    // reading host programs.
    std::thread dispatcher ([&]
    {
        for (int n = 0; n < 2000; ++n)
        {
            const auto& chunk = chunks[n % 2];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }

        done = true;
    });

    int torn = 0, reads = 0;

    while (! done)
    {
        // reads++ % 128 cycles through all 128 slots.
        const auto program = hostPrograms().getProgram (reads++ % 128);
        const auto first = program.getFirst();

        // A read counts as torn unless all its values equal one of the two fill values.
        if ((first != 0x1111 && first != 0x2222) || ! std::all_of (program.begin(), program.end(), [first] (auto v) { return v == first; }))
            ++torn;
    }

    dispatcher.join();
    EXPECT_EQ (torn, 0) << "of " << reads << " reads";
}
