/*
 * Opens the editor at the width and height the processor chose from the display, and paints it
 * black.
 */
#include "KorvexAudioProcessorEditor.h"
#include "KorvexAudioProcessor.h"

KorvexAudioProcessorEditor::KorvexAudioProcessorEditor (KorvexAudioProcessor& p)
    : AudioProcessorEditor (p)
{
    setSize (p.editorWidth, p.editorHeight);
}

void KorvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
