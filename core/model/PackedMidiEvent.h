#pragma once

#include <juce_core/juce_core.h>

/** The 32-bit event word of the model's queue: kind x 16384 + a 14-bit payload.
    Kinds taken from a MIDI channel message carry the channel (0..15) in their low
    four bits; parameter changes carry the value index in bits 8..15 instead. */
namespace PackedMidiEvent
{
    enum Kind : int
    {
        synthNoteOff         = 128,
        synthNoteOn          = 144,
        synthController      = 176,
        synthPitchBend       = 224,
        parameterChanged     = 256,
        editBufferReloaded   = 272,
        editBufferDumpTaken  = 288,
        editBufferRequested  = 304,
        sysexReceived        = 320,
        bankReceiveFinished  = 352,
        bankProgramStored    = 368,
        programDumpStored    = 384,
        bankReceiveEnded     = 400,
        hostController       = 512,
        hostNoteOn           = 528,
        hostNoteOff          = 544,
        hostPitchBend        = 560
    };

    constexpr juce::int32 make (int kind, int payload) noexcept
    {
        return (juce::int32) ((kind << 14) | (payload & 0x3fff));
    }

    /** A channel kind with the channel (1..16) folded into its low four bits. */
    constexpr juce::int32 makeForChannel (int kind, int channel, int payload) noexcept
    {
        return make (kind | ((channel - 1) & 0x0f), payload);
    }

    /** Kind 256: value index in bits 8..15, value in bits 0..7. */
    constexpr juce::int32 makeParameterChange (int valueIndex, int value) noexcept
    {
        return (juce::int32) ((parameterChanged << 14) | ((valueIndex & 0xff) << 8) | (value & 0xff));
    }

    constexpr int kindOf (juce::int32 word) noexcept      { return (word >> 14) & ~0x0f; }
    constexpr int channelOf (juce::int32 word) noexcept   { return (word >> 14) & 0x0f; }
    constexpr int payloadOf (juce::int32 word) noexcept   { return word & 0x3fff; }

    /** Every host-MIDI mirror word lies above this value and every other word below. */
    constexpr juce::int32 hostMidiThreshold = 0x7fffff;

    constexpr bool isHostMidi (juce::int32 word) noexcept { return word > hostMidiThreshold; }
}
