/*
 * Each add appends the stamped message, then drops every event stamped before nowMs minus
 * maxAgeMs; one exactly 500 ms old stays.
 */
#include "midi/HostNoteQueue.h"

void HostNoteQueue::add (const juce::MidiMessage& message, juce::int64 nowMs)
{
    events.push_back ({ nowMs, message });

    const auto oldest = nowMs - maxAgeMs;
    events.erase (std::remove_if (events.begin(), events.end(), [oldest] (const Event& e) { return e.stampMs < oldest; }),
                  events.end());
}
