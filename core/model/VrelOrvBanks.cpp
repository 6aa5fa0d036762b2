/*
 * Hands out the embedded factory data by number. getSeries gives the bytes and size of one of the
 * eight series, and numBanksInSeries gives how many banks each one holds. getBankImage points into
 * a separate embedded run of ready bank images for series 0. Each lookup checks its numbers first
 * and, for one out of range, returns an empty series, null or 0.
 */
#include "model/VrelOrvBanks.h"
#include "codec/ProgramRecord.h"

#include "FactoryData.h"

namespace
{
    struct EmbeddedSeries
    {
        const char* data;
        int size;
    };

    // Entry i holds the bytes of series i.
    const EmbeddedSeries embeddedSeries[VrelOrvBanks::numSeries] = {
        { FactoryData::series0_bin, FactoryData::series0_binSize },
        { FactoryData::series1_bin, FactoryData::series1_binSize },
        { FactoryData::series2_bin, FactoryData::series2_binSize },
        { FactoryData::series3_bin, FactoryData::series3_binSize },
        { FactoryData::series4_bin, FactoryData::series4_binSize },
        { FactoryData::series5_bin, FactoryData::series5_binSize },
        { FactoryData::series6_bin, FactoryData::series6_binSize },
        { FactoryData::series7_bin, FactoryData::series7_binSize },
    };
}

VrelOrvBanks::Series VrelOrvBanks::getSeries (int series) noexcept
{
    if (! juce::isPositiveAndBelow (series, numSeries))
        return {};

    const auto& embedded = embeddedSeries[series];
    return { reinterpret_cast<const juce::uint8*> (embedded.data), (size_t) embedded.size };
}

const juce::uint8* VrelOrvBanks::getBankImage (int series, int bankInSeries) noexcept
{
    constexpr int imageBytes = ProgramLayout::bankImageBytes;
    constexpr int startUpSeries = 0;

    // Bank b is returned only when the run holds it whole: bank 2 needs 3 images' worth of bytes,
    // so a shorter run gives null.
    if (series != startUpSeries || ! juce::isPositiveAndBelow (bankInSeries, numBanksInSeries (series))
         || FactoryData::startupbanks_binSize < (bankInSeries + 1) * imageBytes)
        return nullptr;

    return reinterpret_cast<const juce::uint8*> (FactoryData::startupbanks_bin) + bankInSeries * imageBytes;
}

int VrelOrvBanks::numBanksInSeries (int series) noexcept
{
    if (! juce::isPositiveAndBelow (series, numSeries))
        return 0;

    // Series 0 and 4 hold seven banks each; every other series in range holds one.
    return (series == 0 || series == 4) ? maxBanksPerSeries : 1;
}
