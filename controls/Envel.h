#pragma once

#include "ControlChangeCode.h"
#include "DeadlineTimer.h"
#include "ImageLoader.h"
#include "ScalableControl.h"

#include <limits>

/** An attack-decay-sustain-release envelope drawn on a small screen, edited by
    dragging three handles: the attack peak (attack), the sustain plateau (decay
    sideways, sustain up and down) and the release end (release). Unlike the
    knobs it commits its own stage values, 0 to 255, while dragged, then reports
    ControlChangeCode::valueDragged; the owner mirrors committed values back with
    the silent setters. While a drag changes values the new ones are shown
    beside the pointer, until the release. Message thread only. */
class Envel final : public ScalableControl,
                    public juce::ChangeBroadcaster,
                    private DeadlineTimer
{
public:
    Envel();
    ~Envel() override;

    /** Stage 0 attack, 1 decay, 2 sustain, 3 release; stored unclamped, sends nothing. */
    void setStage (int stage, int value);
    void setEnvelope (int newAttack, int newDecay, int newSustain, int newRelease);
    void rebuildPath();

    enum Handle { noHandle = -1, attackPeak = 0, sustainPlateau = 1, releaseEnd = 2 };

    /** The handle under a point in component pixels; where handles overlap the
        attack peak wins, then the release end, then the plateau. */
    Handle handleAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int gestureEndDelayMs = 100;
    static constexpr int stageMaximum = 255;

    // Read by the owner after a change message.
    int changeCode = 0;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    int envelopeId = 0;
    juce::String valueText;

private:
    void expired() override;
    int dragged (float pressValue, int offset) const;

    static constexpr float left = 24.0f, top = 23.0f, height = 62.0f;
    static constexpr float scale = 62.0f / 255.0f;   // pixels per unit
    static constexpr float plateauLength = 200.0f;   // in units; the plateau is always this wide
    static constexpr float handleReach = 7.0f;
    static constexpr float pixelsPerStep = 1.5f;

    LazyImage background, glass;
    juce::Path outline;
    float cornerX[5] {}, cornerY[5] {};
    float pressAttack = 0, pressDecay = 0, pressSustain = 0, pressRelease = 0;
    bool readOutVisible = false;
    Handle handle = noHandle;
    int pressY = 0, pressX = 0;
    int lastX = std::numeric_limits<int>::min(), lastY = std::numeric_limits<int>::min();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
