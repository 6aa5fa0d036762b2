/*
 * Interns each listed window manager atom name on the given connection, creating any the server
 * lacks.
 */
#include "WindowManagerAtoms.h"

#include <initializer_list>

void createWindowManagerAtoms (Display* display)
{
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_ALLOWED_ACTIONS", "_NET_WORKAREA", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS" })
        XInternAtom (display, name, False);

    // XSync waits until the server has handled every request, so the atoms exist before the caller
    // opens windows.
    XSync (display, False);
}
