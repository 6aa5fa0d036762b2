/*
 * Drives both plug-ins through VstTestHost in the way a VST 2 host would. The tests cover identity
 * queries, parameter scaling, rounding and clamping, program names, bank and program chunks, audio
 * and MIDI pass-through, several instances in one process, the data files the plug-ins share in
 * HOME, and calls to the host from another thread. Most tests use the LoadedPlugin fixture, which
 * loads and starts the instrument before each test; the others make their own hosts with
 * startPlugin. parameterMaximum and normalised give the exact float a given integer step should
 * read back as, so values are compared for equality. The data-file helpers read and rewrite files
 * between one instance and the next.
 */
#include "VstTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
    // The counts both plug-ins must report, used to check the effect and to sweep every parameter
    // and program.
    constexpr int numParameters = 315;
    constexpr int numPrograms = 128;
    // Already 24 characters long, the length every program name is read back with; padName brings
    // other names to it.
    const std::string defaultProgramName = "Preset      Default PROG";

    // The largest integer value behind each host parameter.
    int parameterMaximum (int index)
    {
        // The branches are tried in order, so each applies only to indices the earlier ones let
        // through: 0-28 take 255, 29, 32 and 35 take 3, the rest of 30-38 take 5, 39-51 take 1, 89
        // takes 6, 313 takes 16383 and every other index takes 127.
        if (index <= 28)                                   return 255;
        if (index == 29 || index == 32 || index == 35)     return 3;
        if (index <= 38)                                   return 5;
        if (index <= 51)                                   return 1;
        if (index == 89)                                   return 6;
        if (index == 313)                                  return 16383;
        return 127;
    }

    // Plain float division, the same on both sides of each comparison; 100 of 127, for example,
    // gives about 0.7874.
    float normalised (int value, int maximum)
    {
        return (float) value / (float) maximum;
    }

    std::string padName (const std::string& name)
    {
        // Names must be at most 24 characters: "Round Trip", of 10 characters, gets 14 spaces.
        return name + std::string (24 - name.size(), ' ');
    }

    // Both plug-in paths come from macros defined by the build.
    const std::string instrumentPath = KORVEX_PLUGIN_PATH;
    const std::string controlPath = KORVEX_CONTROL_PLUGIN_PATH;

    // Loads, opens and starts the plug-in in the order a DAW does before playing.
    void startPlugin (VstTestHost& host, const std::string& path = instrumentPath)
    {
        // An empty string means the load worked, and anything else is the error. A failed ASSERT
        // returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
        // test as well.
        ASSERT_EQ (host.load (path), "");
        host.open();
        host.setSampleRate (44100.0);
        host.setBlockSize (512);
        host.resume();
    }

    // The data files that both plug-ins read and write, in HOME's "PlugSettings".
    const std::string settingsFileName = "voplugsts.dat";
    const std::string bankStoreFileName = "vokorvexdata.dat";
    // The settings entry and the parameter index that the data-file tests below read and change.
    constexpr int clockOutputEntry = 43;
    constexpr int hostProgramParameter = 56;

    std::filesystem::path dataFile (const std::string& name)
    {
        // HOME must be set, because std::getenv gives null when it is not.
        return std::filesystem::path (std::getenv ("HOME")) / "PlugSettings" / name;
    }

    std::vector<std::uint8_t> readDataFile (const std::string& name)
    {
        // A missing file gives an empty vector, since the stream reads nothing.
        std::ifstream in (dataFile (name), std::ios::binary);
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    void writeDataFile (const std::string& name, const std::vector<std::uint8_t>& content)
    {
        // Truncates, so the file holds exactly the new content afterwards.
        std::ofstream out (dataFile (name), std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (content.data()), (std::streamsize) content.size());
    }

    /** The settings file holds each entry between "^|" and "|^". */
    std::vector<std::string> settingsEntries (const std::vector<std::uint8_t>& content)
    {
        const std::string text (content.begin(), content.end());
        std::vector<std::string> entries;

        // Scans from opener to closer. Text between one closer and the next opener is skipped, and
        // an opener with no closer ends the scan. For example, "^|a|^^|b|^" gives "a" and then
        // "b".
        for (size_t start = text.find ("^|"); start != std::string::npos; start = text.find ("^|", start))
        {
            const auto end = text.find ("|^", start + 2);

            if (end == std::string::npos)
                break;

            entries.push_back (text.substr (start + 2, end - start - 2));
            // Moves past the closer, so the search for the next opener made by the loop starts
            // after this entry.
            start = end + 2;
        }

        return entries;
    }

    std::vector<std::uint8_t> joinSettings (const std::vector<std::string>& entries)
    {
        std::string text;

        for (const auto& entry : entries)
            text += "^|" + entry + "|^";

        // Puts the markers back around every entry in order, so entry positions survive a read,
        // change and join; text that lay outside any markers is not written back.
        return { text.begin(), text.end() };
    }

    // A snapshot of every parameter, compared before and after to show that a call changed none of
    // them.
    std::vector<float> allParameters (VstTestHost& host)
    {
        std::vector<float> values;

        for (int index = 0; index < numParameters; ++index)
            values.push_back (host.getParameter (index));

        return values;
    }

    class LoadedPlugin : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Makes a failed load fatal in SetUp, so gtest skips the body of the test.
            ASSERT_NO_FATAL_FAILURE (startPlugin (host));
        }

        VstTestHost host;
    };
}

