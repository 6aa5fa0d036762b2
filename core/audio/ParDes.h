#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An empty component the processor keeps as a parent for editor panels. */
class ParDes final : public juce::Component
{
};
