#include "audio/KorvexAudioProcessor.h"
#include "audio/MidiClockGenerator.h"
#include "model/ParameterText.h"

#ifndef KORVEX_CONTROL_BUILD
 #error "The processor is built once per plug-in, by korvex_add_build_variant"
#endif

#include <cmath>
#include <cstring>

namespace
{
    /** The host's normalised value times the maximum, to the nearest integer, halves to even. */
    int toInteger (float normalisedValue, int maximum) noexcept
    {
        return (int) std::nearbyint ((float) maximum * normalisedValue);
    }

    constexpr int gestureCloseDelayMs = 200;

    // Room for the clock and the forwarded MIDI of a busy block, so the audio thread does not allocate.
    constexpr size_t synthMidiBytesReserved = 16384;

    /** The two chunks the host keeps in its project: a marker text, a version text
        and the data. Nothing else is stored, so the size is the only check of length. */
    struct ChunkFormat
    {
        const char* marker;
        size_t dataBytes;

        size_t markerBytes() const noexcept   { return std::strlen (marker); }
        size_t headerBytes() const noexcept   { return markerBytes() + std::strlen (version); }
        size_t totalBytes() const noexcept    { return headerBytes() + dataBytes; }

        void write (juce::MemoryBlock& destData, const juce::MemoryBlock& data) const
        {
            jassert (data.getSize() == dataBytes);

            juce::MemoryOutputStream out (destData, true);
            out.write (marker, markerBytes());
            out.write (version, std::strlen (version));
            out << data;
        }

        /** The data of a chunk that is long enough and begins with the marker; the
            version text is not compared. Null for anything else. */
        const void* read (const void* chunk, int sizeInBytes) const noexcept
        {
            if (chunk == nullptr || sizeInBytes < 0 || (size_t) sizeInBytes < totalBytes()
                 || std::memcmp (chunk, marker, markerBytes()) != 0)
                return nullptr;

            return static_cast<const char*> (chunk) + headerBytes();
        }

        static constexpr const char* version = "Version100";
    };

    const ChunkFormat bankChunk    { "OrvalenPluginBank", (size_t) ProgramLayout::bankImageBytes };
    const ChunkFormat programChunk { "OrvalenPluginSettings", (size_t) ProgramLayout::recordBytes };

    /** Follows the bank chunk's defined bytes: the host program that was current, so
        that a project comes back with the sound it was saved with. A reader of the
        plain format takes only the bytes before it, and an older chunk has none. */
    namespace CurrentProgramTrailer
    {
        constexpr char marker[] = "HostProgram";
        constexpr size_t markerBytes = sizeof (marker) - 1;

        void append (juce::MemoryBlock& destData, int program)
        {
            destData.append (marker, markerBytes);
            const auto byte = (juce::uint8) program;
            destData.append (&byte, 1);
        }

        /** The program a bank chunk names after its defined bytes; -1 when it names none. */
        int read (const void* chunk, int sizeInBytes) noexcept
        {
            const auto start = bankChunk.totalBytes();

            if (sizeInBytes < 0 || (size_t) sizeInBytes < start + markerBytes + 1)
                return -1;

            const auto* trailer = static_cast<const char*> (chunk) + start;
            const int program = (juce::uint8) trailer[markerBytes];

            return std::memcmp (trailer, marker, markerBytes) == 0 && program < ProgramLayout::programsPerBank ? program : -1;
        }
    }
}

/** The instrument's MIDI clock. Its lock keeps prepare and release, on the host's
    dispatcher thread, from changing the enabled flag while a block generates. */
struct KorvexAudioProcessor::ClockSource
{
    MidiClockGenerator generator;
    AudioThreadCriticalSection lock;
};

KorvexAudioProcessor::KorvexAudioProcessor (MidiDeviceLayer& deviceLayer)
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                       .withOutput ("Output", juce::AudioChannelSet::stereo())),
      model (deviceLayer, KORVEX_CONTROL_BUILD ? MidiCntrState::MidiPath::control : MidiCntrState::MidiPath::instrument)
{
    model.getHandlerComp().addChangeListener (this);

    for (auto& value : performanceValues)
        value = 0;

    performanceValues[64] = 100;   // controller 7, the volume

   #if ! KORVEX_CONTROL_BUILD
    clock = std::make_unique<ClockSource>();
   #endif

    synthMidi.ensureSize (synthMidiBytesReserved);
    setLatencySamples (0);
}

