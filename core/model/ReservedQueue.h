#pragma once

#include "midi/AudioThreadLock.h"

#include <vector>

/** A queue that threads, the host's audio thread among them, append to under a lock
    that the audio thread takes, and that a reader takes whole. The queue and a spare
    are reserved alike up front; the reader swaps the two under the lock and copies
    the items out after releasing it, so that neither side allocates under the lock
    while the queue stays within its reserve. */
template <typename Item>
class ReservedQueue final
{
public:
    ReservedQueue (AudioThreadCriticalSection& lockToUse, size_t numReserved) : lock (lockToUse)
    {
        queued.reserve (numReserved);
        spare.reserve (numReserved);
    }

    /** The items queued, oldest first. Lock held. */
    std::vector<Item>& items() noexcept   { return queued; }

    /** Any thread; takes the lock for the swap only. Every item queued, oldest first. */
    juce::Array<Item> take()
    {
        const juce::ScopedLock readerLock (takeLock);

        {
            const AudioThreadCriticalSection::ScopedLockType sl (lock);
            std::swap (queued, spare);
        }

        juce::Array<Item> taken (spare.data(), (int) spare.size());
        spare.clear();
        return taken;
    }

private:
    AudioThreadCriticalSection& lock;
    std::vector<Item> queued;
    std::vector<Item> spare;       // guarded by takeLock, which only readers take
    juce::CriticalSection takeLock;

    JUCE_DECLARE_NON_COPYABLE (ReservedQueue)
};
