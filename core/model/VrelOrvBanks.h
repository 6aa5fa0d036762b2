#pragma once

#include <juce_core/juce_core.h>

/** The constant factory program data: eight series, each a run of banks of 128
    records of 149 bytes followed by a table of 128 names of 24 characters that
    nothing reads. A record is either a program dump without its leading F0 and
    its last four bytes, or a whole edit-buffer dump; in both the packed program
    is at bytes 5..147. Any thread. */
struct VrelOrvBanks
{
    static constexpr int numSeries         = 8;
    static constexpr int recordBytes       = 149;
    static constexpr int packedOffset      = 5;
    static constexpr int recordsPerBank    = 128;
    static constexpr int bankBytes         = recordBytes * recordsPerBank;   // 19,072
    static constexpr int nameTableBytes    = 24 * recordsPerBank;            // 3,072
    static constexpr int maxBanksPerSeries = 7;

    struct Series
    {
        const juce::uint8* bytes = nullptr;
        size_t size = 0;
    };

    /** The bytes of a series, or an empty series for a number outside 0..7. */
    static Series getSeries (int series) noexcept;

    /** The bank image (128 programs of 400 bytes) of a factory bank, embedded ready
        to copy for the banks of series 0, which every start loads; null for the
        others, which are unpacked from their records. */
    static const juce::uint8* getBankImage (int series, int bankInSeries) noexcept;

    /** 7 for series 0 and 4, 1 for the others, 0 for a number outside 0..7. */
    static int numBanksInSeries (int series) noexcept;

    /** The size of a series that holds this many banks. */
    static constexpr size_t seriesBytes (int numBanks) noexcept
    {
        return (size_t) (numBanks * bankBytes + nameTableBytes);
    }
};
