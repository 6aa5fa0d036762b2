/*
 * Builds the advanced settings panel. It creates one control for each index below numControls, but
 * only indices 0 to 16 and 67 upward are set up, placed and shown from the settings table. The
 * indices in between stay hidden children with no bounds. Two envelope displays show the stages of
 * items 37 to 40 and 41 to 44. setValues loads the record's values and texts into the controls in
 * index order, with the envelopes in between. paint draws the panel image, the grooves, the
 * dividers and the section captions.
 */
#include "AdvCont.h"
#include "ControlPainting.h"
#include "model/ParameterText.h"

namespace
{
    // One row for each control set up by this panel. The index is both the position in controls
    // and the record item that setValues reads.
    struct Setting
    {
        // Rows must list each index once. A control's text comes from textKind, and the minimum
        // and maximum are passed to setRange.
        int index;
        const char* name;
        int style, textKind, minimum, maximum;
        // The y is moved 16 pixels down when the control is placed.
        int x, y, width, height;   // final position in the panel; 0 x 0 has no face to place
    };

    namespace S = StsContStyle;

    // Items 0 to 16 and 67 to 113, in index order. Some names run words together
    // and two pairs share a name: the index and the text kind tell them apart.
    constexpr Setting settings[] =
    {
        {   0, "Pot Map 1 Src",     S::valueSelector,  0, 0, 39, 354, 213, 127, 18 },
        {   1, "Pot Map 1 Dst",     S::valueSelector,  0, 0, 39, 354, 253, 127, 18 },
        {   2, "Pot Map 1 dir",     S::cycleButton,   82, 0,  1, 354, 278,  60, 16 },
        {   3, "Pot Map 1 amt",     S::cycleButton,    3, 0,  3, 421, 278,  60, 16 },
        {   4, "Pot Map 2 Src",     S::valueSelector,  0, 0, 39, 354, 313, 127, 18 },
        {   5, "Pot Map 2dir",      S::cycleButton,   82, 0,  1, 354, 378,  60, 16 },
        {   6, "Pot Map 2Dst",      S::valueSelector,  0, 0, 39, 354, 353, 127, 18 },
        {   7, "Pot Map 2amt",      S::cycleButton,    3, 0,  3, 421, 378,  60, 16 },
        {   8, "Pot Map 3Src",      S::valueSelector,  0, 0, 39, 515, 213, 127, 18 },
        {   9, "Pot Map 3dir",      S::cycleButton,   82, 0,  1, 515, 278,  60, 16 },
        {  10, "Pot Map 3Dst",      S::valueSelector,  0, 0, 39, 515, 253, 127, 18 },
        {  11, "Pot Map 3amt",      S::cycleButton,    3, 0,  3, 582, 278,  60, 16 },
        {  12, "Pot Map 4Src",      S::valueSelector,  0, 0, 39, 515, 313, 127, 18 },
        {  13, "Pot Map 4dir",      S::cycleButton,   82, 0,  1, 515, 378,  60, 16 },
        {  14, "Pot Map 4Dst",      S::valueSelector,  0, 0, 39, 515, 353, 127, 18 },
        {  15, "Pot Map 4amt",      S::cycleButton,    3, 0,  3, 582, 378,  60, 16 },
        {  16, "Pre Ptcb Up Amt",   S::valueBox,      16, 0, 65535, 670, 444, 60, 15 },
        {  67, "Release on/off",    S::hidden,        58, 0,  1,   0,   0,   0,  0 },
        {  68, "Glide on/off",      S::hidden,        58, 0,  1,   0,   0,   0,  0 },
        {  69, "Wheel Src PGM",     S::valueSelector, 69, 0,  7,  38, 253, 127, 18 },
        {  70, "Wheel Dst PGM",     S::valueSelector, 70, 0,  7,  38, 293, 127, 18 },
        {  71, "Pedal Src PGM",     S::valueSelector, 69, 0,  7, 199, 253, 127, 18 },
        {  72, "Pedal Dst PGM",     S::valueSelector, 70, 0,  7, 199, 293, 127, 18 },
        {  73, "- not used -",      S::hidden,         0, 0, 10,   0,   0,   0,  0 },
        {  74, "A-Pole",            S::hidden,        74, 0,  3,   0,   0,   0,  0 },
        {  75, "B-Pole",            S::hidden,        74, 0,  3,   0,   0,   0,  0 },
        {  76, "KBD Mode",          S::valueSelector, 76, 0,  3, 670, 324, 127, 18 },
        {  77, "Single/Multi",      S::cycleButton,   77, 0,  1, 704, 364,  60, 16 },
        {  78, "TS Mod Bus",        S::cycleButton,   58, 0,  1, 861, 324,  60, 16 },
        {  79, "TS Global",         S::cycleButton,   58, 0,  1, 861, 364,  60, 16 },
        {  80, "TS X Dst No",       S::valueSelector, 80, 0, 31, 670,  54, 127, 18 },
        {  81, "TS Xamt",           S::cycleButton,   81, 0,  3, 737, 119,  60, 16 },
        {  82, "TS X Direction",    S::cycleButton,   82, 0,  1, 670, 119,  60, 16 },
        {  83, "TS X Ctrl No",      S::valueSelector, 83, 0, 127, 670, 94, 127, 18 },
        {  84, "TS Y Dst No",       S::valueSelector, 80, 0, 31, 670, 154, 127, 18 },
        {  85, "TS Y Amt",          S::cycleButton,   81, 0,  3, 737, 219,  60, 16 },
        {  86, "TS Y Direction",    S::cycleButton,   82, 0,  1, 670, 219,  60, 16 },
        {  87, "TS Y Ctrl No",      S::valueSelector, 83, 0, 127, 670, 194, 127, 18 },
        {  88, "TS A Dst No",       S::valueSelector, 80, 0, 31, 831,  54, 127, 18 },
        {  89, "TS A Amt",          S::cycleButton,   81, 0,  3, 898, 119,  60, 16 },
        {  90, "TS A Direction",    S::cycleButton,   82, 0,  1, 831, 119,  60, 16 },
        {  91, "TS A Ctrl No",      S::valueSelector, 83, 0, 127, 831, 94, 127, 18 },
        {  92, "TS Gate Dst",       S::valueSelector, 92, 0, 13, 831, 154, 127, 18 },
        {  93, "TS Gate Direction", S::cycleButton,   82, 0,  1, 898, 219,  60, 16 },
        {  94, "TS G Cnrl",         S::valueSelector, 83, 0, 127, 831, 194, 127, 18 },
        {  95, "Clock Divider",     S::valueBox,      17, 2, 96,  68, 213,  67, 18 },
        {  96, "F Gate Src",        S::valueSelector, 96, 0,  6, 199,  39, 127, 18 },
        {  97, "A Gate Src",        S::valueSelector, 96, 0,  6, 515,  39, 127, 18 },
        {  98, "Bus PGM Shape 1",   S::valueSelector, 98, 0, 42,  38, 333, 127, 18 },
        {  99, "Shape 1 Fixed v",   S::valueBox,      99, 0, 127,  38, 376, 60, 15 },
        { 100, "Bus PGM Shape 2",   S::valueSelector, 98, 0, 42, 199, 333, 127, 18 },
        { 101, "Shape 2 Fixed v",   S::valueBox,      99, 0, 127, 199, 376, 60, 15 },
        { 102, "Ptcb Up Amt",       S::valueSelector, 102, 0, 10, 670, 404, 127, 18 },
        { 103, "Ptcb Dn Amt",       S::valueSelector, 102, 0, 10, 831, 404, 127, 18 },
        { 104, "Pre Ptcb Dn Amt",   S::valueBox,      16, 0, 65535, 831, 444, 60, 15 },
        { 105, "Program Cur",       S::hidden,         0, 0, 127,  0,   0,   0,  0 },
        { 106, "Global Cur",        S::hidden,         0, 0,  1,   0,   0,   0,  0 },
        { 107, "TS X LFO S&H",      S::cycleButton,  107, 0,  1, 670, 254,  60, 16 },
        { 108, "TS Y LFO S&H",      S::cycleButton,  107, 0,  1, 737, 254,  60, 16 },
        { 109, "Shape 1 Fixed v",   S::valueBox,     100, 0, 127, 103, 376, 60, 15 },
        { 110, "Shape 2 Fixed v",   S::valueBox,     100, 0, 127, 264, 376, 60, 15 },
        { 111, "Glide Mode",        S::valueSelector, 111, 0, 7, 454, 407, 187, 18 },
        { 112, "TS A LFO S&H",      S::cycleButton,  107, 0,  1, 831, 254,  60, 16 },
        { 113, "TS Gate LFO S&H",   S::cycleButton,  107, 0,  1, 898, 254,  60, 16 },
    };

