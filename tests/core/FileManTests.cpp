/*
 * Tests FileMan, which runs open and save dialogs for single-program and bank files and reads or
 * writes their bytes. The fixture builds each FileMan around a ScriptedChooser. The chooser
 * records every dialog request (title, filter, start file, save flag), answers with queued files
 * and can run a whileOpen hook during the dialog. Files go to a real folder under the user's home
 * directory, which is emptied before each test and removed after it. Helpers build byte blocks and
 * 149-byte edit-buffer dumps from AutoBank, so loaded and saved content can be compared byte for
 * byte.
 */
#include "model/AutoBank.h"
#include "DataFileTestSupport.h"
#include "files/FileMan.h"
#include "ScriptedChooser.h"
#include "codec/SysexMessages.h"

namespace
{
    /** The bytes of a block; MemoryBlock's own comparison hands memcmp a null pointer when both are empty. */
    std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return { data, data + block.getSize() };
    }

    class FileManTest : public testing::Test
    {
    protected:
        FileManTest()
        {
            // Deleting first clears anything a previous aborted run left behind, so each test
            // starts from an empty folder.
            folder.deleteRecursively();
            folder.createDirectory();
        }

        ~FileManTest() override   { folder.deleteRecursively(); }

        /** A FileMan whose dialogs answer with these files. */
        FileMan& withAnswers (std::vector<juce::File> answers)
        {
            auto runner = std::make_unique<ScriptedChooser>();
            runner->answers = std::move (answers);
            // FileMan takes ownership of the runner. chooser is a borrowed pointer that stays
            // valid only while fileMan holds it, and each call replaces both.
            chooser = runner.get();
            fileMan = std::make_unique<FileMan> (std::move (runner));
            return *fileMan;
        }

        juce::File write (const juce::String& name, const juce::MemoryBlock& content) const
        {
            const auto file = folder.getChildFile (name);
            file.replaceWithData (content.getData(), content.getSize());
            return file;
        }

        const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const juce::File folder = home.getChildFile ("file dialog tests");
        ScriptedChooser* chooser = nullptr;
        std::unique_ptr<FileMan> fileMan;
    };

    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
            block.append (&v, 1);

        return block;
    }

    // a is taken by value, so the left operand stays unchanged and sums can be chained.
    juce::MemoryBlock operator+ (juce::MemoryBlock a, const juce::MemoryBlock& b)
    {
        a.append (b.getData(), b.getSize());
        return a;
    }

    juce::MemoryBlock namedDump (const juce::String& name, juce::uint8 deviceByte)
    {
        AutoBank bank (0);
        bank.initialiseBank();
        bank.setEditBufferName (name);
        // This value differs from the initialised bank, so a round trip shows that edit values
        // survive along with the name.
        bank.setEditValue (20, 0x4200);
        return bank.getEditBufferDump (deviceByte);
    }
}

TEST_F (FileManTest, ModesSetTitlesPatternsAndFilters)
{
    struct Case { int kind, mode; const char* title; juce::StringArray patterns; const char* filter; };

    // Open filters end in ';' and save filters in ','. Modes 101 and 103 are the save counterparts
    // of modes 1 and 3, and mode 7 has no patterns and the filter "*".
    const Case cases[] =
    {
        { FileMan::openKind, 1,   "Load Single Orvalen Program", { "*.vop", "*.syx" },  "*.vop;*.syx;" },
        { FileMan::openKind, 3,   "Load Orvalen Program Bank",   { "*.vobn", "*.syx" }, "*.vobn;*.syx;" },
        { FileMan::saveKind, 101, "Save Orvalen Program",        { "*.vop", "*.syx" },  "*.vop;*.syx," },
        { FileMan::saveKind, 103, "Save Orvalen Program Bank",   { "*.vobn", "*.syx" }, "*.vobn;*.syx," },
        { FileMan::openKind, 7,   "Save Orvalen Program Bank",   {},                    "*" },   // the title stays
    };

    // With an empty answer list every dialog ends without a file, so runChooser returns false but
    // still records its request.
    auto& files = withAnswers ({});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        const auto asked = chooser->requests.size();

        EXPECT_FALSE (files.runChooser (c.kind, c.mode, "Name"));
        ASSERT_EQ (chooser->requests.size(), asked + 1);

        const auto& request = chooser->requests.back();
        EXPECT_EQ (request.title, c.title);
        EXPECT_EQ (request.filter, c.filter);
        EXPECT_EQ (request.save, c.kind == FileMan::saveKind);
        EXPECT_EQ (files.getFilePatterns(), c.patterns);

        if (c.kind == FileMan::openKind)
        {
            // Open dialogs start in the home folder. Save proposals are checked in the next test.
            EXPECT_EQ (request.initialFile, home);
        }
    }

    // Any other kind only sets the mode.
    EXPECT_FALSE (files.runChooser (97, 1, "Name"));
    // Kind 97 opened no dialog, so there is still one request per case, yet its mode 1 set the
    // title.
    EXPECT_EQ (chooser->requests.size(), std::size (cases));
    EXPECT_EQ (files.getChooserTitle(), "Load Single Orvalen Program");
}

