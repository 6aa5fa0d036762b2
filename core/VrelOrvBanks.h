#pragma once

#include <juce_core/juce_core.h>

/** The constant factory program data: eight series of banks of 149-byte records,
    each record carrying a packed program at bytes 5..147. Any thread. */
struct VrelOrvBanks
{
    static constexpr int numSeries       = 8;
    static constexpr int recordBytes     = 149;
    static constexpr int packedOffset    = 5;

    struct Series
    {
        const juce::uint8* bytes = nullptr;
        size_t size = 0;
    };

    /** The bytes of a series, or an empty series for a number outside 0..7. */
    static Series getSeries (int series) noexcept;

    /** 7 for series 0 and 4, 1 for the others, 0 for a number outside 0..7. */
    static int numBanksInSeries (int series) noexcept;
};
