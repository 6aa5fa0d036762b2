/*
 * Declares the painters that the picture table binds to file names, grouped by the part of the
 * interface they draw: widgets, the keyboard, panels and the about box. Each receives the graphics
 * of a cleared image already sized to the spec and draws the whole picture into it. For strip
 * rows, the spec's frames, frameWidth and step give where each frame goes.
 */
#pragma once

#include "PictureTable.h"

/** One painter per picture kind; the table in PictureTable.cpp ties them to files. */
namespace artwork
{
// Widgets
void paintKnobStrip (juce::Graphics&, const PictureSpec&);
void paintRotarySwitchStrip (juce::Graphics&, const PictureSpec&);
void paintSelectorBar (juce::Graphics&, const PictureSpec&);
void paintSelectorArrow (juce::Graphics&, const PictureSpec&);
// Serves both the captioned strip (200 by 50, frames 100 wide) and the vertical strip (100 by 100,
// frames 50 wide); the two rows differ only in the spec the painter is handed.
void paintLeverSwitchStrip (juce::Graphics&, const PictureSpec&);
void paintSlideSwitchStrip (juce::Graphics&, const PictureSpec&);
void paintDarkSlideSwitchStrip (juce::Graphics&, const PictureSpec&);
// One painter for the small push button, with 60-wide frames stepping 61, and the bank push
// button, with 71-wide frames stepping 72.
void paintButtonStrip (juce::Graphics&, const PictureSpec&);
void paintGreenLampStrip (juce::Graphics&, const PictureSpec&);
void paintAmberLampStrip (juce::Graphics&, const PictureSpec&);
void paintActivityLamp (juce::Graphics&, const PictureSpec&);
void paintCheckMarkOn (juce::Graphics&, const PictureSpec&);
void paintCheckMarkOff (juce::Graphics&, const PictureSpec&);
void paintCheckBoxEmpty (juce::Graphics&, const PictureSpec&);
void paintCheckBoxTicked (juce::Graphics&, const PictureSpec&);
void paintCheckBoxPressed (juce::Graphics&, const PictureSpec&);
void paintEnvelopeScreen (juce::Graphics&, const PictureSpec&);
void paintGlassOverlay (juce::Graphics&, const PictureSpec&);
void paintProgramDisplay (juce::Graphics&, const PictureSpec&);
void paintSliderAtRest (juce::Graphics&, const PictureSpec&);
void paintSliderArrowsPressed (juce::Graphics&, const PictureSpec&);

// Keyboard
void paintWhiteKey (juce::Graphics&, const PictureSpec&);
void paintWhiteKeyPressed (juce::Graphics&, const PictureSpec&);
void paintBlackKey (juce::Graphics&, const PictureSpec&);
void paintBlackKeyPressed (juce::Graphics&, const PictureSpec&);
void paintKeyShadowLeft (juce::Graphics&, const PictureSpec&);
void paintKeyShadowRight (juce::Graphics&, const PictureSpec&);
// The wheel row has 35 frames; forEachFrame trims each to 30 columns, one fewer than its stated
// frame width.
void paintWheelStrip (juce::Graphics&, const PictureSpec&);
void paintKeyboardPanel (juce::Graphics&, const PictureSpec&);
void paintWheelWell (juce::Graphics&, const PictureSpec&);
void paintKeyboardOverlay (juce::Graphics&, const PictureSpec&);

// Panels
void paintToolbar (juce::Graphics&, const PictureSpec&);
void paintEditorPanel (juce::Graphics&, const PictureSpec&);
// Both edge rows are 25 by 887, so of the spec only the file name and description tell the left
// cheek from the right.
void paintEditorEdge (juce::Graphics&, const PictureSpec&);
void paintAdvancedPanel (juce::Graphics&, const PictureSpec&);
void paintBankPanel (juce::Graphics&, const PictureSpec&);
void paintGridThumb (juce::Graphics&, const PictureSpec&);
void paintGridTrack (juce::Graphics&, const PictureSpec&);
void paintGridSeparator (juce::Graphics&, const PictureSpec&);

// About box
void paintAboutPicture (juce::Graphics&, const PictureSpec&);
void paintCreditLogo (juce::Graphics&, const PictureSpec&);
void paintTitleLogo (juce::Graphics&, const PictureSpec&);
}
