#pragma once

#include "ImageLoader.h"
#include "StsBut.h"
#include "StsLabel.h"

#include <array>

/** The command codes of the tool bar's buttons, and of the commands that reach
    the hub's tool-bar handler without a button. */
namespace ToolbarCommand
{
    enum : int
    {
        receive        = 71,
        sendEditBuffer = 70,
        paste          = 72,
        edit           = 73,
        file           = 75,
        midi           = 77,
        bank           = 99,
        advanced       = 103,
        send           = 701,
        host           = 729,
        pref           = 730,
        keyboard       = 967,
        about          = 968,
        write          = 969
    };
}

/** The strip along the top of the editor: the command buttons, a lock that keeps
    them visible, the MIDI channel label and the on-line status text. Its buttons
    report to the hub, which acts on their command codes; its own change messages
    carry a timer tick, which paces the hub's transfers, or a drag.

    With the lock off, the buttons and the channel label hide when the pointer
    leaves the bar downwards and come back when it enters. Message thread only. */
class AppBar final : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::Timer
{
public:
    AppBar();
    ~AppBar() override;

    void setStatusText (const juce::String& text);
    const juce::String& getStatusText() const noexcept   { return statusText; }

    /** The buttons that carry a command, lock excepted, in the order they are built. */
    std::array<StsBut*, 11> getCommandButtons() const noexcept;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    /** The transfers' pacemaker: each tick sends a change message with timerTick. */
    void timerCallback() override;

    enum Code { dragged = 123, timerTick = 124 };

    static constexpr int height = 23;
    static constexpr int artworkWidth = 1539, artworkRepeatX = 1530;
    static constexpr int statusWidth = 300;

    const std::unique_ptr<StsBut> bankButton, hostButton, fileButton, editButton, midiButton, prefButton,
                                  sendButton, recvButton, aboutButton, writeButton, advancedButton;
    const std::unique_ptr<StsBut> lockButton;
    const std::unique_ptr<StsLabel> channelLabel;

    int commandCode = 0;
    int dragX = 0, dragY = 0, pressX = 0, pressY = 0;
    bool locked = true;
    int statusX = 715, statusY = 0, statusFontHeight = 13;

    static constexpr int lockX = 20, lockY = 2;

private:
    void showButtons (bool shouldBeVisible);

    juce::String statusText;
    LazyImage background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
