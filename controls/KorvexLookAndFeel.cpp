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
    auto typeface = LookAndFeel_V4::getTypefaceForFont (font);

    // A face the system lacks comes back without its name. Asking by name costs no
    // more than drawing the text: JUCE scans the system's fonts once, at the first
    // typeface asked for in the process, however it is asked for.
    if (font.getTypefaceName() == "Arial" && typeface->getName() != "Arial")
    {
        auto substitute = font;
        substitute.setTypefaceName (substituteForArial);
        return LookAndFeel_V4::getTypefaceForFont (substitute);
    }

    return typeface;
}
