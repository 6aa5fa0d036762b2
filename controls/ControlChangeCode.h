#pragma once

/** Why a control sent its change message. The control stores the code in its
    public `changeCode` just before sending; because change messages coalesce,
    the owner sees only the code of the last send before delivery. */
namespace ControlChangeCode
{
    enum : int
    {
        valueDragged    = 1,
        toggled         = 64,
        wheelStepped    = 65,
        gestureEnded    = 66,
        gestureStarted  = 67,
        titleClicked    = 99,
        keyPressed      = 111,
        keysReleased    = 112
    };
}
