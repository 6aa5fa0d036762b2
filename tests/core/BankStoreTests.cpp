/*
 * Checks how MidiCntrState keeps banks A to G on disk in a store of 358427 bytes. The store is a
 * 14-byte opening marker, seven 51200-byte bank images and a 13-byte closing marker (14 + 7 *
 * 51200 + 13). Each test runs in the fixture's data folder. A model reads the store and the
 * settings file when it is constructed and writes them when it is destroyed, or soon after banks A
 * to G change. The tests cover what a load takes or refuses, refused stores kept under new names,
 * one write per burst of changes, and failed or killed writes, some of them made by a separate
 * probe process.
 */
#include "DataFileTestSupport.h"
#include "model/MidiCntrState.h"
#include "files/SafeFileWrite.h"
#include "files/SettingsFile.h"
#include "SimulatedSynth.h"

#include <thread>

namespace
{
    constexpr size_t storeSize = 358427;
    // One bank image: 128 slots of 400 bytes.
    constexpr size_t imageSize = 51200;

    // Factory bank bankInSeries of series 0. With nothing changed, the tests expect it at the same
    // index in the store, and bank "H-XL" (index 7) to equal factoryImage (0).
    juce::MemoryBlock factoryImage (int bankInSeries)
    {
        AutoBank bank (0);
        bank.loadFactoryBank (0, bankInSeries);
        return bank.getBankImage();
    }

    // Names are stored padded to 24 characters with spaces, so expected names are padded the same
    // way.
    juce::String storedName (const char* name)
    {
        return juce::String (name).paddedRight (' ', 24);
    }

    class BankStoreTest : public FreshDataFolderTest
    {
    protected:
        juce::File storeFile() const      { return dataFolder.getChildFile ("vokorvexdata.dat"); }
        juce::File settingsFile() const   { return dataFolder.getChildFile ("voplugsts.dat"); }

        /** Runs a model that renames one program of bank C and of "H-XL", and returns the store it left. */
        juce::MemoryBlock storeWithRenamedPrograms()
        {
            {
                // The model is scoped so its destructor writes the store before the file is read.
                // The bank 7 rename is there to show that bank is not stored.
                MidiCntrState model;
                model.getBank (2)->setProgramName (5, "Kept Across Loads");
                model.getBank (7)->setProgramName (0, "Never Stored");
            }

            return fileContent (storeFile());
        }
    };
}

TEST_F (BankStoreTest, ShutDownWritesBanksAToGBetweenTheMarkers)
{
    {
        MidiCntrState model;
        // No file exists while the model lives; the first store is written on shut down.
        EXPECT_FALSE (storeFile().exists());
    }

    const auto store = fileContent (storeFile());
    ASSERT_EQ (store.getSize(), storeSize);

    const auto* bytes = static_cast<const char*> (store.getData());
    EXPECT_EQ (juce::String (bytes, 14), "*OrvalenData >");
    // The closing marker starts at 14 + 7 * 51200 = 358414.
    EXPECT_EQ (juce::String (bytes + 358414, 13), "< OrvalenData");

    for (int bank = 0; bank < 7; ++bank)
        EXPECT_EQ (juce::MemoryBlock (bytes + 14 + imageSize * (size_t) bank, imageSize), factoryImage (bank)) << bank;

    EXPECT_EQ (dataFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3)
        << "only the settings file, the bank store and the port names; no temporary file is left behind";
}

TEST_F (BankStoreTest, BanksChangedInOneLoadAreThereInTheNext)
{
    const auto firstStore = storeWithRenamedPrograms();

    {
        // The reloaded model sees the rename in bank C but not the one in bank 7. It builds the
        // same bytes it loaded, so its shut down rewrites exactly them.
        MidiCntrState model;
        EXPECT_EQ (model.getBank (2)->getProgramName (5), storedName ("Kept Across Loads"));
        EXPECT_EQ (model.getBank (7)->getBankImage(), factoryImage (0));
        EXPECT_EQ (model.buildBankStore(), firstStore);
    }

    EXPECT_EQ (fileContent (storeFile()), firstStore);
}

