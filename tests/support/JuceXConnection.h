#pragma once

#include <functional>

/** Has JUCE's own connection to the X server catch up with the server: the server
    handles every request JUCE made so far, and JUCE's windows handle every event the
    server sent them before, such as those caused by a request the test's own
    connection has had handled (XServerSession). Message thread only. */
void catchUpWithXServer();

/** Waits until the condition holds, with a time limit, as waitUntil() does, but has
    JUCE's connection catch up with the X server before each look: for what the
    server and JUCE's windows show after a request on either connection.
    Message thread only. */
bool waitUntilWindowsShow (const std::function<bool()>& condition, int timeoutMs = 5000);
