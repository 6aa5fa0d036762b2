// The librarian's menus: factory banks and initialising, bank files, the program
// menu of a grid row, categories and the program selector. Each menu is built when
// it opens and acted on at once; when the editor closed meanwhile (result 0) the
// caller returns without touching the hub.

#include "MainComp.h"
#include "EditorMenus.h"
#include "model/ParameterText.h"

namespace
{
    /** Every bank but "H-XL": the banks that transfers, bank files and the selector offer. */
    constexpr int numOfferedBanks = MidiCntrState::numBanks - 1;

    // Letter of the bank from bankLetter(); every menu item of a bank in this file is labelled
    // through here.
    juce::String bankItemText (int bank)
    {
        return "Bank " + bankLetter (bank);
    }

    /** "Bank A", "Bank B" .. for the first `count` banks, with ids from firstId. */
    juce::PopupMenu bankItems (int firstId, int count)
    {
        // Item ids run firstId .. firstId + count - 1 in bank order, so a caller gets the bank
        // back as result - firstId; bankItems (100, 7) gives ids 100 to 106.
        juce::PopupMenu menu;

        for (int bank = 0; bank < count; ++bank)
            menu.addItem (firstId + bank, bankItemText (bank));

        return menu;
    }

    // The factory series in menu order; the last has no banks to offer.
    const char* const factorySeriesNames[] =
    {
        "Tessaro ", "Marlune ", "Velline ", "Kastrel ", "Dorvane", "Pellico ", "Ambrel ", "Fennow "
    };

    // A series' banks have ids 100 x (series + 1) + bank.
    constexpr int numOfferedSeries = 7, seriesIdStep = 100;
    // Above every series id (at most 700 + numBanks - 1 while numBanks stays below 301), so the
    // factory menu can test this range first.
    constexpr int firstInitialiseId = 1000;
    // Load items take ids from 1 and save items from 100; the close id sits above both ranges and
    // is matched before them.
    constexpr int firstSaveBankId = 100, closeBankPanelId = 400;
    // Program ids start at 1000, so they stay apart from the bank ids as long as a bank holds
    // fewer than 99000 programs.
    constexpr int firstSelectorBankId = 100000, firstSelectorProgramId = 1000;

    // Starts at 1 because a dismissed menu, or a closed editor, yields 0, which falls to the
    // default case.
    enum ProgramMenuItem { copyItem = 1, pasteItem, saveItem, loadItem, initialiseItem };
}

//==============================================================================
void MainComp::showFactoryBankMenu()
{
    // Factory banks load into the bank shown, so a category view offers none.
    if (bankComp->viewMode != StsGrid::bankView)
        return;

    // Read before the menu opens: a factory bank loads into the bank listed when the user opened
    // the menu.
    const auto shownBank = bankComp->viewValue;
    juce::PopupMenu menu;

    // Unlike the other menus, each series offers all numBanks banks, "H-XL" included; series 2,
    // bank 3 gets id 303.
    for (int series = 0; series < numOfferedSeries; ++series)
        menu.addSubMenu (factorySeriesNames[series], bankItems (seriesIdStep * (series + 1), MidiCntrState::numBanks));

    // The last series shows as a disabled, empty submenu.
    menu.addSubMenu (factorySeriesNames[numOfferedSeries], {}, false);
    menu.addSeparator();
    menu.addSubMenu ("Initialize Program Bank ", bankItems (firstInitialiseId, numOfferedBanks));

    const auto result = showMenu (*this, std::move (menu));

    // Ranges are tested from the highest id down, so each result lands in exactly one branch; 0
    // matches none.
    if (result >= firstInitialiseId)
    {
        const auto bank = result - firstInitialiseId;

        if (auto* target = model.getBank (bank))
            target->initialiseBank();

        // With the panel open the initialised bank becomes the listed one; otherwise the grid
        // keeps its view but takes the new contents.
        if (bankPanelOpen)
            showBankInGrid (StsGrid::bankView, bank);
        else
            showBankInGrid (bankComp->viewMode, bankComp->viewValue);
    }
    else if (result >= seriesIdStep)
    {
        // Id 303 gives series 303 / 100 - 1 = 2 and, below, bank 303 - 300 = 3 of that series.
        const auto series = result / seriesIdStep - 1;

        if (auto* target = model.getBank (shownBank))
            target->loadFactoryBank (series, result - seriesIdStep * (series + 1));

        showBankInGrid (bankComp->viewMode, bankComp->viewValue);
    }
}

