/*
 * Builds the MIDI settings window, with the clock check box and mode selector only in the
 * withClock variant; the panel is laid out when the hub calls placePanel() or createSyncPanel(). A
 * click on a port row, or on the clock-mode selector's title, opens a popup menu through
 * showMenu(). Each choice is stored in code and value, and the window then sends a change message
 * for the hub to read. The OK button and the check box report the same way through
 * changeListenerCallback(). paint() draws the input and output boxes from the names and indices
 * the hub set.
 */
#include "MIDI_Setup.h"
#include "AppBar.h"
#include "ControlPainting.h"
#include "EditorMenus.h"

juce::String clockModeName (int mode)
{
    static const char* const names[] = { "INTERNAL", "INTERNAL w/SEND", "EXTERNAL", "EXTERNAL w/SEND",
                                         "EXTERNAL - SEQENCER", "MIDI NOTES ADV SEQ", "MIDI CLK IN - no Start/Stop" };

    // Any other mode falls back to its number as text, so mode 7 reads "7".
    return juce::isPositiveAndBelow (mode, (int) std::size (names)) ? juce::String (names[mode]) : juce::String (mode);
}

namespace
{
    // Matches the seven names above, and sets both the selector's range of 0 to 6 and the items of
    // the menu.
    constexpr int numClockModes = 7;
    constexpr int fullPanelHeight = 350, portsOnlyPanelHeight = 270;
    constexpr int toolBarHeight = AppBar::height;   // the window covers the hub below its tool bar
    constexpr int topPanelY = 120, bottomMargin = 10;

    const juce::Colour captionColour { 0xfff3f3f3 };

    // Menu index 0 always means no port, and the system's device i sits at index i + 1.
    juce::StringArray withNoneFirst (const juce::StringArray& names)
    {
        juce::StringArray list ("NONE");
        list.addArray (names);
        return list;
    }
}

// `variant` is declared before the members that test it, so it is already set when they are
// initialised; in portsOnly the clock pointers stay null.
MIDI_Setup::MIDI_Setup (Variant windowVariant)
    : variant (windowVariant),
      statusLabel (std::make_unique<StsLabel>()),
      clockCheckBox (variant == Variant::withClock ? std::make_unique<Check_But>() : nullptr),
      panelHeight (variant == Variant::withClock ? fullPanelHeight : portsOnlyPanelHeight),
      clockModeSelector (variant == Variant::withClock ? std::make_unique<StsCont>() : nullptr),
      okButton (std::make_unique<StsBut> ("OK", okCommand, StsButStyle::textButtonWhite))
{
    addAndMakeVisible (okButton.get());
    // These bounds hold only until placePanel() moves the button to the bottom right of the panel.
    okButton->setup (326, 195, 50, 18);
    okButton->addChangeListener (this);

    addAndMakeVisible (statusLabel.get());
    statusLabel->setTextAndFont ("------", "Arial", 13.0f);
    statusLabel->setBounds (0, 2, 400, 14);

    if (variant == Variant::withClock)
    {
        clockCheckBox->setup ("Clock ON/OFF", 14.0f);
        addAndMakeVisible (clockCheckBox.get());
        clockCheckBox->addChangeListener (this);

        // It has no face: it must not take clicks meant for the check box it overlaps.
        clockModeSelector->setRange (0, numClockModes - 1);
        clockModeSelector->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (clockModeSelector.get());
        clockModeSelector->addChangeListener (this);
    }

    // This size holds only until placePanel() makes the window cover the hub.
    setSize (400, 200);
}

void MIDI_Setup::setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    inputNames = withNoneFirst (inputs);
    outputNames = withNoneFirst (outputs);
}

