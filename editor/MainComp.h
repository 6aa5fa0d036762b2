#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The editor's hub: it will own the panels and overlays and lay them out over
    the whole window. For now it holds the model and shows nothing. Message
    thread only. */
class MainComp final : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit MainComp (MidiCntrState& modelToEdit) : model (modelToEdit) {}

private:
    MidiCntrState& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
