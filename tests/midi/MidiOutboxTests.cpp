/*
 * Tests for MidiOutbox, which writes posted MIDI messages to an output on a thread of its own, and
 * for SoundingNotes, which works out what must be sent to end every note and pedal still held when
 * the outbox leaves an output. OutboxRig wires an outbox to a virtual output and holds that
 * output's millisecond counter an hour in the past. Messages due at or before the held time go out
 * at once and later ones wait. Each test posts bytes with due times. It then waits for the thread
 * or releases the counter with writeEverything, and compares what the output recorded. Some tests
 * stall the output so that a small storage fills, to check which messages are dropped, which
 * endings are held back, and when a clock resend is requested. Others check SysEx splitting,
 * switching outputs and posting from several threads.
 */
#include "HeardNotes.h"
#include "LinkFixture.h"
#include "midi/MidiOutbox.h"
#include "midi/SoundingNotes.h"

#include <thread>

namespace
{
    /** An outbox writing to a virtual output, whose counter the test holds: messages due
        after the held time wait, the rest go out at once. */
    struct OutboxRig
    {
        // Members are built in declaration order, so nowMs and devices exist before the outbox is
        // built on them, and the outbox is destroyed before the devices it writes to.
        explicit OutboxRig (int capacityBytes = MidiOutbox::defaultCapacityBytes) : outbox (devices, capacityBytes)
        {
            devices.outputs.add ({ "Out", "out" });
            // The receiver is called from the outbox's writing thread, so the record is guarded by
            // lock and read only through getWritten.
            devices.connectReceiver ("out", [this] (const WireMessage& m)
            {
                const juce::ScopedLock sl (lock);
                written.push_back (m);
            });

            // The counter is held before start, so from its first look the thread sees nowMs: due
            // times at or before it are past and later ones wait.
            devices.holdMillisecondCounter (nowMs);
            outbox.start (devices.openOutput ("out"));
        }

        ~OutboxRig()
        {
            // Stalls are lifted first, so stop does not wait on a write that a stalled output
            // would never finish.
            devices.stallOutputs (false);
            outbox.stop();
        }

        void post (const Bytes& bytes, double dueMs, int samplePosition = 0)
        {
            const auto block = toBlock (bytes);
            // The timing is queued-at time, due time and sample position, in that order: written
            // messages report them back as queuedAtMs, dueMs and samplePosition.
            outbox.post (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize(), { nowMs, dueMs, samplePosition });
        }

        /** Lets the counter run again, an hour past the held time, and waits for everything. */
        std::vector<WireMessage> writeEverything()
        {
            devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());
            // Returns once nothing counts as waiting. An ending held back because the storage was
            // full is not counted, so a caller that expects one must wait again for it.
            waitUntil ([this] { return outbox.getNumWaiting() == 0; });
            return getWritten();
        }

        std::vector<WireMessage> getWritten()
        {
            const juce::ScopedLock sl (lock);
            return written;
        }

        std::vector<Bytes> writtenBytes()
        {
            std::vector<Bytes> result;

            for (const auto& m : getWritten())
                result.push_back (toBytes (m.bytes));

            return result;
        }

        // A whole millisecond an hour in the past: due times such as nowMs + 5.0 stay exact for
        // EXPECT_EQ, and once the counter runs freely every due time used here has already passed.
        const double nowMs = std::floor (preciseNowMs()) - 3600.0 * 1000.0;
        VirtualMidiDevices devices;
        MidiOutbox outbox;
        juce::CriticalSection lock;
        std::vector<WireMessage> written;
    };
}

TEST (MidiOutbox, WritesByDueTimeInPostingOrderAndNeverDiscardsALateMessage)
{
    OutboxRig rig;
    rig.post ({ 0xb0, 1, 1 }, rig.nowMs + 5.0);
    rig.post ({ 0x90, 60, 100 }, rig.nowMs - 60000.0);   // a minute late
    rig.post ({ 0xb0, 1, 2 }, rig.nowMs + 5.0);
    rig.post ({ 0x80, 60, 0 }, rig.nowMs + 2.0);
    rig.post ({ 0xf8 }, rig.nowMs);

    // With the counter held only what is due goes out, the late one first.
    ASSERT_TRUE (waitUntil ([&] { return rig.getWritten().size() == 2; }));
    // The controllers at +5 ms and the note-off at +2 ms wait behind the held counter.
    EXPECT_EQ (rig.outbox.getNumWaiting(), 3);

    rig.writeEverything();
    // Order is by due time, and ties keep posting order: the late note-on (−60000 ms), the clock
    // (0), the note-off (+2), then the two +5 ms controllers as posted. The message a minute late
    // is written, not discarded.
    EXPECT_EQ (rig.writtenBytes(), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0xf8 }, { 0x80, 60, 0 }, { 0xb0, 1, 1 }, { 0xb0, 1, 2 } }));
}

