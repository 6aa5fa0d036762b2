/*
 * Tests the ports settings file, which holds an input name ended by 0x0f, an output name ended by
 * 0x10 and a third name ended by 0x11. Each test starts from a fresh data folder. Building a
 * MidiCntrState reads the file, and loadOrSavePortNames (1) writes the names in force. The tests
 * cover the first start, malformed files, the UTF-8 round trip into a second start, and readers
 * during rewrites.
 */
#include "DataFileTestSupport.h"
#include "LinkFixture.h"

#include <thread>

namespace
{
    // Compares raw bytes exactly, with no text decoding.
    juce::MemoryBlock readPortNamesFile()
    {
        juce::MemoryBlock content;
        MidiCntrState::getPortsSettingsFile().loadFileAsData (content);
        return content;
    }

    using PortNamesTest = FreshDataFolderTest;
}

TEST_F (PortNamesTest, FirstStartWritesThreeNonesAndOpensNothing)
{
    VirtualMidiDevices devices;
    devices.outputs.add (juce::MidiDeviceInfo ("Synth Out", "o"));
    MidiCntrState model (devices);

    EXPECT_EQ (readPortNamesFile(), portNamesContent ("NONE", "NONE"));
    // Three "NONE"s plus three one-byte markers give 4 + 1 + 4 + 1 + 4 + 1 = 15 bytes.
    EXPECT_EQ (readPortNamesFile().getSize(), 15u);
    EXPECT_EQ (model.portNames, juce::StringArray ("NONE", "NONE", "NONE"));
    // The listed output stays closed because the stored name is NONE.
    EXPECT_FALSE (model.getPorts().isOutputOpen());
}

TEST_F (PortNamesTest, ReadingTakesTheNamesBeforeTheLastMarkers)
{
    struct Case
    {
        const char* what;
        Bytes file;
        const char* input;
        const char* output;
        bool rewritten;   // the file is written with the names in force
    };

    // Each name ends at the last marker of its kind, so "A\x0fB" keeps its inner 0x0f. An empty
    // input name, or a missing or misordered marker, gives NONE for both names, while an empty
    // output name is kept. Only files shorter than three bytes are replaced by the default.
    const Case cases[] =
    {
        { "input and output",         { 'I', 'n', 'p', 0x0f, 'O', 'u', 't', 0x10, 'N', 0x11 }, "Inp", "Out", false },
        { "empty output name",        { 'I', 'n', 0x0f, 0x10, 'N', 'O', 'N', 'E', 0x11 },       "In", "", false },
        { "a name containing 0x0f",   { 'A', 0x0f, 'B', 0x0f, 'C', 0x10, 0x11 },                "A\x0f" "B", "C", false },
        { "no third name needed",     { 'I', 'n', 0x0f, 'O', 0x10 },                            "In", "O", false },
        { "empty input name",         { 0x0f, 'O', 'u', 't', 0x10, 0x11 },                      "NONE", "NONE", false },
        { "output marker missing",    { 'I', 'n', 0x0f, 'O', 'u', 't', 0x11 },                  "NONE", "NONE", false },
        { "markers out of order",     { 'I', 'n', 0x10, 'O', 'u', 't', 0x0f, 0x11 },            "NONE", "NONE", false },
        { "UTF-8 name",               { 'S', 'y', 0xc3, 0xa9, 0x0f, 'O', 0x10, 0x11 },          "Sy\xc3\xa9", "O", false },
        { "fewer than 3 bytes",       { 'I', 0x0f },                                            "NONE", "NONE", true },
        { "empty file",               {},                                                       "NONE", "NONE", true },
    };

    VirtualMidiDevices devices;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writePortNamesFile (toBlock (c.file));
        // A fresh model is built after each write so that it reads that case's bytes.
        MidiCntrState model (devices);

        EXPECT_EQ (model.portNames[0], juce::String::fromUTF8 (c.input));
        EXPECT_EQ (model.portNames[1], juce::String::fromUTF8 (c.output));
        // The third name reads as NONE in every case, even where the file ends without it.
        EXPECT_EQ (model.portNames[2], "NONE");
        EXPECT_EQ (readPortNamesFile(), c.rewritten ? portNamesContent ("NONE", "NONE") : toBlock (c.file));
    }
}

TEST_F (PortNamesTest, ChosenNamesAreWrittenAsUtf8AndFoundAtTheNextStart)
{
    VirtualMidiDevices devices;
    devices.inputs = { juce::MidiDeviceInfo ("Plain In", "i0") };
    devices.outputs = { juce::MidiDeviceInfo (juce::String::fromUTF8 ("Sortie \xc3\xa9t\xc3\xa9"), "o0") };

    {
        MidiCntrState model (devices);
        model.selectInputPort (1);
        model.selectOutputPort (1);
        // Choosing ports alone leaves the file at its first-start default.
        EXPECT_EQ (readPortNamesFile(), portNamesContent ("NONE", "NONE"));   // not written on choosing

        // The file is written here, and the model dies at the brace so the next one starts from
        // the file alone.
        model.loadOrSavePortNames (1);
    }

    juce::MemoryOutputStream expected;
    // The é is stored as its two UTF-8 bytes, 0xc3 0xa9.
    expected << "Plain In" << (char) 0x0f << "Sortie " << (char) 0xc3 << (char) 0xa9 << "t" << (char) 0xc3 << (char) 0xa9
             << (char) 0x10 << "NONE" << (char) 0x11;
    EXPECT_EQ (readPortNamesFile(), expected.getMemoryBlock());

    // A new model finds both devices by their stored names and opens them.
    MidiCntrState model (devices);
    EXPECT_TRUE (model.getPorts().isInputOpen());
    EXPECT_TRUE (model.getPorts().isOutputOpen());

    // An ASCII file written again is the same, byte for byte.
    const auto before = readPortNamesFile();
    model.loadOrSavePortNames (1);
    EXPECT_EQ (readPortNamesFile(), before);
}

TEST_F (PortNamesTest, TheFileIsNeverMissingWhileItIsRewritten)
{
    VirtualMidiDevices devices;
    MidiCntrState model (devices);
    const auto file = MidiCntrState::getPortsSettingsFile();
    std::atomic<bool> done { false };
    std::atomic<int> missingOrPartial { 0 };

    // Any failed open, any read under 15 bytes, or any last byte other than 0x11 counts as a
    // missing or partial file.
    std::thread reader ([&]
    {
        while (! done)
        {
            juce::FileInputStream in (file);
            juce::MemoryBlock content;

            if (! in.openedOk() || in.readIntoMemoryBlock (content) < 15 || content[content.getSize() - 1] != 0x11)
                ++missingOrPartial;
        }
    });

    // 300 rewrites over ten input names give the reader many chances to catch a write in progress.
    for (int i = 0; i < 300; ++i)
    {
        model.portNames.set (0, "Input " + juce::String (i % 10));
        model.loadOrSavePortNames (1);
    }

    done = true;
    reader.join();
    EXPECT_EQ (missingOrPartial.load(), 0);
    // Once writing is done, only the settings file may match the pattern.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*voplports*").size(), 1)
        << "no temporary file is left behind";
}
