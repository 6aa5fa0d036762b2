// The hub's construction, layout and destruction.

#include "MainComp.h"
#include "DialogSeams.h"
#include "files/SettingsFile.h"

MainComp::MainComp (MidiCntrState& modelToEdit)
    : model (modelToEdit)
{
    createChildren();
}

MainComp::~MainComp()
{
    // First: a posting thread must never reach a hub half taken apart.
    model.removeListener (this);
    stopTimer();

    // A key still held would sound on with no one left to release it, and a pitch
    // wheel held, or sprung back before its change message came, would stay bent.
    releaseKeyboardNotes();
    keyBrd->pitchWheel->endGesture();
    keyBrd->pitchWheel->dispatchPendingMessages();

    // The host loads its programs again once the dialog is gone.
    if (hostSlotDialog != nullptr)
        closeHostSlotDialog (-1);

    // Nothing else would end a transfer: a receive left flagged would take the
    // synthesizer's next program dump for one of its own.
    cancelTransfer();
}

void MainComp::createChildren()
{
    // A transfer that an earlier editor left running is abandoned.
    model.endTransfer();
    model.transferTimerOn = false;

    createToolbar();
    createBankPanel();

    fileMan = std::make_unique<FileMan> (DialogSeams::makeFileChooserRunner (*this));
    addChildComponent (fileMan.get());
    fileMan->setBounds (-100, -100, 1, 1);

    editorPanel = std::make_unique<EditorPanel>();
    addAndMakeVisible (editorPanel.get());
    editorPanel->setBounds (0, toolBarHeight, baseWidth, EditorPanel::baseHeight);

    advCont = std::make_unique<AdvCont>();
    addChildComponent (advCont.get());
    advCont->setBounds (0, 0, 988, 443);
    advCont->okButton->addChangeListener (this);

    keyBrd = std::make_unique<KeyBrd>();
    addAndMakeVisible (keyBrd.get());
    keyBrd->setAlwaysOnTop (true);

    keyBrd->pianoPad->addChangeListener (this);

    for (auto* control : { keyBrd->glideSwitch.get(), keyBrd->releaseSwitch.get(), keyBrd->velocitySelector.get() })
        control->addChangeListener (this);

    for (auto* wheel : { keyBrd->modWheel.get(), keyBrd->pitchWheel.get() })
        wheel->addChangeListener (this);

    const int velocity = model.keyboardVelocity;
    keyBrd->velocitySelector->setValueAndText (velocity, juce::String (velocity));

    if (keyboardShown)
        keyBrd->setBaseX (0);

    listenToPanelControls();
    refreshProgramDisplay();
    setSize (baseWidth, baseHeight);

    model.addListener (this);
    startTimer (quietEventsIntervalMs);
    whole = true;
}

void MainComp::parentHierarchyChanged()
{
    showStartupOverlaysOnceShowing();
}

void MainComp::visibilityChanged()
{
    showStartupOverlaysOnceShowing();
}

void MainComp::showStartupOverlaysOnceShowing()
{
    if (isShowing())
        showStartupOverlays();
}

void MainComp::showStartupOverlays()
{
    if (std::exchange (startupOverlaysShown, true))
        return;

    showStartupAbout();

    // A check that an earlier editor showed is not shown again by this one.
    if (model.settingsMissing && ! model.synthAnswered)
        showConnectionCheck (! model.connectionCheckOpen);

    model.editorBuilt = true;
}

void MainComp::listenToPanelControls()
{
    editorPanel->touchPad->horizontalAxis->addChangeListener (this);
    editorPanel->touchPad->verticalAxis->addChangeListener (this);

    for (int i = EditorPanel::firstLiveControl; i <= EditorPanel::lastLiveControl; ++i)
        editorPanel->controls[i]->addChangeListener (this);

    editorPanel->lcd->addChangeListener (this);
    listenToAdvancedPanel();
}

//==============================================================================
float MainComp::panelScale (int width, bool besideBankPanel) noexcept
{
    const auto scaledWidth = besideBankPanel ? width - bankPanelWidth : width;
    return juce::jmax (minimumScale, (float) scaledWidth / (float) baseWidth);
}

void MainComp::resized()
{
    // Until an editor of the processor has been on screen, a hub is laid out only once it is whole.
    if (! model.editorBuilt && ! whole)
        return;

    layoutChildren();
    model.setSetting (SettingsFile::editorWidth, juce::String (getWidth()));
    model.setSetting (SettingsFile::editorHeight, juce::String (getHeight()));
}

void MainComp::layoutChildren()
{
    const auto width = getWidth();
    scale = panelScale (width, bankPanelOpen);
    appBar->setSize (width, AppBar::height);

    const auto placeEditorPanel = [this] (int x)
    {
        editorPanel->setBounds (x, toolBarHeight, (int) (scale * (float) baseWidth), (int) (scale * (float) EditorPanel::baseHeight));
        editorPanel->setZoom (scale);
    };

    if (bankPanelOpen)
        placeEditorPanel (bankPanelWidth);
    else if (advancedOpen)
        layoutAdvancedPanel();
    else
        placeEditorPanel (0);

    if (keyboardShown)
        layoutKeyboard();

    layoutLibrarian();
    layoutOverlays();
}

void MainComp::layoutKeyboard()
{
    // Beside the bank panel the keyboard starts where the editor panel does.
    keyBrd->setBaseX (bankPanelOpen ? (int) ((float) bankPanelWidth / scale) : 0);
    keyBrd->setZoom (scale);
}
