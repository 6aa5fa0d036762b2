// The plug-in's editor in a host's window on the X display, opened and closed
// through the VST 2 calls a host makes. Run under xvfb-run (ctest label xvfb).

#include "VstTestHost.h"

#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros would clash with.
#include "WindowManagerAtoms.h"
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
    const std::string instrumentPath = KORVEX_PLUGIN_PATH;

    /** The host's window on the X display, inside which the plug-in opens its editor. */
    class HostWindow final
    {
    public:
        HostWindow() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            createWindowManagerAtoms (display);
            const auto screen = DefaultScreen (display);
            window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, width, height, 0,
                                          BlackPixel (display, screen), BlackPixel (display, screen));
            XSelectInput (display, window, StructureNotifyMask);
            XMapWindow (display, window);

            for (XEvent event; XWindowEvent (display, window, StructureNotifyMask, &event), event.type != MapNotify;)
                ;
        }

        ~HostWindow()
        {
            if (display == nullptr)
                return;

            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        bool isOpen() const noexcept                  { return display != nullptr; }
        unsigned long getWindow() const noexcept      { return window; }

        /** The window that holds the keyboard focus, as the server answers. */
        unsigned long focusWindow() const
        {
            Window focused = None;
            int revert = 0;
            XGetInputFocus (display, &focused, &revert);
            return focused;
        }

        /** The mean of the red, green and blue of every pixel in an area, as the screen
            shows the window and the editor inside it; 0 to 255. */
        double brightness (int x, int y, int w, int h) const
        {
            auto* image = XGetImage (display, window, x, y, (unsigned int) w, (unsigned int) h, AllPlanes, ZPixmap);

            if (image == nullptr)
                return -1.0;

            double sum = 0.0;

            for (int row = 0; row < h; ++row)
            {
                for (int column = 0; column < w; ++column)
                {
                    const auto pixel = XGetPixel (image, column, row);
                    sum += (double) ((pixel >> 16) & 0xff) + (double) ((pixel >> 8) & 0xff) + (double) (pixel & 0xff);
                }
            }

            XDestroyImage (image);
            return sum / (3.0 * w * h);
        }

        static constexpr unsigned int width = 1280, height = 700;

    private:
        Display* display = nullptr;
        Window window = 0;
    };

    /** An X server resets when its last client goes, and refuses new ones meanwhile:
        between two tests, once the plug-in and the host's window have closed their
        connections, there may be none. One held for the whole run keeps it up. */
    class XServerKeptUp final : public testing::Environment
    {
    public:
        void SetUp() override      { display = XOpenDisplay (nullptr); }
        void TearDown() override
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

    private:
        Display* display = nullptr;
    };

    [[maybe_unused]] const auto* const xServerKeptUp = testing::AddGlobalTestEnvironment (new XServerKeptUp);

    /** Calls the editor's idle as a host does until the condition holds or the time is up. */
    bool idleUntil (VstTestHost& host, const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds (10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            host.idleEditor();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }
}

//==============================================================================
class EditorInHostWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (window.isOpen());
        ASSERT_EQ (host.load (instrumentPath), "");
        host.open();
        host.setSampleRate (44100.0);
        host.setBlockSize (512);
        host.resume();
    }

    /** As a host opens the editor: asks for its size, then opens it in the window,
        and calls its idle until it has painted there. */
    void openEditor()
    {
        ASSERT_TRUE (host.getEditorSize().has_value());
        ASSERT_TRUE (host.openEditor (window.getWindow()));
        ASSERT_TRUE (idleUntil (host, [this] { return keyboardShade() > 0.0; })) << "the editor never painted";
    }

    /** How bright the window shows part of the keyboard panel, which the About box
        covers with its shade and none of its pictures. */
    double keyboardShade() const   { return window.brightness (1000, 480, 250, 140); }

    HostWindow window;
    VstTestHost host;
};

TEST_F (EditorInHostWindow, TheEditorOpenedAfterTheHostAskedForItsSizeShowsTheAboutBoxOnce)
{
    // Asking for the size, the wrapper builds an editor, which it deletes unseen when
    // the window opens: the editor in the window is the processor's first on screen.
    const auto focusBefore = window.focusWindow();
    ASSERT_NO_FATAL_FAILURE (openEditor());
    EXPECT_EQ (window.focusWindow(), focusBefore) << "the editor took the keyboard from the host as it opened";
    const auto shaded = keyboardShade();
    ASSERT_TRUE (idleUntil (host, [&] { return keyboardShade() > shaded * 1.3; }))
        << "no About box closed: the editor opened without it";
    const auto plain = keyboardShade();
    EXPECT_NEAR (shaded / plain, 0.6, 0.05) << "the box lets 60 % of the editor through";
    host.closeEditor();

    ASSERT_NO_FATAL_FAILURE (openEditor());
    EXPECT_NEAR (keyboardShade(), plain, 1.0) << "the next editor opens without it";
}

TEST_F (EditorInHostWindow, OpensPaintsAndClosesAgainAndAgain)
{
    const auto size = host.getEditorSize();
    ASSERT_TRUE (size.has_value());

    // Each editor closes as soon as it has painted, the first with its About box up.
    std::vector<double> shades;

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_NO_FATAL_FAILURE (openEditor());
        shades.push_back (keyboardShade());

        const auto sizeWhileOpen = host.getEditorSize();
        ASSERT_TRUE (sizeWhileOpen.has_value());
        EXPECT_EQ (sizeWhileOpen->width, size->width);
        EXPECT_EQ (sizeWhileOpen->height, size->height);
        host.closeEditor();
    }

    EXPECT_NEAR (shades[0] / shades[1], 0.6, 0.05) << "the first showed the About box";

    for (size_t round = 2; round < shades.size(); ++round)
        EXPECT_NEAR (shades[round], shades[1], 1.0) << "shown once, the box does not come back: round " << round;
}
