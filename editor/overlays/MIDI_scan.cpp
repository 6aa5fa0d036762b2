/*
 * Checks the connection by repeating the model's edit-buffer request on a 500 ms timer. Each cycle
 * has requestsPerCycle request ticks and then one idle tick. Once the model reports an answer, the
 * timer stops and a change message goes out. After cycleLimit cycles the box gives up: it takes
 * the stored face bounds, shows the link and paints the warning. With the defaults, ticks 1 to 9
 * form three cycles of request, request, idle, and tick 10 gives up.
 */
#include "MIDI_scan.h"
#include "ControlPainting.h"

MIDI_scan::MIDI_scan (MidiCntrState& modelToAsk)
    : model (&modelToAsk),
      hostSettingsLink (std::make_unique<juce::HyperlinkButton> ("Host settings", juce::URL()))
{
    hostSettingsLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xcc8ed3ff));
    hostSettingsLink->setBounds (350, 10, 150, 24);
    addChildComponent (hostSettingsLink.get());
}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
}

void MIDI_scan::start()
{
    // Only the counters restart here. notConnected and the link's visibility are left as they are.
    cycleCount = 0;
    requestCount = 0;
    startTimer (tickIntervalMs);
}

void MIDI_scan::placeFace (juce::Rectangle<int> faceBounds)
{
    boxX = faceBounds.getX();
    boxY = faceBounds.getY();
    boxWidth = faceBounds.getWidth();
    boxHeight = faceBounds.getHeight();

    // The bounds are only stored until the box gives up. After that, a new placement moves the
    // visible face at once.
    if (notConnected)
        setBounds (faceBounds);
}

void MIDI_scan::timerCallback()
{
    // The answer is checked before any new request, so a reply that arrives between ticks stops
    // the retries on the next tick.
    if (model->synthAnswered)
    {
        stopTimer();
        sendChangeMessage();
        return;
    }

    if (cycleCount < cycleLimit)
    {
        if (requestCount < requestsPerCycle)
        {
            model->requestEditBuffer();
            ++requestCount;
        }
        else
        {
            // The idle tick between two cycles.
            requestCount = 0;
            ++cycleCount;
        }

        return;
    }

    // The cycles are used up; from here on the face is painted and can be clicked.
    stopTimer();
    notConnected = true;
    hostSettingsLink->setVisible (true);
    setBounds (boxX, boxY, boxWidth, boxHeight);
    repaint();
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    // A click reports through the same change message as an answer, so the listener gets no sign
    // of which one happened.
    stopTimer();
    sendChangeMessage();
}

void MIDI_scan::paint (juce::Graphics& g)
{
    if (! notConnected)
        return;

    // The face is inset by one pixel so that the 3-pixel rounded outline stays inside the
    // component's bounds.
    const auto face = juce::Rectangle<float> (1.0f, 1.0f, (float) boxWidth - 2.0f, (float) boxHeight - 2.0f);
    g.setColour (juce::Colour (0xee15222a));
    g.fillRoundedRectangle (face, 10.0f);
    g.setColour (juce::Colour (0xddffffff));
    g.drawRoundedRectangle (face, 10.0f, 3.0f);

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (ControlPainting::kitFont (17.0f, juce::Font::bold));
    g.drawSingleLineText ("NOT CONNECTED!", 10, 30);

    g.setFont (ControlPainting::kitFont (15.0f));
    g.drawSingleLineText ("- Check USB/MIDI cables.", 30, 55);
    g.drawSingleLineText ("- Check Orvalen Master setting: SYSEX send/receive should be set to ON.", 30, 75);
}
