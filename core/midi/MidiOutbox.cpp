/*
 * Implements the outbox. Posters copy a fixed header and the message bytes into one ring buffer
 * under the posters' lock. The outbox thread moves each message into a map keyed by due time and
 * writes the earliest one once it is due, first asking notes.admit. When the ring is full, store()
 * drops each message that ends nothing and folds endings that find no room into per-channel bit
 * sets. Only the thread ends that dropping, after every earlier non-ending is written. Closing
 * stops the thread, writes the endings on the closer's thread, and resets the state so that the
 * next start begins empty.
 */
#include "midi/MidiOutbox.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
    /** What precedes each message's bytes in the storage. */
    struct StoredHeader
    {
        // Copied raw into the ring ahead of the bytes; numBytes tells the reader how many bytes to
        // take after it.
        double queuedMs, dueMs;
        juce::int32 samplePosition, numBytes;
    };

    // The values double as bit positions for flagOf, so only sustainRelease, allSoundOff and
    // allNotesOff (bits 2, 3 and 4) appear in a channel's flags.
    enum class Ending { none, note, sustainRelease, allSoundOff, allNotesOff };

    // Any message shorter than three bytes counts as no ending, and so does a SysEx message, whose
    // status nibble is 0xf0. Example: 0x93 0x3C 0x00 is a note-on of velocity 0 and counts as a
    // note ending; 0xB0 0x40 0x20 is a sustain release because 32 is below 64.
    Ending endingOf (const juce::uint8* data, int numBytes) noexcept
    {
        if (numBytes < 3)
            return Ending::none;

        const auto kind = data[0] & 0xf0;

        if (kind == 0x80 || (kind == 0x90 && data[2] == 0))
            return Ending::note;

        if (kind != 0xb0)
            return Ending::none;

        switch (data[1])
        {
            case 64:   return data[2] < 64 ? Ending::sustainRelease : Ending::none;
            case 120:  return Ending::allSoundOff;
            case 123:  return Ending::allNotesOff;
            default:   return Ending::none;
        }
    }

    // Example: sustainRelease gives 4, and allNotesOff gives 16.
    constexpr juce::uint32 flagOf (Ending ending) noexcept   { return 1u << (int) ending; }

    // The order in which one channel's held-back controller endings are written, each with value
    // 0: the sustain release first, then all sound off, then all notes off.
    constexpr std::array<std::pair<Ending, juce::uint8>, 3> channelEndingControllers
    {{ { Ending::sustainRelease, 64 }, { Ending::allSoundOff, 120 }, { Ending::allNotesOff, 123 } }};

    /** Writes one after another into the one or two stretches of the storage a write was given. */
    class StorageWriter final
    {
    public:
        // The ScopedWrite commits the reserved space when it goes out of scope, so every put must
        // happen while it lives, and all the puts together must not exceed the reserved size.
        StorageWriter (juce::uint8* s, const juce::AbstractFifo::ScopedWrite& w) noexcept : storage (s), write (w) {}

        void put (const void* data, int numBytes) noexcept
        {
            const auto* bytes = static_cast<const juce::uint8*> (data);

            while (numBytes > 0)
            {
                // Example: blockSize1 is 10, written is 8, and 5 bytes are put. Two bytes go at
                // startIndex1 + 8, then written reaches 10 and the other 3 go from startIndex2.
                const auto inFirst = written < write.blockSize1;
                const auto index = inFirst ? write.startIndex1 + written : write.startIndex2 + written - write.blockSize1;
                const auto room = inFirst ? write.blockSize1 - written : write.blockSize2 - (written - write.blockSize1);
                const auto count = juce::jmin (room, numBytes);

                std::memcpy (storage + index, bytes, (size_t) count);
                written += count;
                bytes += count;
                numBytes -= count;
            }
        }

    private:
        juce::uint8* const storage;
        const juce::AbstractFifo::ScopedWrite& write;
        int written = 0;
    };

    // Above every ordinary thread and below the audio threads that hosts and sound
    // servers run higher; within what a desktop user is commonly granted.
    constexpr int realTimePriority = 20;
    constexpr int raisedNiceness = -10;

    /** Real-time priority where the system grants it, else the highest niceness the user may take. */
    void raiseThreadPriority() noexcept
    {
        const auto policy = SCHED_RR;
        // Clamped into the priority range that SCHED_RR allows on this system.
        sched_param param { juce::jlimit (sched_get_priority_min (policy), sched_get_priority_max (policy), realTimePriority) };

        if (pthread_setschedparam (pthread_self(), policy, &param) == 0)
            return;

        rlimit limit {};

        // Without the privilege, the soft RLIMIT_RTPRIO limit is the highest real-time priority
        // this user may take. Example: a limit of 10 retries with priority 10.
        if (getrlimit (RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0)
        {
            param.sched_priority = (int) juce::jmin ((rlim_t) param.sched_priority, limit.rlim_cur);

            if (pthread_setschedparam (pthread_self(), policy, &param) == 0)
                return;
        }

        // The niceness a user may lower a thread to is 20 minus this limit.
        if (getrlimit (RLIMIT_NICE, &limit) == 0 && limit.rlim_cur > 20)
            setpriority (PRIO_PROCESS, (id_t) gettid(), juce::jmax (raisedNiceness, 20 - (int) limit.rlim_cur));
    }

    // The wait is clamped to 0 through 1e9 ms, so a due time already passed gives now. Example:
    // tv_nsec of 900,000,000 plus 250 ms is 1,150,000,000 ns, which becomes one more second and
    // 150,000,000 ns.
    timespec monotonicDeadline (double fromNowMs) noexcept
    {
        timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);
        const auto ns = (juce::int64) now.tv_nsec + (juce::int64) (juce::jlimit (0.0, 1.0e9, fromNowMs) * 1.0e6);
        return { now.tv_sec + (time_t) (ns / 1000000000), (long) (ns % 1000000000) };
    }
}