TEST (MidiOutbox, ABlocksMessagesAreDueAtTheirSamplePositions)
{
    OutboxRig rig;
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage (0xf8), 0);
    block.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 441);
    block.addEvent (juce::MidiMessage (0xf8), 882);

    // Each event is due at the block's start plus its sample position times the sample length.
    // With 1000/44100 ms per sample, sample 441 lands 10 ms later, so the three events are due at
    // nowMs + 3, 13 and 23.
    rig.outbox.post (block, rig.nowMs + 3.0, 1000.0 / 44100.0, rig.nowMs);
    // An empty block adds nothing, which is why exactly three messages are written.
    rig.outbox.post (juce::MidiBuffer(), rig.nowMs + 20.0, 1000.0 / 44100.0, rig.nowMs);

    const auto written = rig.writeEverything();
    ASSERT_EQ (written.size(), 3u);

    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ (written[i].samplePosition, (int) i * 441);
        EXPECT_DOUBLE_EQ (written[i].dueMs, rig.nowMs + 3.0 + (double) i * 10.0);
        EXPECT_EQ (written[i].queuedAtMs, rig.nowMs);
    }
}

TEST (MidiOutbox, AFullStorageDropsNothingThatEndsANoteAndStartsNothingBeforeTheEndingsHeldBack)
{
    // 256 bytes is small enough for a short run of clocks to fill it.
    OutboxRig rig (256);
    rig.devices.stallOutputs (true);
    rig.post ({ 0x90, 60, 100 }, rig.nowMs);
    // The first note-on is stuck in the stalled write, so everything posted afterwards stays in
    // storage.
    ASSERT_TRUE (waitUntil ([&] { return rig.devices.getNumStalledWrites() == 1; }));

    std::vector<Bytes> stored { { 0x90, 61, 100 }, { 0x91, 62, 100 }, { 0xb0, 1, 1 } };

    for (const auto& bytes : stored)
        rig.post (bytes, rig.nowMs);

    // Clocks, the shortest messages, until one finds no room: then none of the messages below fits.
    while (rig.outbox.getNumDropped() == 0)
    {
        stored.push_back ({ 0xf8 });
        rig.post (stored.back(), rig.nowMs);
    }

    // The clock that found no room was dropped, so it is not expected on the wire.
    stored.pop_back();

    const Bytes full[] =
    {
        { 0x80, 60, 64 },     // a note-off
        { 0xb0, 1, 5 },       // a controller
        { 0x90, 63, 100 },    // a note-on
        { 0x91, 62, 0 },      // a note-on of velocity 0
        { 0xb0, 64, 0 },      // a sustain release
        { 0xb0, 64, 127 },    // sustain on
        { 0xb3, 123, 0 },     // all notes off
        { 0xb3, 120, 0 },     // all sound off
        { 0xf8 },             // the clock
        { 0x80, 60, 0 },      // a note-off held back already
    };

    for (const auto& bytes : full)
        rig.post (bytes, rig.nowMs);

    // Five drops: the clock from the loop, then the controller, the note-on of note 63, sustain on
    // and the clock. Every ending is kept, and the second note-off of note 60 is not counted as a
    // drop.
    EXPECT_EQ (rig.outbox.getNumDropped(), 5);
    // No resend is requested while endings are still held back.
    EXPECT_FALSE (rig.outbox.takeClockResendRequest());

    rig.devices.stallOutputs (false);
    // Once the held-back endings have been written, the dropped clocks raise a resend request.
    ASSERT_TRUE (waitUntil ([&] { return rig.outbox.takeClockResendRequest(); }));

    // Taken again once the endings held back have gone.
    rig.post ({ 0x90, 65, 100 }, rig.nowMs);
    rig.writeEverything();
    // The request was consumed by the take above, and nothing was dropped since.
    EXPECT_FALSE (rig.outbox.takeClockResendRequest());

    auto expected = stored;
    expected.insert (expected.begin(), { 0x90, 60, 100 });
    // The held-back endings come out grouped by channel rather than in posting order. Note-offs go
    // out with velocity 0, so the note-on of velocity 0 on channel 2 becomes 0x81 62 0. Note 60's
    // note-off appears only once.
    expected.insert (expected.end(), { { 0x80, 60, 0 }, { 0xb0, 64, 0 }, { 0x81, 62, 0 }, { 0xb3, 120, 0 }, { 0xb3, 123, 0 }, { 0x90, 65, 100 } });
    EXPECT_EQ (rig.writtenBytes(), expected);
}

