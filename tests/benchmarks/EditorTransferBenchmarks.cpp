// How long a whole bank takes to arrive from a synthesizer that answers at once
// while the editor is open, next to the same receive driven by the model alone:
// the difference is what the editor adds (progress box, its updates, the finish).

#include "BenchRig.h"
#include "KorvexAudioProcessorEditor.h"
#include "MainComp.h"

namespace
{
    double nowMs()   { return juce::Time::getMillisecondCounterHiRes(); }

    /** The bank's receive by the model alone, from the first request to its end. */
    double answersAloneMs (BenchRig& bench, int bank)
    {
        const auto start = nowMs();
        bench.startModelBankReceive (bank);

        // Polled gently: a tight loop on the model's lock would slow the receive it times.
        while (! bench.takeEventsUntilReceiveEnds())
            std::this_thread::sleep_for (std::chrono::microseconds (50));

        return nowMs() - start;
    }

    /** The same receive started from the open editor, until its progress box is gone. */
    double withEditorOpenMs (BenchRig& bench, int bank)
    {
        auto& model = bench.processor->getModel();
        model.aboutShown = true;
        std::unique_ptr<juce::AudioProcessorEditor> editor (bench.processor->createEditor());
        auto& hub = *dynamic_cast<KorvexAudioProcessorEditor&> (*editor).getMainComp();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        const auto start = nowMs();
        hub.startBankTransfer (TransferMode::receiveBank, bank);

        while (hub.getProgressBox() != nullptr)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        return nowMs() - start;
    }

    void bankReceiveWithTheEditorOpen (benchmark::State& state)
    {
        BenchRig bench;
        double answersMs = 0.0, editorMs = 0.0;

        for (auto _ : state)
        {
            const auto alone = answersAloneMs (bench, 2);
            const auto withEditor = withEditorOpenMs (bench, 2);
            bench.synth.clearReceived();

            answersMs += alone;
            editorMs += withEditor;
            state.SetIterationTime (withEditor / 1000.0);
        }

        const auto iterations = (double) state.iterations();
        state.counters["answers_alone_ms"] = answersMs / iterations;
        state.counters["over_answers_ms"] = (editorMs - answersMs) / iterations;
    }
}

BENCHMARK (bankReceiveWithTheEditorOpen)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