//==============================================================================
void MidiOutbox::HeldBackEndings::holdBack (const juce::uint8* data, int numBytes) noexcept
{
    // Example: a note-off for note 70 with status 0x81 sets bit 6 of word 1 * 2 + 1 = 3. The words
    // are atomic because the thread exchanges them without the posters' lock.
    const auto ending = endingOf (data, numBytes);
    const auto channel = data[0] & 0x0f;

    if (ending == Ending::note)
    {
        const auto note = data[1] & 0x7f;
        notes[(size_t) (channel * 2 + note / 64)].fetch_or ((juce::uint64) 1 << (note % 64));
    }
    else if (ending != Ending::none)
    {
        channelEndings[(size_t) channel].fetch_or (flagOf (ending));
    }
}

// Called under the posters' lock, so no poster adds an ending while it checks.
bool MidiOutbox::HeldBackEndings::isEmpty() const noexcept
{
    return std::all_of (notes.begin(), notes.end(), [] (const auto& word) { return word.load() == 0; })
        && std::all_of (channelEndings.begin(), channelEndings.end(), [] (const auto& word) { return word.load() == 0; });
}

void MidiOutbox::HeldBackEndings::clear() noexcept
{
    for (auto& word : notes)
        word = 0;

    for (auto& word : channelEndings)
        word = 0;
}

//==============================================================================
MidiOutbox::MidiOutbox (MidiDeviceLayer& d, int capacityBytes)
    : devices (d), capacity (capacityBytes),
      longestMessage (capacityBytes - 1 - (int) sizeof (StoredHeader)),   // a fifo holds one byte less than its size
      fifo (capacityBytes)
{
    // The count starts at 0, so the thread's first wait blocks until a poster or stopThread posts.
    // The second argument 0 shares the semaphore only among this process's threads.
    sem_init (&wake, 0, 0);
}

