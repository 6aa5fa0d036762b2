#include "XServerSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>

namespace
{
    Display* asDisplay (void* d)   { return static_cast<Display*> (d); }
}

XServerSession::XServerSession()
    : display (XOpenDisplay (nullptr))
{
}

XServerSession::~XServerSession()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

unsigned long XServerSession::focusWindow() const
{
    Window focused = None;
    int revert = 0;
    XGetInputFocus (asDisplay (display), &focused, &revert);
    return focused;
}

void XServerSession::focusRootWindow()
{
    auto* d = asDisplay (display);
    XSetInputFocus (d, DefaultRootWindow (d), RevertToPointerRoot, CurrentTime);
    XSync (d, False);
}

void XServerSession::typeLetter (char letter)
{
    auto* d = asDisplay (display);
    const auto target = focusWindow();

    // With no window focused the keys go nowhere.
    if (target == None || target == PointerRoot)
        return;

    const char name[] = { letter, 0 };

    XKeyEvent key {};
    key.display = d;
    key.window = target;
    key.root = DefaultRootWindow (d);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode (d, XStringToKeysym (name));

    for (const auto type : { KeyPress, KeyRelease })
    {
        key.type = type;
        auto event = XEvent {};
        event.xkey = key;
        XSendEvent (d, target, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }

    XSync (d, False);
}
