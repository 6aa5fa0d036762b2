#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Notes from the synthesizer and the on-screen keyboard waiting for the next audio
    block. Stamps are milliseconds of a 64-bit counter, so they never wrap. Holds no
    lock of its own: the model guards it with its lock. Storage is kept once reserved,
    so the audio thread can swap and empty a queue without allocating. */
class HostNoteQueue final
{
public:
    struct Event
    {
        juce::int64 stampMs = 0;
        juce::MidiMessage message;
    };

    HostNoteQueue()   { events.reserve (256); }

    /** Adds the message stamped nowMs and drops every event more than 500 ms older. */
    void add (const juce::MidiMessage& message, juce::int64 nowMs);

    const std::vector<Event>& getEvents() const noexcept   { return events; }
    bool isEmpty() const noexcept                           { return events.empty(); }
    void clear() noexcept                                   { events.clear(); }
    void swapWith (HostNoteQueue& other) noexcept           { events.swap (other.events); }

    /** The current time on the counter the stamps use. Any thread. */
    static juce::int64 nowMs() noexcept   { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); }

    static constexpr juce::int64 maxAgeMs = 500;

private:
    std::vector<Event> events;
};
