#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

/** Stands in for the host: records what a processor tells it, in order and from
    any thread (values, and the beginnings and ends of change gestures), while it
    lives. */
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    struct Call
    {
        char what;   // 'b' gesture begins, 'v' value, 'e' gesture ends
        int index;
        float value;
        double timeMs;
    };

    explicit HostRecorder (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
    ~HostRecorder() override                                        { processor.removeListener (this); }

    std::vector<Call> calls() const
    {
        const juce::ScopedLock sl (lock);
        return recorded;
    }

    int count (char what) const
    {
        const auto all = calls();
        return (int) std::count_if (all.begin(), all.end(), [what] (const Call& c) { return c.what == what; });
    }

    /** True when the last value reported for the index is this one. */
    bool has (int index, float value) const
    {
        const auto all = calls();

        for (auto c = all.rbegin(); c != all.rend(); ++c)
            if (c->what == 'v' && c->index == index)
                return std::abs (c->value - value) < 1.0e-6f;

        return false;
    }

    /** True while a change gesture that began has not ended. */
    bool hasOpenGesture() const   { return count ('b') > count ('e'); }

    /** True once a change gesture ended and none is open. */
    bool hasClosedEveryGesture() const   { return count ('e') > 0 && ! hasOpenGesture(); }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        recorded.clear();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override   { add ('v', index, value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override     { add ('b', index, 0.0f); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override       { add ('e', index, 0.0f); }

private:
    void add (char what, int index, float value)
    {
        const juce::ScopedLock sl (lock);
        recorded.push_back ({ what, index, value, juce::Time::getMillisecondCounterHiRes() });
    }

    juce::AudioProcessor& processor;
    juce::CriticalSection lock;
    std::vector<Call> recorded;
};
