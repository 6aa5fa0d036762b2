#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace AudioThreadLocks
{
    /** The locks of the kind below that the calling thread holds now. */
    inline thread_local int heldByThisThread = 0;
}

/** A lock that the host's audio thread takes. Whoever holds one, on whatever thread,
    makes the audio thread wait meanwhile: it only copies into storage that exists, and
    never allocates, wakes another thread or calls out. Each thread counts the locks of
    this kind it holds (AudioThreadLocks::heldByThisThread), so that a test can count
    the allocations made under one; that count is all the lock adds to Lock, which is
    juce::CriticalSection or juce::SpinLock. */
template <typename Lock>
class AudioThreadLock final
{
public:
    using ScopedLockType = juce::GenericScopedLock<AudioThreadLock>;

    // The fences keep the count in memory for as long as the lock is held: the compiler
    // takes calls such as malloc for ones that read nothing of the program's.
    void enter() const noexcept
    {
        lock.enter();
        ++AudioThreadLocks::heldByThisThread;
        std::atomic_signal_fence (std::memory_order_seq_cst);
    }

    void exit() const noexcept
    {
        std::atomic_signal_fence (std::memory_order_seq_cst);
        --AudioThreadLocks::heldByThisThread;
        lock.exit();
    }

private:
    Lock lock;
};

using AudioThreadCriticalSection = AudioThreadLock<juce::CriticalSection>;
using AudioThreadSpinLock = AudioThreadLock<juce::SpinLock>;
