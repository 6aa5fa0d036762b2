/*
 * Draws and drives a button whose look and behaviour depend on its style. setup loads that style's
 * pictures and colours, and for the text-button styles it adds a juce::TextButton child whose
 * clicks are forwarded as change messages. For the styles without a child, mouseDown and mouseUp
 * track the pressed state themselves and notify on the press; the lock toggle flips isOn on the
 * press and the check box flips it on the release. paint picks a drawing per style, falling back
 * to a bevelled face, and paintOverChildren writes the caption and check mark over the child.
 */
#include "StsBut.h"
#include "ControlPainting.h"

namespace
{
    // For these styles the handlers below do nothing, leaving presses to the wrapped child.
    bool takesMouseThroughChild (int style) noexcept
    {
        return style == StsButStyle::textButtonOrange || style == StsButStyle::textButtonCheck;
    }

    // A check box counts only presses on the box, not on its caption.
    constexpr int checkBoxHitWidth = 25;
}

StsBut::StsBut (const juce::String& newText, int newCommandCode, int newStyle)
    : text (newText), commandCode (newCommandCode), style (newStyle)
{
}

StsBut::~StsBut()
{
    wrappedButton = nullptr;
}

void StsBut::setup (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);

    // Styles without a case keep the colours and 12-point font height the members start with.
    switch (style)
    {
        case StsButStyle::checkBox:
        case StsButStyle::flat:
            textColour = juce::Colours::white;
            pressedTextColour = style == StsButStyle::checkBox ? juce::Colour (0xfff0f0f0) : juce::Colours::white;
            fontHeight = 13.0f;
            faceColour = juce::Colour (0xff202d31);
            pressedFaceColour = juce::Colour (0xff040405);
            edgeColour1 = edgeColour2 = juce::Colours::black;

            // The check box and the text check style use the same two check-mark pictures.
            if (style == StsButStyle::checkBox)
            {
                checkMarkOff = LazyImage ("check_mark_off_png");
                checkMarkOn = LazyImage ("check_mark_on_png");
            }
            break;

        case StsButStyle::smallButton:
            faceStrip = LazyImage ("small_button_strip_png");
            fontHeight = 12.0f;
            break;

        case StsButStyle::bankButton:
            faceStrip = LazyImage ("bank_button_strip_png");
            fontHeight = 12.0f;
            textColour = juce::Colours::white;
            break;

        case StsButStyle::lockToggle:
            faceStrip = LazyImage ("lock_lamp_strip_png");
            break;

        case StsButStyle::toolbarButton:
            textColour = juce::Colours::white;
            break;

        case StsButStyle::textButtonOrange:
        case StsButStyle::textButtonCheck:
            // addWrappedButton copies the bounds set above, which is why setBounds comes first.
            // StsBut has no resized, so a later size change leaves the child at its old size.
            addWrappedButton (juce::Colour (0xffc87003), juce::Colour (0xff8b4916));
            textColour = juce::Colours::black;
            pressedTextColour = juce::Colours::white;
            fontHeight = 12.0f;

            if (style == StsButStyle::textButtonCheck)
            {
                checkMarkOff = LazyImage ("check_mark_off_png");
                checkMarkOn = LazyImage ("check_mark_on_png");
            }
            break;

        case StsButStyle::textButtonWhite:
            addWrappedButton (juce::Colours::white, juce::Colour (0xff505050));
            textColour = juce::Colours::black;
            pressedTextColour = juce::Colours::white;
            fontHeight = 13.0f;
            break;

        default:
            break;
    }
}

void StsBut::addWrappedButton (juce::Colour body, juce::Colour bodyOn)
{
    wrappedButton = std::make_unique<juce::TextButton>();
    // Connected edges on both sides make the child draw square sides instead of rounded ones.
    wrappedButton->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    wrappedButton->setColour (juce::TextButton::buttonColourId, body);
    wrappedButton->setColour (juce::TextButton::buttonOnColourId, bodyOn);
    // StsBut listens so that buttonClicked can forward the child's clicks.
    wrappedButton->addListener (this);
    wrappedButton->setBounds (getLocalBounds());
    addAndMakeVisible (*wrappedButton);
}

//==============================================================================
void StsBut::mouseDown (const juce::MouseEvent& e)
{
    if (takesMouseThroughChild (style))
        return;

    // A press at x 30 on a check box is ignored; pressed stays false, so the release does not
    // toggle it either.
    if (style == StsButStyle::checkBox && e.x > checkBoxHitWidth)
        return;

    // The lock toggle flips on the press and then sends two messages, this one and the press
    // message below, and both read the new isOn.
    if (style == StsButStyle::lockToggle)
    {
        isOn = ! isOn;
        sendChangeMessage();
        repaint();
    }

    pressed = true;
    sendChangeMessage();
    repaint();
}

void StsBut::mouseUp (const juce::MouseEvent&)
{
    if (takesMouseThroughChild (style))
        return;

    // Read before clearing, so only a release that follows a counted press toggles the check box.
    const auto pressCounted = pressed;
    pressed = false;
    repaint();

    // The check box notified on the press; its state follows on the release.
    if (style == StsButStyle::checkBox && pressCounted)
        isOn = ! isOn;
}

