#pragma once

#include "ImageLoader.h"
#include "StsButStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Push button, toggle and tool-bar button. It reports with a bare change
    message; the owner tells buttons apart by `commandCode` and reads `isOn`
    (and, for command 777, `hoverCode`). Message thread only. */
class StsBut final : public juce::Component,
                     public juce::ChangeBroadcaster,
                     private juce::Button::Listener,
                     public juce::SettableTooltipClient
{
public:
    StsBut (const juce::String& text, int commandCode, int style);
    ~StsBut() override;

    /** The style's pictures, colours and child, then the placement. Call once. */
    void setup (int x, int y, int width, int height);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The only command whose button reports the mouse entering and leaving. */
    static constexpr int hoverCommand = 777;
    static constexpr int hoverEntered = 777, hoverExited = 778;

    bool isOn = false;
    juce::String text;
    const int commandCode;
    int hoverCode = 0;
    juce::Colour edgeColour1 { 0xff5c6468 };
    juce::Colour edgeColour2 { 0xff000000 };
    juce::Colour faceColour { 0xff202d31 };
    juce::Colour pressedFaceColour { 0xff040405 };
    juce::Colour textColour { 0xffffffff };
    juce::Colour pressedTextColour { 0xffffffff };
    const int style;
    float fontHeight = 12.0f;

    /** The child that draws styles 130, 135 and 140; null for the others. */
    juce::TextButton* getWrappedButton() const noexcept   { return wrappedButton.get(); }

private:
    void buttonClicked (juce::Button*) override;
    void addWrappedButton (juce::Colour body, juce::Colour bodyOn);
    void paintBevelledFace (juce::Graphics&);
    void drawCaption (juce::Graphics&, juce::Colour, juce::Rectangle<int>, juce::Justification, float height,
                      bool ellipsis = false);

    std::unique_ptr<juce::TextButton> wrappedButton;
    bool pressed = false;
    LazyImage faceStrip, checkMarkOff, checkMarkOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsBut)
};
