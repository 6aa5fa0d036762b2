// The hub and the advanced settings panel: placing it, its settings
// (each edit goes to the synthesizer as one edit-buffer dump) and its envelope
// editors, whose drags move the editor panel's envelope knobs.

#include "MainComp.h"

void MainComp::listenToAdvancedPanel()
{
    for (int i = 0; i < AdvCont::numControls; ++i)
        if (AdvCont::isSetting (i))
            advCont->controls[i]->addChangeListener (this);

    advCont->filterEnvelope->addChangeListener (this);
    advCont->volumeEnvelope->addChangeListener (this);
}

void MainComp::layoutAdvancedPanel()
{
    // Centred and never scaled; the editor panel keeps its zoom for its return.
    bringToFront (*advCont);
    advCont->setBounds (juce::jmax (0, (getWidth() - AdvCont::panelWidth) / 2), toolBarHeight,
                        AdvCont::panelWidth, AdvCont::panelHeight);
}

//==============================================================================
bool MainComp::handleAdvancedPanelChange (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < AdvCont::numControls; ++i)
    {
        if (AdvCont::isSetting (i) && source == advCont->controls[i])
        {
            handleAdvancedControl (*advCont->controls[i]);
            return true;
        }
    }

    if (source == advCont->filterEnvelope.get())
        applyEnvelopeToKnobs (*advCont->filterEnvelope);
    else if (source == advCont->volumeEnvelope.get())
        applyEnvelopeToKnobs (*advCont->volumeEnvelope);
    else if (source == advCont->okButton.get())
        showPanel (PanelId::advancedPanel, ! advancedOpen);
    else
        return false;

    return true;
}

void MainComp::handleAdvancedControl (StsCont& control)
{
    if (control.changeCode == ControlChangeCode::titleClicked)
    {
        const auto chosen = showValueListMenu (control.displayParam, control.minValue, control.maxValue);

        if (chosen < 0)
            return;

        control.requestedValue = chosen;
    }
    else if (control.changeCode != ControlChangeCode::valueDragged)
    {
        return;
    }

    showControlValue (control, control.requestedValue);

    // Advanced settings never go out as controllers: the whole edit buffer does.
    const auto index = control.paramIndex;

    if (juce::isPositiveAndBelow (index, ProgramLayout::numValues))
    {
        const auto wide = index >= ProgramLayout::firstWideValue && index <= ProgramLayout::lastWideValue;
        model.getEditHolder().setEditValue (index, wide ? control.value * 256 : control.value);
    }

    sendEditBuffer();
}

void MainComp::applyEnvelopeToKnobs (const Envel& envelope)
{
    if (envelope.changeCode != ControlChangeCode::valueDragged)
        return;

    // Each knob that changes reports like a dragged knob, to the host and the synthesizer.
    const auto firstKnob = envelope.envelopeId == 0 ? 37 : 41;
    const float stages[] = { envelope.attack, envelope.decay, envelope.sustain, envelope.release };

    for (int stage = 0; stage < 4; ++stage)
        editorPanel->controls[firstKnob + stage]->requestValue ((int) stages[stage]);
}
