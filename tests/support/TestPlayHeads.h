#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host transport that reports whatever position a test last gave it. */
struct ScriptedPlayHead final : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override   { return position; }

    PositionInfo position;
};

/** A host transport playing round a loop that starts at song position 0; it moves on
    by each block it is told about. Audio thread only. */
struct LoopingPlayHead final : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setIsLooping (true);
        info.setLoopPoints (LoopPoints { 0.0, loopEnd });
        return info;
    }

    void advance (int numSamples, double sampleRate)
    {
        if (! playing)
            return;

        ppq += numSamples * bpm / 60.0 / sampleRate;

        if (ppq >= loopEnd)
            ppq -= loopEnd;
    }

    double bpm = 120.0, ppq = 0.0, loopEnd = 4.0;
    bool playing = true;
};