//==============================================================================
void MIDI_Setup::placePanel (int hubWidth, int hubHeight)
{
    // 120 from the top, or higher where the hub is too low to show the whole panel.
    panelX = (hubWidth - panelWidth) / 2;
    // The lowest allowed top is the hub height less the tool bar, the panel (350 or 270) and the
    // margin of 10, capped at 120; a hub too short for the panel clamps the top to 0, and the
    // panel then runs off the bottom.
    panelY = juce::jlimit (0, topPanelY, hubHeight - toolBarHeight - panelHeight - bottomMargin);

    statusLabel->setBounds (panelX, panelY + 10, panelWidth, 14);
    okButton->setBounds (panelX + 326, panelY + panelHeight - 30, 50, 18);

    // Panel coordinates are relative to this component, which starts just below the tool bar.
    setBounds (0, toolBarHeight, hubWidth, hubHeight);
    setVisible (true);
}

void MIDI_Setup::createSyncPanel (int hubWidth, int hubHeight)
{
    // Only the withClock variant has the clock controls that are dereferenced below.
    jassert (variant == Variant::withClock);
    placePanel (hubWidth, hubHeight);

    clockCheckBox->setBounds (panelX + 28, panelY + 225, 300, 18);
    clockModeSelector->setBounds (panelX + 150, panelY + 198, 150, 32);

    // A second call replaces the previous settings panel, and so deletes it.
    syncPanel = std::make_unique<MIDI_Sync>();
    addAndMakeVisible (syncPanel.get());
    syncPanel->panelWidth = panelWidth - 80;
    syncPanel->panelHeight = 80;
    syncPanel->setBounds (panelX, panelY + panelHeight - 100, syncPanel->panelWidth, syncPanel->panelHeight);
}

//==============================================================================
void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // Every bound is exclusive: a click on an edge opens nothing.
    const auto inside = [] (int v, int low, int high) { return low < v && v < high; };

    // Every row spans the same columns, so one test on x rules out all of them.
    if (! inside (e.x, panelX + rowLeft, panelX + rowRight))
        return;

    // For example, a click at panelY + 70 falls inside the input row, which runs from 60 to 84
    // with both edges excluded; the third row starts at 160, below the output row.
    for (const auto& [rowTop, menuId] : { std::pair { inputRowTop, SetupCommand::inputPort },
                                          std::pair { thirdRowTop, SetupCommand::thirdPort },
                                          std::pair { outputRowTop, SetupCommand::outputPort } })
    {
        if (inside (e.y, panelY + rowTop, panelY + rowTop + rowHeight))
        {
            showPortMenu (menuId);
            return;
        }
    }
}

void MIDI_Setup::showPortMenu (int menuId)
{
    juce::PopupMenu menu;

    if (menuId == SetupCommand::clockMode)
    {
        // Item ids are one above their index, because a dismissed menu returns 0.
        for (int mode = 0; mode < numClockModes; ++mode)
            menu.addItem (mode + 1, clockModeName (mode));
    }
    else
    {
        // The third port offers the input list.
        const auto& names = menuId == SetupCommand::outputPort ? outputNames : inputNames;

        // "NONE" alone is no choice.
        if (names.size() < 2)
            return;

        for (int i = 0; i < names.size(); ++i)
            menu.addItem (i + 1, names[i]);
    }

    // 0: dismissed, or this window was deleted while the menu was open.
    const auto chosen = showMenu (*this, std::move (menu));

    // A dismissed menu, or a window deleted during it, leaves code and value untouched; in the
    // second case no member may be read.
    if (chosen <= 0)
        return;

    // For example, item id 2 gives value 1, which is the first system device.
    value = chosen - 1;

    // No change message is sent from here; handleClockModeSelector() reads the mode from `value`.
    if (menuId == SetupCommand::clockMode)
        return;

    if (menuId == SetupCommand::inputPort)
        inputIndex = value;
    else if (menuId == SetupCommand::thirdPort)
        thirdIndex = value;
    else
        outputIndex = value;

    // `code` is set before the message, since the hub reads it when the message arrives; the box
    // shows the new name at once, and the lamp changes only when the hub writes it back.
    code = menuId;
    repaint();
    sendChangeMessage();
}

