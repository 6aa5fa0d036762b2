// The output closed or changed while the host's notes sound: the port that is left hears
// the end of every note it heard start before it is let go, and the next port hears no
// note-off for a note it never heard.

#include "HeardNotes.h"
#include "LinkFixture.h"

#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** The plug-in on the simulated synthesizer with a second output beside it, played by
        the host block by block through an output delay of 200 ms. */
    struct TwoPortRig : public Rig
    {
        TwoPortRig()
        {
            devices.outputs.add ({ "Other Out", otherIdentifier });
            devices.connectReceiver (otherIdentifier, [this] (const WireMessage& m)
            {
                const juce::ScopedLock sl (otherLock);
                heardOnOther.push_back (m);
            });

            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            model().setOutputDelays (0, { 200, 0, 0, 0, 0, 0, 0 });
            processor->prepareToPlay (sampleRate, blockSize);
        }

        ~TwoPortRig()
        {
            if (processor != nullptr)
                processor->releaseResources();
        }

        void play (const juce::MidiMessage& message)
        {
            juce::MidiBuffer midi;
            midi.addEvent (message, 0);
            processor->processBlock (audio, midi);
        }

        bool allWritten()
        {
            return waitUntil ([this] { return ports().getNumMessagesWaiting() == 0; });
        }

        std::vector<WireMessage> other()
        {
            const juce::ScopedLock sl (otherLock);
            return heardOnOther;
        }

        static constexpr const char* otherIdentifier = "out-2";

        juce::AudioBuffer<float> audio { 2, blockSize };
        juce::CriticalSection otherLock;
        std::vector<WireMessage> heardOnOther;
    };

    /** The note-offs heard for notes that were not sounding, as "channel/note". */
    juce::StringArray noteOffsOfNotesNeverStarted (const std::vector<WireMessage>& heard)
    {
        std::array<bool, 16 * 128> sounding {};
        juce::StringArray strays;

        for (const auto& m : heard)
        {
            const auto bytes = toBytes (m.bytes);

            if (bytes.size() < 3 || (bytes[0] & 0xe0) != 0x80)
                continue;

            const auto index = (size_t) ((bytes[0] & 0x0f) * 128 + bytes[1]);
            const auto on = (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0;

            if (! on && ! sounding[index])
                strays.add (juce::String (index / 128 + 1) + "/" + juce::String (index % 128));

            sounding[index] = on;
        }

        return strays;
    }

    /** The note-ons and note-offs heard for one note of one channel (1 to 16), in order. */
    std::vector<Bytes> messagesOfNote (const std::vector<WireMessage>& heard, int channel, int note)
    {
        std::vector<Bytes> messages;

        for (const auto& m : heard)
        {
            const auto bytes = toBytes (m.bytes);

            if (bytes.size() == 3 && (bytes[0] & 0xe0) == 0x80 && (bytes[0] & 0x0f) == channel - 1 && bytes[1] == note)
                messages.push_back (bytes);
        }

        return messages;
    }
}

TEST (OutputChange, ThePortLeftHearsTheEndOfEveryNoteItHeardStartAndTheNextHearsNoneOfTheirEndings)
{
    enum class Leave { chooseNone, chooseAnother, deviceGone, unload };

    struct Case
    {
        const char* what;
        Leave leave;
        bool noteOffWaiting;   // else the host still holds the note
    };

    const Case cases[] =
    {
        { "NONE chosen, note held",                                  Leave::chooseNone,    false },
        { "NONE chosen, note-off waiting for the delay",             Leave::chooseNone,    true },
        { "another port chosen, note held",                          Leave::chooseAnother, false },
        { "another port chosen, note-off waiting for the delay",     Leave::chooseAnother, true },
        { "the device gone, note held",                              Leave::deviceGone,    false },
        { "the device gone, note-off waiting for the delay",         Leave::deviceGone,    true },
        { "the plug-in unloaded, note held",                         Leave::unload,        false },
        { "the plug-in unloaded, note-off waiting for the delay",    Leave::unload,        true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TwoPortRig rig;

        rig.play (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        rig.play (juce::MidiMessage::noteOn (2, 67, (juce::uint8) 90));
        ASSERT_TRUE (rig.allWritten());

        // A note-off of its own velocity, told apart from the one that leaving the port
        // writes for a note still sounding.
        constexpr juce::uint8 waitingNoteOffVelocity = 33;

        if (c.noteOffWaiting)
        {
            // The counter stands still: the note-off waits until the port is left.
            rig.devices.holdMillisecondCounter (preciseNowMs());
            rig.play (juce::MidiMessage::noteOff (1, 60, waitingNoteOffVelocity));
            ASSERT_EQ (rig.ports().getNumMessagesWaiting(), 1);
        }

        switch (c.leave)
        {
            case Leave::chooseNone:     rig.model().selectOutputPort (0); break;
            case Leave::chooseAnother:  rig.model().selectOutputPort (2); break;
            case Leave::deviceGone:     rig.devices.outputs.remove (0); rig.ports().updateDeviceList (false); break;
            case Leave::unload:         rig.processor.reset(); break;
        }

        // Heard by the time the port was let go, not one message later.
        const auto heard = rig.synth.getReceived();
        EXPECT_EQ (notesLeftSounding (heard).joinIntoString (" "), "");
        EXPECT_EQ (noteOffsOfNotesNeverStarted (heard).joinIntoString (" "), "");

        // The note ends once: where a note-off waited, by that very note-off, neither lost
        // nor doubled by an ending of the port's; else by the ending leaving the port writes.
        const auto endingVelocity = c.noteOffWaiting ? (int) waitingNoteOffVelocity : 0;
        EXPECT_EQ (messagesOfNote (heard, 1, 60), (std::vector<Bytes> { { 0x90, 60, 100 }, { 0x80, 60, endingVelocity } }));
        EXPECT_EQ (rig.devices.getNumOpenOutputs(), c.leave == Leave::chooseAnother ? 2 : 0);

        if (c.leave != Leave::chooseAnother)
            continue;

        // The host lets go of its notes and plays one more. Once that has gone out, the
        // endings before it would have too.
        rig.devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());

        if (! c.noteOffWaiting)
            rig.play (juce::MidiMessage::noteOff (1, 60));

        rig.play (juce::MidiMessage::noteOff (2, 67));
        rig.play (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 80));
        rig.play (juce::MidiMessage::noteOff (1, 60));
        ASSERT_TRUE (rig.allWritten());

        std::vector<Bytes> onOther;

        for (const auto& m : rig.other())
            onOther.push_back (toBytes (m.bytes));

        EXPECT_EQ (onOther, (std::vector<Bytes> { { 0x90, 60, 80 }, { 0x80, 60, 0 } }));
        EXPECT_EQ (rig.synth.getReceived().size(), heard.size());
    }
}
