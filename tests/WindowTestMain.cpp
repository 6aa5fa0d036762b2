// The main of the tests that open real windows, under xvfb-run. A bare X server
// has no window manager, and JUCE looks up the manager's atoms without creating
// them: a window's first property change with a missing atom ends the process.
// Creating them first, on a connection that stays open so the server keeps them,
// lets windows open as under any desktop.

#include "TestRunner.h"

#include <X11/Xlib.h>

#include <initializer_list>

int main (int argc, char** argv)
{
    auto* display = XOpenDisplay (nullptr);

    if (display != nullptr)
    {
        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_ALLOWED_ACTIONS", "_NET_WORKAREA", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS" })
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    const auto result = runAllTests (argc, argv);

    if (display != nullptr)
        XCloseDisplay (display);

    return result;
}
