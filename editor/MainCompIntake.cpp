// The hub's intake of model events: the model posts event words on any thread and
// wakes the hub, or leaves them for its timer, and the hub decodes them in posting
// order on the message thread.

#include "MainComp.h"
#include "model/ParameterText.h"

namespace
{
    // The model packs a MIDI event's two 7-bit data bytes into one word, the first in bits 7 to 13
    // and the second in bits 0 to 6. For example, word 7941 gives a first byte of 62 and a second
    // byte of 5.
    int firstDataByte (juce::int32 word) noexcept    { return (word >> 7) & 0x7f; }
    int secondDataByte (juce::int32 word) noexcept   { return word & 0x7f; }

    // These are offsets from touchXValue to the program values of the touch surface. Both the scan
    // in touchOutputOf and the range check in handleParameterEvent rely on X to Gate being
    // contiguous.
    enum TouchOutput { touchX = 0, touchY = 1, touchA = 2, touchGate = 3 };

    /** The first touch-surface output the controller is assigned to; -1 for none. */
    int touchOutputOf (const MidiCntrState& model, int controller)
    {
        for (int output = touchX; output <= touchGate; ++output)
            if (controller == model.getAssignableController (output))
                return output;

        return -1;
    }

    /** Bank selects show nowhere and controller 1 moves the modulation wheel: true
        when the controller was one of these. */
    bool takenByWheelOrBankSelect (KeyBrd& keyboard, int controller, int value)
    {
        // Controllers 0 and 32 are the MIDI bank-select MSB and LSB.
        if (controller == 0 || controller == 32)
            return true;

        if (controller != 1)
            return false;

        // Controller 1 from either the synthesizer or the host moves the on-screen modulation
        // wheel.
        keyboard.modWheel->setValue (value, false);
        return true;
    }
}

void MainComp::midiCntrStateChanged (MidiCntrState&)
{
    // This may run on any thread. triggerAsyncUpdate merges repeated posts into one
    // handleAsyncUpdate call on the message thread, and that call drains every waiting word.
    triggerAsyncUpdate();
}

void MainComp::timerCallback()
{
    // Posts that did not wake the hub are picked up here. The queue is drained only when the model
    // reports such posts.
    if (model.takeQuietPosts())
        handleAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    for (auto word : model.takeEvents())
    {
        // A flag in each word sends host MIDI and model events to separate decoders.
        if (PackedMidiEvent::isHostMidi (word))
            handleHostMidiEvent (word);
        else
            handleModelEvent (word);
    }
}

void MainComp::handleModelEvent (juce::int32 word)
{
    const auto d1 = firstDataByte (word), d2 = secondDataByte (word);
    const int baseNote = model.keyboardBaseNote;

    switch (PackedMidiEvent::kindOf (word))
    {
        case PackedMidiEvent::synthNoteOff:         keyBrd->pianoPad->clearKey (d2 - baseNote); break;
        // The key index is the note minus the keyboard's base note, with the second byte as the
        // velocity. For example, note 60 with base 48 lights key 12.
        case PackedMidiEvent::synthNoteOn:          keyBrd->pianoPad->showKey (d1 - baseNote, d2); break;
        case PackedMidiEvent::synthController:      handleSynthController (d1, d2); break;
        case PackedMidiEvent::synthPitchBend:       keyBrd->pitchWheel->setValue (d1, false); break;
        // Parameter words use a different layout: the index is in bits 8 to 15 and the value in
        // bits 0 to 7. For example, word 0x2540 gives index 37 and value 64.
        case PackedMidiEvent::parameterChanged:     handleParameterEvent ((word >> 8) & 0xff, word & 0xff); break;
        case PackedMidiEvent::editBufferReloaded:   refreshProgramDisplay(); break;
        case PackedMidiEvent::sysexReceived:        editorPanel->midiLed->setLit (true); break;
        case PackedMidiEvent::editBufferDumpTaken:  showStatusText (onlineText); break;
        case PackedMidiEvent::editBufferRequested:  showStatusText (offlineText); break;
        case PackedMidiEvent::bankReceiveFinished:  finishTransfer(); break;
        // This uses the same 8-bit split as parameter words.
        case PackedMidiEvent::bankProgramStored:    showTransferProgress ((word >> 8) & 0xff, word & 0xff); break;
        // The grid is refilled with the view it last showed, so received programs appear in it.
        case PackedMidiEvent::bankReceiveEnded:     showBankInGrid (bankComp->viewMode, bankComp->viewValue); break;
        default: break;
    }
}

