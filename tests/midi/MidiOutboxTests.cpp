#include "../core/MidiBufferText.h"
#include "MidiOutbox.h"
#include "SimulatedSynth.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{
    /** What the outbox delivered, block by block: "start rate: messages". */
    struct DeliveryLog
    {
        void add (const juce::MidiBuffer& messages, double startMs, double sampleRate)
        {
            const std::lock_guard<std::mutex> sl (lock);
            blocks.add (juce::String (startMs, 2) + " " + juce::String (sampleRate, 0) + ": " + describeMidi (messages));
        }

        juce::StringArray get() const
        {
            const std::lock_guard<std::mutex> sl (lock);
            return blocks;
        }

        mutable std::mutex lock;
        juce::StringArray blocks;
    };

    juce::MidiBuffer buffer (std::initializer_list<std::pair<juce::MidiMessage, int>> messages)
    {
        juce::MidiBuffer b;

        for (const auto& [message, position] : messages)
            b.addEvent (message, position);

        return b;
    }

    const juce::uint8 sysex[] = { 0xf0, 0x04, 0x01, 0x10, 0x20, 0xf7 };
}

TEST (MidiOutbox, BlocksArriveWholeAndInOrderWithTheirStartsRatesAndPositions)
{
    DeliveryLog log;
    MidiOutbox outbox ([&log] (const juce::MidiBuffer& m, double start, double rate) { log.add (m, start, rate); });

    EXPECT_TRUE (outbox.post (buffer ({ { juce::MidiMessage (0xfc), 0 }, { juce::MidiMessage (0xf8), 0 }, { juce::MidiMessage (0xf8), 919 } }),
                              1000.25, 44100.0));
    EXPECT_TRUE (outbox.post (buffer ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5 },
                                        { juce::MidiMessage::createSysExMessage (sysex + 1, 4), 7 } }),
                              1011.5, 96000.0));
    EXPECT_TRUE (outbox.post ({}, 1020.0, 48000.0));
    outbox.deliverPending();

    EXPECT_EQ (log.get(), juce::StringArray ({ "1000.25 44100: fc@0 f8@0 f8@919",
                                               "1011.50 96000: 90.3c.64@5 f0.04.01.10.20.f7@7",
                                               "1020.00 48000: " }));
}

TEST (MidiOutbox, ItsOwnThreadDeliversWithoutBeingAsked)
{
    DeliveryLog log;
    MidiOutbox outbox ([&log] (const juce::MidiBuffer& m, double start, double rate) { log.add (m, start, rate); });

    for (int i = 0; i < 3; ++i)
        outbox.post (buffer ({ { juce::MidiMessage (0xf8), i } }), 100.0 * i, 48000.0);

    ASSERT_TRUE (waitUntil ([&] { return log.get().size() == 3; }));
    EXPECT_EQ (log.get(), juce::StringArray ({ "0.00 48000: f8@0", "100.00 48000: f8@1", "200.00 48000: f8@2" }));
}

TEST (MidiOutbox, ABlockTooBigForWhatIsFreeIsRefusedWholeAndTheNextStillGoes)
{
    DeliveryLog log;
    MidiOutbox outbox ([&log] (const juce::MidiBuffer& m, double start, double rate) { log.add (m, start, rate); }, 256);

    juce::MidiBuffer big;

    for (int i = 0; i < 64; ++i)
        big.addEvent (juce::MidiMessage (0xf8), i);

    EXPECT_FALSE (outbox.post (big, 1.0, 48000.0));
    EXPECT_TRUE (outbox.post (buffer ({ { juce::MidiMessage (0xfb), 3 } }), 2.0, 48000.0));
    outbox.deliverPending();

    EXPECT_EQ (log.get(), juce::StringArray ({ "2.00 48000: fb@3" }));
}

TEST (MidiOutbox, APosterAndTwoDeliverersKeepEveryBlockInOrder)
{
    // The audio thread posts while the outbox's thread and another thread deliver.
    std::vector<int> delivered;
    std::mutex lock;
    MidiOutbox outbox ([&] (const juce::MidiBuffer& m, double start, double)
    {
        const std::lock_guard<std::mutex> sl (lock);
        EXPECT_EQ (m.getNumEvents(), 1 + (int) start % 7);
        delivered.push_back ((int) start);
    }, 4096);

    constexpr int numBlocks = 20000;
    std::atomic<bool> posting { true };
    std::thread flusher ([&] { while (posting) outbox.deliverPending(); });

    for (int i = 0; i < numBlocks;)
    {
        juce::MidiBuffer messages;

        for (int n = 0; n <= i % 7; ++n)
            messages.addEvent (juce::MidiMessage (0xf8), n);

        if (outbox.post (messages, (double) i, 48000.0))
            ++i;
        else
            std::this_thread::yield();
    }

    posting = false;
    flusher.join();
    outbox.deliverPending();

    const std::lock_guard<std::mutex> sl (lock);
    ASSERT_EQ (delivered.size(), (size_t) numBlocks);

    for (int i = 0; i < numBlocks; ++i)
        ASSERT_EQ (delivered[(size_t) i], i);
}
