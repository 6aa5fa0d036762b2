#pragma once

#include "StsBut.h"

/** The progress box of a transfer: a bar, the text of the last step and a CANCEL
    button over the darkened editor. The box sends nothing itself: its owner
    listens to the CANCEL button, and hides that button where a transfer cannot
    be cancelled. Message thread only. */
class ProgBar final : public juce::Component
{
public:
    /** The size of the editor it covers; the bar is centred in it. */
    ProgBar (int editorWidth, int editorHeight);

    /** Shows a step of 0 to 127 (limited to that range) and its text. */
    void setProgress (int newValue, const juce::String& newText);

    void paint (juce::Graphics&) override;

    /** Keeps the bar in the middle of the editor it covers. */
    void resized() override;

    int getValue() const noexcept                 { return value; }
    const juce::String& getText() const noexcept  { return text; }

    static constexpr int minimum = 0, maximum = 127;
    static constexpr int cancelCommand = 1113;
    static constexpr int trackWidth = 384, barHeight = 24, pixelsPerStep = 3;
    static constexpr int boxWidth = 400, boxHeight = 40;

    const std::unique_ptr<StsBut> cancelButton;
    const std::unique_ptr<juce::Label> label;
    const std::unique_ptr<juce::TextButton> track, fill;

    /** The bar's top-left corner. */
    int boxX = 0, boxY = 0;

private:
    int value = minimum;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
