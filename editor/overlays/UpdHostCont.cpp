/*
 * Builds the dialog for choosing a host-program slot. It covers the editor, and a 500 x 200 box is
 * centred in it. The box shows the current host program as "slot: name" between two fixed
 * captions, with CANCEL and OK at its lower right. resized keeps the box and its children centred.
 * setSlot replaces the shown program and the stored slot that getSlot returns. Both buttons are
 * built here, but any listening is done by the owner.
 */
#include "UpdHostCont.h"
#include "ControlPainting.h"

namespace
{
    juce::String slotText (int slot, const juce::String& programName)
    {
        // For example, slot 5 with the name "Lead" gives "5: Lead".
        return juce::String (slot) + ": " + programName;
    }
}

UpdHostCont::UpdHostCont (int newSlot, const juce::String& programName, int editorWidth, int editorHeight)
    : cancelButton (std::make_unique<StsBut> ("CANCEL", okCommand, StsButStyle::textButtonWhite)),
      okButton (std::make_unique<StsBut> ("OK", okCommand, StsButStyle::textButtonWhite)),
      slotLabel (std::make_unique<juce::Label>()),
      slot (newSlot)
{
    // The label's text is set directly, so no listener of the label is told.
    slotLabel->setText (slotText (slot, programName), juce::dontSendNotification);
    slotLabel->setFont (ControlPainting::kitFont (18.0f));
    slotLabel->setJustificationType (juce::Justification::centred);
    slotLabel->setEditable (false, false, false);
    slotLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (*slotLabel);

    okButton->setup (0, 0, 60, 24);
    addAndMakeVisible (*okButton);
    cancelButton->setup (0, 0, 60, 24);
    addAndMakeVisible (*cancelButton);

    setBounds (0, 0, editorWidth, editorHeight);
}

void UpdHostCont::resized()
{
    // For example, an 800 x 600 editor puts the box at 150, 200.
    boxX = (getWidth() - boxWidth) / 2;
    boxY = (getHeight() - boxHeight) / 2;
    slotLabel->setBounds (boxX, boxY + 50, boxWidth, 24);
    // OK at box x 368 and CANCEL at x 280 both sit 164 pixels down, 12 pixels above the box's
    // bottom edge.
    okButton->setTopLeftPosition (boxX + 368, boxY + 164);
    cancelButton->setTopLeftPosition (boxX + 280, boxY + 164);
}

void UpdHostCont::setSlot (int newSlot, const juce::String& programName)
{
    slot = newSlot;
    slotLabel->setText (slotText (slot, programName), juce::dontSendNotification);
}

void UpdHostCont::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> box ((float) boxX, (float) boxY, (float) boxWidth, (float) boxHeight);

    g.fillAll (juce::Colour (0x55000000));
    g.setColour (juce::Colour (0x56000000));
    // A translucent copy of the box, offset 10 pixels down and right, acts as a shadow before the
    // box itself is drawn.
    g.fillRoundedRectangle (box.translated (10.0f, 10.0f), 10.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle (box, 10.0f, 2.0f);

    g.setColour (juce::Colours::white);
    g.setFont (ControlPainting::kitFont (18.0f));
    // The fixed captions sit above the slot label at y 15 and below it at y 85.
    g.drawText ("Current Host FX program:", boxX, boxY + 15, boxWidth, 24, juce::Justification::centred, true);
    g.drawText ("Select the Host FX Program slot to be updated!", boxX, boxY + 85, boxWidth, 24, juce::Justification::centred, true);
}
