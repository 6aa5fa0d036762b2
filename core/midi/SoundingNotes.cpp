/*
 * Sorts three-byte channel messages into note-on, note-off or other, and keeps the per-channel
 * bitsets that leave later reads. admit records notes starting and ending, and pedal state.
 * leaveUnwritten marks the note-off of a dropped note-on, so it is held back later.
 */
#include "midi/SoundingNotes.h"

namespace
{
    enum class Kind { other, noteOn, noteOff };

    Kind kindOf (const juce::uint8* data, int numBytes) noexcept
    {
        if (numBytes < 3)
            return Kind::other;

        switch (data[0] & 0xf0)
        {
            case 0x80:  return Kind::noteOff;
            // A note-on with velocity 0 ends the note, as in standard MIDI; for example, 90 3C 00
            // counts as the note-off of note 60 on channel 0.
            case 0x90:  return data[2] == 0 ? Kind::noteOff : Kind::noteOn;
            default:    return Kind::other;
        }
    }
}

bool SoundingNotes::admit (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 3)
        return true;

    const auto channel = (size_t) (data[0] & 0x0f);
    const auto note = (size_t) (data[1] & 0x7f);

    switch (kindOf (data, numBytes))
    {
        case Kind::noteOn:
            sounding[channel].set (note);
            endedElsewhere[channel].reset (note);
            return true;

        case Kind::noteOff:
            // The note-off that an earlier output still owed is dropped once. Its mark is cleared,
            // so the next note-off of that note is written.
            if (endedElsewhere[channel].test (note))
            {
                endedElsewhere[channel].reset (note);
                return false;
            }

            sounding[channel].reset (note);
            return true;

        case Kind::other:
            break;
    }

    if ((data[0] & 0xf0) == 0xb0)
    {
        // All sound off and all notes off end the notes, but not the pedal's hold on them.
        if (data[1] == sustainController)
            sustainDown.set (channel, data[2] >= 64);
        else if (data[1] == 120 || data[1] == 123)
            sounding[channel].reset();
    }

    return true;
}

void SoundingNotes::leaveUnwritten (const juce::uint8* data, int numBytes) noexcept
{
    if (kindOf (data, numBytes) == Kind::noteOn)
        endedElsewhere[(size_t) (data[0] & 0x0f)].set ((size_t) (data[1] & 0x7f));
}