TEST (MidiOutbox, WhileItDropsAnEndingThatFitsIsStoredWithItsTime)
{
    OutboxRig rig (256);
    // Due at +1000 ms, it outlasts everything below and stays the only message waiting.
    rig.post ({ 0xb0, 2, 0 }, rig.nowMs + 1000.0);   // waits past the drops below
    rig.devices.stallOutputs (true);
    rig.post ({ 0x90, 60, 100 }, rig.nowMs);
    ASSERT_TRUE (waitUntil ([&] { return rig.devices.getNumStalledWrites() == 1; }));

    // From the first drop on only endings are taken.
    while (rig.outbox.getNumDropped() == 0)
        rig.post ({ 0xf8 }, rig.nowMs);

    rig.devices.stallOutputs (false);
    // With the stall lifted, everything already due is written and only the +1000 ms controller
    // remains.
    ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 1; }));
    // The outbox is still in its dropping state, so this note-on is refused and becomes the second
    // drop.
    rig.post ({ 0x90, 62, 100 }, rig.nowMs);
    // This note-off fits, so it is stored with its own due time of +5 ms rather than held back.
    rig.post ({ 0x80, 60, 0 }, rig.nowMs + 5.0);

    // The counter reaches the note-off before the controller, whenever the thread takes it.
    rig.devices.holdMillisecondCounter (rig.nowMs + 5.0);
    ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 1; }));
    const auto written = rig.writeEverything();
    ASSERT_GE (written.size(), 3u);
    const auto& noteOff = written[written.size() - 2];
    EXPECT_EQ (toBytes (noteOff.bytes), (Bytes { 0x80, 60, 0 }));
    EXPECT_EQ (noteOff.dueMs, rig.nowMs + 5.0);
    EXPECT_EQ (toBytes (written.back().bytes), (Bytes { 0xb0, 2, 0 }));
    EXPECT_EQ (rig.outbox.getNumDropped(), 2);
    EXPECT_TRUE (waitUntil ([&] { return rig.outbox.takeClockResendRequest(); }));
}

