#pragma once

#include <atomic>

/** Counts heap allocations made on the threads that ask to be counted, and apart from
    those, every allocation made on any thread while it holds a lock that the host's
    audio thread takes (AudioThreadLock). It stands in for the C library's allocation
    functions for the whole program that links it, or under the sanitizers, which own
    those, it takes their report of each allocation. */
namespace AllocationCounter
{
    void countOnThisThread (bool shouldCount) noexcept;
    long getCount() noexcept;
    long getCountUnderAudioThreadLocks() noexcept;
}