TEST_F (BankStoreTest, OnlyAStoreOfExactlyTheRightLengthIsTaken)
{
    const auto valid = storeWithRenamedPrograms();

    auto shortStore = valid;
    shortStore.setSize (storeSize - 1);
    auto longStore = valid;
    longStore.append ("x", 1);
    auto damagedMarkers = valid;
    // Zeros everywhere, then the seven images copied back from byte 14: the right length with
    // blank markers.
    damagedMarkers.fillWith (0);
    damagedMarkers.copyFrom (static_cast<const char*> (valid.getData()) + 14, 14, 7 * imageSize);

    struct Case { const char* what; juce::MemoryBlock content; bool taken; };

    const Case cases[] =
    {
        { "one byte short", shortStore, false },
        { "one byte long", longStore, false },
        { "zeros in place of the markers", damagedMarkers, true },
        { "empty", {}, false },
    };

    // A store one byte short or long, or an empty one, is refused and every bank comes up factory.
    // Blank markers alone do not get a store refused.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (storeFile().replaceWithData (c.content.getData(), c.content.getSize()));

        MidiCntrState model;
        EXPECT_EQ (model.getBank (2)->getProgramName (5) == storedName ("Kept Across Loads"), c.taken);

        for (int bank = 0; bank < 7; ++bank)
        {
            // Bank 2 holds the rename only when the store is taken; every other bank is compared
            // with factory either way.
            if (bank != 2 || ! c.taken)
            {
                EXPECT_EQ (model.getBank (bank)->getBankImage(), factoryImage (bank)) << bank;
            }
        }
    }
}

