// The hub's change-message dispatch: every control, panel and overlay reports to the
// hub through a change message, and one handler per target recognises its own
// senders by pointer and acts. This file holds the order of the handlers and those
// of the editor panel, the touch pad and the keyboard.

#include "MainComp.h"

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The first handler that knows the sender acts.
    static constexpr ChangeHandler handlers[] =
    {
        &MainComp::handleEditorPanelChange,
        &MainComp::handleKeyboardChange,
        &MainComp::handleTouchPadChange,
        &MainComp::handleToolbarChange,
        &MainComp::handleProgramDisplayChange,
        &MainComp::handleOverlayChange,
        &MainComp::handleBankPanelChange,
        &MainComp::handleWriteDialogChange,
        &MainComp::handleAdvancedPanelChange,
        &MainComp::handleMidiSetupChange,
        &MainComp::handleConnectionCheckChange,
    };

    for (auto handler : handlers)
        if ((this->*handler) (source))
            return;
}

//==============================================================================
bool MainComp::handleEditorPanelChange (juce::ChangeBroadcaster* source)
{
    for (int i = EditorPanel::firstLiveControl; i <= EditorPanel::lastLiveControl; ++i)
    {
        if (source == editorPanel->controls[i])
        {
            handleParameterControl (*editorPanel->controls[i]);
            return true;
        }
    }

    return false;
}

void MainComp::handleParameterControl (StsCont& control)
{
    switch (control.changeCode)
    {
        case ControlChangeCode::titleClicked:
        {
            const auto chosen = showValueListMenu (control.displayParam, control.minValue, control.maxValue);

            if (chosen < 0)
                return;

            control.requestedValue = chosen;
            break;
        }

        case ControlChangeCode::valueDragged:
        case ControlChangeCode::toggled:
        case ControlChangeCode::wheelStepped:
            break;

        default:
            return;   // the processor's own timer closes the host's gesture
    }

    showControlValue (control, control.requestedValue);
    model.notifyHostOfValue (control.paramIndex, control.value);
}

bool MainComp::handleTouchPadChange (juce::ChangeBroadcaster* source)
{
    const auto& pad = *editorPanel->touchPad;
    const auto isX = source == pad.horizontalAxis.get();

    if (! isX && source != pad.verticalAxis.get())
        return false;

    // The pad shows the value once the model confirms it.
    const auto& axis = isX ? *pad.horizontalAxis : *pad.verticalAxis;

    if (axis.changeCode == ControlChangeCode::valueDragged)
        model.notifyHostOfValue (isX ? touchXValue : touchXValue + 1, axis.requestedValue);

    return true;
}

//==============================================================================
bool MainComp::handleKeyboardChange (juce::ChangeBroadcaster* source)
{
    if (source == keyBrd->pianoPad.get())
        handleKeys();
    else if (source == keyBrd->modWheel.get())
        handleModWheel();
    else if (source == keyBrd->pitchWheel.get())
        handlePitchWheel();
    else if (source == keyBrd->glideSwitch.get() || source == keyBrd->releaseSwitch.get())
        handleParameterControl (*static_cast<StsCont*> (source));
    else if (source == keyBrd->velocitySelector.get())
        handleVelocitySelector();
    else
        return false;

    return true;
}

void MainComp::handleKeys()
{
    const auto& pad = *keyBrd->pianoPad;

    if (pad.changeCode == ControlChangeCode::keysReleased)
    {
        releaseKeyboardNotes();
        return;
    }

    if (pad.changeCode != ControlChangeCode::keyPressed)
        return;

    const auto note = model.keyboardBaseNote + pad.lastKey;

    if (note > 127)
        return;

    keyboardNotesOn.set ((size_t) note);
    model.sendKeyboardNoteOn (model.midiChannel, note, model.keyboardVelocity, model.keyboardToHost);
}

void MainComp::releaseKeyboardNotes()
{
    // Exactly the notes this keyboard turned on go off, whatever the synthesizer
    // lit or cleared meanwhile; every lit key goes dark on screen.
    for (int note = 0; note < (int) keyboardNotesOn.size(); ++note)
        if (keyboardNotesOn.test ((size_t) note))
            model.sendKeyboardNoteOff (model.midiChannel, note, model.keyboardToHost);

    keyboardNotesOn.reset();

    auto& pad = *keyBrd->pianoPad;

    for (int key = 0; key < PianoPad::numKeys; ++key)
        if (pad.keyVelocities[key] > 0)
            pad.clearKey (key);
}

void MainComp::handleModWheel()
{
    const auto value = (int) keyBrd->modWheel->value;

    // Through the host the processor sends the value on, in order with the others.
    if (model.keyboardToHost)
        model.notifyHostOfHostValue (HostParameter::modWheel, value);
    else
        model.getPorts().sendController (model.midiChannel, 1, value);
}

void MainComp::handlePitchWheel()
{
    const auto value = (int) keyBrd->pitchWheel->value * 128;

    if (model.keyboardToHost)
        model.notifyHostOfHostValue (HostParameter::pitchBend, value);
    else
        model.getPorts().sendPitchBend (model.midiChannel, value);
}

void MainComp::handleVelocitySelector()
{
    auto& selector = *keyBrd->velocitySelector;
    auto velocity = selector.requestedValue;

    if (selector.changeCode == ControlChangeCode::titleClicked)
    {
        velocity = showVelocityMenu();

        if (velocity < 0)
            return;
    }
    else if (selector.changeCode != ControlChangeCode::valueDragged)
    {
        return;
    }

    selector.setValueAndText (velocity, juce::String (velocity));
    model.keyboardVelocity = velocity;
}
