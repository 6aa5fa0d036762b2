#pragma once

#include <juce_core/juce_core.h>

/** One synthesizer program: 200 signed 16-bit values indexed by ProgramValueIndex.
    Readers treat a missing index as 0, so shorter records are tolerated everywhere. */
using ProgramRecord = juce::Array<juce::int16>;

namespace ProgramLayout
{
    constexpr int numValues         = 200;
    constexpr int recordBytes       = 400;
    constexpr int programsPerBank   = 128;
    constexpr int bankImageBytes    = recordBytes * programsPerBank;   // 51,200
    constexpr int categoryIndex     = 150;
    constexpr int nameIndex         = 151;
    constexpr int nameLength        = 24;
    constexpr int firstWideValue    = 17;   // values 17..45 hold an 8-bit value x 256
    constexpr int lastWideValue     = 45;

    /** Value i of a record, 0 when the record is shorter. */
    inline int valueAt (const ProgramRecord& record, int index) noexcept
    {
        return juce::isPositiveAndBelow (index, record.size()) ? record.getUnchecked (index) : 0;
    }
}
