#pragma once

/** The reason the bank panel (and, alike, the library view) stores in `panelCode`
    before its change message. */
namespace BankPanelCode
{
    enum : int
    {
        showView          = 200,   // a bank button or Category: list the chosen view
        factoryMenu       = 201,   // PRESETS
        useLoadedData     = 206,   // the "Use Loaded Data" toggle
        bankFileMenu      = 890,   // FILE
        bankTransferMenu  = 891    // MIDI
    };
}
