#pragma once

#include <juce_core/juce_core.h>

/** The sound design of the factory programs: a table of sound archetypes, each
    varied deterministically into many named programs, laid out as the embedded
    series files. Shared by the generator and the tests that keep the committed
    files in step with it. Plain functions, any thread. */
namespace FactoryDesign
{
    /** The program values the design sets, by their index in a program record. */
    enum SoundValue
    {
        lfoRate = 17, glideRate, wheelAmount, pedalAmount, osc2Frequency, osc3Frequency,
        osc1Wave, osc2Wave, osc3Wave, filterSpacing, extAudioLevel,
        osc1Level, osc2Level, osc3Level, noiseLevel,
        filterCutoff, filterResonance, filterEnvAmount, filterKeyboardAmount, headphoneLevel,
        filterAttack, filterDecay, filterSustain, filterRelease,
        volumeAttack, volumeDecay, volumeSustain, volumeRelease, masterVolume,

        wheelDestination = 48,
        osc1Octave = 53, osc2Octave, osc3Octave,
        oscSync, osc3FM, osc3KeyboardOff, osc3LowRange,
        extAudioOn, osc1On, osc2On, osc3On, noiseOn,
        filterHighPass, envelopeGateExternal, releaseOn, glideOn,

        keyboardMode = 76,
        glideMode = 111
    };

    /** Octave switch positions by footage; the longer the pipe, the lower the pitch. */
    enum Footage { foot1 = 2, foot2 = 3, foot4 = 4, foot8 = 5 };

    /** The complete bytes of factory series 0..7, exactly as they are embedded;
        an empty block for any other number. */
    juce::MemoryBlock buildSeries (int series);

    /** The bank images of series 0, the banks every start loads, one after another
        as they are embedded ready to copy: each record taken into its slot as a dump. */
    juce::MemoryBlock buildStartUpBankImages();
}