TEST_F (FileManTest, SaveProposesOneLegalFileInTheHomeFolder)
{
    struct Case { int mode; juce::String defaultName; const char* proposed; };

    // Names are trimmed, and separators and control characters are dropped while dots stay. So
    // "../../etc/passwd" becomes "....etcpasswd.vop", which is still a direct child of home.
    const Case cases[] =
    {
        { 103, "Program Bank A",    "Program Bank A.vobn" },
        { 101, "   Lead Voice    ", "Lead Voice.vop" },
        { 101, "../../etc/passwd",  "....etcpasswd.vop" },
        { 101, "Bass/Sub:1?",       "BassSub1.vop" },
        { 101, "Tab\there\x01\x7f", "Tabhere.vop" },
        { 150, "..",                "" },   // no extension: the dialog just starts in the home folder
    };

    auto& files = withAnswers ({});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.defaultName);
        files.runChooser (FileMan::saveKind, c.mode, c.defaultName);

        const auto proposed = chooser->requests.back().initialFile;
        // With no proposal, initialFile is home itself, so its parent is home's parent. Otherwise
        // the proposal's parent must be home.
        EXPECT_EQ (proposed, juce::String (c.proposed).isEmpty() ? home : home.getChildFile (c.proposed));
        EXPECT_EQ (proposed.getParentDirectory(), juce::String (c.proposed).isEmpty() ? home.getParentDirectory() : home);
    }
}

TEST_F (FileManTest, CancelledDialogsChangeNothing)
{
    const auto earlier = write ("earlier.vop", namedDump ("Earlier", 0));
    auto& files = withAnswers ({ earlier });
    // This first successful load sets the chosen file, which the cancelled dialogs below must
    // leave alone.
    ASSERT_TRUE (files.loadSingleProgramFile());
    ASSERT_EQ (files.getChosenFile(), earlier.getFullPathName());

    // A default File is the scripted answer for a cancel.
    chooser->answers = { juce::File() };

    EXPECT_FALSE (files.loadSingleProgramFile());
    // After the cancel the loaded dump reads empty, while the chosen path still names the earlier
    // file and that file's bytes are untouched.
    EXPECT_EQ (files.getLoadedDump().getSize(), 0u);
    EXPECT_EQ (files.loadBankBytes().getSize(), 0u);
    EXPECT_FALSE (files.saveBytes (namedDump ("Other", 0), FileMan::saveProgramMode, "Other"));
    EXPECT_EQ (files.getChosenFile(), earlier.getFullPathName());
    EXPECT_EQ (fileContent (earlier), namedDump ("Earlier", 0));
}

