/*
 * Tests for StsBut and StsLabel, driven through ControlTesting helpers. Each Fixture builds a
 * button from a caption, a command code and a style, and lays it out at 100 by 24. A
 * ComponentDriver sends it synthetic mouse events, and a ChangeRecorder samples isOn and hoverCode
 * for each change message the owner receives. Most tests walk a table of cases in a loop and tag
 * every failure with the style and point. The label tests build their own StsLabel and recorder
 * without a fixture.
 */
#include "ControlTesting.h"
#include "StsBut.h"
#include "StsLabel.h"

using namespace ControlTesting;

namespace
{
// The state the recorder captures for each delivered message. Equality checks both fields, so
// comparing vectors checks content, count and order at once.
struct ButtonView
{
    bool isOn;
    int hoverCode;
    bool operator== (const ButtonView& o) const { return isOn == o.isOn && hoverCode == o.hoverCode; }
};

// GoogleTest finds this overload in the same namespace and uses it to print a ButtonView in a
// failed expectation.
void PrintTo (const ButtonView& v, std::ostream* os)   { *os << "{on " << v.isOn << ", hover " << v.hoverCode << "}"; }

struct Fixture
{
    // The command code defaults to 40 for tests that don't care about it; only the hover test
    // passes its own.
    explicit Fixture (int style, int commandCode = 40)
        : button ("Store", commandCode, style)
    {
        button.setup (0, 0, 100, 24);
    }

