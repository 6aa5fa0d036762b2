/*
 * Tests how settings text is split into entries marked by ^| and |^. They also check how the model
 * reads the settings and port-names files at start-up and what it writes back. Each fixture test
 * starts from a fresh data folder and constructs a MidiCntrState, whose start-up reads and writes
 * happen at construction and whose shut-down write happens when it is destroyed. Oversized or
 * too-short files are replaced by defaults. Files with damage elsewhere keep the entries the cases
 * check.
 */
#include "DataFileTestSupport.h"
#include "LinkSetup.h"
#include "model/MidiCntrState.h"
#include "files/SettingsFile.h"

#include <thread>

namespace
{
    // Gives the raw UTF-8 bytes of the text without a terminating NUL, as they would sit in a
    // file.
    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    // Wraps each entry in ^| and |^ back to back, so entries follow one another with no text
    // between.
    juce::String marked (const juce::StringArray& entries)
    {
        juce::String text;

        for (const auto& entry : entries)
            text << "^|" << entry << "|^";

        return text;
    }

    /** Entries "e0", "e1", ... with some of them replaced. */
    juce::StringArray numberedEntries (int count, std::initializer_list<std::pair<int, const char*>> replaced = {})
    {
        juce::StringArray entries;

        for (int i = 0; i < count; ++i)
            entries.add ("e" + juce::String (i));

        for (const auto& [index, text] : replaced)
            entries.set (index, text);

        return entries;
    }

    // Concatenates byte blocks in order, so bad bytes can be spliced between valid parts.
    juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock whole;

        for (const auto& part : parts)
            whole.append (part.getData(), part.getSize());

        return whole;
    }

    /** A damaged file of 100 KB: no entry, only markers, the opening one at the very end. */
    juce::String damagedSettingsText()
    {
        // The text is 1 + 33333 × 3 + 2 = 100002 bytes. Each |^ closes an entry that was never
        // opened, and the final ^| opens one that is never closed.
        juce::String text ("a");

        for (int i = 0; i < 33333; ++i)
            text << "|^x";

        return text + "^|";
    }

    class SettingsTest : public FreshDataFolderTest
    {
    protected:
        // The settings file the model reads and writes, inside the fixture's data folder.
        juce::File settingsFile() const   { return dataFolder.getChildFile ("voplugsts.dat"); }

        juce::StringArray entriesOnDisk() const
        {
            // Reads the file back through the same splitter, so the checks see entries rather than
            // raw text.
            return SettingsFile::splitSettings (fileContent (settingsFile()));
        }
    };
}

