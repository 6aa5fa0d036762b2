#pragma once

#include <functional>

// Waits of the tests: each ends on a sign that what it waits for has happened, with a
// time limit that only a failing test reaches.

/** Waits until the condition holds, running the message loop meanwhile so that
    asynchronous change messages are delivered. Message thread. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop until every message posted to it before the call has been
    delivered, change messages and asynchronous updates among them; false if that took
    longer than the time limit. Message thread. */
bool deliverPostedMessages (int timeoutMs = 5000);

/** Runs the message loop until a timer started now with this interval has ticked this
    often: every timer due before a tick has run before it, as JUCE calls the timers in
    the order they fall due. Message thread. */
bool waitForTimerTicks (int intervalMs, int ticks, int timeoutMs = 5000);

/** Waits until the condition holds without running the message loop, so that the
    caller acts the moment the MIDI threads have got that far. Any thread. */
bool spinUntil (const std::function<bool()>& condition, int timeoutMs = 10000);