KorvexAudioProcessor::~KorvexAudioProcessor()
{
    stopTimer();
    model.getHandlerComp().removeChangeListener (this);
}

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
    model.sampleRate = (double) sampleRate;
    model.sampleRateIndex = DelayTable::sampleRateIndexFor (sampleRate);
}

void KorvexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    updateSampleRateIndex ((int) sampleRate);
    model.blockSize = samplesPerBlock;

    if (getLatencySamples() != 0)
        setLatencySamples (0);

    takeClockSetting();
    model.clearNoteState();
}

void KorvexAudioProcessor::releaseResources()
{
    takeClockSetting();

    // No block follows until the host resumes: nothing else would end the notes it left sounding.
    model.getPorts().endAudioBlockNotes (model.getOutputDelayMs());
    model.clearNoteState();
}

void KorvexAudioProcessor::takeClockSetting()
{
    if (clock == nullptr)
        return;

    const AudioThreadCriticalSection::ScopedLockType sl (clock->lock);
    clock->generator.enabled = model.clockOutput;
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

    if (model.sampleRate != (double) rate)
        updateSampleRateIndex (rate);

    model.blockSize = numSamples;

    synthMidi.clear();

   #if ! KORVEX_CONTROL_BUILD
    if (model.getPorts().isOutputOpen())
    {
        // The clock of this block comes from where the host's transport stands at its first sample.
        auto* host = getPlayHead();
        const auto hostPosition = host != nullptr ? host->getPosition() : juce::nullopt;
        const auto position = hostPosition.orFallback (juce::AudioPlayHead::PositionInfo {});
        const AudioThreadCriticalSection::ScopedLockType sl (clock->lock);
        auto& generator = clock->generator;

        if (model.getPorts().takeClockResendRequest())
            generator.resendPosition();

        generator.generate (position, synthMidi, numSamples, model.sampleRate);

        if (! synthMidi.isEmpty())
        {
            generator.enabled = model.clockOutput;

            if (! generator.enabled)
                synthMidi.clear();
        }
    }
   #endif

    // The block's clock and forwarded MIDI leave together, so that they share one start
    // on the output's timeline; at the same sample the clock's messages go first.
    model.processHostMidi (midi, numSamples, synthMidi);
    model.getPorts().sendAudioBlock (synthMidi, numSamples, model.getOutputDelayMs(), model.sampleRate);

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);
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

    if (! model.hostSlotOpen)
    {
        model.loadCurrentProgram();
        return;
    }

    {
        const juce::ScopedLock sl (getCallbackLock());
        commandBytes.add (showHostProgramCommand);
    }

    sendChangeMessage();
}

const juce::String KorvexAudioProcessor::getProgramName (int index)
{
    return model.getEditHolder().getProgramName (index);
}

void KorvexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (model.hostSlotOpen || ! juce::isPositiveAndBelow (index, getNumPrograms()))
        return;

    model.getEditHolder().setProgramName (index, newName);
    model.hostProgram = index;
    model.loadCurrentProgram();
}

juce::Array<juce::uint8> KorvexAudioProcessor::takeCommandBytes()
{
    const juce::ScopedLock sl (getCallbackLock());
    juce::Array<juce::uint8> commands (commandBytes);
    commandBytes.clearQuick();
    return commands;
}

void KorvexAudioProcessor::storeEditBufferInHostProgram()
{
    model.getEditHolder().storeEditBuffer (model.hostProgram);
}

void KorvexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The edited sound goes into its host program first, or a saved project would lose it.
    storeEditBufferInHostProgram();
    bankChunk.write (destData, model.getEditHolder().getBankImage());
    CurrentProgramTrailer::append (destData, model.hostProgram);
}

void KorvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto* image = bankChunk.read (data, sizeInBytes);

    if (image == nullptr)
        return;

    model.getEditHolder().setBankImage (image, bankChunk.dataBytes);

    if (const auto program = CurrentProgramTrailer::read (data, sizeInBytes); program >= 0)
        model.hostProgram = program;

    // Whatever the host selects before or after, the synthesizer sounds as when the project was saved.
    model.loadCurrentProgram();
}

void KorvexAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    storeEditBufferInHostProgram();
    programChunk.write (destData, model.getEditHolder().getProgramBytes (model.hostProgram));
}

void KorvexAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const auto* record = programChunk.read (data, sizeInBytes);

    if (record == nullptr)
        return;

    model.getEditHolder().setProgramBytes (model.hostProgram, record, programChunk.dataBytes);
    model.loadCurrentProgram();
}

