/*
 * Every series number yields an empty byte range, while the bank counts follow the numbering rule.
 */
#include "VrelOrvBanks.h"

VrelOrvBanks::Series VrelOrvBanks::getSeries (int) noexcept
{
    return {};
}

int VrelOrvBanks::numBanksInSeries (int series) noexcept
{
    // Checked first, so numbers outside 0..7 give 0.
    if (! juce::isPositiveAndBelow (series, numSeries))
        return 0;

    return (series == 0 || series == 4) ? 7 : 1;
}
