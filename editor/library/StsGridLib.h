#pragma once

#include "StsGrid.h"

/** The library view's program grid: the program grid in cyan, with a smaller thumb
    and an outlined scroll bar in place of the track picture. Message thread only. */
class StsGridLib final : public StsGrid
{
public:
    StsGridLib();

    void setDefaultColours() override;

private:
    void paintScroller (juce::Graphics&, int x0, int barHeight) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsGridLib)
};