    // Set up and placed below the panel's bottom edge, then hidden: never seen.
    constexpr int hiddenSettings[] = { 16, 104 };

    // The filter and volume envelope displays sit side by side, each 288 x 107.
    const juce::Rectangle<int> filterEnvelopeBounds { 42, 59, 288, 107 };
    const juce::Rectangle<int> volumeEnvelopeBounds { 358, 59, 288, 107 };

    //==============================================================================
    struct Caption
    {
        // A caption is drawn with the height chosen at the call: titleHeight for titles and
        // labelHeight for labels.
        const char* text;
        int x, y, width;
        juce::Justification justification = juce::Justification::centred;
    };

    struct Section
    {
        // The title uses the title colour and bold font; the labels use the label look.
        Caption title;
        std::vector<Caption> labels;
    };

    // Named copies of the justifications used by captions that are not centred.
    const auto left = juce::Justification (juce::Justification::left);
    const auto right = juce::Justification (juce::Justification::right);
    const auto centredLeft = juce::Justification (juce::Justification::centredLeft);

    // The table is built on the first call and then kept, and every call returns the same object.
    const std::vector<Section>& sections()
    {
        static const std::vector<Section> all
        {
            { { "PGM", 38, 173, 188, centredLeft },
              { { "MIDI CLOCK DIVIDER", 38, 199, 120 }, { "PGM M-WHEEL SRC.", 38, 239, 120 },
                { "PGM M-WHEEL DST.", 38, 279, 120 }, { "PMG SHAPING 1 SRC", 38, 319, 120 },
                { "OFFSET VALUE", 38, 359, 120 }, { "PGM PEDAL SRC.", 199, 239, 120 },
                { "PGM PEDAL DST", 199, 279, 120 }, { "PMG SHAPING 2 SRC", 199, 319, 120 },
                { "OFFSET VALUE", 199, 359, 120 } } },
            { { "POT MAP", 354, 173, 188, centredLeft },
              { { "POT MAP 1 SOURCE", 354, 199, 120 }, { "DESTINATION", 354, 239, 120 },
                { "POT MAP 2 SOURCE", 354, 299, 120 }, { "DESTINATION", 354, 339, 120 },
                { "POT MAP 3 SOURCE", 515, 199, 120 }, { "DESTINATION", 515, 239, 120 },
                { "POT MAP 4 SOURCE", 515, 299, 120 }, { "DESTINATION", 515, 339, 120 } } },
            { { "TOUCH SURFACE", 670, 14, 188, centredLeft },
              { { "X DESTINATION", 670, 40, 120 }, { "X CONTROL NO.", 670, 80, 120 },
                { "Y DESTINATION", 670, 140, 120 }, { "Y CONTROL NO.", 670, 180, 120 },
                { "X LFO S&H", 670, 240, 120, left }, { "Y LFO S&H", 670, 240, 124, right },
                { "A DESTINATION", 831, 40, 120 }, { "A CONTROL NO.", 831, 80, 120 },
                { "GATE DESTINATION", 831, 140, 120 }, { "GATE CONTROL NO.", 831, 180, 120 },
                { "DIRECTION", 831, 200, 120, left }, { "A LFO S&H", 831, 240, 120, left },
                { "GATE LFO", 831, 240, 124, right } } },
            { { "KEYBOARD / TS MEMORY", 670, 284, 188, centredLeft },
              { { "KEYBOARD MODE", 670, 310, 120 }, { "TRIGGER MODE", 670, 350, 120 },
                { "PITCH BEND UP AMT", 670, 390, 120 }, { "MODULATION BUS", 831, 310, 120 },
                { "GLOBAL", 831, 350, 120 }, { "PITCH BEND DN AMT", 831, 390, 120 } } },
            { { "FILTER ENVELOPE", 38, 14, 188, centredLeft },
              { { "FILTER ENV GATE SRC", 38, 42, 130 } } },
            { { "VOLUME ENVELOPE", 354, 14, 188, centredLeft },
              { { "VOLUME ENV GATE SRC", 354, 42, 130 } } },
        };

        return all;
    }

