#include "ScriptedHostRun.h"
#include "SimulatedSynth.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::String outputIdentifier = "scripted-host-out";
}

ScriptedHostRun::ScriptedHostRun (double rate, std::vector<int> blockPattern, int hostBufferSamples, int outputDelayMs)
    : sampleRate (rate),
      transport (rate, std::move (blockPattern), hostBufferSamples),
      delayMs (outputDelayMs),
      baseMs (std::floor (preciseNowMs()) - 3600.0 * 1000.0)   // an hour ago
{
    devices.outputs.add ({ "Scripted Host Out", outputIdentifier });
    devices.connectReceiver (outputIdentifier, [this] (const WireMessage& m)
    {
        const juce::ScopedLock sl (receivedLock);
        received.push_back (m);
    });

    processor = std::make_unique<KorvexAudioProcessor> (devices);
    auto& model = processor->getModel();
    model.selectOutputPort (1);
    model.clockOutput = true;
    model.setOutputDelays (0, { delayMs, delayMs, delayMs, delayMs, delayMs, delayMs, delayMs });

    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (rate, 512);
    processor->prepareToPlay (rate, 512);
}

ScriptedHostRun::~ScriptedHostRun()
{
    processor->releaseResources();
    processor->setPlayHead (nullptr);

    // The settings file outlives the run: leave no delay in it for whoever comes next.
    processor->getModel().setOutputDelays (0, { 0, 0, 0, 0, 0, 0, 0 });
    processor.reset();
    devices.connectReceiver (outputIdentifier, {});
}

double ScriptedHostRun::startMsOf (juce::int64 sample) const noexcept
{
    return baseMs + (double) sample * 1000.0 / sampleRate;
}

void ScriptedHostRun::play (const std::vector<ScriptedTransport::Part>& script)
{
    juce::AudioBuffer<float> audio (2, 0);
    juce::MidiBuffer midi;

    transport.play (script, [&] (const ScriptedTransport::Block& block)
    {
        playHead.position = block.position;
        audio.setSize (2, block.numSamples, false, false, true);
        const auto buffer = transport.hostBufferSamples;
        const auto arrivedMs = startMsOf (buffer > 0 ? block.start - block.start % buffer : block.start);
        devices.holdMillisecondCounter (arrivedMs);

        processor->processBlock (audio, midi);
        blocks.push_back ({ arrivedMs, block.start, block.numSamples });
        midi.clear();

        // Faster than real time, the host gives the sending thread the time a real host
        // leaves it: what waits is what the held counter has not reached yet.
        waitUntil ([&ports = processor->getModel().getPorts()] { return ports.getNumMessagesWaiting() < 1000; }, 30000);
    });
}

std::vector<WireMessage> ScriptedHostRun::waitForEverything()
{
    // With the counter running again everything is long due and goes out at once.
    devices.holdMillisecondCounter (std::numeric_limits<double>::quiet_NaN());
    waitUntil ([this] { return processor->getModel().getPorts().getNumMessagesWaiting() == 0; }, 30000);

    const juce::ScopedLock sl (receivedLock);
    return received;
}

std::vector<HeardMessage> ScriptedHostRun::heard()
{
    // Each block's messages are queued at once, in the order the block made them; the
    // blocks of one host buffer arrive at the same time, one after another.
    auto messages = waitForEverything();
    std::stable_sort (messages.begin(), messages.end(), [] (const WireMessage& a, const WireMessage& b)
    {
        return a.queuedAtMs < b.queuedAtMs || (a.queuedAtMs == b.queuedAtMs && a.dueMs < b.dueMs);
    });
    std::vector<HeardMessage> result;

    for (const auto& m : messages)
    {
        const auto sample = (m.dueMs - delayMs - baseMs) * sampleRate / 1000.0;
        const auto* bytes = static_cast<const juce::uint8*> (m.bytes.getData());
        result.push_back ({ std::llround (sample), { bytes, bytes + m.bytes.getSize() } });
    }

    return result;
}

int ScriptedHostRun::messagesOutsideTheirBlock()
{
    int outside = 0;

    for (const auto& m : waitForEverything())
    {
        // The blocks of one host buffer arrive together: the message came with one of them.
        const auto blockStartMs = m.dueMs - delayMs - m.samplePosition * 1000.0 / sampleRate;
        auto sent = std::lower_bound (blocks.begin(), blocks.end(), m.queuedAtMs,
                                      [] (const PlayedBlock& b, double ms) { return b.arrivedMs < ms; });
        bool inside = false;

        for (; sent != blocks.end() && sent->arrivedMs == m.queuedAtMs && ! inside; ++sent)
            inside = std::abs (blockStartMs - startMsOf (sent->start)) <= 500.0 / sampleRate
                  && (m.samplePosition == 0 || m.samplePosition < sent->numSamples);

        if (! inside)
            ++outside;
    }

    return outside;
}
