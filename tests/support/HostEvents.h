#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A busy host's MIDI for one block: 64 events spread over it, notes on and off,
    controllers that go on to the synthesizer and ones that do not, and pitch bend. */
inline void addHostEvents (juce::MidiBuffer& midi, int numSamples, int blockNumber)
{
    for (int i = 0; i < 16; ++i)
    {
        const auto position = numSamples * i / 16;
        const auto note = 36 + (blockNumber + i) % 48;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), position);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, i % 2 == 0 ? 1 : 74, i * 8), position);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + i * 100), position);
    }
}