TEST (MidiOutbox, ASysexOfAnyLengthWaitsInItsPlaceAndIsWrittenWholeInPiecesOf256Bytes)
{
    struct Case
    {
        int size;
        std::vector<size_t> pieces;
    };

    const Case cases[] =
    {
        { 3, { 3 } }, { 256, { 256 } }, { 257, { 256, 1 } }, { 512, { 256, 256 } }, { 513, { 256, 256, 1 } },
        { 1000, { 256, 256, 256, 232 } },
        { 4000, { 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 160 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // 8192 bytes so that even the 4000-byte case fits whole.
        OutboxRig rig (8192);
        Bytes sysex ((size_t) c.size);

        // Body bytes stay below 0x80 so that none of them reads as a status byte.
        for (size_t i = 0; i < sysex.size(); ++i)
            sysex[i] = (int) (i & 0x7f);

        sysex.front() = 0xf0;
        sysex.back() = 0xf7;

        rig.post ({ 0xb0, 1, 1 }, rig.nowMs + 1.0);
        // Every piece must carry this sample position and the SysEx's due time.
        rig.post (sysex, rig.nowMs + 1.0, 7);
        rig.post ({ 0xb0, 1, 2 }, rig.nowMs + 1.0);
        rig.post ({ 0xb0, 1, 0 }, rig.nowMs);   // due first

        // Once the last one posted is written, the thread has taken every one before it:
        // only then may the counter move on.
        ASSERT_TRUE (waitUntil ([&] { return rig.getWritten().size() == 1; }));
        const auto written = rig.writeEverything();
        // The pieces plus three controllers: the early one first, then the two posted around the
        // SysEx, in posting order. For 1000 bytes that is 256 + 256 + 256 + 232.
        ASSERT_EQ (written.size(), c.pieces.size() + 3);
        EXPECT_EQ (toBytes (written[0].bytes), (Bytes { 0xb0, 1, 0 }));
        EXPECT_EQ (toBytes (written[1].bytes), (Bytes { 0xb0, 1, 1 }));
        EXPECT_EQ (toBytes (written.back().bytes), (Bytes { 0xb0, 1, 2 }));

        Bytes joined;

        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            const auto& piece = written[i + 2];
            EXPECT_EQ (piece.bytes.getSize(), c.pieces[i]) << i;
            EXPECT_EQ (piece.dueMs, rig.nowMs + 1.0) << i;
            EXPECT_EQ (piece.samplePosition, 7) << i;

            const auto bytes = toBytes (piece.bytes);
            joined.insert (joined.end(), bytes.begin(), bytes.end());
        }

        EXPECT_EQ (joined, sysex);
    }
}

TEST (MidiOutbox, AMessageLongerThanTheEmptyStorageHoldsIsRefusedWholeAndStopsNothingElse)
{
    OutboxRig rig (1024);
    // The longest message fits the empty storage but is shorter than the capacity, so some of the
    // storage goes to more than the bytes themselves.
    const auto longest = rig.outbox.getLongestMessage();
    ASSERT_GT (longest, 900);
    ASSERT_LT (longest, 1024);

    const auto sysexOf = [] (int size)
    {
        Bytes sysex ((size_t) size, 0x55);
        sysex.front() = 0xf0;
        sysex.back() = 0xf7;
        return sysex;
    };

    rig.post ({ 0x90, 60, 100 }, rig.nowMs);
    rig.post (sysexOf (longest + 1), rig.nowMs);
    // A message longer than the longest is refused without counting as a drop, and the controller
    // posted after it still goes out.
    EXPECT_EQ (rig.outbox.getNumDropped(), 0);
    rig.post ({ 0xb0, 1, 1 }, rig.nowMs);

    // The longest fits only once the storage is empty.
    ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 0; }));
    rig.post (sysexOf (longest), rig.nowMs);
    // The longest SysEx fills the storage, so this note-off finds no room.
    rig.post ({ 0x80, 60, 0 }, rig.nowMs);

    std::vector<Bytes> expected { { 0x90, 60, 100 }, { 0xb0, 1, 1 } };
    const auto whole = sysexOf (longest);

    for (size_t start = 0; start < whole.size(); start += 256)
        expected.emplace_back (whole.begin() + (long) start, whole.begin() + (long) std::min (whole.size(), start + 256));

    expected.push_back ({ 0x80, 60, 0 });

    // A note-off that found the storage full is held back, not counted as waiting, and
    // written once the message before it has been.
    rig.writeEverything();
    // The held-back note-off does not count as waiting, so writeEverything can return before it is
    // written.
    ASSERT_TRUE (waitUntil ([&] { return rig.getWritten().size() >= expected.size(); }));
    EXPECT_EQ (rig.outbox.getNumDropped(), 0);
    EXPECT_EQ (rig.writtenBytes(), expected);
}

