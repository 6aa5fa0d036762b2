#pragma once

#include "AboutPanel.h"
#include "AdvCont.h"
#include "AppBar.h"
#include "BankComp.h"
#include "EditorPanel.h"
#include "files/FileMan.h"
#include "KeyBrd.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"
#include "model/MidiCntrState.h"
#include "PanelId.h"
#include "ProgBar.h"
#include "UpdHostCont.h"
#include "WriteSnd.h"

#include <bitset>

/** The editor's hub: it owns every panel and overlay, lays them out for a base
    size of 1505 x 739 scaled to the window, turns the model's events into what
    the panels show, and acts on every change message of the controls. Values are
    never committed by a control: the hub writes them back, so the model stays
    the one source of truth.

    Its work is spread over files by concern: MainComp.cpp (construction, layout,
    destruction), MainCompIntake.cpp (model events), MainCompDispatch.cpp (the
    order in which change messages are matched, and the handlers of the editor
    panel and the keyboard), MainCompMenus.cpp, MainCompTransfers.cpp, and one
    file for each further panel's handler.

    Message thread only, except midiCntrStateChanged(). */
class MainComp final : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ChangeBroadcaster,
                       public MidiCntrStateListener,
                       private juce::AsyncUpdater,
                       private juce::Timer
{
public:
    explicit MainComp (MidiCntrState& modelToEdit);
    ~MainComp() override;

    //==============================================================================
    // Layout (MainComp.cpp)
    void resized() override;
    void layoutChildren();

    /** The first time this editor is on screen: the start-up About box once per
        processor, the connection check while the settings were missing and the
        synthesizer has not answered, and the model's editor flags set. A host may
        build an editor only to learn its size and delete it unseen: such an editor
        shows nothing and leaves the model's flags as they were. The hub calls this
        when it first shows in a window; a test of an editor without a window calls
        it in the host's place. Only the first call does anything. */
    void showStartupOverlays();

    /** The zoom of the editor panel and the keyboard for a window this wide: width
        / 1505, or beside the 500-pixel bank panel (width - 500) / 1505, never
        below minimumScale. */
    static float panelScale (int width, bool besideBankPanel) noexcept;

    static constexpr int baseWidth = 1505, baseHeight = 739;
    static constexpr int toolBarHeight = AppBar::height, bankPanelWidth = 500;
    static constexpr float minimumScale = 0.01f;

    float getScale() const noexcept   { return scale; }

    /** The program values of the touch surface: X, then Y, A and gate. */
    static constexpr int touchXValue = 69;

    //==============================================================================
    // Model events (MainCompIntake.cpp)
    /** The message or MIDI-input thread: wakes the message thread. */
    void midiCntrStateChanged (MidiCntrState&) override;

    /** How often the timer drains what a thread that may not wake the hub posted. */
    static constexpr int quietEventsIntervalMs = 10;

    /** Shows a value and its text in a control without a change message. */
    void showControlValue (StsCont& control, int value);

    /** Every display of the editor shows the edit buffer again. */
    void refreshProgramDisplay();

    //==============================================================================
    // Change messages (MainCompDispatch.cpp)
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // Menus (MainCompMenus.cpp). Each returns after the menu has closed; when the
    // editor was closed meanwhile the result is -1 and the caller returns at once.
    /** The value chosen from the texts of `kind` for first..last, or -1. */
    int showValueListMenu (int kind, int first, int last);

    /** 10, 20 .. 110 or 127, or -1. */
    int showVelocityMenu();

    //==============================================================================
    // Programs to the synthesizer (MainCompTransfers.cpp)
    /** Stores the values into a bank slot and sends its program dump, or (store
        false) makes them the edit buffer and sends an edit-buffer dump. */
    void sendProgram (bool store, int bank, int program, const ProgramRecord& values, bool refresh);

    /** The edit buffer to the synthesizer again, and the display refreshed. */
    void sendEditBuffer();

    //==============================================================================
    // The children, for the editor shell, the tests and the snapshot tool.
    EditorPanel& getEditorPanel() const noexcept   { return *editorPanel; }
    KeyBrd& getKeyboard() const noexcept           { return *keyBrd; }
    FileMan& getFileMan() const noexcept           { return *fileMan; }

private:
    //==============================================================================
    void createChildren();
    void listenToPanelControls();
    void layoutKeyboard();

    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void showStartupOverlaysOnceShowing();

    //==============================================================================
    // Intake
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void handleModelEvent (juce::int32 word);
    void handleHostMidiEvent (juce::int32 word);
    void handleSynthController (int controller, int value);
    void handleHostController (int controller, int value);
    void handleParameterEvent (int valueIndex, int value);
    void showTouchValue (int output, int value);

    //==============================================================================
    // Dispatch: one handler per target; each answers whether the sender was its own.
    using ChangeHandler = bool (MainComp::*) (juce::ChangeBroadcaster*);

    bool handleEditorPanelChange (juce::ChangeBroadcaster*);
    bool handleKeyboardChange (juce::ChangeBroadcaster*);
    bool handleTouchPadChange (juce::ChangeBroadcaster*);

    void handleParameterControl (StsCont& control);
    void handleKeys();
    void releaseKeyboardNotes();
    void handleModWheel();
    void handlePitchWheel();
    void handleVelocitySelector();

    //==============================================================================
    MidiCntrState& model;

    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<FileMan> fileMan;
    std::unique_ptr<KeyBrd> keyBrd;

    bool whole = false;                  // construction has finished
    bool startupOverlaysShown = false;
    bool keyboardShown = true;
    bool bankPanelOpen = false;
    bool advancedOpen = false;
    float scale = 1.0f;

    // The notes the on-screen keyboard turned on; a release turns off exactly these.
    std::bitset<128> keyboardNotesOn;

    //==============================================================================
    // Tool bar, About box, progress box, host-slot dialog and transfers
    // (MainCompToolbar.cpp, MainCompOverlays.cpp, MainCompTransfers.cpp,
    // MainCompToolbarMenus.cpp)
public:
    /** Acts on a tool-bar command code (ToolbarCommand); other codes do nothing. */
    void handleToolbarCommand (int code);

    /** The tool bar's status text: whether the synthesizer answers. */
    void showStatusText (const juce::String& text);

    static constexpr const char* onlineText = "VREL ORVALEN ON-LINE";
    static constexpr const char* offlineText = "OFF-LINE";
    static constexpr const char* saveFailedText = "FILE NOT SAVED";

    /** Opens or closes a panel or overlay. The argument is the About box's close
        delay in ms (0: until clicked) or the host program slot; others ignore it. */
    void showPanel (PanelId target, bool open, int argument = 0);
    bool isPanelOpen (PanelId target) const;

    /** Stores the edit buffer into host program `slot` (-1 stores nothing) and
        closes the host-program slot dialog. */
    void closeHostSlotDialog (int slot);

    /** The open host-program slot dialog shows the host's current program. The
        editor shell calls it for each host program the host selects. */
    void showCurrentHostProgram();

    static constexpr const char* versionText = "3.0.2";
    static constexpr int startupAboutDelayMs = 1500;

    /** Starts receiving (TransferMode 0, 50) or transmitting (100, 150) a bank, or
        from `bank` all banks up to G, under the progress box. Ignored while another
        transfer runs or for a bank outside 0..7. */
    void startBankTransfer (int mode, int bank);

    /** One tick of the tool bar's timer: a transmit or automation step. */
    void transferTimerStep();

    /** Ends any transfer: the synthesizer returns to the bank it had before a bank
        transfer, the flags clear, the progress box and the timer stop. The model keeps
        the last bank transferred as its current bank. */
    void finishTransfer();

    /** Ends a transfer before its last program (CANCEL, or the editor closing) as
        finishTransfer() does, but the model's current bank becomes the one the
        synthesizer returns to. */
    void cancelTransfer();

    /** Sends the current program's values 17 to 68 to the host, one every three ticks. */
    void startAutomationSend();

    /** A program, with this name and category, into a bank slot of the model and
        of the synthesizer. The edit buffer takes the name and category while it
        still holds that program. */
    void writeProgramToSlot (const ProgramRecord& program, const juce::String& name, int category, int bank, int slot);

    /** Asks where to save, then writes; a failed write says so in the status text. */
    void saveProgramFile (const juce::MemoryBlock& dump, const juce::String& name);
    void saveWithChooser (const juce::MemoryBlock& bytes, int mode, const juce::String& defaultName);

    /** Each returns after its menu has closed, and returns at once when the editor
        was closed meanwhile. */
    void showChannelMenu();
    void showEditMenu();
    void showFileMenu();
    void showSendMenu();
    void copyEditBufferToClipboard();
    /** The program becomes the clipboard's, replacing the one before. */
    void copyToClipboard (const ProgramRecord& program);
    void pasteClipboard();

    AppBar& getAppBar() const noexcept                  { return *appBar; }
    AboutPanel* getAboutPanel() const noexcept          { return aboutPanel.get(); }
    ProgBar* getProgressBox() const noexcept            { return progBar.get(); }
    UpdHostCont* getHostSlotDialog() const noexcept     { return hostSlotDialog.get(); }

private:
    void createToolbar();
    void showStartupAbout();
    void layoutOverlays();

    bool handleToolbarChange (juce::ChangeBroadcaster*);
    bool handleOverlayChange (juce::ChangeBroadcaster*);

    void openAbout (int closeDelayMs);
    void closeAbout();
    void openHostSlotDialog (int slot);
    void showKeyboardPanel (bool open);
    void showAdvancedPanel (bool open);
    void bringToFront (juce::Component&);
    /** Shows an overlay over the whole editor, in front of every panel, with the focus
        unless told to leave it. */
    void coverEditor (juce::Component& overlay, bool takeFocus = true);

    void openProgressBox (bool cancellable);
    void showTransferProgress (int bank, int program);
    void transmitBankStep (int bank, int program);
    void automationStep();
    bool isAutomationSend() const noexcept;
    void closeTransfer (bool beforeItsEnd);

    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<ProgBar> progBar;
    std::unique_ptr<UpdHostCont> hostSlotDialog;

    // One copied program in slot 0; each copy replaces the holder.
    std::unique_ptr<AutoBank> programClipboard;
    bool clipboardFilled = false;
    bool aboutOpen = false;

    // The synthesizer's bank when a bank transfer started: it returns there at the end.
    int savedBank = 0;
    juce::Array<int> automationIndices, automationValues;

    //==============================================================================
    // Bank panel, write dialog and their menus (MainCompBankPanel.cpp, MainCompBankMenus.cpp)
public:
    /** Copies the model's eight banks into the bank panel's grid and lists bank
        `value` (view mode 0) or category `value` over all banks (view mode 1). */
    void showBankInGrid (int viewMode, int value);

    /** The callers of the category menu, which decide what the chosen category does. */
    enum CategoryMenuCode
    {
        listCategory        = 86,   // the bank panel's Category: list it
        editBufferCategory  = 87,   // the program display: the edit buffer's category
        slotCategory        = 88,   // the bank grid's category column: that slot's category
        writeTargetCategory = 89,   // the write dialog's display: the category to write
        writeListCategory   = 90    // the write dialog's Category: list it
    };

    // The librarian's menus. Each acts at once on the user's choice and changes
    // nothing when dismissed.
    void showFactoryBankMenu();
    void showBankFileMenu();
    void showBankTransferMenu();
    void loadBankFile (int bank);
    void showProgramMenu (int bank, int program);
    void showCategoryMenu (int code, int bank, int program);
    void showProgramSelector();

    BankComp& getBankComp() const noexcept     { return *bankComp; }
    WriteSnd* getWriteSnd() const noexcept     { return writeSnd.get(); }

private:
    /** Shows or hides the bank panel beside the editor panel. Opening lists the
        current bank with the current program selected and scrolled to the top. */
    void showBankPanel (bool open);

    /** Opens the write dialog on the current slot with the edit buffer as it is
        now, or closes it. */
    void showWriteDialog (bool open);

    void createBankPanel();
    void layoutLibrarian();
    bool handleProgramDisplayChange (juce::ChangeBroadcaster*);
    bool handleBankPanelChange (juce::ChangeBroadcaster*);
    bool handleWriteDialogChange (juce::ChangeBroadcaster*);
    void handleBankGridChange();
    void handleBankPanelCode();
    /** Selects a stored program through the host, which tells the synthesizer. */
    void selectThroughHost (int bank, int program);
    void writeFromDialog();
    void copyBanksInto (StsGrid& grid) const;
    /** Lists the bank panel's view again, where the list stood. */
    void refreshBankGrid();
    /** The model's current bank; bank A when the synthesizer chose one beyond the eight. */
    int currentBankIndex() const noexcept;

    std::unique_ptr<BankComp> bankComp;
    std::unique_ptr<WriteSnd> writeSnd;
    bool writeDialogOpen = false;
    bool useLoadedData = false;

    //==============================================================================
    // Advanced panel, MIDI settings and connection check (MainCompAdvanced.cpp, MainCompMidiSetup.cpp)
public:
    /** Shows a new connection check and starts its retries, or removes the one shown. */
    void showConnectionCheck (bool show);

    /** Acts on a SetupCommand of the MIDI settings. */
    void handleMidiSetupCommand (int code, int value);

    AdvCont& getAdvancedPanel() const noexcept          { return *advCont; }
    MIDI_Setup* getMidiSetup() const noexcept           { return midiSetup.get(); }
    MIDI_scan* getConnectionCheck() const noexcept      { return midiScan.get(); }

    /** Where the connection check shows its face, over the editor panel. */
    static constexpr int connectionCheckTop = 200;

private:
    /** Opens the MIDI settings filled in from the ports and the model and asks the
        synthesizer for its edit buffer; closing writes the port-names file. On the
        Control MIDI path, which has no clock, the window offers the ports only. */
    void showMidiSetup (bool open);

    bool handleAdvancedPanelChange (juce::ChangeBroadcaster*);
    bool handleMidiSetupChange (juce::ChangeBroadcaster*);
    bool handleConnectionCheckChange (juce::ChangeBroadcaster*);

    void handleAdvancedControl (StsCont& control);
    void applyEnvelopeToKnobs (const Envel& envelope);
    void listenToAdvancedPanel();
    void layoutAdvancedPanel();
    void layoutMidiOverlays();
    void showPortsInMidiSetup();
    void placeConnectionCheck();   // centred over the editor panel

    std::unique_ptr<AdvCont> advCont;
    std::unique_ptr<MIDI_Setup> midiSetup;
    bool midiSetupOpen = false;
    std::unique_ptr<MIDI_scan> midiScan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
