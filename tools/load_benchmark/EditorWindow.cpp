#include "EditorWindow.h"
#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    // Larger than any editor the benchmark opens; the plug-ins size their own window inside it.
    constexpr unsigned int windowWidth = 1600, windowHeight = 800;
    constexpr auto paintDeadline = std::chrono::seconds (20);
    // How often the wait calls effEditIdle: far more often than a host, so the first
    // paint is seen within a fraction of a millisecond of the call that drew it.
    constexpr auto idleStep = std::chrono::microseconds (200);

    double msBetween (Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli> (to - from).count();
    }
}

struct EditorWindow::Connection
{
    Display* display = nullptr;
    int damageEventBase = 0;
    Window window = 0;
    Damage damage = 0;

    /** True when a damage report for the window arrived since the last call. */
    bool takeDamage()
    {
        auto damaged = false;

        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            damaged = damaged || event.type == damageEventBase + XDamageNotify;
        }

        if (damaged)
            XDamageSubtract (display, damage, None, None);

        return damaged;
    }
};

EditorWindow::EditorWindow() : connection (std::make_unique<Connection>())
{
    int damageErrorBase = 0;
    connection->display = XOpenDisplay (nullptr);

    if (connection->display == nullptr)
        return;

    if (! XDamageQueryExtension (connection->display, &connection->damageEventBase, &damageErrorBase))
    {
        XCloseDisplay (connection->display);
        connection->display = nullptr;
        return;
    }

    createWindowManagerAtoms (connection->display);
}

EditorWindow::~EditorWindow()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool EditorWindow::hasDisplay() const noexcept
{
    return connection->display != nullptr;
}

std::optional<EditorWindow::Timing> EditorWindow::openEditor (AEffect& effect)
{
    auto& c = *connection;
    const auto screen = DefaultScreen (c.display);
    c.window = XCreateSimpleWindow (c.display, RootWindow (c.display, screen), 0, 0, windowWidth, windowHeight,
                                    0, BlackPixel (c.display, screen), BlackPixel (c.display, screen));
    XSelectInput (c.display, c.window, StructureNotifyMask);
    XMapWindow (c.display, c.window);

    for (XEvent event; XWindowEvent (c.display, c.window, StructureNotifyMask, &event), event.type != MapNotify;)
        ;

    // Drawing into the editor's own window, a child of this one, is reported here too.
    // Only what the editor draws counts: the window's own background is cleared first.
    c.damage = XDamageCreate (c.display, c.window, XDamageReportNonEmpty);
    XSync (c.display, False);
    c.takeDamage();

    const auto start = Clock::now();

    if (effect.dispatcher (&effect, effEditOpen, 0, 0, reinterpret_cast<void*> (c.window), 0.0f) == 0)
        return {};

    const auto opened = Clock::now();

    while (Clock::now() - start < paintDeadline)
    {
        effect.dispatcher (&effect, effEditIdle, 0, 0, nullptr, 0.0f);

        if (c.takeDamage())
            return Timing { msBetween (start, opened), msBetween (start, Clock::now()) };

        std::this_thread::sleep_for (idleStep);
    }

    return {};
}

void EditorWindow::closeEditor (AEffect& effect)
{
    auto& c = *connection;
    effect.dispatcher (&effect, effEditClose, 0, 0, nullptr, 0.0f);
    XDamageDestroy (c.display, c.damage);
    XDestroyWindow (c.display, c.window);
    XSync (c.display, False);
    c.window = 0;
    c.damage = 0;
}

std::pair<int, int> EditorWindow::editorSize (AEffect& effect)
{
    ERect* rect = nullptr;
    effect.dispatcher (&effect, effEditGetRect, 0, 0, &rect, 0.0f);
    return rect != nullptr ? std::pair<int, int> { rect->right - rect->left, rect->bottom - rect->top }
                           : std::pair<int, int> { 0, 0 };
}
