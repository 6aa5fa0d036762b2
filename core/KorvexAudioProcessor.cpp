/*
 * Connects the host to the synthesizer model. Host parameter reads and writes map onto program
 * values for sound parameters and onto the atomic performanceValues cache for the rest, and each
 * real change is posted to the model. Changes coming back from the model's handler are drained in
 * changeListenerCallback and reported to the host inside parameter gestures: performance gestures
 * close at once, sound gestures stay open until a timer finds gestureCloseDelayMs without a new
 * sound change. processBlock hands the host's MIDI to the model and records the play-head position
 * for the block.
 */
#include "KorvexAudioProcessor.h"
#include "KorvexAudioProcessorEditor.h"

#include <cmath>

namespace
{
    /** The host's normalised value times the maximum, to the nearest integer, halves to even. */
    int toInteger (float normalisedValue, int maximum) noexcept
    {
        // E.g. with maximum 5, a value of 0.5 gives 2.5, which becomes 2 rather than 3.
        return (int) std::nearbyint ((float) maximum * normalisedValue);
    }

    // How long a sound-parameter gesture stays open after its last change.
    constexpr int gestureCloseDelayMs = 200;
}

KorvexAudioProcessor::KorvexAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                       .withOutput ("Output", juce::AudioChannelSet::stereo()))
{
    model.getHandlerComp().addChangeListener (this);

    for (auto& value : performanceValues)
        value = 0;

    performanceValues[64] = 100;   // controller 7, the volume

    clockBuffer.ensureSize (2048);

    int displayWidth = 0;

    // Without a primary display the width stays 0, which picks the smallest size.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayWidth = display->userArea.getWidth();

    const auto size = initialEditorSize (displayWidth);
    editorWidth = size.getWidth();
    editorHeight = size.getHeight();

    setLatencySamples (0);
}

KorvexAudioProcessor::~KorvexAudioProcessor()
{
    stopTimer();
    model.getHandlerComp().removeChangeListener (this);
}

// Picks the largest of five sizes that the display width allows; e.g. a width of 1200 falls in
// 1160..1289 and gives 1279 by 628.
juce::Rectangle<int> KorvexAudioProcessor::initialEditorSize (int displayWidth) noexcept
{
    if (displayWidth < 1030) return { 978, 480 };
    if (displayWidth < 1160) return { 1128, 554 };
    if (displayWidth < 1290) return { 1279, 628 };
    if (displayWidth < 1410) return { 1354, 665 };
    return { 1505, 739 };
}

//==============================================================================
void KorvexAudioProcessor::updateSampleRateIndex (int sampleRate)
{
    // The rate and its table index are set together so they never disagree.
    model.sampleRate = (double) sampleRate;
    model.sampleRateIndex = DelayTable::sampleRateIndexFor (sampleRate);
}

void KorvexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    updateSampleRateIndex ((int) sampleRate);
    model.blockSize = samplesPerBlock;

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    {
        const juce::ScopedLock sl (clockLock);
        // The clock follows the model's clockOutput setting; clockLock guards the clock while it
        // is changed.
        clock.enabled = model.clockOutput;
    }

    model.clearNoteState();
}

void KorvexAudioProcessor::releaseResources()
{
    {
        const juce::ScopedLock sl (clockLock);
        clock.enabled = model.clockOutput;
    }

    model.clearNoteState();
}

bool KorvexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void KorvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto rate = (int) getSampleRate();

    // Checked every block, since a host may change the rate without calling prepareToPlay again.
    if (model.sampleRate != (double) rate)
        updateSampleRateIndex (rate);

    model.blockSize = numSamples;

    model.processHostMidi (midi, numSamples, rate);

    // With the stereo-in, stereo-out layout this loop clears nothing.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    auto* host = getPlayHead();
    const auto position = host != nullptr ? host->getPosition() : juce::nullopt;
    // Without a play head or position a default PositionInfo is stored.
    positionInfo = position.orFallback (juce::AudioPlayHead::PositionInfo {});
    positionSamples = numSamples;
}

juce::AudioProcessorEditor* KorvexAudioProcessor::createEditor()
{
    return new KorvexAudioProcessorEditor (*this);
}

//==============================================================================
int KorvexAudioProcessor::getCurrentProgram()
{
    return model.hostProgram;
}

void KorvexAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return;

    model.hostProgram = index;
    model.getEditHolder().loadProgramToEditBuffer (index);
    // Tells the model's listeners that the edit buffer now holds the new program.
    model.postPackedEvent (PackedMidiEvent::make (PackedMidiEvent::editBufferReloaded, 0));
}

const juce::String KorvexAudioProcessor::getProgramName (int index)
{
    return model.getEditHolder().getProgramName (index);
}

void KorvexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    model.getEditHolder().setProgramName (index, newName);
}

void KorvexAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void KorvexAudioProcessor::setStateInformation (const void*, int) {}