//==============================================================================
float KorvexAudioProcessor::getParameter (int index)
{
    const auto maximum = model.getParameterMax (index);

    if (index < 0 || maximum <= 0)
        return 0.0f;

    const auto value = index >= HostParameter::numSoundParams ? heldPerformanceValue (index)
                                                              : model.getProgramValue (model.hostToValueIndex (index));

    // The bank may hold 7 ("H-XL") internally; the host only ever sees 0..1.
    return juce::jmin (1.0f, (float) value / (float) maximum);
}

void KorvexAudioProcessor::setParameter (int index, float newValue)
{
    applyParameter (index, newValue, MidiCntrState::ValueSource::host);
}

void KorvexAudioProcessor::applyParameter (int index, float newValue, MidiCntrState::ValueSource source)
{
    if (! juce::isPositiveAndBelow (index, HostParameter::numParameters) || std::isnan (newValue))
        return;

    // A bank above 7 passes as it is, so that what it selects is nothing.
    const auto maximum = model.getParameterMax (index);
    const auto highest = index == HostParameter::bank ? 127 : maximum;
    const auto value = juce::jlimit (0, highest, toInteger (juce::jlimit (-1.0f, 2.0f, newValue), maximum));

    if (index < HostParameter::numSoundParams)
    {
        const auto valueIndex = model.hostToValueIndex (index);

        if (value == model.getProgramValue (valueIndex))
            return;

        model.setProgramValue (valueIndex, value);
        model.sendParameterToSynth (valueIndex, value);
        model.postPackedEvent (PackedMidiEvent::makeParameterChange (valueIndex, value));
        return;
    }

    if (performanceValues[(size_t) index].exchange (value) != value)
        model.sendPerformanceParameter (index, value, source);
}

int KorvexAudioProcessor::heldPerformanceValue (int index) const noexcept
{
    // A forgotten value reads as 0 until the drain applies the new one.
    return juce::isPositiveAndBelow (index, numTrackedIndices) ? juce::jmax (0, performanceValues[(size_t) index].load()) : 0;
}

const juce::String KorvexAudioProcessor::getParameterName (int index)
{
    return index < HostParameter::numSoundParams ? hostParameterName (index)
                                                 : getControllerParameterName (index);
}

const juce::String KorvexAudioProcessor::getParameterText (int index)
{
    if (index < 0)
        return {};

    if (index < HostParameter::numSoundParams)
        return parameterText (model.getParameterTextKind (index), model.getProgramValue (model.hostToValueIndex (index)));

    const auto bank = heldPerformanceValue (HostParameter::bank);

    if (index == HostParameter::program)
    {
        const auto program = heldPerformanceValue (HostParameter::program);
        const auto* source = model.getBank (bank);
        return programParameterText (bank, program, source != nullptr ? source->getProgramName (program) : juce::String());
    }

    if (index == HostParameter::bank)
        return bankParameterText (bank);

    return juce::String (heldPerformanceValue (index));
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

void KorvexAudioProcessor::notifyHostOfParameterChange (int index, float normalisedValue)
{
    if (! juce::isPositiveAndBelow (index, HostParameter::numParameters))
        return;

    beginParameterGestureIfClosed (index);

    applyParameter (index, normalisedValue, MidiCntrState::ValueSource::plugIn);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    sendParamChangeMessageToListeners (index, juce::jlimit (0.0f, 1.0f, normalisedValue));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    if (index >= HostParameter::numSoundParams)
    {
        endParameterGestureIfOpen (index);
        return;
    }

    gestureCloseQueue.add (index);
    lastSoundChangeMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (gestureCloseDelayMs);
}

void KorvexAudioProcessor::timerCallback()
{
    // JUCE's timer thread counts from its own last wake-up, so a restarted timer can
    // fire early: wait out the rest of the delay before closing.
    const auto remainingMs = gestureCloseDelayMs - (juce::Time::getMillisecondCounterHiRes() - lastSoundChangeMs);

    if (remainingMs >= 1.0)
    {
        startTimer ((int) std::ceil (remainingMs));
        return;
    }

    startTimer (gestureCloseDelayMs);

    for (auto index : gestureCloseQueue)
        endParameterGestureIfOpen (index);

    gestureCloseQueue.clearQuick();
}

void KorvexAudioProcessor::beginParameterGestureIfClosed (int index)
{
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
