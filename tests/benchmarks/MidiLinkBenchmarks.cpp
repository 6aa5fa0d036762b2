// How fast the MIDI link is, against the simulated synthesizer behind virtual ports:
// from a host parameter change to its bytes written to the output, and a whole bank
// received from a synthesizer that answers at once.

#include "BenchRig.h"

namespace
{
    double percentile (std::vector<double> values, double fraction)
    {
        std::sort (values.begin(), values.end());
        return values[(size_t) (fraction * (double) (values.size() - 1))];
    }

    void setParameterToWritten (benchmark::State& state)
    {
        BenchRig bench;
        auto& model = bench.processor->getModel();
        std::vector<double> latenciesNs;
        int step = 0;

        for (auto _ : state)
        {
            bench.synth.clearReceived();
            const auto value = (float) (step++ % 200 + 20) / 255.0f;

            const auto start = preciseNowMs();
            bench.processor->setParameter (15, value);

            // Both controllers of the pair, so that none is left over for the next round.
            std::vector<WireMessage> received;

            while ((received = bench.synth.getReceived()).size() < 2)
                std::this_thread::yield();

            const auto latencyMs = received.front().deliveredAtMs - start;
            latenciesNs.push_back (latencyMs * 1.0e6);
            state.SetIterationTime (latencyMs / 1000.0);

            if (step % 1000 == 0)
                model.takeEvents();
        }

        state.counters["median_ns"] = percentile (latenciesNs, 0.5);
        state.counters["p99_ns"] = percentile (latenciesNs, 0.99);
    }

    void receiveWholeBank (benchmark::State& state)
    {
        BenchRig bench;
        auto& model = bench.processor->getModel();

        for (auto _ : state)
        {
            model.takeEvents();
            const auto start = juce::Time::getMillisecondCounterHiRes();

            bench.startModelBankReceive (1);

            while (! bench.takeEventsUntilReceiveEnds())
                std::this_thread::yield();

            state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
            bench.synth.clearReceived();
        }
    }
}

BENCHMARK (setParameterToWritten)->UseManualTime()->Iterations (20000)->Unit (benchmark::kMicrosecond);
BENCHMARK (receiveWholeBank)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
