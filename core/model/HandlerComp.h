#pragma once

#include "model/ReservedQueue.h"

#include <juce_events/juce_events.h>

/** The queue of (host index, normalised value) pairs on their way to the host.
    The model and the editor post; the processor, its one listener, drains it on
    the message thread. The queue is guarded by the model's lock. */
class HandlerComp final : public juce::ChangeBroadcaster
{
public:
    struct Change
    {
        int hostIndex = 0;
        float value = 0.0f;
    };

    explicit HandlerComp (AudioThreadCriticalSection& modelLock) : lock (modelLock) {}

    /** Any thread; takes the model's lock. Appends the pair and sends a change message. */
    void postParameterChange (int hostIndex, float normalisedValue);

    /** Any thread; takes the model's lock. Returns every pending pair, oldest first, and empties the queue. */
    juce::Array<Change> takeChanges()   { return changes.take(); }

    /** Far more than the message thread lets pile up between two drains. */
    static constexpr size_t numReservedChanges = 4096;

private:
    AudioThreadCriticalSection& lock;
    ReservedQueue<Change> changes { lock, numReservedChanges };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandlerComp)
};