    // Declared before mouse and recorder, which both take it by reference, so it is built first
    // and destroyed last.
    StsBut button;
    ComponentDriver mouse { button };
    // The lambda reads the button's fields when it runs, so each recorded view is the state seen
    // at that moment, not the state when the message was sent.
    ChangeRecorder<ButtonView> recorder { button, [this] { return ButtonView { button.isOn, button.hoverCode }; } };
};

TEST (StsBut, PressAndReleaseReportByStyle)
{
    // x is the press point at height 10. onPress is what the press alone delivers, and
    // isOnAfterRelease is the state once the mouse lets go.
    struct Case { int style, x; std::vector<ButtonView> onPress; bool isOnAfterRelease; };
    const Case cases[] =
    {
        { StsButStyle::checkBox,       30, {},                 false },   // on the caption: nothing
        { StsButStyle::checkBox,       10, { { false, 0 } },   true },    // notifies with the old state, flips on release
        { StsButStyle::checkBox,       25, { { false, 0 } },   true },
        { StsButStyle::lockToggle,     50, { { true, 0 } },    true },    // two sends, one delivery
        { StsButStyle::flat,           50, { { false, 0 } },   false },
        { StsButStyle::smallButton,    50, { { false, 0 } },   false },
        { StsButStyle::toolbarButton,  50, { { false, 0 } },   false },
        { StsButStyle::textButtonOrange, 50, {},               false },   // the wrapped child takes the mouse
        { StsButStyle::textButtonCheck,  50, {},               false },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture per case, so no state or queued message carries over from one style to
        // the next.
        Fixture f (c.style);
        f.mouse.press ({ c.x, 10 });
        EXPECT_EQ (f.recorder.take(), c.onPress) << "style " << c.style << " at x " << c.x;
        f.mouse.release();
        EXPECT_EQ (f.button.isOn, c.isOnAfterRelease) << "style " << c.style << " at x " << c.x;
        // Checks that the release delivers nothing, even for the check box, which changes isOn
        // only then.
        EXPECT_TRUE (f.recorder.take().empty()) << "style " << c.style << ": the release sends nothing";
    }
}

TEST (StsBut, OnlyTheHoverCommandReportsTheMouseEnteringAndLeaving)
{
    struct Case { int commandCode; std::vector<ButtonView> expected; };
    const Case cases[] =
    {
        { StsBut::hoverCommand, { { false, 777 }, { false, 778 } } },
        { 776, {} },
    };

    for (const auto& c : cases)
    {
        Fixture f (StsButStyle::flat, c.commandCode);
        f.mouse.enter();
        auto delivered = f.recorder.take();
        f.mouse.exit();
        const auto afterExit = f.recorder.take();
        // Each take follows its own event, so the enter message is already in place before the
        // exit's is appended and compared in order.
        delivered.insert (delivered.end(), afterExit.begin(), afterExit.end());
        EXPECT_EQ (delivered, c.expected) << "command " << c.commandCode;
    }
}

TEST (StsBut, TextButtonsReportOneClickOfTheirChild)
{
    for (const auto style : { StsButStyle::textButtonOrange, StsButStyle::textButtonCheck, StsButStyle::textButtonWhite })
    {
        Fixture f (style);
        auto* child = f.button.getWrappedButton();
        ASSERT_NE (child, nullptr) << style;
        // The wrapped child covers the whole button, so a press anywhere on it lands on the child.
        EXPECT_EQ (child->getBounds(), f.button.getLocalBounds());

        // The child is driven directly; in the first test the parent delivered nothing for a press
        // on these styles.
        ComponentDriver childMouse (*child);
        childMouse.press ({ 50, 10 });
        childMouse.release ({ 50, 10 });
        EXPECT_EQ (f.recorder.take().size(), 1u) << style;
    }

    // A style without text, such as flat, wraps no child.
    EXPECT_EQ (Fixture (StsButStyle::flat).button.getWrappedButton(), nullptr);
}

TEST (StsBut, StripFacesShowTheirPressedAndLitFrames)
{
    struct Case { int style; juce::Point<int> probe; int frameAtRest, frameHeld; };
    const Case cases[] =
    {
        { StsButStyle::smallButton, { 3, 3 }, 0, 1 },
        { StsButStyle::bankButton,  { 3, 3 }, 0, 1 },
        { StsButStyle::lockToggle,  { 3, 12 }, 0, 1 },   // a lock lamp lights with its toggle, not the press
    };

    FlatStrips strips;

    for (const auto& c : cases)
    {
        Fixture f (c.style);
        // Clearing the caption keeps text from being drawn over the probe point, so frameAt reads
        // the face alone.
        f.button.text.clear();
        EXPECT_EQ (frameAt (f.button, c.probe), c.frameAtRest) << "style " << c.style;
        f.mouse.press (c.probe);
        EXPECT_EQ (frameAt (f.button, c.probe), c.frameHeld) << "style " << c.style;
        // Releasing before the next case leaves no button destroyed while held.
        f.mouse.release();
    }
}

//==============================================================================
TEST (StsLabel, APressInsideItExceptItsFirstColumnAndRowNotifies)
{
    struct Case { int x, y; bool notifies; };
    // On a 100 by 20 label, column 0 and row 0 don't notify. x 100 and y 20 lie past the right and
    // bottom edges, so they are outside too.
    const Case cases[] = { { 0, 5, false }, { 5, 0, false }, { 1, 1, true }, { 99, 5, true }, { 100, 5, false }, { 50, 20, false } };

    for (const auto& c : cases)
    {
        StsLabel label;
        label.setBounds (0, 0, 100, 20);
        // The sampled value is a constant 0; only the number of messages matters here.
        ChangeRecorder<int> recorder (label, [] { return 0; });
        ComponentDriver (label).press ({ c.x, c.y });
        EXPECT_EQ (recorder.take().size(), c.notifies ? 1u : 0u) << c.x << ", " << c.y;
    }
}

TEST (StsLabel, TheSettersChooseTheFaceAndTheBox)
{
    StsLabel label;
    // Set to red and left first, so the checks below show that setTextAndFont replaces both with
    // white and centred.
    label.textColour = juce::Colours::red;
    label.justification = juce::Justification::left;
    label.setTextAndFont ("OFF-LINE", "Arial", 14.0f);

    EXPECT_EQ (label.text, "OFF-LINE");
    EXPECT_EQ (label.textColour, juce::Colours::white);
    EXPECT_EQ (label.justification, juce::Justification::centred);
    EXPECT_EQ (label.boxMode, StsLabel::textOnly);

    label.setBoxColours (juce::Colours::black, juce::Colours::grey);
    EXPECT_EQ (label.boxMode, StsLabel::filledAndBordered);

    label.setBounds (0, 0, 60, 20);
    const auto picture = ComponentDriver::snapshot (label);
    // With setBoxColours (black, grey), the left edge at (0, 10) is the grey border and (2, 2)
    // inside is the black fill.
    EXPECT_EQ (picture.getPixelAt (0, 10), juce::Colours::grey);
    EXPECT_EQ (picture.getPixelAt (2, 2), juce::Colours::black);
}
}