    // The glide caption is drawn in the label look but with the title's 20-pixel height, which
    // centres it on the 18-pixel selector row at y 407.
    const Caption glideModeLabel { "GLIDE MODE", 354, 407, 188, centredLeft };

    constexpr int titleHeight = 20, labelHeight = 14;
    const juce::Colour titleColour { 0xffaaa6a6 }, labelColour { 0xff3397c1 };

    // Each groove is two one-pixel lines: a lighter one at y and a darker one just below it, from
    // x1 to x2.
    struct Groove { int x1, x2, y; };
    constexpr Groove grooves[] = { { 36, 964, 36 }, { 657, 964, 280 }, { 657, 964, 306 },
                                   { 341, 657, 399 }, { 36, 657, 169 }, { 36, 657, 195 } };
    // Vertical lines at x 341 and 657, from y 7 to 437, split the panel into its three columns.
    constexpr int dividers[] = { 341, 657 };

    void drawCaption (juce::Graphics& g, const Caption& caption, int height)
    {
        g.drawText (caption.text, caption.x, caption.y, caption.width, height, caption.justification, true);
    }
}

bool AdvCont::isSetting (int index) noexcept
{
    // For example, 16 and 67 are settings, while 17, 66 and numControls are not.
    return (index >= 0 && index <= 16) || (index >= 67 && index < numControls);
}

