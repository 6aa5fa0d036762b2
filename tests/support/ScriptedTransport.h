#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** A host's transport played from a script, block by block, as a host that splits its
    blocks at tempo changes, relocations and the loop end plays it, and, when it has an
    audio buffer of its own, at the end of each such buffer. Alongside the blocks
    it works out, sample by sample in extended precision, where each timing clock of the
    24-per-quarter grid belongs: the first sample at which the song reaches it. */
class ScriptedTransport final
{
public:
    struct Loop
    {
        double start = 0.0, end = 0.0;   // no loop while end is not after start
    };

    /** A stretch of the script: tempo, play state and loop hold for its length. */
    struct Part
    {
        double seconds;
        double bpm = 120.0;
        bool playing = true;
        std::optional<double> locateTo {};   // where the song moves to as the part begins
        Loop loop {};
    };

    struct Block
    {
        juce::int64 start;   // the block's first sample, counted from the start of the run
        int numSamples;
        juce::AudioPlayHead::PositionInfo position;
    };

    struct IdealClock
    {
        juce::int64 sample, index;
    };

    using Player = std::function<void (const Block&)>;

    /** Blocks take their sizes from the pattern in turn, cut short where a part, the loop or
        a host buffer (of hostBufferSamples; 0 for none) ends. */
    ScriptedTransport (double sampleRate, std::vector<int> blockPattern, int hostBufferSamples = 0);

    /** Plays the script on from where the last one ended, handing each block to the player. */
    void play (const std::vector<Part>& script, const Player& player);

    const double sampleRate;
    const int hostBufferSamples;
    std::vector<IdealClock> idealClocks;

private:
    void playPart (const Part& part, const Player& player);

    std::vector<int> pattern;
    size_t nextBlockSize = 0;
    juce::int64 played = 0;
    long double song = 0.0L;           // quarter notes
    bool wasPlaying = false;
    juce::int64 nextIdealClock = 0;    // in the current stretch of continuous play
};

/** A message the synthesizer hears, on the run's sample count, in the order it is due. */
struct HeardMessage
{
    juce::int64 sample;
    std::vector<juce::uint8> bytes;
};

/** How a clock receiver fared against the host: it takes song position, continue, clock
    and stop in the order they are due, counts clocks only while running, and is compared
    at every clock it counts with the clock the host has reached. */
struct ClockReport
{
    size_t idealClocks = 0, heardClocks = 0;
    double worstErrorSamples = 0.0;   // of each clock against the ideal one it stands for, in order
    double smallestErrorSamples = 0.0, largestErrorSamples = 0.0;   // signed: late is positive
    double lastErrorSamples = 0.0;    // of the last clock both have: the drift over the run
    int receiverOffByATick = 0;       // counted clocks at which the receiver's count was not the host's
    int receiverClocksCounted = 0;
    juce::StringArray faults;         // the first few, readable

    /** Every clock within one sample, none missing or extra, the receiver never off and no fault. */
    bool isExact() const;
    juce::String describe() const;
};

ClockReport followClock (const std::vector<ScriptedTransport::IdealClock>& ideal, const std::vector<HeardMessage>& heard);
