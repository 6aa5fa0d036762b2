#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The default look of the editor. Its job for now is the fonts: every text is
    drawn in "Arial", which Linux systems rarely have; without help the font
    lookup silently falls back to some face and drops bold. Where "Arial" is
    missing it is drawn in Liberation Sans, which has the same metrics.

    Holding one (normally through a juce::SharedResourcePointer, before any font
    is used) makes it the default look-and-feel until the last holder lets go.
    Message thread only. */
class KorvexLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    KorvexLookAndFeel();
    ~KorvexLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    static constexpr const char* substituteForArial = "Liberation Sans";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvexLookAndFeel)
};