void MainComp::handleHostMidiEvent (juce::int32 word)
{
    const auto d1 = firstDataByte (word), d2 = secondDataByte (word);
    const int baseNote = model.keyboardBaseNote;

    switch (PackedMidiEvent::kindOf (word))
    {
        case PackedMidiEvent::hostController:   handleHostController (d1, d2); break;
        case PackedMidiEvent::hostNoteOn:       keyBrd->pianoPad->showKey (d1 - baseNote, d2); break;
        case PackedMidiEvent::hostNoteOff:      keyBrd->pianoPad->clearKey (d2 - baseNote); break;
        case PackedMidiEvent::hostPitchBend:    keyBrd->pitchWheel->setValue (d1, false); break;
        default: break;
    }
}

void MainComp::handleSynthController (int controller, int value)
{
    if (takenByWheelOrBankSelect (*keyBrd, controller, value))
        return;

    // A controller assigned to no touch output shows nowhere.
    if (const auto output = touchOutputOf (model, controller); output >= 0)
    {
        editorPanel->touchReadout->showValue (value, output);
        showTouchValue (output, value);
    }
}

void MainComp::handleHostController (int controller, int value)
{
    if (takenByWheelOrBankSelect (*keyBrd, controller, value))
        return;

    // The host's own controllers only show in the read-out: the pad follows the synthesizer.
    const auto output = touchOutputOf (model, controller);

    // The X line also names the controller, marked with "*". For example, controller 74 with value
    // 100 reads "*74 | 100".
    if (output == touchX)
        editorPanel->touchReadout->setFirstText ("*" + juce::String (controller) + " | " + juce::String (value));
    else if (output >= 0)
        editorPanel->touchReadout->showValue (value, output);
}

void MainComp::handleParameterEvent (int valueIndex, int value)
{
    // Indices are matched in this order: editor knobs, then the keyboard's two switches, then the
    // four touch values.
    if (valueIndex >= EditorPanel::firstLiveControl && valueIndex <= EditorPanel::lastLiveControl)
    {
        showControlValue (*editorPanel->controls[valueIndex], value);
    }
    else if (valueIndex == keyBrd->releaseSwitch->paramIndex)
    {
        showControlValue (*keyBrd->releaseSwitch, value);
    }
    else if (valueIndex == keyBrd->glideSwitch->paramIndex)
    {
        showControlValue (*keyBrd->glideSwitch, value);
    }
    else if (valueIndex >= touchXValue && valueIndex <= touchXValue + touchGate)
    {
        // For example, index touchXValue + 2 gives output 2, which is touchA.
        const auto output = valueIndex - touchXValue;

        if (output == touchX)
            editorPanel->touchReadout->setFirstText (juce::String (value));
        else
            editorPanel->touchReadout->showValue (value, output);

        showTouchValue (output, value);
    }
}

void MainComp::showTouchValue (int output, int value)
{
    // The value is stored in the program for every output. Only X and Y move the pad, and the axis
    // not being changed is passed as -1.
    model.setProgramValue (touchXValue + output, value);

    if (output != touchX && output != touchY)
        return;

    auto& pad = *editorPanel->touchPad;
    pad.crossHairShown = true;
    pad.setValues (output == touchX ? value : -1, output == touchY ? value : -1);
}

//==============================================================================
void MainComp::showControlValue (StsCont& control, int value)
{
    control.setValueAndText (value, parameterText (control.displayParam, value));

    // The advanced panel's envelope editors follow the envelope knobs.
    constexpr int filterAttack = 37, volumeAttack = 41, volumeRelease = 44;
    const auto index = control.paramIndex;

    // Indices 37 to 40 drive the filter envelope and 41 to 44 the volume envelope, each taking the
    // stage (index − 37) % 4. For example, index 42 sets stage 1 of the volume envelope, and 39
    // sets stage 2 of the filter envelope.
    if (index >= filterAttack && index <= volumeRelease)
    {
        auto& envelope = index < volumeAttack ? *advCont->filterEnvelope : *advCont->volumeEnvelope;
        envelope.setStage ((index - filterAttack) % 4, value);
    }
}

void MainComp::refreshProgramDisplay()
{
    const auto& editBuffer = model.getEditHolder();
    const auto values = editBuffer.getEditProgram();
    const auto category = ProgramLayout::valueAt (values, ProgramLayout::categoryIndex);

    editorPanel->lcd->setAll (model.currentBank, model.currentProgram, category,
                              editBuffer.getEditBufferName(), categoryName (category));

    // The assignments are taken from the new program, so touchOutputOf maps later controller
    // events by this program's assignments.
    model.setAssignableControllers (values);
    editorPanel->setValues (values);
    advCont->setValues (values);

    // The keyboard's switches are set here separately from the editor and advanced panels, which
    // are filled from the same values just above.
    for (auto* knob : { keyBrd->releaseSwitch.get(), keyBrd->glideSwitch.get() })
    {
        knob->value = -1;
        showControlValue (*knob, ProgramLayout::valueAt (values, knob->paramIndex));
    }
}
