#pragma once

#include "KorvexLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KorvexAudioProcessor;
class MainComp;

/** The window the host shows: the editor hub over its whole area, a resize
    corner and a tooltip window. It opens at the size the processor keeps and
    stores every new size back there, so the next editor opens at it. It also
    carries out the commands the processor leaves for the editor.
    Message thread only. */
class KorvexAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                         private juce::ChangeListener
{
public:
    explicit KorvexAudioProcessorEditor (KorvexAudioProcessor&);
    ~KorvexAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int minimumWidth = 301, minimumHeight = 100;
    static constexpr int maximumWidth = 1505, maximumHeight = 739;
    static constexpr int resizeCornerSize = 16;

    MainComp* getMainComp() const noexcept   { return mainComp.get(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleProcessorCommands();

    /** After each click in the editor, records in the window the child that the click
        left with the keyboard focus, which the window gives the focus back to when it
        regains the input focus. */
    struct ClickFocusRecorder final : public juce::MouseListener
    {
        explicit ClickFocusRecorder (juce::Component& e) : editor (e) {}
        void mouseDown (const juce::MouseEvent&) override;

        juce::Component& editor;
    };

    KorvexAudioProcessor& korvexProcessor;

    // First in, last out: every font of the editor is looked up through it.
    juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;

    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    ClickFocusRecorder clickFocusRecorder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvexAudioProcessorEditor)
};
