#include "KorvexAudioProcessorEditor.h"
#include "audio/KorvexAudioProcessor.h"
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

    if (p.editorWidth <= 0 || p.editorHeight <= 0)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        const auto size = KorvexAudioProcessor::initialEditorSize (display != nullptr ? display->userArea.getWidth() : 0);
        p.editorWidth = size.getWidth();
        p.editorHeight = size.getHeight();
    }

    setSize (p.editorWidth, p.editorHeight);
    p.addChangeListener (this);
    addMouseListener (&clickFocusRecorder, true);
}

KorvexAudioProcessorEditor::~KorvexAudioProcessorEditor()
{
    korvexProcessor.removeChangeListener (this);
    removeMouseListener (&clickFocusRecorder);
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

void KorvexAudioProcessorEditor::ClickFocusRecorder::mouseDown (const juce::MouseEvent&)
{
    // When a click focuses a child while the window lacks the X input focus, the window asks
    // for it and, on the focus-in event, restores the child it recorded when it last lost the
    // focus, while the clicked one still shows its caret. Under a window manager that focuses
    // the host's window at every click (openbox) that record is older than the click, and the
    // keys went to the other name field or to a button. The window records its focused child
    // only when it loses the focus, so the child this click focused passes through a loss and
    // a gain.
    auto* peer = editor.getPeer();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (peer != nullptr && focused != nullptr && editor.isParentOf (focused)
         && peer->getLastFocusedSubcomponent() != focused)
    {
        peer->handleFocusLoss();
        peer->handleFocusGain();
    }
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
