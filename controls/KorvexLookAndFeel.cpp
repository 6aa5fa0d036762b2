#include "KorvexLookAndFeel.h"

KorvexLookAndFeel::KorvexLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

KorvexLookAndFeel::~KorvexLookAndFeel()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::Typeface::Ptr KorvexLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (! systemHasArial && font.getTypefaceName() == "Arial")
    {
        auto substitute = font;
        substitute.setTypefaceName (substituteForArial);
        return LookAndFeel_V4::getTypefaceForFont (substitute);
    }

    return LookAndFeel_V4::getTypefaceForFont (font);
}
