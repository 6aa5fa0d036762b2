#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Notes from the synthesizer and the on-screen keyboard waiting for the next audio
    block. Stamps are milliseconds of a 64-bit counter, so they never wrap. Holds no
    lock of its own: the model guards it with its lock. */
class HostNoteQueue final
{
public:
    struct Event
    {
        juce::int64 stampMs = 0;
        juce::MidiMessage message;
    };

    HostNoteQueue()   { events.ensureStorageAllocated (256); }

    /** Adds the message stamped nowMs and drops every event more than 500 ms older. */
    void add (const juce::MidiMessage& message, juce::int64 nowMs);

    /** Returns the events, oldest first, and empties the queue. */
    juce::Array<Event> take();
    void clear()   { events.clearQuick(); }

    /** The current time on the counter the stamps use. Any thread. */
    static juce::int64 nowMs() noexcept   { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); }

    static constexpr juce::int64 maxAgeMs = 500;

private:
    juce::Array<Event> events;
};
