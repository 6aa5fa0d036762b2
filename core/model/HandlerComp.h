#pragma once

#include <juce_events/juce_events.h>

/** The queue of (host index, normalised value) pairs on their way to the host.
    The model and the editor post; the processor, its one listener, drains it on
    the message thread. The two arrays are guarded by the model's lock. */
class HandlerComp final : public juce::ChangeBroadcaster
{
public:
    struct Change
    {
        int hostIndex = 0;
        float value = 0.0f;
    };

    explicit HandlerComp (juce::CriticalSection& modelLock) : lock (modelLock) {}

    /** Any thread; takes the model's lock. Appends the pair and sends a change message. */
    void postParameterChange (int hostIndex, float normalisedValue);

    /** Any thread; takes the model's lock. Returns every pending pair, oldest first, and empties the queue. */
    juce::Array<Change> takeChanges();

private:
    juce::CriticalSection& lock;
    juce::Array<float> values;
    juce::Array<int> indices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandlerComp)
};
