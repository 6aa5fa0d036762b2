/*
 * Keeps the lamp lit for litDurationMs after each setLit (true), restarting that wait each time,
 * and paints a red dot only while lit.
 */
#include "Midi_Led.h"

Midi_Led::Midi_Led()
{
    setSize (8, 8);
}

Midi_Led::~Midi_Led()
{
    stopTimer();
}

void Midi_Led::setLit (bool on)
{
    stopTimer();
    lit = on;

    if (on)
        startDeadline (litDurationMs);

    repaint();
}

void Midi_Led::expired()
{
    lit = false;
    repaint();
}

void Midi_Led::paint (juce::Graphics& g)
{
    if (! lit)
        return;

    g.setColour (juce::Colour (0xffff0000));
    g.fillEllipse (0.0f, 0.0f, 7.0f, 7.0f);
}
