#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The output delay in milliseconds for each host sample rate: what the user sets to
    line the synthesizer up with the host's audio. Entries 0 to 5 belong to the
    sample-rate indices; a seventh is kept and stored but no rate selects it.

    Any thread: the message thread replaces the delays while the audio, parameter and
    MIDI-input threads read the one in force; each entry is read and written whole. */
class DelayTable final
{
public:
    static constexpr int numEntries = 7;

    DelayTable() = default;

    /** The sample-rate index of a host rate: 44100, 48100, 88200, 96000, 176400 and
        192000 Hz are 0 to 5, and every other rate shares index 0. */
    static int sampleRateIndexFor (int sampleRate) noexcept;

    /** The delay of a sample-rate index; 0 for an index outside the table. */
    int getDelayMs (int sampleRateIndex) const noexcept;

    /** Replaces the delays; entries the array does not reach become 0. */
    void setDelays (const juce::Array<int>& delaysMs) noexcept;

    juce::Array<int> getDelays() const;

    //==============================================================================
    // The timing block of the settings list, entries 10 to 18, all decimal text.
    /** Takes the delays from a settings list, first writing the default block into it
        when its marker is missing. */
    void loadFromSettings (juce::StringArray& settings);

    /** Writes the delays and the range mode into a settings list. */
    void storeInSettings (juce::StringArray& settings, int rangeMode) const;

private:
    static int settingsEntryFor (int tableIndex) noexcept;

    std::array<std::atomic<int>, numEntries> delays {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayTable)
};