TEST (MidiOutbox, LeavingAnOutputEndsOnItWhatWasStartedThereAndTheNextStartsClean)
{
    struct Case
    {
        const char* what;
        bool stopFirst;
    };

    const Case cases[] = { { "moved to another output", false }, { "stopped, then started on another", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OutboxRig rig;
        rig.devices.outputs.add ({ "Other", "other" });
        std::vector<WireMessage> onOther;
        juce::CriticalSection otherLock;
        // Messages written to the second output are recorded apart, under their own lock.
        rig.devices.connectReceiver ("other", [&] (const WireMessage& m) { const juce::ScopedLock sl (otherLock); onOther.push_back (m); });

        // Left sounding: notes 60 and 61 and the pedal on channel 1, and note 70 on channel 2.
        // Note 71 was ended.
        const std::vector<Bytes> started { { 0x90, 60, 100 }, { 0x90, 61, 100 }, { 0xb0, 64, 127 }, { 0x91, 70, 100 }, { 0x91, 71, 100 }, { 0x81, 71, 0 } };

        for (const auto& bytes : started)
            rig.post (bytes, rig.nowMs);

        ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 0; }));

        // Waiting behind the held counter: an ending, and a note that never started.
        rig.post ({ 0x80, 61, 0 }, rig.nowMs + 100.0);
        rig.post ({ 0xb0, 7, 1 }, rig.nowMs + 100.0);
        rig.post ({ 0x90, 62, 100 }, rig.nowMs + 100.0);

        if (c.stopFirst)
        {
            rig.outbox.stop();
            // Stopping discards what waited, the ending included.
            EXPECT_EQ (rig.outbox.getNumWaiting(), 0);
            rig.post ({ 0x90, 63, 100 }, rig.nowMs);   // taken by no one
        }

        rig.outbox.start (rig.devices.openOutput ("other"));

        // The old output heard its endings before it was let go: the one waiting, then
        // the note-offs of what still sounds and the pedal's release, channel by channel.
        auto expectedOld = started;
        // The controller and note-on 62 that waited were discarded and never reach either output.
        expectedOld.insert (expectedOld.end(), { { 0x80, 61, 0 }, { 0x80, 60, 0 }, { 0xb0, 64, 0 }, { 0x81, 70, 0 } });
        EXPECT_EQ (rig.writtenBytes(), expectedOld);
        EXPECT_EQ (notesLeftSounding (rig.getWritten()).joinIntoString (" "), "");

        // The note-offs owed for notes it never heard start do not reach the new output;
        // a note started on it ends on it.
        for (const Bytes& bytes : { Bytes { 0x80, 60, 0 }, Bytes { 0x90, 62, 0 }, Bytes { 0x91, 70, 100 }, Bytes { 0x81, 70, 0 }, Bytes { 0xb0, 7, 2 } })
            rig.post (bytes, rig.nowMs);

        ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 0; }));
        // The receiver may still be running on the outbox thread, so the record is read under its
        // lock.
        const juce::ScopedLock sl (otherLock);
        std::vector<Bytes> heardOnOther;

        for (const auto& m : onOther)
            heardOnOther.push_back (toBytes (m.bytes));

        EXPECT_EQ (heardOnOther, (std::vector<Bytes> { { 0x91, 70, 100 }, { 0x81, 70, 0 }, { 0xb0, 7, 2 } }));
        // Nothing more was written to the old output after the switch.
        EXPECT_EQ (rig.writtenBytes(), expectedOld);
    }
}

TEST (MidiOutbox, StoppingWhileDroppingSendsTheEndingsHeldBackToTheOutputItLeaves)
{
    OutboxRig rig (256);
    rig.devices.stallOutputs (true);
    rig.post ({ 0x90, 60, 100 }, rig.nowMs);
    ASSERT_TRUE (waitUntil ([&] { return rig.devices.getNumStalledWrites() == 1; }));

    // Due after the held counter, so the thread cannot catch up and send the endings itself.
    rig.post ({ 0x90, 61, 100 }, rig.nowMs + 100.0);

    while (rig.outbox.getNumDropped() == 0)
        rig.post ({ 0xf8 }, rig.nowMs + 100.0);

    // No room for these: they are held back.
    rig.post ({ 0x80, 61, 0 }, rig.nowMs);
    rig.post ({ 0xb3, 120, 0 }, rig.nowMs);

    rig.devices.stallOutputs (false);
    // The held-back endings go to the output being left, then a note-off for note 60, which was
    // written before the stall and still sounds. The clocks and note-on due at +100 ms are
    // discarded.
    rig.outbox.stop();

    EXPECT_EQ (rig.writtenBytes(), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x80, 61, 0 }, { 0xb3, 120, 0 }, { 0x80, 60, 0 } }));
    EXPECT_EQ (rig.outbox.getNumWaiting(), 0);
}