TEST (SettingsText, SplitTakesOnlyMarkedEntries)
{
    struct Case { const char* text; juce::StringArray expected; };

    // Only text between an opening and a closing marker is kept. Text outside, line breaks
    // included, is dropped, and an unclosed ^| at the end gives nothing. Multibyte UTF-8 inside an
    // entry comes back as the same characters.
    const Case cases[] =
    {
        { "^|3.0.2|^^|-1|^^|x y|^",        { "3.0.2", "-1", "x y" } },
        { "junk^|a|^\r\n^|b|^ tail^|c",     { "a", "b" } },
        { "^||^^|z|^",                       { "", "z" } },
        { "|^^|a|^",                         {} },             // a closing marker first ends the list
        { "^|a|b|^",                         { "a|b" } },
        { "no markers at all",               {} },
        { "^|a|^|b|^",                       { "a", "b" } },   // the closing marker's '^' opens the next
        { "x|^^|a|^",                        { "", "a" } },    // a closing marker before the first opening one
        { "^|\xc3\xa9t\xc3\xa9|^^|\xe2\x82\xac|^", { juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9"), juce::CharPointer_UTF8 ("\xe2\x82\xac") } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SettingsFile::splitSettings (bytesOf (c.text)), c.expected) << c.text;
}

TEST (SettingsText, ADamagedTextGivesOnlyItsEmptyEntries)
{
    // Each of the 33333 closing markers gives one empty entry, and the trailing opener gives none.
    const auto entries = SettingsFile::splitSettings (bytesOf (damagedSettingsText()));

    ASSERT_EQ (entries.size(), 33333);
    EXPECT_TRUE (entries.joinIntoString ({}).isEmpty());
}

TEST_F (SettingsTest, AFileFarLargerThanAnyThePluginWritesIsIgnoredAndRewritten)
{
    ASSERT_TRUE (dataFolder.createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (damagedSettingsText()));
    // Guards the premise: the damaged text must exceed the size the model accepts.
    ASSERT_GT (settingsFile().getSize(), SettingsFile::maxFileBytes);

    {
        // The oversized file counts as missing, so the model starts from its defaults: version
        // 3.0.2 in entry 0 and channel 1 in entry 41.
        MidiCntrState model;
        EXPECT_TRUE (model.settingsMissing);
        EXPECT_EQ (model.getSetting (0), "3.0.2");
        EXPECT_EQ (model.getSetting (41), "1");
    }

    // By the end of the block the model has replaced the file with its full list of 92 entries.
    EXPECT_EQ (entriesOnDisk().size(), 92);
    EXPECT_EQ (entriesOnDisk()[0], "3.0.2");
}

TEST_F (SettingsTest, DamagedSettingsAndPortNamesFilesKeepEveryValidEntry)
{
    // A valid timing block, channel 7, and "77" in entry 59, the last one kept.
    const auto entries = numberedEntries (60, { { 10, "333" }, { 41, "7" }, { 59, "77" } });
    // The channel in entry 41 and the value in entry 59 let each case show whether the file was
    // taken.
    const auto settings = bytesOf (marked (entries));
    const auto names = portNamesContent ("Synth In", "Synth Out");
    const juce::MemoryBlock badSequence ("\xf0\x89\x8b\x8b", 4), truncatedSequence ("\xe2\x82", 2);
    const juce::MemoryBlock fuzzed ("\x00\x5e\x7c\xf0\x89\x8b\x8b\x7c\x5e\x5e", 10);

    juce::StringArray first58 (entries);
    // Drops e58 and e59 so that entry 58 can be rebuilt from the bad bytes, with entry 59 as 77
    // after it.
    first58.removeRange (58, 2);
    const auto settingsWithBadEntry58 = joined ({ bytesOf (marked (first58)), bytesOf ("^|"), badSequence, bytesOf ("|^^|77|^") });
    // The third port name is made of the bad bytes.
    const auto namesWithBadThirdName = joined ({ bytesOf ("Synth In\x0fSynth Out\x10"), badSequence, bytesOf ("\x11") });

    struct Case
    {
        const char* what;
        juce::MemoryBlock settingsFile, portNamesFile;
        // Whether the model is expected to take the files' contents rather than fall back to
        // defaults.
        bool taken;
        int undecodedEntry;   // holds the bad bytes; -1: none
    };

    // Trailing damage, a leading NUL and a bad entry in the middle are all taken. Only padding
    // each file past its size limit makes the model reject both files.
    const Case cases[] =
    {
        { "a bad sequence at the end",       joined ({ settings, fuzzed }),             joined ({ names, badSequence }),       true, -1 },
        { "a truncated sequence at the end", joined ({ settings, bytesOf ("^|"), truncatedSequence }),
                                                                                        joined ({ names, truncatedSequence }), true, -1 },
        { "a bad sequence in an entry",      settingsWithBadEntry58,                    namesWithBadThirdName,                 true, 58 },
        { "a NUL byte in front",             joined ({ juce::MemoryBlock (1, true), settings }), names,                        true, -1 },
        { "far larger than written",         joined ({ settings, juce::MemoryBlock (SettingsFile::maxFileBytes, true) }),
                                             joined ({ names, juce::MemoryBlock (MidiCntrState::maxPortNamesFileBytes, true) }),
                                                                                                                               false, -1 },
    };

    // These devices carry the first two port names, so a taken port-names file lets both ports
    // open.
    VirtualMidiDevices devices;
    devices.inputs.add ({ "Synth In", "i" });
    devices.outputs.add ({ "Synth Out", "o" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case begins from an empty data folder, so the files one case's model writes at
        // shut-down cannot reach the next case.
        dataFolder.deleteRecursively();
        ASSERT_TRUE (dataFolder.createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (c.settingsFile.getData(), c.settingsFile.getSize()));
        writePortNamesFile (c.portNamesFile);

        {
            // Construction reads both files. The block's end destroys the model and writes the
            // settings back before the check that follows it.
            MidiCntrState model (devices);

            EXPECT_EQ (model.settingsMissing, ! c.taken);
            EXPECT_EQ (model.midiChannel, c.taken ? 7 : 1);
            EXPECT_EQ (model.getSetting (59), c.taken ? "77" : "0");

            // Entry 58 of the bad-entry case is skipped, since its bytes have no expected text.
            for (int i = 0; c.taken && i < entries.size(); ++i)
            {
                if (i != c.undecodedEntry)
                {
                    EXPECT_EQ (model.getSetting (i), entries[i]) << i;
                }
            }

            // Names not in the file read as NONE, and a rejected file gives NONE for all three.
            EXPECT_EQ (model.portNames, c.taken ? juce::StringArray ("Synth In", "Synth Out", "NONE")
                                                : juce::StringArray ("NONE", "NONE", "NONE"));
            EXPECT_EQ (model.getPorts().isInputOpen(), c.taken);
            EXPECT_EQ (model.getPorts().isOutputOpen(), c.taken);

            if (! c.taken)
            {
                // A rejected port-names file is rewritten with NONE for both ports.
                EXPECT_EQ (fileContent (MidiCntrState::getPortsSettingsFile()), portNamesContent ("NONE", "NONE"));
            }
        }

        // Once the model is gone, entry 59 on disk tells whether the taken entries or the defaults
        // were written.
        EXPECT_EQ (settingsOnDisk()[59], c.taken ? "77" : "0") << "written back at shut-down";
    }
}

TEST_F (SettingsTest, WritingEndsBareLineFeedsWithCarriageReturns)
{
    // Bare line feeds gain a carriage return while an existing CR LF stays single, so both entries
    // end with the same line break.
    ASSERT_TRUE (SettingsFile::writeSettingsText (settingsFile(), SettingsFile::joinSettings ({ "a\nb", "c\r\nd" })));

    const auto bytes = fileContent (settingsFile());
    EXPECT_EQ (bytes.toString(), "^|a\r\nb|^^|c\r\nd|^");
}

TEST_F (SettingsTest, FreshStartWritesTheDefaultsAndShutDownTheWholeList)
{
    // These are entries 0 to 7 of the defaults; the loop adds 0 for entries 8 to 59, 60 in all.
    juce::String expected ("^|3.0.2|^^|-1|^^|-1|^^|100|^^|0|^^|0|^^|0|^^|1|^");

    for (int i = 8; i < 60; ++i)
        expected << "^|0|^";

    {
        MidiCntrState model;

        // At start-up the file holds only these 60 entries, with 0 in entry 41. The model's list
        // has 92 entries and reads 1 there as the default channel.
        EXPECT_EQ (settingsFile().loadFileAsString(), expected);
        EXPECT_FALSE (model.settingsMissing);
        EXPECT_EQ (model.getSettings().size(), 92);
        EXPECT_EQ (model.getSetting (41), "1");
        EXPECT_EQ (model.midiChannel, 1);
        EXPECT_FALSE (model.clockOutput);

        // The change comes before the block ends so the shut-down write can be checked for it.
        model.setSetting (6, "1128");
    }

    const auto written = entriesOnDisk();
    ASSERT_EQ (written.size(), 92);
    EXPECT_EQ (written[0], "3.0.2");
    EXPECT_EQ (written[6], "1128");
    EXPECT_EQ (written[41], "1");
    EXPECT_EQ (written[91], "0");

    // The next start keeps only the first 60 entries.
    MidiCntrState next;
    // The list is padded back to 92 entries, and entry 6, within the first 60, survives the
    // restart.
    EXPECT_EQ (next.getSettings().size(), 92);
    EXPECT_EQ (next.getSetting (6), "1128");
}

TEST_F (SettingsTest, StartUpReadsTheFileByItsRules)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool missing;
        int channel;
        bool clock;
        std::vector<std::pair<int, const char*>> entries;
    };

    // Two entries count as missing, while three are taken and padded with 0, except entry 41,
    // which falls back to channel 1. The missing case also shows the defaults 100 in entry 3 and 1
    // in entry 7. Channels 7 and 16 are kept, while 17 and a non-number become 1. Entry 43 turns
    // the clock on only when it is exactly 1, and its text is kept either way.
    const Case cases[] =
    {
        { "two entries are too few", marked ({ "3.0.2", "-1" }), true, 1, false, { { 0, "3.0.2" }, { 3, "100" }, { 7, "1" } } },
        { "five characters count as empty", "^|a|^", true, 1, false, { { 0, "3.0.2" } } },
        { "only the first 60 of 100 entries", marked (numberedEntries (100, { { 41, "7" }, { 43, "1" } })), false, 7, true,
          { { 59, "e59" }, { 60, "0" }, { 91, "0" } } },
        { "short lists are padded", marked ({ "v", "x", "y" }), false, 1, false, { { 2, "y" }, { 3, "0" }, { 41, "1" }, { 59, "0" } } },
        { "text between entries is ignored", "head^|v|^\r\n^|x|^ ^|y|^\n", false, 1, false, { { 0, "v" }, { 1, "x" }, { 2, "y" } } },
        { "channel 16 is kept", marked (numberedEntries (60, { { 41, "16" } })), false, 16, false, { { 41, "16" } } },
        { "channel 17 becomes 1", marked (numberedEntries (60, { { 41, "17" } })), false, 1, false, { { 41, "1" } } },
        { "a channel that is no number becomes 1", marked (numberedEntries (60, { { 41, "abc" } })), false, 1, false, { { 41, "1" } } },
        { "clock only for exactly 1", marked (numberedEntries (60, { { 43, "2" } })), false, 1, false, { { 43, "2" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dataFolder.deleteRecursively();
        ASSERT_TRUE (dataFolder.createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithText (c.text));

        MidiCntrState model;

        EXPECT_EQ (model.settingsMissing, c.missing);
        EXPECT_EQ (model.midiChannel, c.channel);
        EXPECT_EQ (model.clockOutput, c.clock);
        // In every case the model's list has 92 entries, however long the file was.
        EXPECT_EQ (model.getSettings().size(), 92);

        for (const auto& [index, text] : c.entries)
            EXPECT_EQ (model.getSetting (index), text) << index;
    }
}

TEST_F (SettingsTest, AWriteAfterTheFileVanishedKeepsTheCurrentList)
{
    MidiCntrState model;
    model.setSetting (41, "9");
    model.setSetting (43, "1");
    // Index 92 lies past the last entry; the checks below show the list still has 92 entries
    // afterwards.
    model.setSetting (92, "beyond the list");

    // With the file gone, writing recreates it from the model's current list.
    ASSERT_TRUE (settingsFile().deleteFile());
    EXPECT_TRUE (model.writeSettings());

    const auto written = entriesOnDisk();
    ASSERT_EQ (written.size(), 92);
    EXPECT_EQ (written[41], "9");
    EXPECT_EQ (written[43], "1");
    EXPECT_EQ (model.getSetting (41), "9");
    EXPECT_EQ (model.getSettings().size(), 92);
}

TEST_F (SettingsTest, WritersOnSeveralThreadsLeaveTheLatestListOnDisk)
{
    MidiCntrState model;
    constexpr int rounds = 200;

    // The clock switch on one thread, the connection check's entries on another,
    // the editor size on a third; each writes the file after its change.
    std::thread clock ([&model]
    {
        for (int i = 1; i <= rounds; ++i)
        {
            // Each round changes the clock entry and writes at once, so these writes race the
            // other threads' writes.
            model.setSetting (43, juce::String (i));
            model.writeSettings();
        }
    });

    std::thread check ([&model]
    {
        for (int i = 1; i <= rounds; ++i)
        {
            // Entries 1 and 2 change together before a single write.
            model.setSetting (1, juce::String (i));
            model.setSetting (2, juce::String (-i));
            model.writeSettings();
        }
    });

    for (int i = 1; i <= rounds; ++i)
    {
        model.setSetting (6, juce::String (i));
        // A snapshot taken while the other threads change and write the list must still join and
        // split into exactly 92 entries.
        EXPECT_EQ (SettingsFile::splitSettings (bytesOf (SettingsFile::joinSettings (model.getSettings()))).size(), 92);
    }

    // Only after both threads finish does a final write put every writer's last value on disk.
    clock.join();
    check.join();
    ASSERT_TRUE (model.writeSettings());

    const auto written = entriesOnDisk();
    ASSERT_EQ (written.size(), 92);
    // The file holds the last round of each writer, 200.
    EXPECT_EQ (written[43], juce::String (rounds));
    EXPECT_EQ (written[1], juce::String (rounds));
    EXPECT_EQ (written[2], juce::String (-rounds));
    EXPECT_EQ (written[6], juce::String (rounds));
}
