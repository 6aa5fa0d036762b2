/*
 * Runs the file dialogs and whole-file reads and writes behind one hidden component. Each asking
 * action goes through runChooser, which sets the mode's patterns and title, builds the filter and
 * start file, runs the injected chooser and records the chosen path. The load helpers then read
 * that file into fileBytes and, for a single program, take its first SysEx message as loadedDump;
 * saves hand the bytes to replaceFileContent. The last mode's patterns and title, the chosen path
 * and the last bytes read carry over between calls.
 */
#include "files/FileMan.h"
#include "codec/SysexMessages.h"
#include "files/SafeFileWrite.h"

#include <algorithm>

namespace
{
    constexpr size_t shortestProgramFile = 10;

    class JuceFileChooserRunner final : public FileChooserRunner
    {
    public:
        juce::File run (const Request& request) override
        {
            // JUCE's own browser: the desktop's dialogs would change the host's working folder.
            juce::FileChooser chooser (request.title, request.initialFile, request.filter, false);
            // Passing true asks before overwriting an existing file.
            const auto chosen = request.save ? chooser.browseForFileToSave (true)
                                             : chooser.browseForFileToOpen();
            return chosen ? chooser.getResult() : juce::File();
        }
    };

    juce::File homeFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::String withoutControlCharacters (const juce::String& text)
    {
        juce::String result;

        // Drops every character below a space, such as tab and newline, and DEL; characters above
        // 0x7f are kept.
        for (auto c : text)
            if (c >= ' ' && c != 0x7f)
                result += c;

        return result;
    }
}

std::unique_ptr<FileChooserRunner> makeJuceFileChooserRunner()
{
    return std::make_unique<JuceFileChooserRunner>();
}

juce::MemoryBlock extractFirstSysex (const juce::MemoryBlock& bytes)
{
    const auto* begin = static_cast<const juce::uint8*> (bytes.getData());
    const auto* end = begin + bytes.getSize();
    const auto* start = std::find (begin, end, (juce::uint8) 0xf0);
    // The F7 search starts at the F0, so F7 bytes before it are skipped; with no F0, start is
    // already end and both tests below fail.
    const auto* last = std::find (start, end, (juce::uint8) 0xf7);

    if (start == end || last == end)
        return {};

    // The length counts both ends: F0 at offset 2 and F7 at offset 150 give 149 bytes.
    return { start, (size_t) (last - start) + 1 };
}

//==============================================================================
FileMan::FileMan (std::unique_ptr<FileChooserRunner> runner)
    : chooserRunner (std::move (runner))
{
}

void FileMan::setMode (int mode)
{
    filePatterns.clear();

    switch (mode)
    {
        case loadProgramMode:   filePatterns.addArray ({ "*.vop", "*.syx" });  chooserTitle = "Load Single Orvalen Program"; break;
        case loadBankMode:      filePatterns.addArray ({ "*.vobn", "*.syx" }); chooserTitle = "Load Orvalen Program Bank"; break;
        case saveProgramMode:   filePatterns.addArray ({ "*.vop", "*.syx" });  chooserTitle = "Save Orvalen Program"; break;
        case saveBankMode:      filePatterns.addArray ({ "*.vobn", "*.syx" }); chooserTitle = "Save Orvalen Program Bank"; break;
        default: break;
    }
}

bool FileMan::runChooser (int kind, int mode, const juce::String& defaultName)
{
    setMode (mode);

    // setMode has already run, so an unknown kind still changes the mode.
    if (kind != openKind && kind != saveKind)
        return false;

    FileChooserRunner::Request request;
    request.save = kind == saveKind;
    request.title = chooserTitle;

    // Only the trailing separator differs: opening a program gives "*.vop;*.syx;" and saving one
    // "*.vop;*.syx,".
    if (filePatterns.isEmpty())
        request.filter = "*";
    else if (request.save)
        request.filter = filePatterns.joinIntoString (";") + ",";
    else
        request.filter = filePatterns.joinIntoString (";") + ";";

    request.initialFile = request.save ? proposedSaveFile (defaultName) : homeFolder();

    // The dialog runs a nested message loop, in which the host may close the editor
    // and this file manager with it: then nothing was chosen.
    const juce::Component::SafePointer<FileMan> alive (this);
    const auto chosen = chooserRunner->run (request);

    // alive is checked before any member is touched, since a deleted file manager must not write
    // chosenFile.
    if (alive == nullptr || chosen == juce::File())
        return false;

    chosenFile = chosen.getFullPathName();
    return true;
}

juce::File FileMan::proposedSaveFile (const juce::String& defaultName) const
{
    // The name comes from a program name, which may hold slashes, ".." or control
    // characters: it must stay one plain file inside the home folder.
    const auto home = homeFolder();
    // Dropping the first character turns the first pattern "*.vop" into the extension ".vop".
    const auto extension = filePatterns.isEmpty() ? juce::String() : filePatterns[0].substring (1);
    const auto name = juce::File::createLegalFileName (withoutControlCharacters (defaultName.trim() + extension));
    const auto file = home.getChildFile (name);

    // If the legal name still does not make a direct child of home, the home folder itself is
    // proposed instead.
    return file.getParentDirectory() == home ? file : home;
}

juce::MemoryBlock FileMan::loadFile (const juce::String& path)
{
    // Cleared first, so a relative or missing path leaves no bytes of an earlier file behind.
    fileBytes.reset();

    if (juce::File::isAbsolutePath (path))
    {
        const juce::File file (path);

        if (file.existsAsFile())
            file.loadFileAsData (fileBytes);
    }

    return fileBytes;
}

bool FileMan::loadSingleProgramFile()
{
    // Cleared so that a cancelled dialog leaves no earlier dump to be read.
    loadedDump.reset();
    return runChooser (openKind, loadProgramMode, {}) && loadSingleProgramFrom (chosenFile);
}

bool FileMan::loadSingleProgramFrom (const juce::String& path)
{
    loadedDump.reset();

    if (loadFile (path).getSize() < shortestProgramFile)
        return false;

    auto message = extractFirstSysex (fileBytes);

    // Only the length is checked here; a 149-byte message of any type byte is taken.
    if (message.getSize() != SysexMessages::editBufferDumpSize)
        return false;

    loadedDump = std::move (message);
    return true;
}

juce::MemoryBlock FileMan::loadBankBytes()
{
    return runChooser (openKind, loadBankMode, {}) ? loadFile (chosenFile) : juce::MemoryBlock();
}

bool FileMan::saveBytes (const juce::MemoryBlock& bytes, int mode, const juce::String& defaultName)
{
    // Nothing is written when the dialog was cancelled or the file manager went away during it.
    return runChooser (saveKind, mode, defaultName) && replaceFileContent (juce::File (chosenFile), bytes);
}