MidiOutbox::~MidiOutbox()
{
    // The thread may be sleeping on the semaphore, so it must be joined before the semaphore is
    // destroyed.
    stop();
    sem_destroy (&wake);
}

void MidiOutbox::start (std::shared_ptr<MidiOutputPort> newOutput)
{
    const juce::ScopedLock sl (controlLock);
    closeOutput();

    // Reserved once and kept across restarts; closeOutput only resets the fifo's positions.
    if (storage == nullptr)
        storage.reset (new juce::uint8[(size_t) capacity]);

    // Set before the thread exists, so the thread never sees the output change.
    output = std::move (newOutput);

    {
        const AudioThreadCriticalSection::ScopedLockType pl (posterLock);
        accepting = true;
    }

    // Anything posted between accepting and the thread's start waits in the ring; run() takes it
    // on its first pass.
    startThread();
}

void MidiOutbox::stop()
{
    const juce::ScopedLock sl (controlLock);
    closeOutput();
}

void MidiOutbox::closeOutput()
{
    {
        // Once this lock is released, no poster is halfway through a copy and none stores more, so
        // the ring's contents stay fixed for what follows.
        const AudioThreadCriticalSection::ScopedLockType pl (posterLock);
        accepting = false;
        dropping = false;
    }

    stopThread();

    // Needs the output, the waiting map and notes, so the resets come after it.
    if (output != nullptr)
        endEverythingOnOutput();

    fifo.reset();
    waiting.clear();
    numWaitingThatEndNoNote = 0;
    heldBack.clear();
    numWaiting = 0;
    output.reset();
}

void MidiOutbox::startThread()
{
    // Cleared here because the last stopThread left it true.
    threadShouldExit = false;
    thread = std::thread ([this] { run(); });
    pthread_setname_np (thread.native_handle(), "midi outbox");
}

void MidiOutbox::stopThread()
{
    if (! thread.joinable())
        return;

    threadShouldExit = true;
    // Wakes a thread asleep in sem_wait. A count left over by a thread that was not sleeping only
    // makes one later wait return at once.
    sem_post (&wake);
    thread.join();
}

//==============================================================================
void MidiOutbox::post (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) noexcept
{
    {
        const AudioThreadCriticalSection::ScopedLockType sl (posterLock);

        if (! accepting)
            return;

        store (data, numBytes, timing);
    }

    // Outside the lock, so that the lock covers only the copy.
    wakeThread();
}

void MidiOutbox::post (const juce::MidiBuffer& messages, double startMs, double msPerSample, double queuedMs) noexcept
{
    // An empty block takes no lock and wakes nobody.
    if (messages.isEmpty())
        return;

    {
        const AudioThreadCriticalSection::ScopedLockType sl (posterLock);

        if (! accepting)
            return;

        // Example: startMs 1000 at 48 kHz gives msPerSample 1/48, so the message at sample 480 is
        // due at 1010 ms.
        for (const auto metadata : messages)
            store (metadata.data, metadata.numBytes,
                   { queuedMs, startMs + metadata.samplePosition * msPerSample, metadata.samplePosition });
    }

    wakeThread();
}

void MidiOutbox::store (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing) noexcept
{
    // A message that could never fit is refused whole: it must not start the dropping either.
    if (data == nullptr || numBytes <= 0 || numBytes > longestMessage)
        return;

    // The header and the bytes are reserved together, so a reader never sees one without the
    // other.
    const auto total = (int) sizeof (StoredHeader) + numBytes;

    // Dropping starts with the first message that does not fit, and only the thread's
    // recoverFromDrops ends it.
    if (! dropping && fifo.getFreeSpace() < total)
        dropping = true;

    // While dropping, endings that still fit go into the ring, so they keep their due order.
    if (dropping && endingOf (data, numBytes) == Ending::none)
    {
        ++numDropped;
        return;
    }

    if (fifo.getFreeSpace() < total)
    {
        heldBack.holdBack (data, numBytes);
        return;
    }

    {
        // Leaving this block commits the header and bytes to the reader in one step.
        const auto write = fifo.write (total);
        StorageWriter writer (storage.get(), write);
        const StoredHeader header { timing.queuedMs, timing.dueMs, timing.samplePosition, numBytes };
        writer.put (&header, sizeof (header));
        writer.put (data, numBytes);
    }

    ++numWaiting;
}

