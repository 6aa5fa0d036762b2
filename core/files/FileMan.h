#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a file dialog and returns the user's choice. The plug-in uses JUCE's own
    file browser; tests script the answer. Message thread only. */
class FileChooserRunner
{
public:
    struct Request
    {
        bool save = false;
        juce::String title;
        /** The folder to start in, or for a save the proposed file inside it. */
        juce::File initialFile;
        juce::String filter;
    };

    virtual ~FileChooserRunner() = default;

    /** The chosen file, or File() when the user cancelled. */
    virtual juce::File run (const Request& request) = 0;
};

/** Runs JUCE's own file browser modally; a save asks before overwriting a file. */
std::unique_ptr<FileChooserRunner> makeJuceFileChooserRunner();

/** The first SysEx message in the bytes, F0 to the first F7 after it, both included;
    empty when there is no F0 or no F7 after the first one. Any thread. */
juce::MemoryBlock extractFirstSysex (const juce::MemoryBlock& bytes);

/** The file dialogs for single-program files (one edit-buffer dump) and bank files
    (128 edit-buffer dumps), and whole-file reads and writes. A hidden child of the
    editor. Message thread only: the dialogs run modally. */
class FileMan final : public juce::Component
{
public:
    enum Kind { openKind = 98, saveKind = 99 };

    enum Mode
    {
        loadProgramMode = 1,
        loadBankMode    = 3,
        saveProgramMode = 101,
        saveBankMode    = 103
    };

    explicit FileMan (std::unique_ptr<FileChooserRunner> runner = makeJuceFileChooserRunner());

    /** Sets the title and the patterns of a mode; an unknown mode clears the patterns
        and keeps the title. */
    void setMode (int mode);

    /** Shows the open (kind 98) or save (kind 99) dialog of a mode. True when a file
        was chosen, whose path is then in getChosenFile(); any other kind only sets
        the mode. The default name only proposes a file to save. False as well when
        the file manager was deleted while its dialog was open: then its caller,
        which may be gone with it, must return at once. */
    bool runChooser (int kind, int mode, const juce::String& defaultName);

    /** The whole file, or nothing when it is no existing file; also kept as getFileBytes(). */
    juce::MemoryBlock loadFile (const juce::String& path);

    /** Asks for a program file and takes its first SysEx message when that is a
        149-byte dump; true when one was taken (getLoadedDump()). */
    bool loadSingleProgramFile();
    bool loadSingleProgramFrom (const juce::String& path);

    /** Asks for a bank file and returns its content; empty when cancelled. */
    juce::MemoryBlock loadBankBytes();

    /** Asks where to save and writes the bytes there; false when cancelled or the write failed. */
    bool saveBytes (const juce::MemoryBlock& bytes, int mode, const juce::String& defaultName);

    const juce::MemoryBlock& getLoadedDump() const noexcept     { return loadedDump; }
    const juce::MemoryBlock& getFileBytes() const noexcept      { return fileBytes; }
    const juce::String& getChosenFile() const noexcept          { return chosenFile; }
    const juce::String& getChooserTitle() const noexcept        { return chooserTitle; }
    const juce::StringArray& getFilePatterns() const noexcept   { return filePatterns; }

private:
    juce::File proposedSaveFile (const juce::String& defaultName) const;

    std::unique_ptr<FileChooserRunner> chooserRunner;
    juce::MemoryBlock loadedDump, fileBytes;
    juce::String chosenFile, chooserTitle;
    juce::StringArray filePatterns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
