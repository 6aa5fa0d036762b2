#pragma once

#include "midi/MidiDeviceLayer.h"

/** Joins the pieces of a SysEx message, written one after another, into the whole
    message: the ALSA output encodes every write as a message of its own, so a
    piece sent alone would reach the wire as a broken message. */
class SysexPieceJoiner final
{
public:
    /** Returns what to send now: the bytes themselves when they are not part of a
        SysEx message, or complete one by themselves; the whole message when they
        end one; nothing while its pieces are still coming. As on the wire, any status
        byte but a real-time one ends a SysEx message: a write that starts with one
        drops an unfinished message, and a real-time message goes out at once, leaving
        it pending. Data bytes or an end byte with no message pending belong to one
        that was dropped, and go nowhere. */
    juce::MemoryBlock add (const juce::uint8* data, int numBytes);

private:
    juce::MemoryBlock pending;
};

/** The device layer over JUCE's MidiInput and MidiOutput. */
class JuceMidiDeviceLayer final : public MidiDeviceLayer
{
public:
    double getMillisecondCounterHiRes() override   { return juce::Time::getMillisecondCounterHiRes(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
};