//==============================================================================
TEST (BothPlugins, AnswerWithTheirIdentity)
{
    // The path is held by reference to the namespace-scope strings, which outlive the loop.
    struct Identity { const std::string& path; const char* uniqueId; long category; long flags; const char* name; };
    const Identity plugins[] {
        { instrumentPath, "Okxa", kPlugCategSynth,
          effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth, "Orvalen Korvex" },
        { controlPath, "Okxq", kPlugCategEffect,
          effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsNoSoundInStop, "Orvalen Korvex Control" },
    };

    for (const auto& plugin : plugins)
    {
        SCOPED_TRACE (plugin.name);
        VstTestHost host;
        ASSERT_NO_FATAL_FAILURE (startPlugin (host, plugin.path));
        const auto& effect = host.getEffect();

        struct NumberCase { const char* item; long actual; long expected; };
        // CCONST packs the four expected characters into the number the effect reports, and the
        // text cases below turn the number back into characters. Both plug-ins report version
        // 0x30002 and two audio inputs and two audio outputs.
        const NumberCase numbers[] {
            { "unique id",      effect.uniqueID,                       CCONST (plugin.uniqueId[0], plugin.uniqueId[1],
                                                                               plugin.uniqueId[2], plugin.uniqueId[3]) },
            { "version",        effect.version,                        0x30002 },
            { "vendor version", host.getVendorVersion(),               0x30002 },
            { "category",       host.getCategory(),                    plugin.category },
            { "flags",          (long) effect.flags,                   plugin.flags },
            { "inputs",         effect.numInputs,                      2 },
            { "outputs",        effect.numOutputs,                     2 },
            { "parameters",     effect.numParams,                      numParameters },
            { "programs",       effect.numPrograms,                    numPrograms },
            { "latency",        effect.initialDelay,                   0 },
            { "accepts MIDI",   host.canDo ("receiveVstMidiEvent"),    1 },
            { "produces MIDI",  host.canDo ("sendVstMidiEvent"),       1 },
        };

        for (const auto& c : numbers)
            EXPECT_EQ (c.actual, c.expected) << c.item;

        struct TextCase { const char* item; std::string actual; const char* expected; };
        const TextCase texts[] {
            { "unique id",   VstTestHost::toFourCharCode (effect.uniqueID), plugin.uniqueId },
            { "effect name", host.getEffectName(),                          plugin.name },
            { "product",     host.getProductString(),                       plugin.name },
            { "vendor",      host.getVendorString(),                        "Vrelwerk" },
        };

        for (const auto& c : texts)
            EXPECT_EQ (c.actual, c.expected) << c.item;

        // The replacing process entry point must be set, to match the effFlagsCanReplacing flag
        // the plug-in reports.
        EXPECT_NE (effect.processReplacing, nullptr);
    }
}

TEST_F (LoadedPlugin, EditorOpensAtTheSizeForNoDisplay)
{
    const auto size = host.getEditorSize();

    // Without a reported size the dereferences below would be invalid, so this check is fatal.
    ASSERT_TRUE (size.has_value());
    EXPECT_EQ (size->width, 978);
    EXPECT_EQ (size->height, 480);
}

TEST_F (LoadedPlugin, NamesEveryParameter)
{
    std::vector<int> unnamed;

    for (int index = 0; index < numParameters; ++index)
        if (host.getParameterName (index).empty())
            unnamed.push_back (index);

    // The message is built only when the expectation fails, so front() is reached only when at
    // least one index is unnamed.
    EXPECT_TRUE (unnamed.empty()) << unnamed.size() << " parameters without a name, the first " << unnamed.front();
}

