/*
 * Builds the toolbar. Command buttons are placed from a table that shares one row height, and the
 * bar also holds a lock toggle, a channel label and a status text drawn over artwork that repeats
 * when the bar is wider. The buttons appear when the mouse enters and hide when it leaves through
 * the bottom edge unless locked is set. Drags and timer ticks reach the listener the same way:
 * commandCode is set and a change message is sent, with the drag's press and current points left
 * in members.
 */
#include "AppBar.h"
#include "ControlPainting.h"

namespace
{
    constexpr int buttonY = 5, buttonHeight = 14;

    // Every toolbar button gets the toolbar style; its bounds are given later through setup.
    std::unique_ptr<StsBut> makeButton (const char* text, int commandCode)
    {
        return std::make_unique<StsBut> (text, commandCode, StsButStyle::toolbarButton);
    }
}

AppBar::AppBar()
    : bankButton (makeButton ("BANK", ToolbarCommand::bank)),
      hostButton (makeButton ("HOST", ToolbarCommand::host)),
      fileButton (makeButton ("FILE", ToolbarCommand::file)),
      editButton (makeButton ("EDIT", ToolbarCommand::edit)),
      midiButton (makeButton ("MIDI", ToolbarCommand::midi)),
      prefButton (makeButton ("PREF", ToolbarCommand::pref)),
      sendButton (makeButton ("SEND", ToolbarCommand::send)),
      recvButton (makeButton ("RECV", ToolbarCommand::receive)),
      aboutButton (makeButton ("ABOUT", ToolbarCommand::about)),
      writeButton (makeButton ("WRITE", ToolbarCommand::write)),
      advancedButton (makeButton ("ADVANCED", ToolbarCommand::advanced)),
      lockButton (std::make_unique<StsBut> (juce::String(), ToolbarCommand::bank, StsButStyle::lockToggle)),
      channelLabel (std::make_unique<StsLabel>())
{
    background = LazyImage ("toolbar_png");

    lockButton->setup (lockX, lockY, 14, 20);
    lockButton->setTooltip ("Lock tool bar controls");
    // The lock toggle starts switched on.
    lockButton->isOn = true;
    addAndMakeVisible (*lockButton);

    // Ties a button to its x, width and tooltip; every row shares buttonY and buttonHeight.
    struct Placement
    {
        StsBut& button;
        int x, width;
        const char* tooltip;
    };

    const Placement placements[] =
    {
        { *bankButton,     40,  50, "Show Orvalen preset banks" },
        { *fileButton,     98,  50, "" },
        { *editButton,     151, 50, "" },
        { *midiButton,     204, 50, "MIDI port settings" },
        { *hostButton,     262, 50, "" },
        { *sendButton,     315, 50, "" },
        { *recvButton,     368, 50, "Receive current preset from Orvalen" },
        { *advancedButton, 426, 70, "Advanced settings" },
        { *writeButton,    504, 50, "Write preset to Orvalen" },
        { *aboutButton,    562, 50, "" }
    };

    // Each button is placed, given its tooltip (several are empty) and shown.
    for (const auto& p : placements)
    {
        p.button.setup (p.x, buttonY, p.width, buttonHeight);
        p.button.setTooltip (p.tooltip);
        addAndMakeVisible (p.button);
    }

    // PREF has no command behind it: it is never placed or shown.
    addChildComponent (*prefButton);

    // HOST, SEND and RECV replace the default text colour.
    hostButton->textColour = juce::Colour (0xffabfcfc);
    sendButton->textColour = juce::Colour (0xff8eb5fd);
    recvButton->textColour = juce::Colour (0xff8eb5fd);

    channelLabel->setTextAndFont ({}, "Arial", 12.0f);
    channelLabel->setBoxColours (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    channelLabel->setBounds (640, buttonY, 60, buttonHeight);
    channelLabel->setTooltip ("MIDI transmitting channel");
    addAndMakeVisible (*channelLabel);

    setSize (1024, height);
}

AppBar::~AppBar()
{
    // Stops ticks before the members are destroyed, so no timer message is sent from a bar being
    // torn down.
    stopTimer();
}

// Returns all 11 buttons, PREF included, in an order that differs from the placement order.
// Anything that shows these buttons must skip PREF.
std::array<StsBut*, 11> AppBar::getCommandButtons() const noexcept
{
    return { bankButton.get(), fileButton.get(), editButton.get(), midiButton.get(), prefButton.get(), hostButton.get(),
             sendButton.get(), recvButton.get(), advancedButton.get(), writeButton.get(), aboutButton.get() };
}

void AppBar::setStatusText (const juce::String& text)
{
    statusText = text;
    // Only the status strip is redrawn.
    repaint (statusX, 0, statusWidth, getHeight());
}

//==============================================================================
void AppBar::showButtons (bool shouldBeVisible)
{
    for (auto* button : getCommandButtons())
        if (button != prefButton.get())
            button->setVisible (shouldBeVisible);

    channelLabel->setVisible (shouldBeVisible);
}

void AppBar::mouseEnter (const juce::MouseEvent&)
{
    showButtons (true);
}

void AppBar::mouseExit (const juce::MouseEvent& e)
{
    // Moving onto a button also leaves the bar: only a way out through the
    // bottom edge hides the buttons.
    if (locked || e.y <= getHeight() - 4)
        return;

    showButtons (false);
}

void AppBar::mouseDown (const juce::MouseEvent& e)
{
    // This press point pairs with the drag point; the listener reads both after a dragged message.
    pressX = e.x;
    pressY = e.y;
}

void AppBar::mouseDrag (const juce::MouseEvent& e)
{
    dragX = e.x;
    dragY = e.y;
    commandCode = dragged;
    sendChangeMessage();
}

void AppBar::timerCallback()
{
    // Each tick reports timerTick through the same change message that drags use.
    commandCode = timerTick;
    sendChangeMessage();
}

//==============================================================================
void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff18191d));
    g.drawImage (background.get(), 0, 0, artworkWidth, height, 0, 0, artworkWidth, height);

    // A second copy of the artwork fills a bar that is wider than the picture.
    if (getWidth() > artworkWidth)
        g.drawImage (background.get(), artworkRepeatX, 0, artworkWidth, height, 0, 0, artworkWidth, height);

    if (statusText.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (ControlPainting::kitFont ((float) statusFontHeight));
        // Left-justified, with no ellipsis when the text is too long.
        g.drawText (statusText, statusX, statusY, statusWidth, height, juce::Justification::left, false);
    }
}
