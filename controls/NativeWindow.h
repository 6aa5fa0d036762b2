#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window system knows of a component's window and JUCE does not. */
namespace NativeWindow
{
    /** Whether the window system can show the peer's window now. On X11 a window
        is viewable only while it and every window above it are mapped: a host that
        unmaps its own window, ours still mapped inside it, tells JUCE nothing. True
        where the window system cannot be asked. Message thread only; a round trip
        to the X server. */
    bool isViewable (juce::ComponentPeer&);
}
