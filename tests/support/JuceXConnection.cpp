// JUCE declares its X window system only to code that asks for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "JuceXConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

void catchUpWithXServer()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    int connection = 0;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (display, False);
        connection = ConnectionNumber (display);
    }

    // JUCE's loop reads its connection only when the socket has data; the round trip
    // just read every event sent before into Xlib's queue, where they would wait for
    // the next data to come, so its handler runs here.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
}

bool waitUntilWindowsShow (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        catchUpWithXServer();

        if (condition())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
}
