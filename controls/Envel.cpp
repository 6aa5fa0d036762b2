/*
 * Draws and edits the envelope. The four stage values become five corner points, rebuilt into a
 * closed outline after every change. A press picks a handle and snapshots the stages. Each drag
 * recomputes the stages from that snapshot plus the mouse offset, then broadcasts valueDragged.
 * The release hides the readout and starts a deadline whose expiry sends gestureEnded.
 */
#include "Envel.h"
#include "ControlPainting.h"

Envel::Envel()
    : background ("envelope_background_png"),
      glass ("glass_overlay_png")
{
    // Buffered because paint fills about five hundred single-pixel dots; parent repaints reuse the
    // cached image until repaint() is called here.
    setBufferedToImage (true);
    rebuildPath();
}

Envel::~Envel()
{
    // Stops the deadline while expired() still resolves to this class's override.
    stopTimer();
}

void Envel::setStage (int stage, int value)
{
    switch (stage)
    {
        case 0: attack = (float) value; break;
        case 1: decay = (float) value; break;
        case 2: sustain = (float) value; break;
        case 3: release = (float) value; break;
        // An unknown stage number changes nothing and skips the rebuild and repaint.
        default: return;
    }

    rebuildPath();
    repaint();
}

void Envel::setEnvelope (int newAttack, int newDecay, int newSustain, int newRelease)
{
    attack = (float) newAttack;
    decay = (float) newDecay;
    sustain = (float) newSustain;
    release = (float) newRelease;
    rebuildPath();
    repaint();
}

void Envel::rebuildPath()
{
    // Corners are kept in unzoomed pixels. For example, attack 255 puts corner 1 at x 24 + 255 ×
    // 62/255 = 86, and sustain 255 lifts the plateau to the top line at y 23, while sustain 0 lays
    // it on the bottom at 85.
    const auto bottom = top + height;

    cornerX[0] = left;
    cornerX[1] = cornerX[0] + scale * attack;
    cornerX[2] = cornerX[1] + scale * decay;
    cornerX[3] = cornerX[2] + scale * plateauLength;
    cornerX[4] = cornerX[3] + scale * release;

    cornerY[0] = cornerY[4] = bottom;
    cornerY[1] = top;
    cornerY[2] = cornerY[3] = bottom - scale * sustain;

    outline.clear();
    // Zoom is applied only to the path; cornerX and cornerY stay unzoomed, and handleAt zooms its
    // bounds instead.
    outline.startNewSubPath (cornerX[0] * zoom, cornerY[0] * zoom);

    for (int i = 1; i < 5; ++i)
        outline.lineTo (cornerX[i] * zoom, cornerY[i] * zoom);

    outline.closeSubPath();
}

void Envel::resized()
{
    rebuildPath();
}

Envel::Handle Envel::handleAt (juce::Point<int> position) const
{
    const auto x = (float) position.x;
    const auto y = (float) position.y;

    // The bounds are strict and in zoomed pixels, so a point exactly handleReach away from a
    // corner misses it.
    const auto within = [this] (float v, float low, float high) { return low * zoom < v && v < high * zoom; };
    const auto nearCorner = [&] (int corner)
    {
        return within (x, cornerX[corner] - handleReach, cornerX[corner] + handleReach)
            && within (y, cornerY[corner] - handleReach, cornerY[corner] + handleReach);
    };

    if (nearCorner (1))
        return attackPeak;

    if (nearCorner (4))
        return releaseEnd;

    // The plateau handle covers the whole segment from corner 2 to corner 3, widened by
    // handleReach, at the sustain height.
    if (within (x, cornerX[2] - handleReach, cornerX[3] + handleReach)
        && within (y, cornerY[2] - handleReach, cornerY[2] + handleReach))
        return sustainPlateau;

    return noHandle;
}

//==============================================================================
void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (handleAt (e.getPosition()) != noHandle ? juce::MouseCursor::CrosshairCursor
                                                           : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    // A press away from every handle leaves noHandle, so the drags that follow change no stage and
    // send nothing.
    handle = handleAt (e.getPosition());

    if (handle == noHandle)
        return;

    pressX = e.x;
    pressY = e.y;
    // Every drag is measured from these press values, not from the previous drag, so rounding
    // errors never accumulate.
    pressAttack = attack;
    pressDecay = decay;
    pressSustain = sustain;
    pressRelease = release;
    changeCode = ControlChangeCode::gestureStarted;
    sendChangeMessage();
}

