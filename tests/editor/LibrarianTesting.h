#pragma once

#include "ComponentDriver.h"
#include "StsBut.h"
#include "StsGrid.h"

/** Presses a button as the user does: text buttons through the child that draws them. */
inline void press (StsBut& button)
{
    if (auto* child = button.getWrappedButton())
    {
        ComponentDriver mouse (*child);
        mouse.press ({ 5, 5 });
        mouse.release ({ 5, 5 });
    }
    else
    {
        ComponentDriver (button).click ({ 5, 5 });
    }
}

/** Clicks a grid's row as it stands on screen, in the name column unless told otherwise. */
inline void clickRow (StsGrid& grid, int row, ComponentDriver::Button button = ComponentDriver::Button::left, int x = 95)
{
    ComponentDriver (grid).click ({ x, (row - grid.firstRow) * grid.rowHeight + 10 }, button);
}