//==============================================================================
float KorvexAudioProcessor::getParameter (int index)
{
    // Turns the stored integer back into 0..1 by dividing by the parameter's maximum: sound
    // parameters read the program value, others the performance cache, where negative values and
    // untracked indices read as 0. E.g. 64 with maximum 127 gives about 0.504.
    const auto maximum = model.getParameterMax (index);

    if (index < 0 || maximum <= 0)
        return 0.0f;

    const auto value = index >= HostParameter::numSoundParams
                           ? (juce::isPositiveAndBelow (index, numTrackedIndices) ? juce::jmax (0, performanceValues[(size_t) index].load()) : 0)
                           : model.getProgramValue (model.hostToValueIndex (index));

    // The bank may hold 7 ("H-XL") internally; the host only ever sees 0..1.
    return juce::jmin (1.0f, (float) value / (float) maximum);
}

void KorvexAudioProcessor::setParameter (int index, float newValue)
{
    // NaN is rejected first because the clamps below compare it false and would let it through.
    if (! juce::isPositiveAndBelow (index, HostParameter::numParameters) || std::isnan (newValue))
        return;

    const auto maximum = model.getParameterMax (index);
    const auto highest = index == HostParameter::bank ? HostParameter::highestBank : maximum;
    // The input is clamped to -1..2 before scaling, the result to 0..highest. E.g. maximum 127 and
    // 0.25 give 31.75, stored as 32.
    const auto value = juce::jlimit (0, highest, toInteger (juce::jlimit (-1.0f, 2.0f, newValue), maximum));

    if (index < HostParameter::numSoundParams)
    {
        const auto valueIndex = model.hostToValueIndex (index);

        // An unchanged value posts nothing, so a host echoing a value back causes no second post.
        if (value == model.getProgramValue (valueIndex))
            return;

        model.setProgramValue (valueIndex, value);
        model.postPackedEvent (PackedMidiEvent::makeParameterChange (valueIndex, value));
        return;
    }

    // exchange stores the new value and returns the old one, so the model hears only of a real
    // change.
    if (performanceValues[(size_t) index].exchange (value) != value)
        model.sendPerformanceParameter (index, value);
}

//==============================================================================
void KorvexAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &model.getHandlerComp())
        return;

    for (const auto& change : model.getHandlerComp().takeChanges())
    {
        // Every drained value is applied, even one equal to the value held.
        if (juce::isPositiveAndBelow (change.hostIndex, numTrackedIndices) && change.hostIndex >= HostParameter::numSoundParams)
            performanceValues[(size_t) change.hostIndex] = forgottenValue;

        notifyHostOfParameterChange (change.hostIndex, change.value);
    }
}

// Wraps a change in a host gesture: opens it if closed, applies the value through setParameter and
// reports the clamped value. A run of sound edits shares one gesture, because each edit restarts
// the timer.
void KorvexAudioProcessor::notifyHostOfParameterChange (int index, float normalisedValue)
{
    if (! juce::isPositiveAndBelow (index, HostParameter::numParameters))
        return;

    beginParameterGestureIfClosed (index);

    setParameter (index, normalisedValue);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    sendParamChangeMessageToListeners (index, juce::jlimit (0.0f, 1.0f, normalisedValue));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    if (index >= HostParameter::numSoundParams)
    {
        endParameterGestureIfOpen (index);
        return;
    }

    // The same index may be queued many times; closing checks gestureOpen, so repeats do nothing.
    gestureCloseQueue.add (index);
    lastSoundChangeMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (gestureCloseDelayMs);
}

void KorvexAudioProcessor::timerCallback()
{
    // JUCE's timer thread counts from its own last wake-up, so a restarted timer can
    // fire early: wait out the rest of the delay before closing.
    const auto remainingMs = gestureCloseDelayMs - (juce::Time::getMillisecondCounterHiRes() - lastSoundChangeMs);

    // E.g. a callback 150 ms after the last change sees 50 ms remaining and rearms the timer for
    // 50 ms.
    if (remainingMs >= 1.0)
    {
        startTimer ((int) std::ceil (remainingMs));
        return;
    }

    // The timer is rearmed rather than stopped, so it keeps firing; with an empty queue those
    // calls close nothing.
    startTimer (gestureCloseDelayMs);

    for (auto index : gestureCloseQueue)
        endParameterGestureIfOpen (index);

    gestureCloseQueue.clearQuick();
}

void KorvexAudioProcessor::beginParameterGestureIfClosed (int index)
{
    // exchange returns the old flag, so begin is sent only on a closed-to-open change and end only
    // on open-to-closed; the host never sees nested or unmatched gestures.
    if (std::exchange (gestureOpen[(size_t) index], true))
        return;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    beginParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void KorvexAudioProcessor::endParameterGestureIfOpen (int index)
{
    if (! std::exchange (gestureOpen[(size_t) index], false))
        return;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