//==============================================================================
void MainComp::showBankTransferMenu()
{
    // Equality ids are tested before the ranges, and transmit (100 up) before receive (1 up), so
    // 200 and 300 never read as banks.
    enum { firstReceiveId = 1, receiveAllId = 200, firstTransmitId = 100, transmitAllId = 300 };

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", bankItems (firstReceiveId, numOfferedBanks));
    menu.addItem (receiveAllId, "Receive All Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Program Bank ", bankItems (firstTransmitId, numOfferedBanks));
    menu.addItem (transmitAllId, "Transmit All Banks");

    // A dismissed menu returns 0, below every id, and starts no transfer.
    const auto result = showMenu (*this, std::move (menu));

    if (result == receiveAllId)
        startBankTransfer (TransferMode::receiveAllBanks, 0);
    else if (result == transmitAllId)
        startBankTransfer (TransferMode::transmitAllBanks, 0);
    else if (result >= firstTransmitId)
        startBankTransfer (TransferMode::transmitBank, result - firstTransmitId);
    else if (result >= firstReceiveId)
        startBankTransfer (TransferMode::receiveBank, result - firstReceiveId);
}

void MainComp::showBankFileMenu()
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Load Program Bank To ", bankItems (1, numOfferedBanks));
    menu.addSeparator();
    menu.addSubMenu ("Save Program Bank ", bankItems (firstSaveBankId, numOfferedBanks));
    menu.addSeparator();
    menu.addItem (closeBankPanelId, "Close");

    const auto result = showMenu (*this, std::move (menu));

    if (result == closeBankPanelId)
    {
        showPanel (PanelId::bankPanel, ! bankPanelOpen);
    }
    else if (result >= firstSaveBankId)
    {
        if (const auto* bank = model.getBank (result - firstSaveBankId))
            saveWithChooser (bank->exportBankDumps(), FileMan::saveBankMode, bank->getBankName());
    }
    else if (result >= 1)
    {
        // Load ids start at 1, so id 1 loads into bank A.
        loadBankFile (result - 1);
    }
}

void MainComp::loadBankFile (int bank)
{
    // An empty block stands for both a cancelled dialog and a closed editor.
    const auto bytes = fileMan->loadBankBytes();

    // Cancelled, or the editor closed while the dialog was open.
    if (bytes.isEmpty())
        return;

    auto* target = model.getBank (bank);

    // A bank index the model lacks, or bytes it refuses, leave the bank and the grid untouched.
    if (target == nullptr || ! target->importRawBank (bytes.getData(), bytes.getSize()))
        return;

    // A closed panel is not refilled here; opening it lists the current bank afresh.
    if (bankPanelOpen)
        showBankInGrid (StsGrid::bankView, bank);
}

