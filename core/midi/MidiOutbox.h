#pragma once

#include "midi/AudioThreadLock.h"
#include "midi/MidiDeviceLayer.h"
#include "midi/SoundingNotes.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <semaphore.h>
#include <thread>

/** Carries every message to the synthesizer. Senders on any thread post each message
    with the time it is due; the outbox's own thread writes it to the output when it is
    due, in order of due time (messages due together in the order posted), however late
    that is: nothing is discarded for being late. A SysEx message of any length is stored
    and ordered like every other; the thread writes a long one in pieces of 256 bytes,
    one straight after another.

    Posting copies the message into storage reserved when the outbox first starts, under
    a lock held only for the copy, and allocates nothing: the audio thread posts too. A
    message longer than the empty storage holds is refused whole. When the storage is
    full, because the thread was held up, messages are dropped, but never one that ends
    a note (a note-off, a note-on of velocity 0, a sustain release, all sound off, all
    notes off): one that finds no room is held back instead. From the first drop on only
    such endings are taken, until the thread has written every other message it had; then
    it sends the endings held back, asks for the clock's position to be sent again, and
    the outbox takes everything again. So every note that reached the synthesizer ends,
    and no note starts before the endings held back have gone.

    The thread runs from start() to stop(), at real-time priority where the system allows
    it: an outbox whose link has no output open has no thread. Closing the output, or
    moving to another, ends on it everything the outbox started there before letting it
    go: see stop(). */
class MidiOutbox final
{
public:
    /** Due times are measured on the devices' millisecond counter. */
    explicit MidiOutbox (MidiDeviceLayer& devices, int capacityBytes = defaultCapacityBytes);
    /** Stops, as stop() does. */
    ~MidiOutbox();

    //==============================================================================
    // The thread. Message thread; the host's thread that unloads the plug-in for the
    // destructor.

    /** Writes to this output from now on. An output written to before is closed first,
        as by stop(), so the new one starts with nothing waiting and nothing sounding;
        what is posted while the outbox moves over is not taken. The first start reserves
        the storage. */
    void start (std::shared_ptr<MidiOutputPort> output);

    /** Closes the output. Stops the thread, waiting for a write in progress without
        polling; then, on the calling thread and at once rather than when due, writes to
        the output every ending that waits or was held back, a note-off for every note
        still sounding there and a sustain release where the pedal is down; drops every
        other message that waits, and lets the output go. Waits for no due time. A note
        ended so, or kept from starting, has its note-off held from the next output until
        the note starts there: that output never heard it. */
    void stop();

    //==============================================================================
    // Posting. Any thread, the audio thread included: neither allocates nor waits for
    // more than another poster's copy. Nothing is taken while the outbox is stopped, and
    // no message longer than getLongestMessage(), whose sender should say so.

    void post (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) noexcept;

    /** The messages of one audio block, each due its sample position times msPerSample after startMs. */
    void post (const juce::MidiBuffer& messages, double startMs, double msPerSample, double queuedMs) noexcept;

    /** Any thread: the most bytes a message may have, what the empty storage holds. */
    int getLongestMessage() const noexcept   { return longestMessage; }

    //==============================================================================
    /** Any thread: messages posted and neither written nor dropped yet. */
    int getNumWaiting() const noexcept    { return numWaiting; }

    /** Any thread: messages dropped because the storage was full. */
    int getNumDropped() const noexcept    { return numDropped; }

    /** Any thread: true once after each recovery from drops, when the synthesizer should
        be told the clock's position again. */
    bool takeClockResendRequest() noexcept   { return clockResendRequested.exchange (false); }

    static constexpr int defaultCapacityBytes = 1 << 19;
    static constexpr int sysexPieceSize = 256;

private:
    /** A message taken from the storage, waiting for its time. */
    struct Waiting
    {
        MidiWriteTiming timing;
        juce::MemoryBlock bytes;
        bool endsNote;
    };

    /** Endings that found no room: per channel, the notes whose note-off it was, and
        flags for a sustain release, all sound off and all notes off. */
    struct HeldBackEndings
    {
        std::array<std::atomic<juce::uint64>, 32> notes {};   // two words a channel
        std::array<std::atomic<juce::uint32>, 16> channelEndings {};

        /** Any thread: the message must end a note. */
        void holdBack (const juce::uint8* data, int numBytes) noexcept;
        bool isEmpty() const noexcept;
        void clear() noexcept;
    };

    void run();
    void startThread();   // control lock held
    void stopThread();    // control lock held; what waits stays
    void closeOutput();   // control lock held
    void store (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) noexcept;   // poster lock held
    void wakeThread() noexcept;

    // On the outbox's thread, or while it is stopped.
    void takePosted();
    bool writeFirstDue();
    void waitForPostOrDue();
    /** False while a message from before the first drop that ends no note still waits. */
    bool recoverFromDrops();
    void writeHeldBackEndings (const MidiWriteTiming& timing);
    /** Ends on the output everything written to it that still sounds or waits to end. */
    void endEverythingOnOutput();
    void write (const Waiting& message);
    void write (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing);
    void readStorage (void* destination, int numBytes);

    MidiDeviceLayer& devices;
    const int capacity, longestMessage;
    juce::AbstractFifo fifo;
    std::unique_ptr<juce::uint8[]> storage;

    // One poster at a time, held only for a copy; the thread takes it only to end the
    // dropping, and never while it reads the storage or allocates.
    AudioThreadCriticalSection posterLock;
    bool accepting = false;                // guarded by posterLock
    std::atomic<bool> dropping { false };  // changed under posterLock
    HeldBackEndings heldBack;
    std::atomic<int> numWaiting { 0 }, numDropped { 0 };
    std::atomic<bool> clockResendRequested { false };

    // Posting a POSIX semaphore takes no lock and allocates nothing: the audio thread may
    // wake the thread with it. Posters post only while the thread sleeps on it.
    sem_t wake;
    std::atomic<bool> threadSleeping { false }, threadShouldExit { false };

    juce::CriticalSection controlLock;
    std::thread thread;                          // guarded by controlLock
    std::shared_ptr<MidiOutputPort> output;      // changed only while the thread is stopped
    std::multimap<double, Waiting> waiting;      // by due time; the thread's, or its stopper's
    int numWaitingThatEndNoNote = 0;             // likewise
    SoundingNotes notes;                         // likewise: on the output written to

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOutbox)
};
