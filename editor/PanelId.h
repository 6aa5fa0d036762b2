#pragma once

/** The panels and overlays that MainComp::showPanel opens and closes. */
enum class PanelId : int
{
    writeDialog    = 100,
    about          = 102,
    bankPanel      = 103,
    midiSetup      = 104,
    keyboard       = 105,
    advancedPanel  = 106,
    hostSlotDialog = 107
};
