/*
 * Each add stamps the message and prunes events stamped more than maxAgeMs before it; take hands
 * over the whole batch at once.
 */
#include "HostNoteQueue.h"

void HostNoteQueue::add (const juce::MidiMessage& message, juce::int64 nowMs)
{
    events.add ({ nowMs, message });

    const auto oldest = nowMs - maxAgeMs;
    events.removeIf ([oldest] (const Event& e) { return e.stampMs < oldest; });
}

juce::Array<HostNoteQueue::Event> HostNoteQueue::take()
{
    juce::Array<Event> taken (events);
    events.clearQuick();
    return taken;
}