TEST_F (BankStoreTest, AStoreTakenWithOtherMarkersIsWrittenBackWithTheStandardOnes)
{
    const auto valid = storeWithRenamedPrograms();

    struct Case { const char* what; size_t offset, length; };

    const Case cases[] =
    {
        { "both markers blank",                 0,               storeSize },
        { "the opening marker's first byte",    0,               1 },
        { "the closing marker's last byte",     storeSize - 1,   1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto damaged = valid;

        // Blank marker bytes; the images between them stay as they are.
        for (auto i = c.offset; i < c.offset + c.length; ++i)
            if (i < 14 || i >= storeSize - 13)
                damaged[i] = 0;

        ASSERT_TRUE (storeFile().replaceWithData (damaged.getData(), damaged.getSize()));

        {
            MidiCntrState unchanged;
            EXPECT_EQ (unchanged.getBank (2)->getProgramName (5), storedName ("Kept Across Loads"));
        }

        // The model changed nothing, yet its shut down rewrote the file with the standard markers,
        // giving the undamaged store byte for byte.
        EXPECT_EQ (fileContent (storeFile()), valid);
    }
}

TEST_F (BankStoreTest, AStoreOfTheWrongSizeIsKeptBesideIt)
{
    const auto valid = storeWithRenamedPrograms();
    auto shortStore = valid;
    shortStore.setSize (storeSize - 1);
    const juce::MemoryBlock foreign ("not a bank store", 16);

    const auto kept = [this] (const char* name) { return dataFolder.getChildFile (name); };

    struct Case { const char* what; juce::MemoryBlock content; const char* keptAs; };

    // The second refused file gets "(2)" because the first name is already taken. An empty file is
    // not kept at all.
    const Case cases[] =
    {
        { "a store one byte short", shortStore, "vokorvexdata rejected.dat" },
        { "a foreign file",         foreign,    "vokorvexdata rejected(2).dat" },
        { "an empty file",          {},         nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (storeFile().replaceWithData (c.content.getData(), c.content.getSize()));

        {
            // A refused store leaves the factory banks in place, and shut down writes them as a
            // full store.
            MidiCntrState model;
            EXPECT_EQ (model.getBank (2)->getBankImage(), factoryImage (2));
        }

        EXPECT_EQ (fileContent (storeFile()).getSize(), storeSize) << "the factory banks are written back";

        if (c.keptAs != nullptr)
        {
            EXPECT_EQ (fileContent (kept (c.keptAs)), c.content);
        }
    }

    EXPECT_EQ (dataFolder.getNumberOfChildFiles (juce::File::findFiles, "*rejected*"), 2) << "nothing to recover from an empty file";
    EXPECT_EQ (fileContent (kept ("vokorvexdata rejected.dat")), shortStore) << "an earlier rejected store is not overwritten";
}

TEST_F (BankStoreTest, ChangesToBanksAToGAreWrittenSoonAfterOnceForABurst)
{
    MidiCntrState model;

    // Bank "H-XL" and the host programs are not in the store: changing them writes nothing.
    model.getBank (7)->setProgramName (0, "Not Stored");
    model.getEditHolder().setProgramName (0, "Not Stored Either");
    // Waiting one and a half quiet periods gives any pending write time to happen.
    juce::Thread::sleep (MidiCntrState::bankStoreQuietMs * 3 / 2);
    EXPECT_EQ (model.getNumBankStoreWrites(), 0);
    EXPECT_FALSE (storeFile().exists());

    // A burst from another thread, as a bank receive comes from the MIDI-input thread.
    std::thread burst ([&model]
    {
        for (int slot = 0; slot < 128; ++slot)
            model.getBank (3)->setProgramName (slot, "Burst " + juce::String (slot));
    });
    burst.join();

    // The burst of 128 renames leads to a write whose content is the model's current store.
    ASSERT_TRUE (waitUntil ([&model] { return model.getNumBankStoreWrites() > 0; }));
    EXPECT_EQ (fileContent (storeFile()), model.buildBankStore());
    // One and a half quiet periods later the count is still 1, so the whole burst was written
    // once.
    juce::Thread::sleep (MidiCntrState::bankStoreQuietMs * 3 / 2);
    EXPECT_EQ (model.getNumBankStoreWrites(), 1);
}

TEST_F (BankStoreTest, UnloadingRewritesOnlyFilesThatChanged)
{
    storeWithRenamedPrograms();
    { MidiCntrState settled; }   // the settings file now holds the whole list

    // A time far in the past marks files that the next model must not rewrite.
    const juce::Time longAgo (2001, 0, 1, 0, 0);

    for (auto file : { storeFile(), settingsFile() })
        ASSERT_TRUE (file.setLastModificationTime (longAgo));

    { MidiCntrState unchanged; }

    // A model that changes nothing leaves both files with their old times.
    EXPECT_EQ (storeFile().getLastModificationTime(), longAgo);
    EXPECT_EQ (settingsFile().getLastModificationTime(), longAgo);

    {
        MidiCntrState changed;
        // Changing a category in bank A and setting 43 makes the shut down rewrite both files; the
        // next model reads both changes back.
        changed.getBank (0)->setCategory (9, 12);
        changed.setSetting (43, "1");
    }

    EXPECT_NE (storeFile().getLastModificationTime(), longAgo);
    EXPECT_NE (settingsFile().getLastModificationTime(), longAgo);

    MidiCntrState next;
    EXPECT_EQ (next.getBank (0)->getCategory (9), 12);
    EXPECT_EQ (next.getSetting (43), "1");
}

TEST_F (BankStoreTest, AReceivedBankSurvivesAProcessKilledWithoutUnloading)
{
    constexpr int bank = 3;
    juce::ChildProcess probe;
    // The probe is started with "receive" and bank 3 and must print "received" as its first line.
    ASSERT_TRUE (probe.start ({ KORVEX_MODEL_PROBE, "receive", juce::String (bank) }, juce::ChildProcess::wantStdOut));

    juce::String line;

    // Reads the first line one character at a time, because the probe is still running at this
    // point and is killed later.
    for (char c = 0; probe.readProcessOutput (&c, 1) == 1 && c != '\n';)
        line << c;

    ASSERT_EQ (line, "received");

    VirtualMidiDevices devices;
    // A second simulated synth, on other port names, supplies the programs that the expected bank
    // is built from.
    const SimulatedSynth synth (devices, "elsewhere-out", "elsewhere-in");
    AutoBank received (bank);

    for (int slot = 0; slot < 128; ++slot)
        received.storeProgram (slot, synth.getProgram (bank, slot));

    // Bank 3's image taken from the store on disk, or an empty block whenever the file is not the
    // full store size.
    const auto storedBank = [this]
    {
        const auto store = fileContent (storeFile());
        return store.getSize() == storeSize ? juce::MemoryBlock (static_cast<const char*> (store.getData()) + 14 + imageSize * bank, imageSize)
                                            : juce::MemoryBlock();
    };

    // The host dies without unloading the plug-in once the bank has reached the disk.
    EXPECT_TRUE (waitUntil ([&] { return storedBank() == received.getBankImage(); }, 10000));
    ASSERT_TRUE (probe.kill());
    probe.waitForProcessToFinish (5000);

    // The probe was killed after the bank reached the disk, so the next model gets it from the
    // store alone; bank 2 stays factory.
    MidiCntrState next;
    EXPECT_EQ (next.getBank (bank)->getBankImage(), received.getBankImage());
    EXPECT_EQ (next.getBank (bank - 1)->getBankImage(), factoryImage (bank - 1));
}

TEST_F (BankStoreTest, AFailedWriteLeavesThePreviousFilesIntact)
{
    storeWithRenamedPrograms();

    struct Case { const char* what; rlim_t limit; bool settingsFail; };

    // Each limit lets the temporary file start but not finish.
    const Case cases[] =
    {
        { "the disk fills during the bank store", 200000, false },
        { "the disk fills during the settings", 100, true },
    };

    // 200000 bytes is less than the 358427-byte store, so only the store write fails there. The
    // 100-byte limit fails the settings write as well.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto previousStore = fileContent (storeFile());
        const auto previousSettings = fileContent (settingsFile());

        {
            // The limit outlives the model, so its shut-down writes fail as well.
            const ScopedFileSizeLimit limit (c.limit);
            MidiCntrState model;
            model.getBank (2)->setProgramName (5, "Lost In The Failed Write");
            model.setSetting (42, "changed");

            // saveBankStore reports the failure, and writeSettings fails only in the second case.
            EXPECT_FALSE (model.saveBankStore());
            EXPECT_EQ (model.writeSettings(), ! c.settingsFail);
        }

        // The store on disk is still the previous one.
        EXPECT_EQ (fileContent (storeFile()), previousStore);

        if (c.settingsFail)
            EXPECT_EQ (fileContent (settingsFile()), previousSettings);
        else
            EXPECT_EQ (SettingsFile::splitSettings (fileContent (settingsFile()))[42], "changed");

        EXPECT_EQ (dataFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3) << "temporary files are removed";

        // The next model still reads the rename made before the failed writes.
        MidiCntrState next;
        EXPECT_EQ (next.getBank (2)->getProgramName (5), storedName ("Kept Across Loads"));
    }
}

TEST_F (BankStoreTest, ANewProcessReadsWhatTheLastOneWrote)
{
    // Runs the probe with a bank, a slot, then optionally a new name and, as the last case shows,
    // a limit such as 200000. It prints the name it read, then "written".
    const auto runProbe = [] (const juce::StringArray& arguments)
    {
        juce::ChildProcess probe;
        juce::StringArray command { KORVEX_MODEL_PROBE };
        command.addArray (arguments);
        EXPECT_TRUE (probe.start (command, juce::ChildProcess::wantStdOut));   // the system's MIDI may complain on stderr
        return probe.readAllProcessOutput();
    };

    {
        MidiCntrState first;
        first.getBank (2)->setProgramName (5, "Written In The Test");
    }

    // Each process prints the name the one before it left, then renames the slot.
    EXPECT_EQ (runProbe ({ "2", "5", "Renamed By A Process" }), "name: " + storedName ("Written In The Test") + "\nwritten\n");
    EXPECT_EQ (runProbe ({ "2", "5" }), "name: " + storedName ("Renamed By A Process") + "\nwritten\n");

    // A process whose disk fills while it writes the bank store leaves the last store whole.
    const auto before = fileContent (storeFile());
    // The name printed is still the last one written, and the store on disk is unchanged.
    EXPECT_EQ (runProbe ({ "2", "5", "Lost With The Process", "200000" }), "name: " + storedName ("Renamed By A Process") + "\nwritten\n");
    EXPECT_EQ (fileContent (storeFile()), before);

    MidiCntrState last;
    EXPECT_EQ (last.getBank (2)->getProgramName (5), storedName ("Renamed By A Process"));
}

TEST_F (BankStoreTest, ReplacingFailsForAFolderAndCreatesMissingFolders)
{
    // replaceFileContent refuses a folder as target and a plain file as parent, leaving both as
    // they were. It creates missing folders along the path and refuses a default-constructed File.
    const auto folderTarget = dataFolder.getChildFile ("a folder");
    ASSERT_TRUE (folderTarget.createDirectory());
    EXPECT_FALSE (replaceFileContent (folderTarget, juce::MemoryBlock ("abc", 3)));
    EXPECT_TRUE (folderTarget.isDirectory());

    const auto fileAsParent = dataFolder.getChildFile ("plain");
    ASSERT_TRUE (fileAsParent.replaceWithText ("keep"));
    EXPECT_FALSE (replaceFileContent (fileAsParent.getChildFile ("child"), juce::MemoryBlock ("abc", 3)));
    EXPECT_EQ (fileAsParent.loadFileAsString(), "keep");

    const auto nested = dataFolder.getChildFile ("x/y/z.dat");
    EXPECT_TRUE (replaceFileContent (nested, juce::MemoryBlock ("abc", 3)));
    EXPECT_EQ (nested.loadFileAsString(), "abc");
    EXPECT_FALSE (replaceFileContent (juce::File(), juce::MemoryBlock ("abc", 3)));
}
