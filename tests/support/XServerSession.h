#pragma once

#include <cstdint>
#include <vector>

/** The test's own connection to the X server, to do to a window what a window
    manager and the keyboard do: move the input focus away and deliver typed keys to
    whichever window holds the input focus. Each call returns once the server has
    handled it; JUCE's windows see its effects after catchUpWithXServer(). Kept apart
    from JUCE, whose names clash with Xlib's. Message thread only. */
class XServerSession final
{
public:
    XServerSession();
    ~XServerSession();

    bool isOpen() const noexcept   { return display != nullptr; }

    /** The window that holds the input focus now, as the server answers: a focus that
        JUCE asked for shows once its connection has caught up (waitUntilWindowsShow). */
    unsigned long focusWindow() const;

    /** The colours (0xrrggbb) of an area of a window as the server shows it, row by
        row; empty when the area cannot be read (it must lie on the screen). */
    std::vector<std::uint32_t> readPixels (unsigned long window, int x, int y, int width, int height) const;

    /** Fills an area of a window with a colour, as a picture that another window left
        there: the window is told nothing of it. */
    void paintOver (unsigned long window, int x, int y, int width, int height, std::uint32_t colour);

    /** Gives the input focus to the root window, as a window manager that focuses
        another window takes it from ours. */
    void focusRootWindow();

    /** A key press and release of this ASCII letter, delivered as the keyboard's
        are: to the window holding the input focus. */
    void typeLetter (char letter);

    /** A plain window on the screen, mapped, such as a host opens a plug-in's editor
        in; it goes when the session closes, with every window inside it. */
    unsigned long openWindow (int width, int height);

    /** Maps or unmaps a window, as a host shows or hides its own: the windows inside
        it stay mapped, and are seen again only with it. */
    void setMapped (unsigned long window, bool mapped);

private:
    void* display = nullptr;

    XServerSession (const XServerSession&) = delete;
    XServerSession& operator= (const XServerSession&) = delete;
};
