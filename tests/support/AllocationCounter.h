#pragma once

#include <atomic>

/** Counts heap allocations made on the threads that ask to be counted: it stands in for
    the C library's allocation functions for the whole program that links it, or under
    the sanitizers, which own those, it takes their report of each allocation. */
namespace AllocationCounter
{
    void countOnThisThread (bool shouldCount) noexcept;
    long getCount() noexcept;
}