int Envel::dragged (float pressValue, int offset) const
{
    // Example: press value 30 with offset −40 gives −10, clamped to 0; with offset 300 it gives
    // 330, clamped to 255.
    return juce::jlimit (0, stageMaximum, juce::roundToInt (pressValue + (float) offset));
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    // Every step works from the values at the press, so a step that the owner's
    // own writes came between still lands where the mouse is.
    juce::String text = " ";
    auto changed = false;

    const auto store = [&] (float& stage, int v)
    {
        if (stage == (float) v)
            return false;

        stage = (float) v;
        changed = true;
        return true;
    };

    // Only an axis that moved since the last event is recomputed; lastX and lastY start at the
    // lowest int, so the control's very first drag always counts.
    if (e.x != lastX)
    {
        lastX = e.x;
        // Example: 15 pixels right of the press is 10 steps, and 2 pixels rounds to 1.
        const auto dx = juce::roundToInt ((float) (e.x - pressX) / pixelsPerStep);

        const auto moveTime = [&] (float& stage, float pressValue)
        {
            if (store (stage, dragged (pressValue, dx)))
                text = juce::String ((int) stage);
        };

        switch (handle)
        {
            case attackPeak:      moveTime (attack, pressAttack); break;
            // Dragging the plateau sideways changes decay, because decay sets where the plateau
            // begins.
            case sustainPlateau:  moveTime (decay, pressDecay); break;
            case releaseEnd:      moveTime (release, pressRelease); break;
            case noHandle:        break;
        }
    }

    if (e.y != lastY)
    {
        lastY = e.y;
        // Example: 3 pixels above the press gives +2 to sustain.
        const auto dy = juce::roundToInt ((float) (pressY - e.y) / pixelsPerStep);   // up is positive

        if (handle == sustainPlateau && store (sustain, dragged (pressSustain, dy)))
            text += " , " + juce::String ((int) sustain);
    }

    // A drag that lands on the same values sends nothing, so valueDragged means at least one stage
    // really changed.
    if (! changed)
        return;

    valueText = text;
    readOutVisible = true;
    rebuildPath();
    repaint();
    changeCode = ControlChangeCode::valueDragged;
    sendChangeMessage();
}

void Envel::mouseUp (const juce::MouseEvent&)
{
    if (readOutVisible)
    {
        readOutVisible = false;
        repaint();
    }

    // The end of the gesture is reported gestureEndDelayMs after the release, through expired().
    startDeadline (gestureEndDelayMs);
}

void Envel::expired()
{
    changeCode = ControlChangeCode::gestureEnded;
    sendChangeMessage();
}

//==============================================================================
void Envel::paint (juce::Graphics& g)
{
    g.drawImage (background.get(), 0, 0, scaled (288.0f), scaled (107.0f), 0, 0, 288, 107);

    // The screen's grid of dots: fine rows every 16 pixels, sparse columns between them.
    g.setColour (juce::Colour (0xffff0a0a));

    for (int y = 21; y <= 85; y += 4)
    {
        const auto fineRow = (y - 21) % 16 == 0;

        for (int x = 23; x <= 263; x += fineRow ? 4 : 16)
            g.fillRect (x, y, 1, 1);
    }

    g.setColour (juce::Colour (0xff5f4405));
    g.fillPath (outline);
    g.setColour (juce::Colour (0xffc9910e));
    g.strokePath (outline, juce::PathStrokeType (1.1f));

    if (readOutVisible)
    {
        g.setColour (juce::Colours::white);
        g.setFont (ControlPainting::kitFont (11.0f));
        // The readout sits 5 pixels right of the pointer and never above y 15.
        g.drawText (valueText, lastX + 5, juce::jmax (lastY, 15), scaled (200.0f), scaled (20.0f),
                    juce::Justification::left, false);
    }

    // The glass is drawn a fifth opaque; its source area reaches past the picture,
    // which stretches it a little beyond the given size.
    g.setColour (juce::Colour (0x33000000));
    g.drawImage (glass.get(), scaled (21.0f), scaled (19.0f), scaled (254.0f), scaled (80.0f), 0, 0, 218, 73);
}
