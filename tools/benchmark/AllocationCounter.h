#pragma once

#include <atomic>

/** Counts heap allocations made on the threads that ask to be counted, by standing
    in for the C library's allocation functions for the whole program. */
namespace AllocationCounter
{
    void countOnThisThread (bool shouldCount) noexcept;
    long getCount() noexcept;
}
