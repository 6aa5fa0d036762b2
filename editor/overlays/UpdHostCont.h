#pragma once

#include "StsBut.h"

/** The host-program slot dialog: it shows the host program the host selected
    last ("n: name") and asks whether the edited program should go into that
    slot. OK and CANCEL report to the owner, which stores and closes. Covers the
    editor. Message thread only. */
class UpdHostCont final : public juce::Component,
                          public juce::ChangeBroadcaster
{
public:
    UpdHostCont (int slot, const juce::String& programName, int editorWidth, int editorHeight);

    /** Shows another host program, as the host selects it. */
    void setSlot (int newSlot, const juce::String& programName);

    int getSlot() const noexcept   { return slot; }

    void paint (juce::Graphics&) override;

    /** Keeps the box in the middle of the editor it covers. */
    void resized() override;

    static constexpr int okCommand = 999;
    static constexpr int boxWidth = 500, boxHeight = 200;

    const std::unique_ptr<StsBut> cancelButton, okButton;
    const std::unique_ptr<juce::Label> slotLabel;

    /** The box's top-left corner. */
    int boxX = 0, boxY = 0;

private:
    int slot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdHostCont)
};
