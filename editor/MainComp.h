#pragma once

#include "EditorPanel.h"
#include "FileMan.h"
#include "KeyBrd.h"
#include "MidiCntrState.h"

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
                       private juce::AsyncUpdater
{
public:
    explicit MainComp (MidiCntrState& modelToEdit);
    ~MainComp() override;

    //==============================================================================
    // Layout (MainComp.cpp)
    void resized() override;
    void layoutChildren();

    /** The zoom of the editor panel and the keyboard for a window this wide: width
        / 1505, or beside the 500-pixel bank panel (width - 500) / 1505, never
        below minimumScale. */
    static float panelScale (int width, bool besideBankPanel) noexcept;

    static constexpr int baseWidth = 1505, baseHeight = 739;
    static constexpr int toolBarHeight = 23, bankPanelWidth = 500;
    static constexpr float minimumScale = 0.01f;

    float getScale() const noexcept   { return scale; }

    /** The program values of the touch surface: X, then Y, A and gate. */
    static constexpr int touchXValue = 69;

    //==============================================================================
    // Model events (MainCompIntake.cpp)
    /** Any thread, with the model's lock held: only wakes the message thread. */
    void midiCntrStateChanged (MidiCntrState&) override;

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

    //==============================================================================
    // Intake
    void handleAsyncUpdate() override;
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

    bool keyboardShown = true;
    bool bankPanelOpen = false;
    bool advancedOpen = false;
    float scale = 1.0f;

    // The notes the on-screen keyboard turned on; a release turns off exactly these.
    std::bitset<128> keyboardNotesOn;

    //==============================================================================
    // Tool bar, About box, progress box, host-slot dialog and transfers
    // (MainCompToolbar.cpp, MainCompOverlays.cpp, MainCompTransfers.cpp)

    //==============================================================================
    // Bank panel, write dialog and their menus (MainCompBankPanel.cpp, MainCompBankMenus.cpp)

    //==============================================================================
    // Advanced panel, MIDI settings and connection check (MainCompAdvanced.cpp, MainCompMidiSetup.cpp)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
