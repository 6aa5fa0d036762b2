#pragma once

/** The faces of a StsBut. Unlisted styles up to 100 draw the flat bevelled face;
    unlisted styles from 130 up draw only their caption over their children. */
namespace StsButStyle
{
    enum : int
    {
        checkBox            = 1,
        flat                = 5,
        smallButton         = 6,
        bankButton          = 7,
        lockToggle          = 8,
        toolbarButton       = 90,
        textButtonOrange    = 130,
        textButtonCheck     = 135,
        textButtonWhite     = 140
    };
}
