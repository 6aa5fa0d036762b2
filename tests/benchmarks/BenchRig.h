#pragma once

#include "KorvexAudioProcessor.h"
#include "SimulatedSynth.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

/** The plug-in with its ports on the simulated synthesizer, for the benchmarks. */
struct BenchRig
{
    BenchRig()
    {
        devices.inputs.add ({ "Bench In", "in" });
        devices.outputs.add ({ "Bench Out", "out" });

        juce::MemoryOutputStream names;
        names << "Bench In" << (char) 0x0f << "Bench Out" << (char) 0x10 << "NONE" << (char) 0x11;
        const auto file = MidiCntrState::getPortsSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (names.getData(), names.getDataSize());

        processor = std::make_unique<KorvexAudioProcessor> (devices);
    }

    ~BenchRig()   { processor.reset(); }

    /** Starts a receive of one bank as the editor does, with the model alone. */
    void startModelBankReceive (int bank)
    {
        auto& model = processor->getModel();
        model.transferMode = TransferMode::receiveBank;
        model.transferBank = bank;
        model.receivingBank = true;
        model.transferActive = true;
        model.sendBankSelect (model.midiChannel, bank);
        model.sendDumpRequest (MidiCntrState::programRequestType, 0);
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
    SimulatedSynth synth { devices, "out", "in" };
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