AdvCont::AdvCont()
    : filterEnvelope (std::make_unique<Envel>()),
      volumeEnvelope (std::make_unique<Envel>()),
      okButton (std::make_unique<StsBut> ("OK", okCommand, StsButStyle::textButtonWhite)),
      background ("advanced_panel_png")
{
    // The two ids tell the envelope displays apart: 0 is the filter and 1 is the volume envelope.
    filterEnvelope->envelopeId = 0;
    volumeEnvelope->envelopeId = 1;
    filterEnvelope->setBounds (filterEnvelopeBounds);
    volumeEnvelope->setBounds (volumeEnvelopeBounds);
    addAndMakeVisible (filterEnvelope.get());
    addAndMakeVisible (volumeEnvelope.get());

    // The envelopes are added before the setting controls and the OK button, so controls added
    // later are drawn on top of them.
    buildSettingControls();

    addAndMakeVisible (okButton.get());
    // The button is placed after being made visible; the order has no effect on where it ends up.
    okButton->setup (900, 17, 45, 14);

    setSize (panelWidth, panelHeight);
}

void AdvCont::buildSettingControls()
{
    for (int i = 0; i < numControls; ++i)
        addChildComponent (controls.add (std::make_unique<StsCont>()));

    // The assertion only counts rows: 17 for indices 0 to 16 plus one for each index from 67. A
    // duplicated index together with a missing one would still compile.
    static_assert (std::size (settings) == 17 + (numControls - 67));

    for (const auto& s : settings)
    {
        auto& control = *controls[s.index];

        // A faceless setting keeps empty bounds, so no click can reach it.
        if (s.width > 0)
            control.setBaseBounds (s.x, s.y + 16, s.width, s.height);

        // setup comes before setRange, and the control is shown only once it has its index, name,
        // style and range.
        control.setup (s.index, s.name, s.style, s.textKind);
        control.setRange (s.minimum, s.maximum);
        control.setVisible (true);
    }

    // Items 16 and 104 are set up like the others and then hidden, so they keep their ranges and
    // texts but never show.
    for (auto index : hiddenSettings)
        controls[index]->setVisible (false);
}