//==============================================================================
void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // In the portsOnly window the clock pointers are null, so they never match a source.
    if (source == okButton.get())
    {
        code = SetupCommand::ok;
        sendChangeMessage();
    }
    else if (source == clockCheckBox.get())
    {
        value = clockCheckBox->isChecked ? 1 : 0;
        code = SetupCommand::clockOutput;
        sendChangeMessage();
    }
    else if (source == clockModeSelector.get())
    {
        handleClockModeSelector();
    }
}

void MIDI_Setup::handleClockModeSelector()
{
    auto& selector = *clockModeSelector;

    if (selector.changeCode == ControlChangeCode::valueDragged)
    {
        // A drag reports its target in requestedValue, which the selector then shows as its value.
        value = selector.requestedValue;
    }
    else if (selector.changeCode == ControlChangeCode::titleClicked)
    {
        // The menu's nested loop may delete this window; the check below returns before any member
        // is read.
        const SafePointer<MIDI_Setup> alive (this);
        // -1 marks no choice: a dismissed menu leaves `value` alone, so it stays negative.
        value = -1;
        showPortMenu (SetupCommand::clockMode);

        if (alive == nullptr || value < 0)
            return;
    }
    else
    {
        // Any other change code from the selector is ignored.
        return;
    }

    selector.value = -1;
    selector.setValueAndText (value, clockModeName (value));
    code = SetupCommand::clockMode;
    sendChangeMessage();
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));

    const auto panel = juce::Rectangle<int> (panelX, panelY, panelWidth, panelHeight).toFloat();
    g.setColour (juce::Colour (0xdd15222a));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (panel, 10.0f, 3.0f);

    g.setFont (ControlPainting::kitFont (14.0f));
    g.setColour (captionColour);
    g.drawSingleLineText ("MIDI In Port", panelX + 20, panelY + 54);
    g.drawSingleLineText ("MIDI Out Port", panelX + 20, panelY + 104);

    // Null in the portsOnly window; the check box draws its label onto this component.
    if (clockCheckBox != nullptr && clockCheckBox->isVisible())
        clockCheckBox->paintLabelInParent (g);

    // An index outside a list reads as an empty name, since StringArray's [] returns one for any
    // bad index; the third port's row is never drawn.
    paintPortBox (g, inputRowTop, inputNames[inputIndex], inputOpenMark);
    paintPortBox (g, outputRowTop, outputNames[outputIndex], outputOpenMark);
}

void MIDI_Setup::paintPortBox (juce::Graphics& g, int rowTop, const juce::String& name, bool open) const
{
    const auto top = panelY + rowTop;
    const auto box = juce::Rectangle<int> (panelX + rowLeft, top, rowRight - rowLeft, rowHeight);
    // The lamp sits inside the box, 20 pixels left of the box's right edge.
    const auto lamp = juce::Rectangle<int> (panelX + 290, top + 8, 10, 8);

    g.setColour (juce::Colour (0xff282626));
    g.fillRect (box);
    g.setColour (juce::Colour (0xfffbffff));
    g.drawRect (box, 1);

    {
        // A long name stops short of the lamp.
        juce::Graphics::ScopedSaveState state (g);
        // With the box starting at panelX + 20, the name's clip ends at panelX + 288, two pixels
        // short of the lamp.
        g.reduceClipRegion (box.withRight (lamp.getX() - 2));
        g.setFont (ControlPainting::kitFont (14.0f));
        g.setColour (juce::Colours::white);
        g.drawSingleLineText (name, panelX + 24, top + 16);
    }

    // The closed lamp is filled with the colour that outlines an open one.
    g.setColour (juce::Colour (open ? 0xffff0000 : 0xff432d24));
    g.fillRect (lamp);
    g.setColour (juce::Colour (open ? 0xff432d24 : 0xff000000));
    g.drawRoundedRectangle (lamp.toFloat(), 2.0f, 1.0f);
}