TEST (MidiOutbox, PostersOnSeveralThreadsKeepTheirOwnOrder)
{
    OutboxRig rig;
    // A running counter makes every message due at 0 ms already past, so each one goes out as soon
    // as the thread takes it.
    rig.devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());
    constexpr int perThread = 3000;   // all three fit the storage, should the thread not run
    std::vector<std::thread> posters;

    for (int channel = 0; channel < 3; ++channel)
        posters.emplace_back ([&rig, channel]
        {
            for (int i = 0; i < perThread; ++i)
            {
                // The value i is split into two 7-bit data bytes, so i = 200 goes out as 1 and 72
                // and is rebuilt as 1 × 128 + 72.
                const juce::uint8 message[] = { (juce::uint8) (0xb0 + channel), (juce::uint8) (i >> 7), (juce::uint8) (i & 0x7f) };
                rig.outbox.post (message, 3, { 0.0, 0.0, 0 });

                // Yields now and then so that the three posters interleave.
                if (i % 64 == 0)
                    std::this_thread::yield();
            }
        });

    for (auto& poster : posters)
        poster.join();

    ASSERT_TRUE (waitUntil ([&] { return rig.outbox.getNumWaiting() == 0; }));
    EXPECT_EQ (rig.outbox.getNumDropped(), 0);
    std::array<int, 3> next {};

    for (const auto& bytes : rig.writtenBytes())
    {
        auto& expected = next[(size_t) (bytes[0] - 0xb0)];
        // Each channel's values must arrive consecutively from 0: a poster's own order survives
        // any interleaving with the others.
        ASSERT_EQ (bytes[1] * 128 + bytes[2], expected);
        ++expected;
    }

    // Each channel reached 3000, so nothing was lost or repeated.
    EXPECT_EQ (next, (std::array<int, 3> { perThread, perThread, perThread }));
}

//==============================================================================
TEST (SoundingNotes, LeavingEndsWhatTheWrittenMessagesLeftSounding)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> written;
        std::vector<Bytes> endings;
    };

    const Case cases[] =
    {
        { "nothing written",                     {},                                                          {} },
        { "a note ended by its note-off",        { { 0x90, 60, 100 }, { 0x80, 60, 64 } },                     {} },
        { "a note ended by velocity 0",          { { 0x90, 60, 100 }, { 0x90, 60, 0 } },                      {} },
        { "notes held on two channels",          { { 0x9f, 127, 1 }, { 0x90, 60, 100 }, { 0x90, 0, 100 } },   { { 0x80, 0, 0 }, { 0x80, 60, 0 }, { 0x8f, 127, 0 } } },
        { "the pedal down",                      { { 0xb2, 64, 64 } },                                        { { 0xb2, 64, 0 } } },
        { "the pedal down and up again",         { { 0xb2, 64, 127 }, { 0xb2, 64, 63 } },                     {} },
        { "all notes off leaves the pedal",      { { 0xb1, 64, 127 }, { 0x91, 5, 9 }, { 0xb1, 123, 0 } },     { { 0xb1, 64, 0 } } },
        { "all sound off ends its channel only", { { 0x91, 5, 9 }, { 0x92, 5, 9 }, { 0xb1, 120, 0 } },        { { 0x82, 5, 0 } } },
        { "other messages end nothing",          { { 0x90, 60, 100 }, { 0xa0, 60, 0 }, { 0xb0, 7, 0 }, { 0xf0, 0x90, 0xf7 } }, { { 0x80, 60, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SoundingNotes notes;

        for (const auto& bytes : c.written)
        {
            const auto block = toBlock (bytes);
            // Each message here is admitted and recorded for the notes and pedals it starts or
            // ends.
            EXPECT_TRUE (notes.admit (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize()));
        }

        std::vector<Bytes> endings;
        notes.leave ([&] (const SoundingNotes::Message& m) { endings.push_back ({ m[0], m[1], m[2] }); });
        // Endings come out by channel and then by note, for example 0x80 0, 0x80 60, 0x8f 127. A
        // pedal value of 64 or more counts as down. All notes off ends notes but not the pedal,
        // and all sound off ends only its own channel.
        EXPECT_EQ (endings, c.endings);

        // The next output starts with nothing sounding.
        std::vector<Bytes> again;
        // Leaving forgets what it ended, so a second leave produces nothing.
        notes.leave ([&] (const SoundingNotes::Message& m) { again.push_back ({ m[0], m[1], m[2] }); });
        EXPECT_TRUE (again.empty());
    }
}