void AdvCont::setValues (const ProgramRecord& values)
{
    // The record's value is read as an unsigned 16-bit number, so every value falls in 0 to 65535.
    // For example, a stored -1 reads as 65535.
    const auto valueOf = [&values] (int index) { return (int) (juce::uint16) ProgramLayout::valueAt (values, index); };

    const auto load = [&] (int first, int last)
    {
        for (int i = first; i <= last; ++i)
        {
            auto& control = *controls[i];
            // -1 lies outside that range, so the stored value always differs from the value loaded
            // next.
            control.value = -1;
            // The text is made by parameterText from the control's displayParam and the same
            // value.
            control.setValueAndText (valueOf (i), parameterText (control.displayParam, valueOf (i)));
        }
    };

    // Item 16 is never shown; 67 and 68 are the keyboard panel's to show.
    load (0, 15);

    // Each envelope stage takes the high byte of its item. For example, 0x3A7F gives 0x3A, which
    // is 58.
    for (int stage = 0; stage < 4; ++stage)
        filterEnvelope->setStage (stage, valueOf (37 + stage) >> 8);

    for (int stage = 0; stage < 4; ++stage)
        volumeEnvelope->setStage (stage, valueOf (41 + stage) >> 8);

    // Items 67 and 68 are skipped; loading resumes at 69 and runs through the last control.
    load (69, numControls - 1);
}

void AdvCont::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    // The image is drawn 1:1 over the whole panel before any line or caption.
    g.drawImage (background.get(), 0, 0, panelWidth, panelHeight, 0, 0, panelWidth, panelHeight);

    for (const auto& groove : grooves)
    {
        g.setColour (juce::Colour (0xff373737));
        g.drawHorizontalLine (groove.y, (float) groove.x1, (float) groove.x2);
        g.setColour (juce::Colour (0xff242424));
        g.drawHorizontalLine (groove.y + 1, (float) groove.x1, (float) groove.x2);
    }

    g.setColour (juce::Colour (0xff373737));

    // The dividers use the lighter groove colour set just above.
    for (auto x : dividers)
        g.drawVerticalLine (x, 7.0f, 437.0f);

    // Sets the label colour and the 12-point font, which both the labels and the glide caption
    // use.
    const auto useLabelLook = [&g]
    {
        g.setColour (labelColour);
        g.setFont (ControlPainting::kitFont (12.0f));
    };

    for (const auto& section : sections())
    {
        // Each section sets the title look again, because the labels of the section before it left
        // the label look in place.
        g.setColour (titleColour);
        g.setFont (ControlPainting::kitFont (16.0f, juce::Font::bold));
        drawCaption (g, section.title, titleHeight);

        useLabelLook();

        for (const auto& label : section.labels)
            drawCaption (g, label, labelHeight);
    }

    // After the loop the label look is already set, but it is set again so that the glide caption
    // does not depend on the last section having labels.
    useLabelLook();
    drawCaption (g, glideModeLabel, titleHeight);
}
