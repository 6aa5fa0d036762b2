/*
 * Wraps an Xlib connection to the default display, kept as an untyped pointer that asDisplay casts
 * back in every method. Each method that sends a request ends with XSync, so it returns only after
 * the server has handled that request. readPixels installs a silent error handler around XGetImage
 * and puts the old one back. typeLetter builds synthetic key events and sends them to the window
 * that focusWindow reports, and openWindow maps its new window through setMapped.
 */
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
    // The connection can fail to open, leaving a null display that must not be closed.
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

std::vector<std::uint32_t> XServerSession::readPixels (unsigned long window, int x, int y, int width, int height) const
{
    auto* d = asDisplay (display);

    // An area off the screen is an error that Xlib would otherwise end the process for.
    const auto previousHandler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    auto* image = XGetImage (d, window, x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);
    // The sync comes before the old handler is put back, so an error from XGetImage reaches the
    // silent handler and not the one that ends the process.
    XSync (d, False);
    XSetErrorHandler (previousHandler);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) (width * height));

    // Keeps only the low 24 bits of each pixel and drops any byte above them, row after row, so
    // that for a 2 by 2 area the vector holds (0,0), (1,0), (0,1), (1,1).
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back ((std::uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}

void XServerSession::paintOver (unsigned long window, int x, int y, int width, int height, std::uint32_t colour)
{
    auto* d = asDisplay (display);
    // A graphics context made only for this fill, and freed before the sync.
    auto* context = XCreateGC (d, window, 0, nullptr);
    XSetForeground (d, context, colour);
    XFillRectangle (d, window, context, x, y, (unsigned int) width, (unsigned int) height);
    XFreeGC (d, context);
    XSync (d, False);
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
    // Reads the focus from the server at the moment of the call, so the keys follow a focus that
    // moved after an earlier call.
    const auto target = focusWindow();

    // With no window focused the keys go nowhere.
    if (target == None || target == PointerRoot)
        return;

    // A one-character, null-terminated keysym name: for a letter, XStringToKeysym takes the letter
    // itself.
    const char name[] = { letter, 0 };

    XKeyEvent key {};
    key.display = d;
    key.window = target;
    key.root = DefaultRootWindow (d);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode (d, XStringToKeysym (name));

    // Press first, then release, each sent to the focus window only, with the event mask that
    // matches its type.
    for (const auto type : { KeyPress, KeyRelease })
    {
        key.type = type;
        auto event = XEvent {};
        event.xkey = key;
        XSendEvent (d, target, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }

    XSync (d, False);
}

unsigned long XServerSession::openWindow (int width, int height)
{
    auto* d = asDisplay (display);
    const auto screen = DefaultScreen (d);
    const auto window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, (unsigned int) width, (unsigned int) height, 0,
                                             BlackPixel (d, screen), BlackPixel (d, screen));
    setMapped (window, true);
    return window;
}

void XServerSession::setMapped (unsigned long window, bool mapped)
{
    auto* d = asDisplay (display);

    // With no window manager to redirect it, the server maps the window as it handles the request.
    if (mapped)
        XMapWindow (d, window);
    else
        XUnmapWindow (d, window);

    XSync (d, False);
}
