#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <bitset>

/** What the messages written to one output left sounding there: the notes whose
    note-on went out with no ending since, and the channels whose sustain pedal is down.
    Leaving the output ends them all on it; the note-off that the sender still owes for
    each then finds the next output, which never heard that note start, and is held
    from it until the note starts there. The link keeps one more, for what the host's
    audio blocks left sounding. Fixed storage, allocates nothing; one thread at a time:
    the writer of the output, or of the blocks. */
class SoundingNotes final
{
public:
    using Message = std::array<juce::uint8, 3>;

    /** Takes note of a message about to be written. False when it is not to be written:
        the first note-off of a note that an output left behind, before that note starts
        again on this one. */
    bool admit (const juce::uint8* data, int numBytes) noexcept;

    /** A message that the output being left will never get: when it is a note-on, its
        note-off is held from the next output like those of the notes ended on leaving. */
    void leaveUnwritten (const juce::uint8* data, int numBytes) noexcept;

    /** Leaving the output: passes write a note-off for every note still sounding on it,
        then a sustain release for every channel whose pedal is down, and starts the next
        output with nothing sounding. */
    template <typename Write>
    void leave (Write&& write)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& notes = sounding[(size_t) channel];
            const auto status = (juce::uint8) channel;

            for (int note = 0; note < notesPerChannel; ++note)
                if (notes.test ((size_t) note))
                    write (Message { (juce::uint8) (0x80 | status), (juce::uint8) note, 0 });

            if (sustainDown.test ((size_t) channel))
                write (Message { (juce::uint8) (0xb0 | status), sustainController, 0 });

            endedElsewhere[(size_t) channel] |= notes;
            notes.reset();
        }

        sustainDown.reset();
    }

private:
    static constexpr int numChannels = 16, notesPerChannel = 128;
    static constexpr juce::uint8 sustainController = 64;

    using ChannelNotes = std::array<std::bitset<notesPerChannel>, numChannels>;
    ChannelNotes sounding, endedElsewhere;
    std::bitset<numChannels> sustainDown;
};
