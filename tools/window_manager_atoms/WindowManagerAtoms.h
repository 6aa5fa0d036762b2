#pragma once

#include <X11/Xlib.h>

/** Creates the window manager's atoms on a bare X server such as Xvfb's. JUCE looks
    them up without creating them, and a window's first property change with a
    missing atom ends the process; with them, windows open as under any desktop.
    The server keeps them while the given connection stays open. */
void createWindowManagerAtoms (Display*);