// A host asks for the value text and label of every parameter it shows; the
// texts themselves are checked where they are made, here the plug-in only has to answer.
TEST_F (LoadedPlugin, AnswersForEveryParameterText)
{
    for (int index = 0; index < numParameters; ++index)
    {
        // The results are discarded: the test passes when every one of these calls returns.
        host.getParameterDisplay (index);
        host.getParameterLabel (index);
    }
}

TEST_F (LoadedPlugin, StartsWithEveryProgramAtTheDefault)
{
    EXPECT_EQ (host.getProgram(), 0);
    EXPECT_EQ (host.getProgramName(), defaultProgramName);

    // value_or puts a visible marker into the failure message when the plug-in gives no name for
    // an index.
    for (int index = 0; index < numPrograms; ++index)
        EXPECT_EQ (host.getProgramNameIndexed (index).value_or ("<none>"), defaultProgramName) << "program " << index;

    // The index one past the last program has no name.
    EXPECT_FALSE (host.getProgramNameIndexed (numPrograms).has_value());
}

TEST_F (LoadedPlugin, RenamesTheCurrentProgramOnly)
{
    // The rename goes to the current program, so program 3 is selected first; its neighbours 2 and
    // 4 must keep the default name.
    host.setProgram (3);
    host.setProgramName ("Round Trip");

    EXPECT_EQ (host.getProgram(), 3);
    EXPECT_EQ (host.getProgramName(), padName ("Round Trip"));
    EXPECT_EQ (host.getProgramNameIndexed (3).value_or ("<none>"), padName ("Round Trip"));
    EXPECT_EQ (host.getProgramNameIndexed (2).value_or ("<none>"), defaultProgramName);
    EXPECT_EQ (host.getProgramNameIndexed (4).value_or ("<none>"), defaultProgramName);
}

//==============================================================================
TEST_F (LoadedPlugin, VolumeStartsAt100)
{
    // Parameter 64 has the range 0-127, so its starting value of 100 reads back as 100/127.
    EXPECT_EQ (host.getParameter (64), normalised (100, 127));
}

TEST_F (LoadedPlugin, ScalesAndRoundsHostValues)
{
    struct Case { int index; float set; int expected; };
    // Each set value is scaled by the maximum and rounded half to even. For example, 0.5 of 3 is
    // 1.5 and gives 2, 0.5 of 5 is 2.5 and also gives 2, and 1.0 of 6 gives 6.
    const Case cases[] {
        { 0,   0.5f, 128 },   // 127.5 rounds to even
        { 89,  1.0f, 6 },     // the highest bank the host reaches
        { 313, 0.5f, 8192 },  // 8191.5 rounds to even
        { 29,  0.5f, 2 }, { 32, 0.5f, 2 }, { 35, 0.5f, 2 },                                   // 1.5
        { 30,  0.5f, 2 }, { 31, 0.5f, 2 }, { 33, 0.5f, 2 }, { 34, 0.5f, 2 },
        { 36,  0.5f, 2 }, { 37, 0.5f, 2 }, { 38, 0.5f, 2 },                                   // 2.5
        { 52,  0.5f, 64 }, { 57, 0.5f, 64 }, { 64, 0.5f, 64 }, { 200, 0.5f, 64 }, { 314, 0.5f, 64 }, // 63.5
    };

    for (const auto& c : cases)
    {
        host.setParameter (c.index, c.set);
        EXPECT_EQ (host.getParameter (c.index), normalised (c.expected, parameterMaximum (c.index)))
            << "parameter " << c.index << " set to " << c.set;
    }

    // These on/off parameters are set to 1 first, so that the read of 0 shows a change: 0.5 of 1
    // is 0.5, which rounds to the even 0.
    for (int index = 39; index <= 51; ++index)
    {
        host.setParameter (index, 1.0f);
        host.setParameter (index, 0.5f);
        EXPECT_EQ (host.getParameter (index), 0.0f) << "parameter " << index << ": 0.5 rounds to even";
    }
}

