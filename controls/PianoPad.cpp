#include "PianoPad.h"

namespace
{
    constexpr int numGeometryKeys = 144;   // twelve octaves

    struct KeyShape { bool black; int xOffset; };

    // C, C sharp, D, ... B: which are black and where each sits in its octave.
    constexpr KeyShape octaveShape[12] = { { false,   0 }, { true,   26 }, { false,  40 }, { true,   71 },
                                           { false,  80 }, { false, 120 }, { true,  145 }, { false, 160 },
                                           { true,  188 }, { false, 200 }, { true,  230 }, { false, 240 } };
}

PianoPad::PianoPad()
    : blackKey ("black_key_png"),
      whiteKey ("white_key_png"),
      blackKeyPressed ("black_key_pressed_png"),
      whiteKeyPressed ("white_key_pressed_png"),
      leftShadow ("key_shadow_left_png"),
      rightShadow ("key_shadow_right_png")
{
    setBufferedToImage (true);
    setOpaque (true);
    buildKeyGeometry();
    setZoom (zoom);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PianoPad::buildKeyGeometry()
{
    keyVelocities.insertMultiple (0, 0, numKeys);

    for (int k = 0; k < numGeometryKeys; ++k)
    {
        const auto shape = octaveShape[k % 12];
        keyType.add (shape.black ? 1 : 0);
        keyWidth.add (shape.black ? 26 : 40);
        keyHeight.add (shape.black ? 156 : 240);
        keyY.add (0);
        keyX.add (-120 + 280 * (k / 12) + shape.xOffset);
    }
}

void PianoPad::setBaseBounds()
{
    setBounds (baseBounds.toNearestInt());
}

void PianoPad::setZoom (float newZoom)
{
    zoom = newZoom;
    whiteKeyWidth = scaled (40.0f);
    whiteKeyHeight = scaled (240.0f);
    blackKeyWidth = scaled (26.0f);
    blackKeyHeight = scaled (156.0f);

    const auto scaleAll = [this] (juce::Array<int>& target, const juce::Array<int>& source)
    {
        target.clearQuick();

        for (auto v : source)
            target.add (scaled ((float) v));
    };

    scaleAll (scaledKeyWidth, keyWidth);
    scaleAll (scaledKeyHeight, keyHeight);
    scaleAll (scaledKeyY, keyY);
    scaleAll (scaledKeyX, keyX);

    placeAtZoom (baseBounds);
}

//==============================================================================
int PianoPad::keyAt (int x, int y) const
{
    // Only the drawn keys answer, so a drag that leaves them plays nothing.
    if (y < 0 || y >= whiteKeyHeight
        || x < scaledKeyX[firstDrawnKey] || x >= scaledKeyX[lastDrawnKey] + whiteKeyWidth)
        return -1;

    // The scan runs one key past the last drawn one, to the black key whose left
    // edge bounds it; the strip of the last drawn key beside that key stays its own.
    for (int k = firstDrawnKey; k <= lastDrawnKey + 1; ++k)
    {
        const auto left = scaledKeyX[k];
        const auto nextLeft = scaledKeyX[k + 1];

        if (y > blackKeyHeight)
        {
            // Below the black keys only white keys count.
            if (left <= x && x < nextLeft)
                return isBlack (k) ? k - 1 : k;
        }
        else if (left <= x && x < left + scaledKeyWidth[k] && (isBlack (k) || x <= nextLeft))
        {
            return juce::jmin (k, lastDrawnKey);
        }
    }

    return -1;
}

void PianoPad::pressKey (int key)
{
    if (! juce::isPositiveAndBelow (key, numKeys) || keyVelocities[key] > 0)
        return;

    keyVelocities.set (key, 127);
    keyPressedInGesture = true;
    changeCode = ControlChangeCode::keyPressed;
    lastKey = key;
    sendSynchronousChangeMessage();
    repaintKey (key);
}

void PianoPad::showKey (int key, int velocity)
{
    if (! juce::isPositiveAndBelow (key, numKeys) || keyVelocities[key] > 0)
        return;

    keyVelocities.set (key, juce::jlimit (highestUnlitVelocity + 1, 127, velocity));
    changeCode = ControlChangeCode::keyPressed;
    lastKey = key;
    repaintKey (key);
}

void PianoPad::clearKey (int key)
{
    if (! juce::isPositiveAndBelow (key, numKeys))
        return;

    keyVelocities.set (key, 0);
    repaintKey (key);
}

void PianoPad::repaintKey (int key)
{
    repaint (scaledKeyX[key], scaledKeyY[key], scaledKeyWidth[key], scaledKeyHeight[key]);
}

//==============================================================================
void PianoPad::pressKeyAt (juce::Point<int> position)
{
    const auto key = keyAt (position.x, position.y);

    if (key >= 0)
        pressKey (key);
}

void PianoPad::mouseDown (const juce::MouseEvent& e)
{
    gesture.begin();
    keyPressedInGesture = false;
    pressKeyAt (e.getPosition());
}

void PianoPad::mouseDrag (const juce::MouseEvent& e)
{
    if (gesture.isHeld())
        pressKeyAt (e.getPosition());
}

void PianoPad::mouseUp (const juce::MouseEvent&)
{
    if (gesture.end())
        releaseKeys();
}

void PianoPad::releaseKeys()
{
    // Keys shown from incoming notes count too: the owner's answer clears them all.
    // A key this gesture pressed is released even when the owner cleared it
    // meanwhile, so that the owner can end the note it started.
    if (std::exchange (keyPressedInGesture, false)
         || std::any_of (keyVelocities.begin(), keyVelocities.end(), [] (int v) { return v > 0; }))
    {
        changeCode = ControlChangeCode::keysReleased;
        sendSynchronousChangeMessage();
    }
}

//==============================================================================
void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::black);

    const auto lit = [this] (int key) { return keyVelocities[key] > highestUnlitVelocity; };

    for (int k = firstDrawnKey; k <= lastDrawnKey; ++k)
        if (! isBlack (k))
            g.drawImage ((lit (k) ? whiteKeyPressed : whiteKey).get(),
                         scaledKeyX[k], scaledKeyY[k], whiteKeyWidth, whiteKeyHeight, 0, 0, 40, 240);

    // Black keys and their shadows lie over the white keys.
    const auto shadowWidth = scaled (8.0f);
    const auto shadowHeight = scaled (156.0f);

    for (int k = 0; k <= lastDrawnKey; ++k)
    {
        if (! isBlack (k))
            continue;

        const auto x = scaledKeyX[k];
        const auto y = scaledKeyY[k];
        g.drawImage ((lit (k) ? blackKeyPressed : blackKey).get(), x, y, blackKeyWidth, blackKeyHeight, 0, 0, 26, 156);
        g.drawImage (leftShadow.get(), (int) ((float) x - 8.0f * zoom), y, shadowWidth, shadowHeight, 0, 0, 8, 246);
        g.drawImage (rightShadow.get(), x + blackKeyWidth, y, shadowWidth, shadowHeight, 0, 0, 8, 246);
    }
}
