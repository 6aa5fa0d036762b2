#pragma once

#include "model/MidiCntrState.h"
#include "VirtualMidiDevices.h"

// How the tests lead a model to the simulated synthesizer.

/** The port-names file naming these ports, with the markers in their places. */
inline juce::MemoryBlock portNamesContent (const juce::String& input, const juce::String& output)
{
    juce::MemoryOutputStream out;
    out << input << (char) 0x0f << output << (char) 0x10 << "NONE" << (char) 0x11;
    return out.getMemoryBlock();
}

inline void writePortNamesFile (const juce::MemoryBlock& content)
{
    const auto file = MidiCntrState::getPortsSettingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (content.getData(), content.getSize());
}

/** The synthesizer's pair of ports, and a port-names file that makes the next model open them. */
struct SynthPorts
{
    static constexpr const char* inputIdentifier = "in-1";
    static constexpr const char* outputIdentifier = "out-1";

    static void addTo (VirtualMidiDevices& devices)
    {
        devices.inputs.add ({ "Orvalen MIDI In", inputIdentifier });
        devices.outputs.add ({ "Orvalen MIDI Out", outputIdentifier });
        writePortNamesFile (portNamesContent ("Orvalen MIDI In", "Orvalen MIDI Out"));
    }
};
