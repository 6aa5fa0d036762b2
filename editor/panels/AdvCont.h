#pragma once

#include "Envel.h"
#include "ImageLoader.h"
#include "codec/ProgramRecord.h"
#include "StsBut.h"
#include "StsCont.h"

/** The advanced settings panel: the program settings that the synthesizer's front
    panel does not show (pot maps, wheel and pedal programming, shaping sources,
    touch-surface assignments, keyboard and trigger modes, pitch-bend amounts, gate
    sources, glide mode) and the two envelopes as editors. It is never scaled.

    Like the program editor panel it decides nothing about values: the hub listens
    to its controls, envelopes and OK button, writes every value they show, and
    sends an edit here as a whole edit-buffer dump. Message thread only. */
class AdvCont final : public juce::Component
{
public:
    AdvCont();

    /** Loads the settings and both envelopes from a program's values, taken as
        unsigned 16-bit numbers, rewriting every text and sending nothing; a value
        beyond the end of the record reads as 0. */
    void setValues (const ProgramRecord& values);

    void paint (juce::Graphics&) override;

    static constexpr int numControls = 114;
    static constexpr int panelWidth = 1000, panelHeight = 444;
    static constexpr int okCommand = 1111;

    /** Whether item k is one of the panel's own settings (0 to 16 and 67 to 113);
        the others are hidden placeholders that keep the indexing. */
    static bool isSetting (int index) noexcept;

    /** Item k edits program value k. */
    juce::OwnedArray<StsCont> controls;

    const std::unique_ptr<Envel> filterEnvelope, volumeEnvelope;
    const std::unique_ptr<StsBut> okButton;

private:
    void buildSettingControls();

    LazyImage background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvCont)
};