TEST_F (FileManTest, AFileManagerClosedWhileItsDialogIsOpenChoosesNothing)
{
    const auto program = write ("program.vop", namedDump ("Program", 0));
    const auto bank = write ("bank.vobn", juce::MemoryBlock (AutoBank::bankDumpsSize, true));
    const auto target = folder.getChildFile ("saved.vop");

    struct Case { juce::File answer; std::function<bool (FileMan&)> dialog; };

    const Case cases[] =
    {
        { program, [] (FileMan& f) { return f.loadSingleProgramFile(); } },
        { bank,    [] (FileMan& f) { return f.loadBankBytes().getSize() > 0; } },
        { target,  [] (FileMan& f) { return f.saveBytes (namedDump ("Saved", 0), FileMan::saveProgramMode, "Saved"); } },
    };

    for (const auto& c : cases)
    {
        withAnswers ({ c.answer });
        // whileOpen destroys the FileMan from inside its own dialog. Each call must then report
        // false, and the save must write nothing, which is checked after the loop.
        chooser->whileOpen = [this] { fileMan.reset(); };

        EXPECT_FALSE (c.dialog (*fileMan)) << c.answer.getFileName();
        EXPECT_EQ (fileMan, nullptr);
    }

    EXPECT_FALSE (target.exists());
}

TEST_F (FileManTest, ProgramFileRoundTrip)
{
    const auto dump = namedDump ("Round Trip Program", 5);
    const auto target = folder.getChildFile ("program.vop");
    auto& files = withAnswers ({ target });

    ASSERT_TRUE (files.saveBytes (dump, FileMan::saveProgramMode, "Round Trip Program"));
    // The proposed name is the default name plus ".vop".
    EXPECT_EQ (chooser->requests.back().initialFile, home.getChildFile ("Round Trip Program.vop"));

    // The file is the bare message that any SysEx tool sends as it stands.
    const auto saved = fileContent (target);
    ASSERT_EQ (saved, dump);
    EXPECT_EQ (saved[0], (char) 0xf0);
    // Byte 3 carries the device byte given to namedDump (5).
    EXPECT_EQ (saved[3], (char) 5);
    EXPECT_EQ (saved[148], (char) 0xf7);

    ASSERT_TRUE (files.loadSingleProgramFile());
    EXPECT_EQ (files.getLoadedDump(), dump);

    AutoBank bank (0);
    bank.setEditBufferFromDump (files.getLoadedDump().getData(), files.getLoadedDump().getSize());
    // Names come back padded with spaces to 24 characters: 18 letters plus 6 spaces.
    EXPECT_EQ (bank.getEditBufferName(), "Round Trip Program      ");
    EXPECT_EQ (bank.getEditValue (20), 0x4200);
}

