#pragma once

#include <juce_core/juce_core.h>

/** How much later than they otherwise would the tests' threads run, taken once from the
    environment: a test that passes only while a thread is quick fails with a delay set,
    one that waits for what it means does not. 0 when the variable is not set. */
namespace LateThreads
{
    inline int fromEnvironment (const char* variable)
    {
        return juce::jmax (0, juce::SystemStats::getEnvironmentVariable (variable, "0").getIntValue());
    }

    /** Every write to a virtual output takes this much longer, as a slow port would:
        the plug-in's output thread runs late. */
    inline int portWriteDelayMs()
    {
        static const int delayMs = fromEnvironment ("KORVEX_TEST_PORT_WRITE_DELAY_MS");
        return delayMs;
    }

    /** Every delivery to a virtual input comes this much later: the MIDI-input thread
        runs late. */
    inline int inputDelayMs()
    {
        static const int delayMs = fromEnvironment ("KORVEX_TEST_INPUT_DELAY_MS");
        return delayMs;
    }

    /** The message loop is held this long every stallIntervalMs: timers, change messages
        and asynchronous updates come late. */
    inline int messageLoopStallMs()
    {
        static const int stallMs = fromEnvironment ("KORVEX_TEST_MESSAGE_LOOP_STALL_MS");
        return stallMs;
    }

    constexpr int stallIntervalMs = 50;
}
