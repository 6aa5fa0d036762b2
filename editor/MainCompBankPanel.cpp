// The hub's librarian: the bank panel beside the editor panel and the write dialog
// over it, what they show when opened, and what their presses do. Their menus are
// in MainCompBankMenus.cpp.

#include "MainComp.h"

void MainComp::createBankPanel()
{
    bankComp = std::make_unique<BankComp>();
    addChildComponent (bankComp.get());

    bankComp->addChangeListener (this);
    bankComp->grid.addChangeListener (this);
    bankComp->okButton->addChangeListener (this);
}

void MainComp::layoutLibrarian()
{
    // Closed, the panel waits outside the editor.
    bankComp->setBounds (bankPanelOpen ? 0 : -bankPanelWidth, toolBarHeight, bankPanelWidth, EditorPanel::baseHeight);

    if (writeSnd != nullptr)
        writeSnd->setSize (getWidth(), getHeight());
}

int MainComp::currentBankIndex() const noexcept
{
    const int bank = model.currentBank;
    return juce::isPositiveAndBelow (bank, MidiCntrState::numBanks) ? bank : 0;
}

void MainComp::copyBanksInto (StsGrid& grid) const
{
    for (int bank = 0; bank < MidiCntrState::numBanks; ++bank)
    {
        const auto image = model.getBank (bank)->getBankImage();
        grid.bankCopies[(size_t) bank]->setBankImage (image.getData(), image.getSize());
    }
}

//==============================================================================
void MainComp::showBankPanel (bool open)
{
    bankPanelOpen = open;
    bankComp->useLoadedDataButton->isOn = useLoadedData;
    bankComp->useLoadedDataButton->repaint();
    bankComp->setVisible (open);
    layoutChildren();

    if (! open)
    {
        // The library view goes with the panel, or it would cover the librarian for
        // as long as the host keeps the editor.
        bankComp->libComp.setVisible (false);
        return;
    }

    showBankInGrid (StsGrid::bankView, currentBankIndex());
    bankComp->grid.selectAndReveal (model.currentProgram);
}

void MainComp::showBankInGrid (int viewMode, int value)
{
    auto& grid = bankComp->grid;
    copyBanksInto (grid);
    bankComp->viewMode = viewMode;
    bankComp->viewValue = value;
    grid.fill (viewMode, value);
}

void MainComp::refreshBankGrid()
{
    auto& grid = bankComp->grid;
    const auto top = grid.firstRow;
    showBankInGrid (grid.listedViewMode, grid.listedValue);
    grid.scrollToRow (top);
}

void MainComp::showWriteDialog (bool open)
{
    writeDialogOpen = open;

    if (! open)
    {
        writeSnd = nullptr;
        return;
    }

    // The program is kept as it is now, for OK to write should a program change or a
    // dump load another one into the edit buffer while the dialog is open.
    const auto& editBuffer = model.getEditHolder();
    writeSnd = std::make_unique<WriteSnd> (currentBankIndex(), model.currentProgram, editBuffer.getEditBufferName(),
                                           editBuffer.getEditCategory(), editBuffer.getEditProgram(), editBuffer.getEditLoadCount());
    writeSnd->setBounds (0, toolBarHeight, getWidth(), EditorPanel::baseHeight);
    addChildComponent (writeSnd.get());
    copyBanksInto (writeSnd->grid);
    bringToFront (*writeSnd);

    for (auto* broadcaster : std::initializer_list<juce::ChangeBroadcaster*> { writeSnd.get(), writeSnd->okButton.get(),
                                                                              writeSnd->cancelButton.get(), &writeSnd->lcd })
        broadcaster->addChangeListener (this);

    writeSnd->setVisible (true);
    layoutChildren();
}

//==============================================================================
bool MainComp::handleProgramDisplayChange (juce::ChangeBroadcaster* source)
{
    if (source != editorPanel->lcd.get())
        return false;

    switch (editorPanel->lcd->clickedArea)
    {
        case LCD_Comp::bankAndProgramLine:  showProgramSelector(); break;
        case LCD_Comp::categoryLine:        showCategoryMenu (editBufferCategory, 0, 0); break;
        default: break;
    }

    return true;
}

