#pragma once

#include "ImageLoader.h"
#include "LCD_Comp.h"
#include "codec/ProgramRecord.h"
#include "RenameCnt.h"
#include "StsGrid.h"

/** The write dialog over the editor: its display shows the write target (bank,
    program, name and category), its grid picks the slot, its bank buttons and
    Category choose what the grid lists, and a click on the display's name opens
    the rename box. The dialog writes nothing: on OK the hub writes the edit buffer,
    with the edits made meanwhile, under the display's name and category into the
    display's slot; should another program have been loaded into the edit buffer
    since the dialog opened, it writes `program`, the one taken then. Message thread only. */
class WriteSnd final : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ChangeBroadcaster
{
public:
    /** Lists the bank with the program selected and shows the target. */
    WriteSnd (int bank, int programNumber, const juce::String& name, int category,
              const ProgramRecord& programToWrite, juce::uint32 editLoadCount);

    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows the rename box over the display with the two halves of the name. */
    void openRenameDialog (const juce::String& name);
    /** Each half cut or padded to twelve characters; the display shows both. */
    void applyRename (const juce::String& first, const juce::String& second);
    /** An open rename box counts as confirmed: its texts become the name and it closes. */
    void applyOpenRename();

    /** The value of panelCode when Category was pressed. */
    static constexpr int categoryViewCode = 200;

    juce::OwnedArray<StsBut> bankButtons;
    const std::unique_ptr<StsBut> categoryButton;
    juce::String nameFirst, nameSecond;
    StsGrid grid;
    const std::unique_ptr<StsBut> okButton, cancelButton;
    LCD_Comp lcd;
    int panelCode = 0;
    bool renameOpen = false;
    std::unique_ptr<RenameCnt> renameDialog;
    const ProgramRecord program;
    const juce::uint32 editLoadsAtOpening;   // the edit buffer's load count when the dialog opened

private:
    void closeRenameDialog();

    LazyImage background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
