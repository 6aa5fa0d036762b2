/*
 * Builds the keyboard strip. The constructor creates the switches, piano pad, wheels and velocity
 * selector and places them at unzoomed positions, and setZoom hands one zoom to the panel and
 * every child. paint draws the panel, captions and semi-transparent wheel wells beneath the
 * children. paintOverChildren lays a shadow over the keys and switches.
 */
#include "KeyBrd.h"
#include "ControlPainting.h"

namespace
{
    /** Places a StsCont exactly at (x, y): its own placement lifts it 16 pixels. */
    void placeAt (StsCont& control, int x, int y, int width, int height)
    {
        control.setBaseBounds (x, y + 16, width, height);
    }

    void setUpSwitch (StsCont& control, int paramIndex, const juce::String& name, int y)
    {
        // The switch is hidden while it is set up and placed, then shown once its bounds are
        // final.
        control.setVisible (false);
        control.setup (paramIndex, name, StsContStyle::switchOnDark, paramIndex);
        control.setRange (0, 1);
        placeAt (control, 96, y, 70, 34);
        control.setVisible (true);
    }
}

KeyBrd::KeyBrd()
    : modWheel (std::make_unique<WheelCnt> (0, false)),
      pitchWheel (std::make_unique<WheelCnt> (WheelCnt::centreValue, true)),
      velocitySelector (std::make_unique<StsCont>()),
      glideSwitch (std::make_unique<StsCont>()),
      releaseSwitch (std::make_unique<StsCont>()),
      pianoPad (std::make_unique<PianoPad>()),
      panel ("keyboard_panel_png"),
      wheelWell ("wheel_well_png"),
      overlay ("keyboard_overlay_png")
{
    // Added hidden, because setUpSwitch shows each switch only after placing it.
    addChildComponent (releaseSwitch.get());
    addChildComponent (glideSwitch.get());
    setUpSwitch (*releaseSwitch, 67, "Release", 82);
    setUpSwitch (*glideSwitch, 68, "Glide", 44);

    addAndMakeVisible (pianoPad.get());
    // The pad takes its default base bounds, then the panel's current zoom.
    pianoPad->setBaseBounds();
    pianoPad->setZoom (zoom);

    // Only the wheels' x positions are given here.
    pitchWheel->setBaseX (82);
    modWheel->setBaseX (140);
    addAndMakeVisible (pitchWheel.get());
    addAndMakeVisible (modWheel.get());

    velocitySelector->setup (0, {}, StsContStyle::valueSelector, 0);
    velocitySelector->setRange (0, 127);
    // Sits at x 1400, beside the "Note Velocity:" caption that paint draws from x 1330.
    placeAt (*velocitySelector, 1400, 38, 50, 16);
    addAndMakeVisible (velocitySelector.get());
}

void KeyBrd::setBaseX (int x)
{
    // Sets unzoomed bounds; setZoom later places the stored baseBounds at the chosen zoom.
    baseBounds.setX ((float) x);
    setBounds (baseBounds.toNearestInt());
}

void KeyBrd::setZoom (float newZoom)
{
    zoom = newZoom;
    // Every child gets the same zoom as the panel, so the strip keeps its layout at any size.
    placeAtZoom (baseBounds);

    glideSwitch->setZoom (zoom);
    releaseSwitch->setZoom (zoom);
    modWheel->setZoom (zoom);
    pitchWheel->setZoom (zoom);
    pianoPad->setZoom (zoom);
    velocitySelector->setZoom (zoom);
}

//==============================================================================
void KeyBrd::paint (juce::Graphics& g)
{
    using ControlPainting::kitFont;

    // The dark fill shows wherever the panel picture leaves gaps or draws nothing.
    g.fillAll (juce::Colour (0xff111214));
    g.setColour (juce::Colours::black);
    g.drawImage (panel.get(), 0, 0, scaled (1506.0f), scaled (272.0f), 0, 0, 1506, 272);

    const auto caption = [&] (const char* text, float x, float y, float width, juce::Justification justification)
    {
        g.drawText (text, scaled (x), scaled (y), scaled (width), scaled (16.0f), justification, false);
    };

    g.setFont (kitFont (8.0f * zoom));
    g.setColour (juce::Colours::white);
    caption ("GLIDE", 108.0f, 65.0f, 50.0f, juce::Justification::centred);
    caption ("RELEASE", 108.0f, 103.0f, 50.0f, juce::Justification::centred);

    // The wells are drawn at a little over half size, semi-transparent.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 123));
    // Example: at zoom 1 a well is 94 × 162 pixels, that is 168 and 291 times 0.56, truncated.
    const auto wellWidth = (int) (168.0f * zoom * 0.56f);
    const auto wellHeight = (int) (291.0f * zoom * 0.56f);

    // The pitch well starts at x 54 and the mod well at x 112, under the wheels placed at 82 and
    // 140.
    for (auto x : { 54.0f, 112.0f })
        g.drawImage (wheelWell.get(), scaled (x), scaled (100.0f), wellWidth, wellHeight, 0, 0, 168, 291);

    g.setColour (juce::Colours::white);
    caption ("PITCH", 84.0f, 231.0f, 30.0f, juce::Justification::centred);
    caption ("MOD", 133.0f, 231.0f, 50.0f, juce::Justification::centred);

    g.setFont (kitFont (12.0f * zoom));
    caption ("Note Velocity:", 1330.0f, 38.0f, 75.0f, juce::Justification::left);
}

void KeyBrd::paintOverChildren (juce::Graphics& g)
{
    // A shadow across the top of the keys and over the two switches.
    g.setColour (juce::Colour (0xc7000000));
    g.drawImage (overlay.get(), scaled (32.0f), scaled (32.0f), scaled (1440.0f), scaled (78.0f), 0, 0, 1440, 78);
}
