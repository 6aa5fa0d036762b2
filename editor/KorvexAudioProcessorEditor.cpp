#include "KorvexAudioProcessorEditor.h"
#include "KorvexAudioProcessor.h"
#include "MainComp.h"

juce::AudioProcessorEditor* KorvexAudioProcessor::createEditor()
{
    return new KorvexAudioProcessorEditor (*this);
}

KorvexAudioProcessorEditor::KorvexAudioProcessorEditor (KorvexAudioProcessor& p)
    : AudioProcessorEditor (p), korvexProcessor (p)
{
    mainComp = std::make_unique<MainComp> (p.getModel());
    addAndMakeVisible (*mainComp);
    mainComp->setBounds (0, 0, 10, 10);
    mainComp->addChangeListener (this);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeCorner);

    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (p.editorWidth, p.editorHeight);
    p.addChangeListener (this);
}

KorvexAudioProcessorEditor::~KorvexAudioProcessorEditor()
{
    korvexProcessor.removeChangeListener (this);
    resizeCorner = nullptr;
    mainComp = nullptr;
}

void KorvexAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != mainComp.get())
        handleProcessorCommands();
}

void KorvexAudioProcessorEditor::handleProcessorCommands()
{
    for (auto command : korvexProcessor.takeCommandBytes())
        if (command == KorvexAudioProcessor::showHostProgramCommand)
            mainComp->showCurrentHostProgram();
}

void KorvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void KorvexAudioProcessorEditor::resized()
{
    mainComp->setSize (getWidth(), getHeight());
    resizeCorner->setBounds (getWidth() - resizeCornerSize, getHeight() - resizeCornerSize,
                             resizeCornerSize, resizeCornerSize);
    korvexProcessor.editorWidth = getWidth();
    korvexProcessor.editorHeight = getHeight();
}
