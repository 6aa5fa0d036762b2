#pragma once

#include "Check_But.h"
#include "MIDI_Sync.h"
#include "StsBut.h"
#include "StsCont.h"
#include "StsLabel.h"

/** What the MIDI settings window reports, left in MIDI_Setup::code with
    MIDI_Setup::value before each change message. 201 and 211 are the hub's own. */
namespace SetupCommand
{
    enum : int
    {
        requestEditBuffer       = 201,
        ok                      = 203,
        clockOutput             = 206,   // value 1 on, 0 off
        restartConnectionCheck  = 211,
        inputPort               = 300,   // value: menu index, 0 "NONE", k the k-th input
        thirdPort               = 301,   // value: menu index into the input list
        outputPort              = 302,   // value: menu index, 0 "NONE", k the k-th output
        clockMode               = 303    // value 0 to 6; nothing acts on it
    };
}

/** "INTERNAL" .. "MIDI CLK IN - no Start/Stop" for 0 to 6, any other mode in decimal. */
juce::String clockModeName (int mode);

/** The MIDI settings window: a dimmed layer over the editor below the tool bar
    with a panel in the middle, where the user picks the input and output ports by
    name (each with its lamp), sees the on-line status the hub writes into the
    status line, and, in the instrument, switches the clock output and sets the
    output delay in the clock and latency settings.

    It owns none of the model's data: the hub fills in the port lists, the shown
    indices, the lamps and the check box when it opens the window, and acts on the
    SetupCommand each change message carries. A port choice shows at once; its
    lamp follows when the hub writes it back.

    Orvalen Korvex Control's window is the portsOnly variant of the same class:
    no clock controls and no clock and latency settings, a 270-pixel panel, placed
    by the hub with placePanel(). Message thread only. */
class MIDI_Setup final : public juce::Component,
                         public juce::ChangeListener,
                         public juce::ChangeBroadcaster
{
public:
    enum class Variant { withClock, portsOnly };

    explicit MIDI_Setup (Variant = Variant::withClock);

    /** Each list gets "NONE" in front of the system's names. */
    void setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs);

    /** Places the panel for a hub of this size (centred, 120 from the window's
        top, or higher when the hub is too low for the whole panel), the status
        line and OK in it, and covers the hub below the tool bar. */
    void placePanel (int hubWidth, int hubHeight);

    /** The instrument's placement: placePanel(), the clock controls, and the clock
        and latency settings created in the lower part of the panel. */
    void createSyncPanel (int hubWidth, int hubHeight);

    /** Runs a port menu (300 input, 301 third port, 302 output) or the clock-mode
        menu (303). A port choice is shown and reported; with no device to offer no
        menu opens. A clock mode is only left in `value` for the caller. */
    void showPortMenu (int menuId);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    const Variant variant;

    int code = 0;
    int value = 0;
    const std::unique_ptr<StsLabel> statusLabel;
    std::unique_ptr<MIDI_Sync> syncPanel;   // from createSyncPanel on
    bool inputOpenMark = false;
    bool outputOpenMark = false;
    juce::StringArray inputNames, outputNames;
    int inputIndex = 0, thirdIndex = 0, outputIndex = 0;
    const std::unique_ptr<Check_But> clockCheckBox;        // none in the portsOnly window
    int panelX = 0, panelY = 120;
    const int panelWidth = 400, panelHeight;
    const std::unique_ptr<StsCont> clockModeSelector;     // none in the portsOnly window
    const std::unique_ptr<StsBut> okButton;

    static constexpr int okCommand = 1111;

    /** The rows that open a port menu, in panel pixels from the panel's top; the
        third port's row is not drawn. */
    static constexpr int inputRowTop = 60, thirdRowTop = 160, outputRowTop = 110, rowHeight = 24;
    static constexpr int rowLeft = 20, rowRight = 310;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleClockModeSelector();
    void paintPortBox (juce::Graphics&, int rowTop, const juce::String& name, bool open) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
