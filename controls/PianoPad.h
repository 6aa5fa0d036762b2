#pragma once

#include "ControlChangeCode.h"
#include "HeldGesture.h"
#include "ImageLoader.h"
#include "ScalableControl.h"

/** The row of piano keys of the on-screen keyboard: keys 5 (F) to 48 (C) are
    drawn. A press, and every new key a drag crosses, goes down and is reported
    with ControlChangeCode::keyPressed and `lastKey`; a mouse-up while any key is
    down, or after the gesture pressed one, reports ControlChangeCode::keysReleased.
    The owner turns key indices into notes and clears the keys; the pad never
    clears a key itself. A gesture whose mouse-up the window loses is released
    all the same (see HeldGesture); drags outside a gesture press nothing.

    Key reports reach the listeners synchronously, one message per report, so a
    click faster than the message loop still delivers its press before its
    release, and every key of a glide is seen. Message thread only. */
class PianoPad final : public ScalableControl,
                       public juce::ChangeBroadcaster
{
public:
    PianoPad();

    /** Places the pad at its spot of the keyboard panel, unscaled. */
    void setBaseBounds();
    void setZoom (float newZoom);

    /** The drawn key under a point in component pixels, or -1 beside the keys. */
    int keyAt (int x, int y) const;

    /** Puts a key down from the mouse and reports it; a key already down reports nothing. */
    void pressKey (int key);

    /** Shows a key down without reporting it, at a velocity clamped to 5..127
        so that it is drawn pressed. Keys outside 0..127 and keys already down
        are ignored. */
    void showKey (int key, int velocity);

    /** Shows a key up without reporting it; keys outside 0..127 are ignored. */
    void clearKey (int key);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int numKeys = 128;
    static constexpr int firstDrawnKey = 5, lastDrawnKey = 48;

    /** Above this velocity a key is drawn pressed. */
    static constexpr int highestUnlitVelocity = 4;

    // Read by the owner after a change message.
    juce::Array<int> keyVelocities;
    int changeCode = 0;
    int lastKey = 0;

private:
    void pressKeyAt (juce::Point<int>);
    void releaseKeys();
    void repaintKey (int key);
    void buildKeyGeometry();
    bool isBlack (int key) const   { return keyType[key] == 1; }

    const juce::Rectangle<float> baseBounds { 250.0f, 32.0f, 1040.0f, 245.0f };

    juce::Array<int> scaledKeyWidth, scaledKeyHeight, scaledKeyY, scaledKeyX;
    LazyImage blackKey, whiteKey, blackKeyPressed, whiteKeyPressed, leftShadow, rightShadow;
    juce::Array<int> keyType, keyWidth, keyHeight, keyY, keyX;
    int whiteKeyWidth = 40, whiteKeyHeight = 240, blackKeyWidth = 26, blackKeyHeight = 156;
    bool keyPressedInGesture = false;
    HeldGesture gesture { *this, [this] { releaseKeys(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
