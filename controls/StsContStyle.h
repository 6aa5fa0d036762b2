#pragma once

/** The faces of a StsCont; the style also chooses how it answers the mouse.
    Any other number draws nothing and reacts only to the wheel and to release. */
namespace StsContStyle
{
    enum : int
    {
        hidden              = 0,
        knobLarge           = 3,
        knobSmall           = 5,
        rotarySwitch        = 9,
        valueSelector       = 100,
        switchCaptioned     = 111,
        switchVertical      = 112,
        switchHorizontal    = 113,
        switchOnDark        = 114,
        cycleButton         = 200,
        valueBox            = 201
    };
}
