#pragma once

#include "audio/KorvexAudioProcessor.h"
#include "LinkSetup.h"
#include "SimulatedSynth.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

/** The plug-in with its ports on the simulated synthesizer, for the benchmarks. */
struct BenchRig
{
    BenchRig()
    {
        SynthPorts::addTo (devices);
        processor = std::make_unique<KorvexAudioProcessor> (devices);
    }

    /** Starts a receive of one bank as the editor does, with the model alone. */
    void startModelBankReceive (int bank)
    {
        processor->getModel().startBankTransfer (TransferMode::receiveBank, bank);
    }

    /** Takes the model's events until the end of a bank receive is among them. */
    bool takeEventsUntilReceiveEnds()
    {
        for (auto word : processor->getModel().takeEvents())
            if (PackedMidiEvent::kindOf (word) == PackedMidiEvent::bankReceiveFinished)
                return true;

        return false;
    }

    VirtualMidiDevices devices;
    SimulatedSynth synth { devices, SynthPorts::outputIdentifier, SynthPorts::inputIdentifier };
    std::unique_ptr<KorvexAudioProcessor> processor;
};

/** Runs the benchmarks with JUCE's message manager on this thread and HOME in a
    temporary folder: the plug-in's data folder is never the user's own. */
inline int runBenchmarksInTemporaryHome (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    auto home = juce::File::createTempFile ("korvex-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::RunSpecifiedBenchmarks();
    }

    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
