/*
 * Builds the write dialog. It has bank buttons, a Category button, a program grid, a display of
 * the write target, and OK and Cancel. The constructor lists the given bank in the grid with the
 * given program selected, and shows bank, program, name and category on the display.
 * changeListenerCallback sends each source to its own action. A bank button refills the grid, and
 * Category sets panelCode and sends a change message. A grid selection moves the display's target,
 * and the rename box's buttons close it or apply it. The dialog listens to its own OK and Cancel
 * only through the owner. The rename box lives in renameDialog, and renameOpen tracks whether it
 * exists.
 */
#include "WriteSnd.h"
#include "ControlPainting.h"
#include "LibrarianParts.h"

using namespace LibrarianParts;

WriteSnd::WriteSnd (int bank, int programNumber, const juce::String& name, int category,
                    const ProgramRecord& programToWrite, juce::uint32 editLoadCount)
    : categoryButton (makeCategoryButton (372)),
      okButton (makeButton ("OK", okCommand, StsButStyle::textButtonWhite, { 390, 20, 50, 18 })),
      cancelButton (makeButton ("Cancel", cancelCommand, StsButStyle::textButtonWhite, { 325, 20, 50, 18 })),
      program (programToWrite),
      editLoadsAtOpening (editLoadCount),
      background (panelPicture())
{
    // The dialog is cached as an image, so a repaint of unchanged children reuses it.
    setBufferedToImage (true);
    makeBankButtons (bankButtons, 111);

    for (auto* button : bankButtons)
    {
        addAndMakeVisible (button);
        button->addChangeListener (this);
    }

    addAndMakeVisible (*categoryButton);
    categoryButton->addChangeListener (this);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);

    lcd.setPositionAndZoom (146, 16, 0.9f);
    addAndMakeVisible (lcd);

    addGrid (*this, grid, { 170, 106, 270, 288 });
    grid.addChangeListener (this);

    // The grid first lists the target's bank, and then the target program is selected and scrolled
    // into view.
    grid.fill (StsGrid::bankView, bank);
    grid.selectAndReveal (programNumber);
    lcd.setAll (bank, programNumber, category, name, categoryName (category));

    setSize (panelWidth, panelHeight);
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));

    g.setColour (juce::Colours::black);
    // The whole panel image is drawn first. Two strips of it are then copied over the Name and
    // Category rows: image y 15 to 45 is stretched to 40 pixels at y 40, and image y 40 to 80 is
    // drawn at y 76.
    g.drawImage (background.get(), 0, 0, panelWidth, panelHeight, 0, 0, panelWidth, panelHeight);
    g.drawImage (background.get(), 46, 40, 430, 40, 46, 15, 430, 30);
    g.drawImage (background.get(), 40, 76, 440, 40, 40, 40, 440, 40);

    g.setColour (juce::Colour (0xfff0e8e8));
    g.setFont (ControlPainting::kitFont (13.0f, juce::Font::bold));

    for (const auto& [text, y] : { std::pair { "Destination:", 16 }, std::pair { "Name:", 40 }, std::pair { "Category:", 63 } })
        g.drawText (text, 60, y, 100, 20, juce::Justification::topLeft, true);
}

void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A source that is not a bank button fails the cast or is not in the array, so it gives -1 and
    // the checks below decide.
    const auto bank = bankButtons.indexOf (dynamic_cast<StsBut*> (source));

    // The bank buttons and Category change only what the grid lists, not the target.
    if (bank >= 0)
    {
        grid.fill (StsGrid::bankView, bank);
    }
    else if (source == categoryButton.get())
    {
        // panelCode tells the listener which view was asked for, because the change message itself
        // carries nothing.
        panelCode = categoryViewCode;
        sendChangeMessage();
    }
    else if (source == &grid)
    {
        // A grid message without both a bank and a program selected leaves the display's target as
        // it was.
        if (grid.selectedBank >= 0 && grid.selectedProgram >= 0)
            lcd.setBankAndProgram (grid.selectedBank, grid.selectedProgram);
    }
    else if (renameDialog != nullptr && source == renameDialog->cancelButton.get())
    {
        closeRenameDialog();
    }
    else if (renameDialog != nullptr && source == renameDialog->okButton.get())
    {
        applyOpenRename();
    }
}

//==============================================================================
void WriteSnd::openRenameDialog (const juce::String& name)
{
    // For example, "ABCDEFGHIJKLMNOP" splits into "ABCDEFGHIJKL" and "MNOP". A name of 12
    // characters or fewer leaves the second half empty.
    nameFirst = name.substring (0, RenameCnt::halfLength);
    nameSecond = name.substring (RenameCnt::halfLength, 2 * RenameCnt::halfLength);

    // Opening again replaces any earlier box, which is destroyed together with its buttons.
    renameDialog = std::make_unique<RenameCnt> (nameFirst, nameSecond);
    addAndMakeVisible (*renameDialog);
    renameDialog->okButton->addChangeListener (this);
    renameDialog->cancelButton->addChangeListener (this);
    renameOpen = true;
}

void WriteSnd::applyRename (const juce::String& first, const juce::String& second)
{
    const auto half = [] (const juce::String& text)
    {
        // Each half is cut and then padded to 12 characters. For example, "Bass" becomes "Bass"
        // followed by eight spaces, so the display always gets 24 characters.
        return text.substring (0, RenameCnt::halfLength).paddedRight (' ', RenameCnt::halfLength);
    };

    nameFirst = half (first);
    nameSecond = half (second);
    lcd.setName (nameFirst + nameSecond);
}

void WriteSnd::applyOpenRename()
{
    if (renameDialog == nullptr)
        return;

    // The texts are read before the box is destroyed below.
    applyRename (renameDialog->firstEditor.getText(), renameDialog->secondEditor.getText());
    closeRenameDialog();
}

void WriteSnd::closeRenameDialog()
{
    // Only this dialog listens to the rename box's buttons, so it may go from
    // inside their change message.
    renameDialog = nullptr;
    renameOpen = false;
}