bool MainComp::handleBankPanelChange (juce::ChangeBroadcaster* source)
{
    // The panel's grid, OK and codes act only while the panel is shown.
    if (source == &bankComp->grid)
    {
        if (bankPanelOpen)
            handleBankGridChange();
    }
    else if (source == bankComp->okButton.get())
    {
        if (bankPanelOpen)
            handleToolbarCommand (ToolbarCommand::bank);
    }
    else if (source == bankComp.get())
    {
        if (bankPanelOpen)
            handleBankPanelCode();
    }
    else
    {
        return false;
    }

    return true;
}

void MainComp::handleBankPanelCode()
{
    switch (bankComp->panelCode)
    {
        case BankPanelCode::showView:
            if (bankComp->viewMode == StsGrid::bankView)
                showBankInGrid (StsGrid::bankView, bankComp->viewValue);
            else
                showCategoryMenu (listCategory, 0, 0);
            break;

        case BankPanelCode::factoryMenu:        showFactoryBankMenu(); break;
        case BankPanelCode::useLoadedData:      useLoadedData = bankComp->useLoadedDataButton->isOn; break;
        case BankPanelCode::bankFileMenu:       showBankFileMenu(); break;
        case BankPanelCode::bankTransferMenu:   showBankTransferMenu(); break;
        default: break;
    }
}

void MainComp::handleBankGridChange()
{
    const auto& grid = bankComp->grid;
    const auto bank = grid.selectedBank, program = grid.selectedProgram;

    switch (grid.gridCode)
    {
        case GridCode::categoryClicked:  showCategoryMenu (slotCategory, bank, program); break;
        case GridCode::contextClicked:   showProgramMenu (bank, program); break;
        case GridCode::doubleClicked:    showPanel (PanelId::bankPanel, true); break;

        case GridCode::selected:
            if (useLoadedData)
            {
                // The stored program goes to the synthesizer's edit buffer; the
                // current bank and program stay.
                if (auto* source = model.getBank (bank))
                    sendProgram (false, -1, -1, source->getProgram (program), true);
            }
            else
            {
                selectThroughHost (bank, program);
            }
            break;

        default: break;
    }
}

void MainComp::selectThroughHost (int bank, int program)
{
    // The processor applies every value it passes to the host: it selects bank and
    // program in the model and, once, on the synthesizer.
    model.notifyHostOfHostValue (HostParameter::bank, bank);
    model.notifyHostOfHostValue (HostParameter::program, program);
}

//==============================================================================
bool MainComp::handleWriteDialogChange (juce::ChangeBroadcaster* source)
{
    if (writeSnd == nullptr)
        return false;

    if (source == writeSnd->okButton.get())
    {
        writeFromDialog();
    }
    else if (source == writeSnd->cancelButton.get())
    {
        showPanel (PanelId::writeDialog, false);
    }
    else if (source == writeSnd.get())
    {
        if (writeSnd->panelCode == WriteSnd::categoryViewCode)
            showCategoryMenu (writeListCategory, 0, 0);
    }
    else if (source == &writeSnd->lcd)
    {
        if (writeSnd->lcd.clickedArea == LCD_Comp::nameLines)
            writeSnd->openRenameDialog (writeSnd->lcd.name);
        else if (writeSnd->lcd.clickedArea == LCD_Comp::categoryLine)
            showCategoryMenu (writeTargetCategory, 0, 0);
    }
    else
    {
        return false;
    }

    return true;
}

void MainComp::writeFromDialog()
{
    // A rename still open is what the user sees as the name.
    writeSnd->applyOpenRename();

    // The edits made while the dialog was open are written with the program. Read
    // before the count: a load in between makes the count differ.
    const auto& editBuffer = model.getEditHolder();
    auto program = editBuffer.getEditProgram();

    if (editBuffer.getEditLoadCount() != writeSnd->editLoadsAtOpening)
        program = writeSnd->program;

    const auto& target = writeSnd->lcd;
    writeProgramToSlot (program, target.name, target.category, target.bank, target.program);
    showPanel (PanelId::writeDialog, false);
}