void MidiOutbox::wakeThread() noexcept
{
    // The exchange lets only one poster post for each sleep, so counts do not pile up.
    if (threadSleeping.exchange (false))
        sem_post (&wake);
}

//==============================================================================
void MidiOutbox::run()
{
    // Raised on the outbox's own thread, since the calls act on the calling thread.
    raiseThreadPriority();

    while (! threadShouldExit)
    {
        takePosted();

        // After each write, the loop takes new posts again, so a message posted meanwhile with an
        // earlier due time goes out first.
        if (writeFirstDue())
            continue;

        // recoverFromDrops returning true loops again without sleeping, even while endings are
        // still held back.
        if (! (dropping && numWaitingThatEndNoNote == 0 && recoverFromDrops()))
            waitForPostOrDue();
    }
}

void MidiOutbox::readStorage (void* destination, int numBytes)
{
    // The ScopedRead frees the space as it goes out of scope, so posters may reuse it once the
    // bytes are copied.
    const auto read = fifo.read (numBytes);
    auto* bytes = static_cast<juce::uint8*> (destination);
    std::memcpy (bytes, storage.get() + read.startIndex1, (size_t) read.blockSize1);
    std::memcpy (bytes + read.blockSize1, storage.get() + read.startIndex2, (size_t) read.blockSize2);
}

void MidiOutbox::takePosted()
{
    // Posters write each message whole, header and bytes at once.
    while (fifo.getNumReady() > 0)
    {
        StoredHeader header;
        readStorage (&header, sizeof (header));

        // The message's bytes are allocated here, on the outbox thread, never by a poster.
        Waiting message { { header.queuedMs, header.dueMs, header.samplePosition }, juce::MemoryBlock ((size_t) header.numBytes), false };
        readStorage (message.bytes.getData(), header.numBytes);
        // Any kind of ending counts here, not only note-offs.
        message.endsNote = endingOf (static_cast<const juce::uint8*> (message.bytes.getData()), header.numBytes) != Ending::none;

        if (! message.endsNote)
            ++numWaitingThatEndNoNote;

        // A multimap inserts after equal keys, so messages due together keep their posted order.
        waiting.emplace (header.dueMs, std::move (message));
    }
}

bool MidiOutbox::writeFirstDue()
{
    // A late message is still written; only one not yet due waits.
    if (waiting.empty() || waiting.begin()->first > devices.getMillisecondCounterHiRes())
        return false;

    const auto message = std::move (waiting.begin()->second);
    waiting.erase (waiting.begin());
    write (message);
    --numWaiting;

    if (! message.endsNote)
        --numWaitingThatEndNoNote;

    jassert (numWaitingThatEndNoNote >= 0);
    return true;
}

void MidiOutbox::write (const Waiting& message)
{
    write (static_cast<const juce::uint8*> (message.bytes.getData()), (int) message.bytes.getSize(), message.timing);
}

void MidiOutbox::write (const juce::uint8* data, int numBytes, const MidiWriteTiming& timing)
{
    // A message that notes.admit refuses is not written at all.
    if (! notes.admit (data, numBytes))
        return;

    // Example: a 600-byte SysEx message goes out as pieces of 256, 256 and 88 bytes, all with the
    // same timing.
    for (int offset = 0; offset < numBytes; offset += sysexPieceSize)
        output->sendNow (data + offset, juce::jmin (sysexPieceSize, numBytes - offset), timing);
}

