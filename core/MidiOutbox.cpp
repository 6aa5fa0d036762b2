/*
 * Posted blocks are serialised into a byte ring run by an AbstractFifo: a block header, then a
 * header and the bytes of each message. The semaphore wakes run, which calls deliverPending. That
 * method copies everything ready into taken under deliveryLock, rebuilds each block as a
 * MidiBuffer and passes it to delivery. A sem_post after each finished write pairs with one
 * sem_wait, and the destructor posts once more so the thread can leave.
 */
#include "MidiOutbox.h"

#include <cstring>

namespace
{
    /** What precedes each block's messages in the storage. */
    struct BlockHeader
    {
        double startMs, sampleRate;
        int numBytes;   // of the messages that follow
    };

    /** What precedes each message's bytes. */
    struct MessageHeader
    {
        int samplePosition, numBytes;
    };

    /** Writes one after another into the one or two stretches of the storage a write was given. */
    class StorageWriter final
    {
    public:
        StorageWriter (juce::uint8* s, const juce::AbstractFifo::ScopedWrite& w) noexcept : storage (s), write (w) {}

        void put (const void* data, int numBytes) noexcept
        {
            const auto* bytes = static_cast<const juce::uint8*> (data);

            while (numBytes > 0)
            {
                // For example, with blockSize1 = 10 and written = 12, the bytes go to startIndex2
                // + 2 with blockSize2 - 2 bytes of room.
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
        // Held by reference, so the writer must not outlive the ScopedWrite it was given.
        const juce::AbstractFifo::ScopedWrite& write;
        int written = 0;
    };

    template <typename Header>
    Header readHeader (const juce::uint8* bytes) noexcept
    {
        Header header;
        // The headers sit at any byte offset in the storage, so they are copied out rather than
        // read through a cast pointer.
        std::memcpy (&header, bytes, sizeof (Header));
        return header;
    }
}

MidiOutbox::MidiOutbox (Delivery deliveryToUse, int capacityBytes)
    : juce::Thread ("midi outbox"),
      delivery (std::move (deliveryToUse)),
      fifo (capacityBytes),
      storage ((size_t) capacityBytes),
      taken ((size_t) capacityBytes)
{
    // Starts at zero, so run blocks until the first post.
    sem_init (&wake, 0, 0);
    startThread (Priority::high);
}

MidiOutbox::~MidiOutbox()
{
    signalThreadShouldExit();
    // Without this post, sem_wait would keep the thread from ever seeing the exit flag.
    sem_post (&wake);
    stopThread (5000);
    sem_destroy (&wake);
}

bool MidiOutbox::post (const juce::MidiBuffer& messages, double startMs, double sampleRate) noexcept
{
    BlockHeader block { startMs, sampleRate, 0 };

    for (const auto metadata : messages)
        block.numBytes += (int) sizeof (MessageHeader) + metadata.numBytes;

    const auto total = (int) sizeof (BlockHeader) + block.numBytes;

    // A block is written whole or not at all, so the reader only ever finds complete blocks.
    if (fifo.getFreeSpace() < total)
    {
        ++numRefused;
        return false;
    }

    {
        // The ScopedWrite publishes the bytes when this scope ends, which is before the wake-up
        // below.
        const auto write = fifo.write (total);
        StorageWriter writer (storage.data(), write);
        writer.put (&block, sizeof (block));

        for (const auto metadata : messages)
        {
            const MessageHeader message { metadata.samplePosition, metadata.numBytes };
            writer.put (&message, sizeof (message));
            writer.put (metadata.data, metadata.numBytes);
        }
    }

    sem_post (&wake);
    return true;
}

void MidiOutbox::deliverPending()
{
    const juce::ScopedLock sl (deliveryLock);
    int numTaken = 0;

    // The writer finishes whole blocks only, so whatever is ready is whole blocks.
    {
        // taken is as large as the whole ring, so all the ready bytes fit.
        const auto read = fifo.read (fifo.getNumReady());
        std::memcpy (taken.data(), storage.data() + read.startIndex1, (size_t) read.blockSize1);
        std::memcpy (taken.data() + read.blockSize1, storage.data() + read.startIndex2, (size_t) read.blockSize2);
        numTaken = read.blockSize1 + read.blockSize2;
    }

    for (int at = 0; at < numTaken;)
    {
        const auto block = readHeader<BlockHeader> (taken.data() + at);
        at += (int) sizeof (BlockHeader);
        const auto end = at + block.numBytes;
        messagesToDeliver.clear();

        while (at < end)
        {
            const auto message = readHeader<MessageHeader> (taken.data() + at);
            at += (int) sizeof (MessageHeader);
            messagesToDeliver.addEvent (taken.data() + at, message.numBytes, message.samplePosition);
            at += message.numBytes;
        }

        // Called with deliveryLock held, so deliveries never overlap and keep the order posted.
        delivery (messagesToDeliver, block.startMs, block.sampleRate);
    }
}

void MidiOutbox::run()
{
    while (! threadShouldExit())
    {
        sem_wait (&wake);
        // If another thread has already delivered, a wake-up may find nothing ready; an empty read
        // delivers nothing.
        deliverPending();
    }
}
