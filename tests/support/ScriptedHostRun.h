#pragma once

#include "audio/KorvexAudioProcessor.h"
#include "ScriptedTransport.h"
#include "TestPlayHeads.h"
#include "VirtualMidiDevices.h"

/** The plug-in, clock on, played by a scripted transport as a host plays it, with its
    MIDI output on a virtual port. The outputs' millisecond counter is held at each
    block's time on the run's sample count, long past, so that every message is due at
    a known time; a host with a buffer of its own hands over all the blocks of one
    buffer at its time. Once the counter runs again everything goes out at once.

    Message thread. */
class ScriptedHostRun final
{
public:
    ScriptedHostRun (double sampleRate, std::vector<int> blockPattern, int hostBufferSamples = 0, int outputDelayMs = 0);
    ~ScriptedHostRun();

    /** Plays the script on from where the last one ended. */
    void play (const std::vector<ScriptedTransport::Part>& script);

    /** Everything the synthesizer was sent, in the order it was sent, each message on the
        sample of the run at which it is due (the output delay taken off). */
    std::vector<HeardMessage> heard();

    /** The receiver's report over what the synthesizer was sent. */
    ClockReport follow()   { return followClock (transport.idealClocks, heard()); }

    /** Messages not due within the block that sent them, counted from its first sample. */
    int messagesOutsideTheirBlock();

    const double sampleRate;
    VirtualMidiDevices devices;
    std::unique_ptr<KorvexAudioProcessor> processor;

private:
    struct PlayedBlock
    {
        double arrivedMs;   // the counter while the block was played
        juce::int64 start;
        int numSamples;
    };

    std::vector<WireMessage> waitForEverything();
    double startMsOf (juce::int64 sample) const noexcept;

    ScriptedTransport transport;
    ScriptedPlayHead playHead;
    const int delayMs;
    const double baseMs;
    std::vector<PlayedBlock> blocks;
    juce::CriticalSection receivedLock;
    std::vector<WireMessage> received;
};