void MidiOutbox::waitForPostOrDue()
{
    // Set before the ring is checked. A poster who stores after the check sees the flag set and
    // posts, so no wake is missed. One who stored before it is seen by the check.
    threadSleeping = true;

    if (fifo.getNumReady() == 0 && ! threadShouldExit)
    {
        if (waiting.empty())
        {
            sem_wait (&wake);
        }
        else
        {
            const auto deadline = monotonicDeadline (waiting.begin()->first - devices.getMillisecondCounterHiRes());
            // Returns on a post, at the deadline, or on a signal; the caller's loop checks
            // everything again, so the result is not needed.
            sem_clockwait (&wake, CLOCK_MONOTONIC, &deadline);
        }
    }

    threadSleeping = false;
}

bool MidiOutbox::recoverFromDrops()
{
    // Once dropping, posters store endings only, and only this thread ends the dropping:
    // every message that ends no note is in the storage already, and is taken without
    // the posters' lock.
    takePosted();

    // Posting continued between run's check and takePosted, so the count is checked again.
    if (numWaitingThatEndNoNote > 0)
        return false;

    const auto now = devices.getMillisecondCounterHiRes();
    // No non-ending waits, and posters store only endings, so these go out before any later
    // note-on.
    writeHeldBackEndings ({ now, now, 0 });

    // Under the posters' lock, so that an ending held back meanwhile keeps the outbox dropping.
    const AudioThreadCriticalSection::ScopedLockType sl (posterLock);

    // An ending held back after the exchanges above leaves the set non-empty. The dropping then
    // continues, and the next pass writes that ending.
    if (heldBack.isEmpty())
    {
        dropping = false;
        clockResendRequested = true;
    }

    return true;
}

void MidiOutbox::writeHeldBackEndings (const MidiWriteTiming& timing)
{
    for (juce::uint8 channel = 0; channel < 16; ++channel)
    {
        for (int word = 0; word < 2; ++word)
        {
            // The exchange takes and clears in one step, so an ending held back concurrently is
            // either written now or left for the next pass. Example: bit 6 of word 1 on channel 1
            // is a note-off 0x81 for note 70.
            const auto notesHeldBack = heldBack.notes[(size_t) (channel * 2 + word)].exchange (0);

            for (int bit = 0; bit < 64; ++bit)
            {
                if ((notesHeldBack >> bit & 1) != 0)
                {
                    const juce::uint8 noteOff[] = { (juce::uint8) (0x80 | channel), (juce::uint8) (word * 64 + bit), 0 };
                    write (noteOff, 3, timing);
                }
            }
        }

        const auto flags = heldBack.channelEndings[channel].exchange (0);

        for (const auto& [ending, controller] : channelEndingControllers)
        {
            if ((flags & flagOf (ending)) != 0)
            {
                const juce::uint8 message[] = { (juce::uint8) (0xb0 | channel), controller, 0 };
                write (message, 3, timing);
            }
        }
    }
}

void MidiOutbox::endEverythingOnOutput()
{
    // The thread is stopped and posters are refused, so this takes the ring's final contents.
    takePosted();

    // Only endings go out, in the order they were due, all at once.
    for (const auto& [dueMs, message] : waiting)
        if (message.endsNote)
            write (message);

    const auto now = devices.getMillisecondCounterHiRes();
    const MidiWriteTiming timing { now, now, 0 };
    writeHeldBackEndings (timing);
    // These go straight to sendNow, not through write(), so notes.admit is not asked and no
    // piecing happens.
    notes.leave ([this, &timing] (const SoundingNotes::Message& message) { output->sendNow (message.data(), (int) message.size(), timing); });

    for (const auto& [dueMs, message] : waiting)
        if (! message.endsNote)
            notes.leaveUnwritten (static_cast<const juce::uint8*> (message.bytes.getData()), (int) message.bytes.getSize());
}