TEST_F (LoadedPlugin, EveryParameterKeepsEveryStepOfItsRange)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto maximum = parameterMaximum (index);
        // The middle, both ends and their neighbours, with the middle again at the end so that it
        // follows the maximum; for 255 the steps are 127, 0, 1, 254, 255, 128.
        std::vector<int> steps { maximum / 2, 0, 1, maximum - 1, maximum, maximum / 2 + 1 };

        // Small ranges are walked through completely, downwards, so each step differs from the one
        // before; for 3 the steps are 3, 2, 1, 0.
        if (maximum <= 6)
        {
            steps.clear();

            for (int step = maximum; step >= 0; --step)
                steps.push_back (step);
        }

        for (const auto step : steps)
        {
            host.setParameter (index, normalised (step, maximum));
            EXPECT_EQ (host.getParameter (index), normalised (step, maximum))
                << "parameter " << index << " at " << step << " of " << maximum;
        }
    }
}

TEST_F (LoadedPlugin, IgnoresParametersItDoesNotHave)
{
    const auto before = allParameters (host);

    // numParameters is one past the last index, and 400 and -1 also lie outside the range.
    for (const auto index : { numParameters, 400, -1 })
    {
        host.setParameter (index, 0.5f);
        EXPECT_EQ (host.getParameter (index), 0.0f) << "parameter " << index;
    }

    EXPECT_EQ (allParameters (host), before);
}

