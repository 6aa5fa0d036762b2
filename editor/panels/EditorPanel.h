#pragma once

#include "ImageLoader.h"
#include "LCD_Comp.h"
#include "Midi_Led.h"
#include "codec/ProgramRecord.h"
#include "ScalableControl.h"
#include "StsCont.h"
#include "StsLabArr.h"
#include "TS_Class.h"

/** The program editor panel: a knob, switch or selector for each sound parameter
    of the current program over a picture of the synthesizer's front panel, with
    the program display, the MIDI activity lamp, the touch pad and its read-out.
    It decides nothing about values: the hub listens to the controls and writes
    every value they show. Message thread only. */
class EditorPanel final : public ScalableControl,
                          public juce::ChangeBroadcaster
{
public:
    EditorPanel();

    /** Loads the live controls from a program's values, rewriting every text and
        sending nothing; a value beyond the end of the record shows 0. */
    void setValues (const ProgramRecord& values);

    /** Scales the panel's children; the owner places the panel itself. */
    void setZoom (float newZoom);

    void paint (juce::Graphics&) override;

    static constexpr int numControls = 112;
    static constexpr int firstLiveControl = 17, lastLiveControl = 66;
    static constexpr int baseWidth = 1505, baseHeight = 444;

    /** Item k edits program value k; only items 17 to 66 are live, the others
        are hidden placeholders that keep the indexing. */
    juce::OwnedArray<StsCont> controls;

    /** Shown, but disabled: nothing sets it and it reports nothing. */
    const std::unique_ptr<StsCont> fineTuneKnob;

    const std::unique_ptr<LCD_Comp> lcd;
    const std::unique_ptr<Midi_Led> midiLed;
    const std::unique_ptr<TS_Class> touchPad;
    const std::unique_ptr<StsLabArr> touchReadout;

private:
    void buildEditorControls();

    LazyImage leftEdge, rightEdge, background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
