#pragma once

#include "audio/KorvexAudioProcessor.h"
#include "LinkSetup.h"
#include "SimulatedSynth.h"

#include <gtest/gtest.h>

using Bytes = std::vector<int>;

inline juce::MemoryBlock toBlock (const Bytes& bytes)
{
    juce::MemoryBlock block;

    for (auto b : bytes)
    {
        const auto byte = (juce::uint8) b;
        block.append (&byte, 1);
    }

    return block;
}

inline Bytes toBytes (const juce::MemoryBlock& block)
{
    Bytes bytes;

    for (size_t i = 0; i < block.getSize(); ++i)
        bytes.push_back ((juce::uint8) block[i]);

    return bytes;
}

/** Waits until nothing more is on its way between the plug-in and the synthesizer: the
    synthesizer has sent every answer and the plug-in has taken it in, the message loop
    has delivered what was posted to it, and the plug-in's output, if it has one, has
    written every message it holds, those waiting behind an output delay included.
    Rounds repeat until one brings nothing new, since what one lets through may send
    more. Message thread. */
inline void waitUntilLinkQuiet (SimulatedSynth& synth, KorvexAudioProcessor* processor)
{
    const auto isQuiet = [&synth, processor]
    {
        return synth.hasSentEverything() && (processor == nullptr || processor->getModel().getPorts().getNumMessagesWaiting() == 0);
    };

    for (int round = 0; round < 100; ++round)
    {
        const auto before = synth.getReceivedMessages().size();
        EXPECT_TRUE (waitUntil (isQuiet)) << "the link never fell quiet";
        EXPECT_TRUE (deliverPostedMessages());

        if (isQuiet() && synth.getReceivedMessages().size() == before)
            return;
    }

    ADD_FAILURE() << "the plug-in went on sending";
}

/** A plug-in whose saved ports lead to the simulated synthesizer. */
struct Rig
{
    Rig()
    {
        SynthPorts::addTo (devices);
        processor = std::make_unique<KorvexAudioProcessor> (devices);
    }

    ~Rig()
    {
        processor.reset();
    }

    MidiCntrState& model()           { return processor->getModel(); }
    MIDI_PORTS_Control& ports()      { return model().getPorts(); }

    /** Waits until the synthesizer heard this many messages, then returns all it heard. */
    std::vector<Bytes> heard (size_t count, int timeoutMs = 5000)
    {
        waitUntil ([&] { return synth.getReceivedMessages().size() >= count; }, timeoutMs);
        std::vector<Bytes> result;

        for (const auto& m : synth.getReceivedMessages())
            result.push_back (toBytes (m));

        return result;
    }

    /** Returns all the synthesizer heard once nothing more is on its way to it (waitUntilLinkQuiet). */
    std::vector<Bytes> heardWhenQuiet()
    {
        waitUntilLinkQuiet (synth, processor.get());
        return heard (0);
    }

    /** Drains the model's events into a log until one of this kind arrives. */
    bool collectEventsUntil (int kind, int timeoutMs = 5000)
    {
        return waitUntil ([&]
        {
            for (auto word : model().takeEvents())
                events.push_back (word);

            return std::any_of (events.begin(), events.end(), [kind] (juce::int32 w) { return PackedMidiEvent::kindOf (w) == kind; });
        }, timeoutMs);
    }

    std::vector<int> eventKinds() const
    {
        std::vector<int> kinds;

        for (auto word : events)
            kinds.push_back (PackedMidiEvent::kindOf (word));

        return kinds;
    }

    VirtualMidiDevices devices;
    SimulatedSynth synth { devices, SynthPorts::outputIdentifier, SynthPorts::inputIdentifier };
    std::unique_ptr<KorvexAudioProcessor> processor;
    std::vector<juce::int32> events;
};

class LinkTest : public testing::Test,
                 protected Rig
{
};