void StsBut::mouseEnter (const juce::MouseEvent&)
{
    // Only command 777 reports hovering, and hoverCode tells entering from leaving.
    if (commandCode != hoverCommand)
        return;

    hoverCode = hoverEntered;
    sendChangeMessage();
}

void StsBut::mouseExit (const juce::MouseEvent&)
{
    if (commandCode != hoverCommand)
        return;

    hoverCode = hoverExited;
    sendChangeMessage();
}

void StsBut::buttonClicked (juce::Button* button)
{
    // Only the child's clicks are forwarded; isOn is left unchanged here.
    if (button == wrappedButton.get())
        sendChangeMessage();
}

//==============================================================================
void StsBut::drawCaption (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area,
                          juce::Justification justification, float height, bool ellipsis)
{
    g.setColour (colour);
    g.setFont (ControlPainting::kitFont (height));
    g.drawText (text, area, justification, ellipsis);
}

void StsBut::paintBevelledFace (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The edges light from the top left at rest and from the bottom right while pressed.
    const auto drawEdges = [&g, w, h] (juce::Colour topLeft, juce::Colour bottomRight)
    {
        g.setColour (topLeft);
        g.drawLine (1.0f, 0.0f, w - 1.0f, 0.0f);
        g.drawLine (0.0f, 1.0f, 0.0f, h - 1.0f);
        g.setColour (bottomRight);
        g.drawLine (1.0f, h - 1.0f, w - 1.0f, h - 1.0f);
        g.drawLine (w - 1.0f, 1.0f, w - 1.0f, h - 1.0f);
    };

    // A button that is on is drawn like a held one: a darker rounded face, swapped edge colours,
    // and the caption moved one pixel down and right.
    if (pressed || isOn)
    {
        g.setColour (pressedFaceColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        drawEdges (edgeColour2, edgeColour1);
        drawCaption (g, pressedTextColour, getLocalBounds().translated (1, 1), juce::Justification::centred, fontHeight);
        return;
    }

    // At rest the face is inset one pixel and drawn first, and the edges are drawn over both the
    // face and the caption.
    g.setColour (faceColour);
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 1.0f);
    drawCaption (g, textColour, getLocalBounds(), juce::Justification::centred, fontHeight);
    drawEdges (edgeColour1, edgeColour2);
}

void StsBut::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Captions of the strip styles move one pixel down and right while held.
    const auto shift = pressed ? 1 : 0;

    switch (style)
    {
        case StsButStyle::checkBox:
            g.drawImage ((isOn ? checkMarkOn : checkMarkOff).get(), 2, 5, 15, 11, 0, 0, 15, 11);
            drawCaption (g, textColour, { 25, 1, w, h }, juce::Justification::left, fontHeight);
            break;

        case StsButStyle::smallButton:
            // The strip holds the resting face at x 0 and the pressed face from x 61, each 60 by
            // 16 pixels, stretched to the button.
            g.drawImage (faceStrip.get(), 0, 0, w, h, pressed ? 61 : 0, 0, 60, 16);
            drawCaption (g, juce::Colours::white, { shift, shift, w, h }, juce::Justification::centred, fontHeight);
            break;

        case StsButStyle::bankButton:
            // Same layout as the small strip: the resting face at x 0, the pressed face from x 72,
            // each 71 by 24.
            g.drawImage (faceStrip.get(), 0, 0, w, h, pressed ? 72 : 0, 0, 71, 24);
            drawCaption (g, textColour, { shift, shift, w, h }, juce::Justification::centred, fontHeight);
            break;

        case StsButStyle::lockToggle:
            // The 14 by 9 lamp is centred vertically, taken from x 0 when off and x 15 when on; a
            // 30-pixel-high button puts it at y 10 and its caption box at y 5.
            g.drawImage (faceStrip.get(), 0, (h - 9) / 2, 14, 9, isOn ? 15 : 0, 0, 14, 9);

            if (text.isNotEmpty())
                drawCaption (g, textColour, { 22, (h - 9) / 2 - 5, 140, 18 }, juce::Justification::centredLeft, fontHeight, true);
            break;

        case StsButStyle::toolbarButton:
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colour (0xff9f9f9f));
            g.drawRect (getLocalBounds());
            drawCaption (g, textColour, getLocalBounds(), juce::Justification::centred, 12.0f);
            break;

        default:
            // Unlisted styles above 100, which include the ones with a child, draw nothing here.
            if (style <= 100)
                paintBevelledFace (g);
            break;
    }
}

void StsBut::paintOverChildren (juce::Graphics& g)
{
    if (style == StsButStyle::textButtonCheck)
    {
        // The mark is centred vertically and the caption starts at x 25, to its right; a
        // 20-pixel-high button puts the mark at y 4.
        g.drawImage ((isOn ? checkMarkOn : checkMarkOff).get(), 4, (int) ((getHeight() - 11) * 0.5), 15, 11, 0, 0, 15, 11);
        drawCaption (g, textColour, { 25, 0, getWidth(), getHeight() }, juce::Justification::left, fontHeight);
    }
    else if (style >= StsButStyle::textButtonOrange)
    {
        // Styles from textButtonOrange up, apart from the check style, get a centred caption over
        // the child's face.
        drawCaption (g, textColour, getLocalBounds(), juce::Justification::centred, fontHeight);
    }
}
