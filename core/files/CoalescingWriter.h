#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

/** Runs a write on a thread of its own soon after the data changes, one write for a
    burst of changes: once no change has come for the quiet time, or at the latest
    the longest delay after the first change of the burst. A change during a write
    leads to another write. The thread starts with the first change.

    Any thread reports a change and never waits for a write. The owner calls stop()
    before what the write reads goes; nothing is written here after it. */
class CoalescingWriter final : private juce::Thread
{
public:
    CoalescingWriter (std::function<void()> writeFunction, int quietTimeMs, int longestDelayMs);
    ~CoalescingWriter() override;

    /** Any thread. */
    void changed();

    /** Waits for a write in progress and ends the thread; changes not written yet
        are left to the owner. */
    void stop();

    /** Writes run so far. Any thread. */
    int getNumWrites() const noexcept   { return numWrites; }

    /** Changes reported so far. Any thread. */
    juce::uint32 getNumChanges() const noexcept   { return changeCount; }

    /** True when a change came after the start of the last write; after stop(),
        what the owner still has to write. Any thread. */
    bool hasUnwrittenChanges() const noexcept   { return changeCount != writtenCount; }

private:
    void run() override;
    /** Waits until the burst of changes has settled; false when the thread is to end. */
    bool waitForQuiet();

    const std::function<void()> write;
    const int quietMs, longestMs;
    std::atomic<juce::uint32> changeCount { 0 };
    std::atomic<double> lastChangeMs { 0.0 };
    std::atomic<juce::uint32> writtenCount { 0 };
    std::atomic<int> numWrites { 0 };
    juce::CriticalSection startLock;
    bool stopped = false;   // guarded by startLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoalescingWriter)
};