//==============================================================================
void MainComp::showProgramMenu (int bank, int program)
{
    auto* source = model.getBank (bank);

    // Guards both the bank and the row, because the row comes from the grid.
    if (source == nullptr || ! juce::isPositiveAndBelow (program, ProgramLayout::programsPerBank))
        return;

    const auto name = source->getProgramName (program);
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy " + name);
    // With nothing copied the item shows a blank label; choosing it does nothing, as the paste
    // case checks the flag again.
    menu.addItem (pasteItem, clipboardFilled ? "Paste " + programClipboard->getProgramName (0) : juce::String (" "));
    menu.addSeparator();
    menu.addItem (saveItem, "Save " + name);
    menu.addItem (loadItem, "Load Program ");
    menu.addSeparator();
    menu.addItem (initialiseItem, "Initialize " + name);

    switch (showMenu (*this, std::move (menu)))
    {
        case copyItem:
            // Copy and save change no slot, so they return without listing the grid again.
            copyToClipboard (source->getProgram (program));
            return;

        case pasteItem:
            // Stored and sent; an open bank panel shows it where its list stood.
            if (clipboardFilled)
                sendProgram (true, bank, program, programClipboard->getProgram (0), false);

            return;

        case saveItem:
            saveProgramFile (source->getProgramDump (program), name);
            return;

        case loadItem:
            // A cancelled or failed load leaves the slot as it was.
            if (! fileMan->loadSingleProgramFile())
                return;

            source->storeDump (program, fileMan->getLoadedDump().getData(), fileMan->getLoadedDump().getSize());
            break;

        case initialiseItem:
            source->initialiseProgram (program);
            break;

        default:
            return;
    }

    // Only load and initialise reach here; both changed the slot in the model alone, so an open
    // panel lists that bank again.
    if (bankPanelOpen)
        showBankInGrid (StsGrid::bankView, bank);
}

//==============================================================================
void MainComp::showCategoryMenu (int code, int bank, int program)
{
    // The bank panel's Category asks for a category view; until one is chosen the
    // panel stays in the view its grid lists.
    if (code == listCategory)
    {
        // Holds the grid's current view, so a dismissed menu leaves the panel consistent with what
        // it lists.
        bankComp->viewMode = bankComp->grid.listedViewMode;
        bankComp->viewValue = bankComp->grid.listedValue;
    }

    juce::PopupMenu menu;

    // Ids are category + 1, since 0 means dismissed; result 5 is category 4.
    for (int category = 0; category < 32; ++category)
        menu.addItem (category + 1, categoryName (category));

    const auto result = showMenu (*this, std::move (menu));

    if (result < 1)
        return;

    const auto category = result - 1;

    switch (code)
    {
        case listCategory:
            showBankInGrid (StsGrid::categoryView, category);
            break;

        case editBufferCategory:
            // Only the program being edited takes it; no stored slot changes.
            model.getEditHolder().setEditCategory (category);
            editorPanel->lcd->setCategory (category, categoryName (category));
            break;

        case slotCategory:
            if (auto* target = model.getBank (bank))
            {
                target->setCategory (program, category);
                // Also updates the grid's own copy of the bank, so a repaint shows the new
                // category without copying all banks again.
                bankComp->grid.bankCopies[(size_t) bank]->setCategory (program, category);

                if (bankPanelOpen)
                    bankComp->grid.repaint();
            }
            break;

        case writeTargetCategory:
            // The write dialog exists only while open, so a menu answered after it closed changes
            // nothing.
            if (writeSnd != nullptr)
                writeSnd->lcd.setCategory (category, categoryName (category));
            break;

        case writeListCategory:
            if (writeSnd != nullptr)
                writeSnd->grid.fill (StsGrid::categoryView, category);
            break;

        default: break;
    }
}

//==============================================================================
void MainComp::showProgramSelector()
{
    // Programs listed are those of this bank, which is bank A when the model's bank lies beyond
    // the eight.
    const auto listedBank = currentBankIndex();
    juce::PopupMenu menu;

    for (int bank = 0; bank < numOfferedBanks; ++bank)
        menu.addItem (firstSelectorBankId + bank, model.getBank (bank)->getBankName(), true, bank == model.currentBank);

    menu.addSeparator();

    for (int program = 0; program < ProgramLayout::programsPerBank; ++program)
        menu.addItem (firstSelectorProgramId + program, model.getBank (listedBank)->getProgramName (program));

    const auto result = showMenu (*this, std::move (menu));

    // A chosen bank keeps the current program number; a chosen program is taken from the listed
    // bank.
    if (result >= firstSelectorBankId)
        selectThroughHost (result - firstSelectorBankId, model.currentProgram);
    else if (result >= firstSelectorProgramId)
        selectThroughHost (listedBank, result - firstSelectorProgramId);
}
