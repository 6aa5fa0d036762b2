#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <semaphore.h>
#include <vector>

/** Carries the audio thread's MIDI messages to an output without locking or allocating
    on the audio thread: each block's messages are copied, with the time they are due
    from, into storage reserved once and shared without a lock, and a thread of the
    outbox's own hands them on to the output, whose sending thread sends them when due.

    One thread posts at a time (the audio thread). Delivery runs on the outbox's thread,
    or at once on any thread that asks for it; either way in the order posted. */
class MidiOutbox final : private juce::Thread
{
public:
    /** Called on the delivering thread with each posted block of messages. */
    using Delivery = std::function<void (const juce::MidiBuffer& messages, double startMs, double sampleRate)>;

    explicit MidiOutbox (Delivery delivery, int capacityBytes = defaultCapacityBytes);
    ~MidiOutbox() override;

    /** Audio thread: copies the messages, each due from startMs at its sample position,
        and wakes the outbox's thread; neither locks nor allocates. False, and nothing
        kept, when they do not fit in what the thread has not yet taken. */
    bool post (const juce::MidiBuffer& messages, double startMs, double sampleRate) noexcept;

    /** Any thread: delivers at once whatever has been posted so far. */
    void deliverPending();

    /** Any thread: the blocks post refused so far. */
    int getNumRefused() const noexcept   { return numRefused; }

    static constexpr int defaultCapacityBytes = 1 << 18;

private:
    void run() override;

    const Delivery delivery;
    juce::AbstractFifo fifo;
    std::vector<juce::uint8> storage;
    std::atomic<int> numRefused { 0 };

    // Posting a POSIX semaphore takes no lock and allocates nothing: the audio thread
    // may wake the outbox's thread with it.
    sem_t wake;

    juce::CriticalSection deliveryLock;    // one delivering thread at a time
    std::vector<juce::uint8> taken;        // guarded by deliveryLock
    juce::MidiBuffer messagesToDeliver;    // guarded by deliveryLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOutbox)
};
