// The main of the tests that open real windows, under xvfb-run: the bare X server
// gets the window manager's atoms first, on a connection that stays open so the
// server keeps them.

#include "TestRunner.h"
#include "WindowManagerAtoms.h"

int main (int argc, char** argv)
{
    auto* display = XOpenDisplay (nullptr);

    if (display != nullptr)
        createWindowManagerAtoms (display);

    const auto result = runAllTests (argc, argv);

    if (display != nullptr)
        XCloseDisplay (display);

    return result;
}
