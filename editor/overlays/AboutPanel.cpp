/*
 * Loads the About box's three pictures lazily and, given a positive delay, starts a close timer. A
 * click and the timer both only send a change message, leaving the owner to close the panel.
 * paint() dims the whole component, then draws the face scaled so that the origin plus the face's
 * reach fits inside it.
 */
#include "AboutPanel.h"
#include "ControlPainting.h"

AboutPanel::AboutPanel (const juce::String& version, int closeDelayMs)
    : versionText (version)
{
    picture = LazyImage ("about_picture_png");
    creditLogo = LazyImage ("about_credit_logo_png");
    titleLogo = LazyImage ("about_title_logo_png");

    if (closeDelayMs > 0)
    {
        // The flag mirrors the timer, so the owner can tell whether a close is still pending.
        closeTimerRunning = true;
        startTimer (closeDelayMs);
    }
}

void AboutPanel::stopCloseTimer()
{
    closeTimerRunning = false;
    stopTimer();
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    // Stopped first, so the close message goes out only once.
    stopCloseTimer();
    sendChangeMessage();
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto x = originX, y = originY;

    // Dark under each text keeps it legible over the lighter parts of the editor.
    const auto text = [&g] (const juce::String& line, juce::uint32 colour, float height, int style, juce::Rectangle<int> area)
    {
        g.setFont (ControlPainting::kitFont (height, style));
        g.setColour (juce::Colours::black);
        // The shadow is the same text, one pixel right of and below the coloured text.
        g.drawText (line, area.translated (1, 1), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (colour));
        g.drawText (line, area, juce::Justification::centredLeft, true);
    };

    g.fillAll (juce::Colour (0x66000000));

    // The face is laid out for the editor's full size; a smaller editor shows all
    // of it, shrunk to fit.
    const auto fit = juce::jmin (1.0f, (float) getWidth() / (float) (x + faceRight), (float) getHeight() / (float) (y + faceBottom));
    g.addTransform (juce::AffineTransform::scale (fit));

    g.drawImageAt (titleLogo.get(), x - 300, y - 40);
    g.drawImageAt (picture.get(), x, y + 135);

    text ("Orvalen Korvex ", 0xff64ccea, 22.0f, juce::Font::bold, { x + 35, y + 385, 200, 30 });
    text ("Version " + versionText, 0xff64ccea, 16.0f, juce::Font::plain, { x + 40, y + 405, 200, 30 });
    text ("Free software under the GNU General Public License, version 3 or later.", 0xfffbfbfb, 15.0f,
          juce::Font::plain, { x, y + 486, 627, 30 });

    const auto& credit = creditLogo.get();
    // The credit logo is stretched into 272 by 113 pixels, whatever its own size.
    g.drawImage (credit, x + 355, y + 397, 272, 113, 0, 0, credit.getWidth(), credit.getHeight());
    text ("Developed by:", 0xffffffff, 15.0f, juce::Font::plain, { x + 366, y + 384, 200, 30 });
}
