#pragma once

#include "StsBut.h"

/** The small rename box of the write dialog: the program name as two halves of at
    most twelve characters, with OK and Cancel. The write dialog listens to the
    buttons and reads the texts. Message thread only. */
class RenameCnt final : public juce::Component
{
public:
    RenameCnt (const juce::String& firstHalf, const juce::String& secondHalf);

    void paint (juce::Graphics&) override;

    static constexpr int halfLength = 12;

    const std::unique_ptr<StsBut> okButton, cancelButton;
    juce::TextEditor firstEditor, secondEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
