// JUCE declares its X window system only to code that asks for the X headers, whose
// macros would clash with other code: they stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "NativeWindow.h"

bool NativeWindow::isViewable ([[maybe_unused]] juce::ComponentPeer& peer)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return true;

    const auto window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // A window destroyed with the host's is an error, answered by 0: not viewable either.
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
            && attributes.map_state == IsViewable;
   #else
    return true;
   #endif
}