TEST_F (FileManTest, SingleProgramLoadTakesOnlyAFirstMessageOf149Bytes)
{
    const auto dump = namedDump ("Accepted", 0);
    // A program dump built by SysexMessages is 154 bytes long, so the 149-byte rule rejects it.
    auto programDump = SysexMessages::makeProgramDump (packProgram (AutoBank (0).getEditProgram()), 3, 0);
    auto withoutEnd = dump;
    // Cutting the last byte drops the F7. Removing byte 10 instead keeps the F7 but leaves a
    // 148-byte message.
    withoutEnd.setSize (148);
    auto shortMessage = dump;
    shortMessage.removeSection (10, 1);

    struct Case { const char* what; juce::MemoryBlock content; bool accepted; };

    // Bytes before the first F0 are skipped and bytes after the dump are ignored. Only the first
    // message is judged, though: a complete short message or a stray F0 in the leading junk makes
    // the load fail even with a good dump after it.
    const Case cases[] =
    {
        { "a dump",                               dump,                                              true },
        { "other bytes before and after it",      bytes ({ 0x00, 0x41, 0x7f, 0xf7 }) + dump + bytes ({ 0x12 }), true },
        { "a program dump of 154 bytes",          programDump,                                       false },
        { "a 148-byte message",                   shortMessage,                                      false },
        { "a dump without its F7",                withoutEnd,                                        false },
        { "a short message before a dump",        bytes ({ 0xf0, 0x7e, 0x00, 0x06, 0x01, 0xf7 }) + dump, false },
        { "junk holding an F0 before the dump",   bytes ({ 0x20, 0xf0, 0x20 }) + dump,               false },
        { "fewer than 10 bytes",                  bytes ({ 0xf0, 1, 2, 3, 4, 5, 6, 7, 0xf7 }),       false },
        { "an empty file",                        {},                                                false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = write ("case.syx", c.content);
        auto& files = withAnswers ({ file });

        EXPECT_EQ (files.loadSingleProgramFile(), c.accepted);
        EXPECT_EQ (bytesOf (files.getLoadedDump()), bytesOf (c.accepted ? dump : juce::MemoryBlock()));
        // getFileBytes holds the raw file content whether or not it was accepted.
        EXPECT_EQ (bytesOf (files.getFileBytes()), bytesOf (c.content));
    }

    auto& files = withAnswers ({});
    // Direct loads fail for a missing file, a folder and an empty path.
    EXPECT_FALSE (files.loadSingleProgramFrom (folder.getChildFile ("missing.vop").getFullPathName()));
    EXPECT_FALSE (files.loadSingleProgramFrom (folder.getFullPathName()));
    EXPECT_FALSE (files.loadSingleProgramFrom ({}));
}

TEST_F (FileManTest, BankFileRoundTripAndWrongSizes)
{
    AutoBank source (3);
    source.loadFactoryBank (0, 3);
    const auto target = folder.getChildFile ("bank.vobn");
    auto& files = withAnswers ({ target });

    ASSERT_TRUE (files.saveBytes (source.exportBankDumps(), FileMan::saveBankMode, source.getBankName()));
    // The proposal takes the bank's own name plus ".vobn".
    EXPECT_EQ (chooser->requests.back().initialFile, home.getChildFile ("Program Bank D.vobn"));

    // 128 complete messages back to back, nothing else.
    const auto saved = fileContent (target);
    // 19072 = 128 × 149, so the bank file is 128 dumps back to back.
    ASSERT_EQ (saved.getSize(), 19072u);

    for (size_t n = 0; n < 128; ++n)
    {
        EXPECT_EQ ((juce::uint8) saved[n * 149], 0xf0) << n;
        EXPECT_EQ ((juce::uint8) saved[n * 149 + 148], 0xf7) << n;
    }

    AutoBank loaded (0);
    const auto content = files.loadBankBytes();
    loaded.importRawBank (content.getData(), content.getSize());
    EXPECT_EQ (loaded.exportBankDumps(), source.exportBankDumps());
    EXPECT_EQ (loaded.getProgramName (17), source.getProgramName (17));

    // loadBankBytes still returns a file that is one byte short or long, but importRawBank ignores
    // it and the bank image stays as it was.
    for (const size_t size : { 19071u, 19073u })
    {
        auto resized = saved;
        resized.setSize (size, true);
        write ("bank.vobn", resized);

        AutoBank untouched (0);
        const auto before = untouched.getBankImage();
        const auto wrong = files.loadBankBytes();
        EXPECT_EQ (wrong.getSize(), size);
        untouched.importRawBank (wrong.getData(), wrong.getSize());
        EXPECT_EQ (untouched.getBankImage(), before) << size;
    }
}

TEST_F (FileManTest, AFailedSaveReportsFalseAndKeepsTheOldFile)
{
    const auto oldBank = write ("old.vobn", juce::MemoryBlock (19072, true));
    const auto folderTarget = folder.getChildFile ("a folder");
    folderTarget.createDirectory();

    AutoBank bank (0);
    bank.loadFactoryBank (0, 0);

    struct Case { const char* what; juce::File target; rlim_t limit; };

    const Case cases[] =
    {
        { "the disk fills during the write", oldBank, 10000 },
        { "the chosen path is a folder", folderTarget, RLIM_INFINITY },
        { "the chosen path is inside a file", oldBank.getChildFile ("x.vobn"), RLIM_INFINITY },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& files = withAnswers ({ c.target });
        const ScopedFileSizeLimit limit (c.limit);

        EXPECT_FALSE (files.saveBytes (bank.exportBankDumps(), FileMan::saveBankMode, bank.getBankName()));
        // In every case old.vobn keeps its zero bytes and the folder target is still a folder.
        EXPECT_EQ (fileContent (oldBank), juce::MemoryBlock (19072, true));
        EXPECT_TRUE (folderTarget.isDirectory());
    }

    // Only old.vobn and "a folder" may remain.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "no temporary file is left";
}