TEST_F (LoadedPlugin, IgnoresNaN)
{
    for (const auto index : { 0, 30, 39, 52, 56, 64, 89, 313 })
    {
        // One step above zero, so a NaN stored as 0 would show as a mismatch.
        const auto known = normalised (1, parameterMaximum (index));
        host.setParameter (index, known);
        host.setParameter (index, std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (host.getParameter (index), known) << "parameter " << index;
    }
}

TEST_F (LoadedPlugin, ClampsValuesOutsideTheRange)
{
    struct Case { int index; float set; float expected; };
    // Infinity counts as above the range and clamps to 1.
    const Case cases[] {
        { 0,   2.0f,        1.0f },
        { 0,   -1.0f,       0.0f },
        { 0,   std::numeric_limits<float>::infinity(), 1.0f },
        { 39,  3.0f,        1.0f },
        { 52,  -0.5f,       0.0f },
        { 64,  1.5f,        1.0f },
        { 89,  7.0f / 6.0f, 1.0f },  // there is no seventh bank for the host
        { 313, 1.5f,        1.0f },
        { 313, -2.0f,       0.0f },
    };

    for (const auto& c : cases)
    {
        // Starting each case from 0.5 means a result of exactly 0 or 1 can only come from the
        // write under test.
        host.setParameter (c.index, 0.5f);
        host.setParameter (c.index, c.set);
        EXPECT_EQ (host.getParameter (c.index), c.expected) << "parameter " << c.index << " set to " << c.set;
    }
}

TEST_F (LoadedPlugin, DoesNotEchoHostValuesBack)
{
    // Only the calls made from here on count, so anything recorded while the plug-in started is
    // ignored.
    host.clearRecordings();

    for (const auto& [index, value] : std::initializer_list<std::pair<int, float>> {
             { 0, 0.25f }, { 30, 0.6f }, { 39, 1.0f }, { 52, 0.5f }, { 89, 0.5f },
             { 56, 0.1f }, { 64, 0.2f }, { 313, 0.75f }, { 314, 0.3f } })
        host.setParameter (index, value);

    // Long enough for the processor's gesture timer to have fired.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    // Values the host set itself must bring no begin-edit, automate or end-edit call back to the
    // host.
    EXPECT_TRUE (host.getParameterCalls().empty());
}

//==============================================================================
TEST_F (LoadedPlugin, SavesChunksWithTheirMarkers)
{
    struct Case { VstTestHost::ChunkKind kind; size_t size; std::string marker; };
    // The bank chunk is 51227 bytes followed by 12 more;
    // PlainBankChunkRestoresTheNamesAndLoadsTheCurrentProgram cuts it back to the 51227.
    const Case cases[] {
        { VstTestHost::ChunkKind::bank,    51227 + 12, "OrvalenPluginBankVersion100" },
        { VstTestHost::ChunkKind::program, 431,   "OrvalenPluginSettingsVersion100" },
    };

    for (const auto& c : cases)
    {
        const auto chunk = host.getChunk (c.kind);
        // Fatal, because the prefix read on the next line needs at least as many bytes as the
        // marker has.
        ASSERT_EQ (chunk.size(), c.size) << c.marker;
        EXPECT_EQ (std::string (chunk.begin(), chunk.begin() + (long) c.marker.size()), c.marker);
    }
}

TEST_F (LoadedPlugin, BankChunkCarriesTheProgramsToAnotherInstance)
{
    host.setProgram (3);
    host.setProgramName ("Round Trip");
    const auto bank = host.getChunk (VstTestHost::ChunkKind::bank);

    VstTestHost restored;
    ASSERT_NO_FATAL_FAILURE (startPlugin (restored));
    // Setting the bank into a fresh instance must restore the names and give back a byte-identical
    // bank chunk.
    restored.setChunk (VstTestHost::ChunkKind::bank, bank);

    EXPECT_EQ (restored.getProgramNameIndexed (3).value_or ("<none>"), padName ("Round Trip"));
    EXPECT_EQ (restored.getProgramNameIndexed (0).value_or ("<none>"), defaultProgramName);
    EXPECT_EQ (restored.getChunk (VstTestHost::ChunkKind::bank), bank);
}

// Hosts restore a project in their own order: some set only the chunk, some select
// the saved program first (which loads the fresh instance's program), some after.
TEST_F (LoadedPlugin, BankChunkBringsBackTheProgramAndItsEditedSoundInEveryRestoreOrder)
{
    host.setProgram (5);
    host.setProgramName ("Saved With The Project");
    // The sound of program 5 is edited after it is selected, so the bank must carry the edited
    // values and not only the stored program.
    host.setParameter (0, 1.0f);
    host.setParameter (1, normalised (17, 255));
    const auto bank = host.getChunk (VstTestHost::ChunkKind::bank);

    enum class Order { chunkOnly, selectThenChunk, chunkThenSelect };

    struct Case { const char* what; Order order; };
    const Case cases[] {
        { "chunk only",                 Order::chunkOnly },
        { "program 5, then the chunk",  Order::selectThenChunk },
        { "the chunk, then program 5",  Order::chunkThenSelect },
    };

    for (const auto& c : cases)
    {
        VstTestHost restored;
        ASSERT_NO_FATAL_FAILURE (startPlugin (restored));

        // Selecting 5 before the chunk loads the fresh instance's own program 5, which the chunk
        // must then replace.
        if (c.order == Order::selectThenChunk)
            restored.setProgram (5);

        restored.setChunk (VstTestHost::ChunkKind::bank, bank);

        // Selecting 5 after the chunk must not load a stored program over the edited values the
        // chunk brought.
        if (c.order == Order::chunkThenSelect)
            restored.setProgram (5);

        EXPECT_EQ (restored.getProgram(), 5) << c.what;
        EXPECT_EQ (restored.getProgramName(), padName ("Saved With The Project")) << c.what;
        EXPECT_EQ (restored.getParameter (0), 1.0f) << c.what;
        EXPECT_EQ (restored.getParameter (1), normalised (17, 255)) << c.what;
    }
}

TEST_F (LoadedPlugin, PlainBankChunkRestoresTheNamesAndLoadsTheCurrentProgram)
{
    host.setProgram (5);
    host.setProgramName ("Plain Format");
    host.setParameter (0, 1.0f);
    auto plain = host.getChunk (VstTestHost::ChunkKind::bank);
    // Without the trailing 12 bytes the chunk is in the plain form, which must still restore the
    // names and load the current program.
    plain.resize (51227);

    VstTestHost restored;
    ASSERT_NO_FATAL_FAILURE (startPlugin (restored));
    restored.setProgram (5);
    restored.setChunk (VstTestHost::ChunkKind::bank, plain);

    EXPECT_EQ (restored.getProgram(), 5);
    EXPECT_EQ (restored.getProgramNameIndexed (5).value_or ("<none>"), padName ("Plain Format"));
    EXPECT_EQ (restored.getParameter (0), 1.0f);
}

TEST_F (LoadedPlugin, BadBankChunksAreIgnoredWhole)
{
    host.setProgram (2);
    host.setProgramName ("Kept");
    host.setParameter (0, normalised (99, 255));
    const auto good = host.getChunk (VstTestHost::ChunkKind::bank);

    auto otherMarker = good;
    // Changing the first byte of the marker is enough for the chunk to be refused.
    otherMarker[0] = 'X';

    struct Case { const char* what; std::vector<std::uint8_t> chunk; };
    // A chunk one byte shorter than the plain form, and one of full size filled with a single byte
    // value, must also leave the instance as it was.
    const Case cases[] {
        { "another marker", otherMarker },
        { "one byte short", { good.begin(), good.begin() + 51226 } },
        { "garbage",        std::vector<std::uint8_t> (good.size(), 0x5a) },
    };

    for (const auto& c : cases)
    {
        host.setChunk (VstTestHost::ChunkKind::bank, c.chunk);
        EXPECT_EQ (host.getProgram(), 2) << c.what;
        EXPECT_EQ (host.getProgramName(), padName ("Kept")) << c.what;
        EXPECT_EQ (host.getParameter (0), normalised (99, 255)) << c.what;
        // The bank chunk read back must equal the one saved before any bad chunk was tried.
        EXPECT_EQ (host.getChunk (VstTestHost::ChunkKind::bank), good) << c.what;
    }
}

TEST_F (LoadedPlugin, ProgramChunkCarriesTheEditedSoundToAnotherInstance)
{
    host.setProgram (5);
    host.setParameter (0, normalised (200, 255));
    host.setParameter (1, normalised (17, 255));
    const auto program = host.getChunk (VstTestHost::ChunkKind::program);

    VstTestHost restored;
    ASSERT_NO_FATAL_FAILURE (startPlugin (restored));
    // The program chunk alone, with no bank, carries the current parameter values to the other
    // instance.
    restored.setChunk (VstTestHost::ChunkKind::program, program);

    EXPECT_EQ (restored.getParameter (0), normalised (200, 255));
    EXPECT_EQ (restored.getParameter (1), normalised (17, 255));
}

//==============================================================================
TEST (BothPlugins, PassAudioThroughBitForBitAndKeepHostMidiFromTheirOutput)
{
    for (const auto& path : { instrumentPath, controlPath })
    {
        SCOPED_TRACE (path);
        VstTestHost host;
        ASSERT_NO_FATAL_FAILURE (startPlugin (host, path));
        host.setTransport ({ 128.0, 0.0, true });

        for (const auto blockSize : { 1, 17, 64, 512, 2048 })
        {
            // The block size changes only while the plug-in is suspended, in the order a host
            // uses.
            host.suspend();
            host.setBlockSize (blockSize);
            host.resume();
            host.clearRecordings();

            // Events fall at the first, middle and last frames of the block; with a block size of
            // 1, all of them fall at frame 0.
            const auto last = blockSize - 1;
            const std::vector<VstTestHost::MidiEvent> events {
                { 0,             { 0x90, 60, 100 } },
                { last / 2,      { 0xb0, 7, 90 } },
                { last / 2,      { 0xb1, 1, 64 } },
                { last / 2,      { 0xe0, 0, 64 } },
                { last,          { 0xc0, 6 } },
                { last,          { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 } },
                { last,          { 0x80, 60, 0 } },
            };

            for (int block = 0; block < 3; ++block)
            {
                // Values of every kind a float holds: signs, zeros of both signs, the
                // smallest and largest, subnormals, infinities and a NaN.
                std::vector<std::vector<float>> inputs (2, std::vector<float> ((size_t) blockSize));
                const float specials[] { -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                         -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

                for (size_t i = 0; i < inputs[0].size(); ++i)
                {
                    inputs[0][i] = (float) i / (float) blockSize;
                    // Indices with i % 7 from 0 to 4 take the specials in turn, and 5 and 6 take
                    // the negated ramp; for example, i = 8 gives denorm_min and i = 12 gives
                    // -12/blockSize.
                    inputs[1][i] = i % 7 < 5 ? specials[i % 7] : -inputs[0][i];
                }

                const auto outputs = host.process (blockSize, events, inputs);
                ASSERT_EQ (outputs.size(), inputs.size());

                // memcmp compares bits, so NaN and -0.0 must also come through unchanged;
                // comparing floats with EXPECT_EQ could not show that.
                for (size_t channel = 0; channel < outputs.size(); ++channel)
                    EXPECT_EQ (std::memcmp (outputs[channel].data(), inputs[channel].data(), sizeof (float) * (size_t) blockSize), 0)
                        << "block size " << blockSize << ", channel " << channel;
            }

            // The MIDI the host sent in must not come back in the plug-in's MIDI output.
            EXPECT_TRUE (host.getMidiOutput().empty()) << "block size " << blockSize;
        }
    }
}

TEST (PluginInstances, RunSideBySideAndOneAfterAnother)
{
    {
        // Two instruments and the Control plug-in in one process.
        VstTestHost first, second, control;
        ASSERT_NO_FATAL_FAILURE (startPlugin (first));
        ASSERT_NO_FATAL_FAILURE (startPlugin (second));
        ASSERT_NO_FATAL_FAILURE (startPlugin (control, controlPath));

        // Each instance keeps its own value, and the Control plug-in rounds 0.5 of 255 to 128 like
        // the instrument.
        first.setParameter (0, 1.0f);
        second.setParameter (0, 0.0f);
        control.setParameter (0, 0.5f);
        EXPECT_EQ (first.getParameter (0), 1.0f);
        EXPECT_EQ (second.getParameter (0), 0.0f);
        EXPECT_EQ (control.getParameter (0), normalised (128, 255));

        first.process (512, { { 0, { 0x90, 60, 100 } } });
        second.process (512, { { 0, { 0x90, 62, 100 } } });
        control.process (512, { { 0, { 0x90, 64, 100 } } });

        // The other two instances are closed first, so the one left must still process and answer
        // on its own.
        first.close();
        control.close();
        second.process (512, { { 0, { 0x80, 62, 0 } } });
        EXPECT_EQ (second.getEffectName(), "Orvalen Korvex");
        second.close();
    }

    // Alternates between the two plug-ins four times; each fresh instance must start with the full
    // parameter count and the default volume.
    for (int round = 0; round < 4; ++round)
    {
        VstTestHost host;
        ASSERT_NO_FATAL_FAILURE (startPlugin (host, round % 2 == 0 ? instrumentPath : controlPath));
        EXPECT_EQ (host.getEffect().numParams, numParameters) << "round " << round;
        EXPECT_EQ (host.getParameter (64), normalised (100, 127)) << "round " << round;
        host.process (512, { { 0, { 0x90, 60, 100 } }, { 100, { 0x80, 60, 0 } } });
        host.close();
    }
}

TEST (BothPlugins, AnswerAlikeForParametersProgramsAndChunks)
{
    VstTestHost instrument, control;
    ASSERT_NO_FATAL_FAILURE (startPlugin (instrument));
    ASSERT_NO_FATAL_FAILURE (startPlugin (control, controlPath));

    // The two plug-ins must agree, parameter by parameter, on name, display text and value.
    for (int index = 0; index < numParameters; ++index)
    {
        EXPECT_EQ (control.getParameterName (index), instrument.getParameterName (index)) << "parameter " << index;
        EXPECT_EQ (control.getParameterDisplay (index), instrument.getParameterDisplay (index)) << "parameter " << index;
        EXPECT_EQ (control.getParameter (index), instrument.getParameter (index)) << "parameter " << index;
    }

    // The bound includes the index one past the last program, where both must give no name.
    for (int index = 0; index <= numPrograms; ++index)
        EXPECT_EQ (control.getProgramNameIndexed (index), instrument.getProgramNameIndexed (index)) << "program " << index;

    for (const auto kind : { VstTestHost::ChunkKind::bank, VstTestHost::ChunkKind::program })
        EXPECT_EQ (control.getChunk (kind), instrument.getChunk (kind));

    // A project saved with the instrument opens in the Control plug-in.
    instrument.setProgram (3);
    instrument.setProgramName ("Round Trip");
    instrument.setParameter (0, normalised (200, 255));
    // The bank goes in first and the program second, carrying the renamed program 3 and the edited
    // parameter 0 across.
    control.setChunk (VstTestHost::ChunkKind::bank, instrument.getChunk (VstTestHost::ChunkKind::bank));
    control.setChunk (VstTestHost::ChunkKind::program, instrument.getChunk (VstTestHost::ChunkKind::program));

    EXPECT_EQ (control.getProgramNameIndexed (3).value_or ("<none>"), padName ("Round Trip"));
    EXPECT_EQ (control.getParameter (0), normalised (200, 255));
}

// Each test starts with an empty HOME, so these tests see only the data
// files of the plug-ins they load.
TEST (BothPlugins, ReadTheSameBankStore)
{
    {
        // A first instance only creates the data files in HOME; it is destroyed before the store
        // is edited.
        VstTestHost first;
        ASSERT_NO_FATAL_FAILURE (startPlugin (first));
    }

    // A:001 is the store's first program; its name is values 151 to 174, one
    // character to each 16-bit value, after the store's 14-byte marker.
    auto store = readDataFile (bankStoreFileName);
    // The store must have exactly this size for the offsets below to fall inside it.
    ASSERT_EQ (store.size(), 358427u);
    const auto name = padName ("Shared");

    for (size_t i = 0; i < name.size(); ++i)
    {
        // Each value is two bytes with the character in the first, so the name's first character
        // lands at byte 14 + 151*2 = 316 and its last at 14 + 174*2 = 362.
        store[14 + (151 + i) * 2] = (std::uint8_t) name[i];
        store[14 + (151 + i) * 2 + 1] = 0;
    }

    writeDataFile (bankStoreFileName, store);

    VstTestHost instrument, control;
    ASSERT_NO_FATAL_FAILURE (startPlugin (instrument));
    ASSERT_NO_FATAL_FAILURE (startPlugin (control, controlPath));

    // rfind from position 0 checks for a prefix: the program parameter's display text must begin
    // with the new name in both plug-ins.
    for (auto* host : { &instrument, &control })
        EXPECT_EQ (host->getParameterDisplay (hostProgramParameter).rfind ("A:001 Shared", 0), 0u)
            << host->getEffectName() << ": " << host->getParameterDisplay (hostProgramParameter);
}

TEST (ControlPlugin, KeepsTheInstrumentsClockOutputSetting)
{
    {
        VstTestHost first;
        ASSERT_NO_FATAL_FAILURE (startPlugin (first));
    }

    // Only entry 43 is changed, through the entry list, so every other entry keeps its position
    // and content.
    auto entries = settingsEntries (readDataFile (settingsFileName));
    ASSERT_GT (entries.size(), (size_t) clockOutputEntry);
    entries[clockOutputEntry] = "1";
    writeDataFile (settingsFileName, joinSettings (entries));

    {
        VstTestHost control;
        ASSERT_NO_FATAL_FAILURE (startPlugin (control, controlPath));
        // The Control instance runs one block before it is destroyed; afterwards the file must
        // still hold the value the instrument wrote.
        control.process (512, {});
    }

    const auto after = settingsEntries (readDataFile (settingsFileName));
    ASSERT_GT (after.size(), (size_t) clockOutputEntry);
    EXPECT_EQ (after[clockOutputEntry], "1");
}

//==============================================================================
TEST_F (LoadedPlugin, HostRecordsWhatThePluginTellsItFromAnyThread)
{
    // hostCallback takes a non-const effect pointer; the test calls it directly, acting as the
    // plug-in on another thread.
    auto* plugin = const_cast<AEffect*> (&host.getEffect());
    host.clearRecordings();

    std::thread pluginThread ([plugin]
    {
        VstTestHost::hostCallback (plugin, audioMasterBeginEdit, 7, 0, nullptr, 0.0f);
        VstTestHost::hostCallback (plugin, audioMasterAutomate, 7, 0, nullptr, 0.25f);
        VstTestHost::hostCallback (plugin, audioMasterEndEdit, 7, 0, nullptr, 0.0f);

        VstMidiEvent note {};
        note.type = kVstMidiType;
        note.byteSize = (int) sizeof (note);
        note.deltaFrames = 12;
        note.midiData[0] = 0x91;
        note.midiData[1] = 64;
        note.midiData[2] = 99;

        // A list of one event laid out like VstEvents; it points to the note on this thread's
        // stack, which lives until the callback returns.
        struct { int numEvents; t_fstPtrInt reserved; VstEvent* events[1]; } list { 1, 0, { reinterpret_cast<VstEvent*> (&note) } };
        VstTestHost::hostCallback (plugin, audioMasterProcessEvents, 0, 0, &list, 0.0f);
    });
    // Joining before reading makes every call the other thread recorded visible here.
    pluginThread.join();

    const auto calls = host.getParameterCalls();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].kind, VstTestHost::ParameterCallKind::beginEdit);
    EXPECT_EQ (calls[1].kind, VstTestHost::ParameterCallKind::automate);
    EXPECT_EQ (calls[1].value, 0.25f);
    EXPECT_EQ (calls[2].kind, VstTestHost::ParameterCallKind::endEdit);

    for (const auto& call : calls)
        EXPECT_EQ (call.index, 7);

    const auto midi = host.getMidiOutput();
    ASSERT_EQ (midi.size(), 1u);
    EXPECT_EQ (midi[0].sampleOffset, 12);
    EXPECT_EQ (midi[0].bytes, (std::vector<std::uint8_t> { 0x91, 64, 99 }));

    // The version query is answered even when the effect pointer is null.
    EXPECT_EQ (VstTestHost::hostCallback (nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
}
