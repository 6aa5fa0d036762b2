/*
 * Keeps the seven delays as atomics and moves them to and from a settings list, as decimal text in
 * entries 11 to 16 and 18, beside a marker in entry 10 and the range mode in entry 17. A list
 * whose marker differs has the default block written into it before the delays are read, so the
 * caller's list and the table then agree.
 */
#include "midi/DelayTable.h"
#include "files/SettingsFile.h"

namespace
{
    constexpr int validBlockMarker = 333;
    constexpr int defaultRangeMode = 402;
}

int DelayTable::sampleRateIndexFor (int sampleRate) noexcept
{
    // 48100, not 48000: a host at 48000 Hz shares the 44100 Hz delay.
    switch (sampleRate)
    {
        case 48100:  return 1;
        case 88200:  return 2;
        case 96000:  return 3;
        case 176400: return 4;
        case 192000: return 5;
        default:     return 0;
    }
}

int DelayTable::getDelayMs (int sampleRateIndex) const noexcept
{
    // Index 6 passes the check and returns the seventh delay, though sampleRateIndexFor never
    // yields it.
    return juce::isPositiveAndBelow (sampleRateIndex, numEntries) ? delays[(size_t) sampleRateIndex].load() : 0;
}

void DelayTable::setDelays (const juce::Array<int>& delaysMs) noexcept
{
    for (int i = 0; i < numEntries; ++i)
        delays[(size_t) i] = delaysMs[i];
}

juce::Array<int> DelayTable::getDelays() const
{
    juce::Array<int> result;

    for (const auto& delay : delays)
        result.add (delay.load());

    return result;
}

int DelayTable::settingsEntryFor (int tableIndex) noexcept
{
    // Indices 0 to 5 map to entries 11 to 16, while index 6 skips entry 17, which holds the range
    // mode, and maps to 18.
    return tableIndex < numEntries - 1 ? SettingsFile::firstOutputDelay + tableIndex : SettingsFile::seventhOutputDelay;
}

void DelayTable::loadFromSettings (juce::StringArray& settings)
{
    // Pads the list through entry 18, since juce::StringArray::set appends at the end rather than
    // placing a string at an index past it.
    while (settings.size() <= SettingsFile::seventhOutputDelay)
        settings.add ("0");

    if (settings[SettingsFile::delayBlockMarker] != juce::String (validBlockMarker))
    {
        settings.set (SettingsFile::delayBlockMarker, juce::String (validBlockMarker));

        for (int i = 0; i < numEntries; ++i)
            settings.set (settingsEntryFor (i), "0");

        settings.set (SettingsFile::bufferRangeMode, juce::String (defaultRangeMode));
    }

    for (int i = 0; i < numEntries; ++i)
        delays[(size_t) i] = settings[settingsEntryFor (i)].getIntValue();
}

void DelayTable::storeInSettings (juce::StringArray& settings, int rangeMode) const
{
    while (settings.size() <= SettingsFile::seventhOutputDelay)
        settings.add ("0");

    settings.set (SettingsFile::delayBlockMarker, juce::String (validBlockMarker));

    for (int i = 0; i < numEntries; ++i)
        settings.set (settingsEntryFor (i), juce::String (delays[(size_t) i].load()));

    settings.set (SettingsFile::bufferRangeMode, juce::String (rangeMode));
}
