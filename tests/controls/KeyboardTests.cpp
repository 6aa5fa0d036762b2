/*
 * Drives the keyboard panel's piano pad, wheels and layout with simulated mouse gestures, then
 * checks what they report, store and draw. Each fixture pairs a control with a ComponentDriver
 * that sends it mouse events and a ChangeRecorder that reads a value from the control at each
 * report, so a test can compare the sequence of reports with a table. Picture substitutes replace
 * the artwork with flat colours or strips, so a snapshot pixel tells which image was drawn. The
 * last test runs the whole panel in a window and checks that a gesture whose mouse-up is lost
 * still ends cleanly.
 */
#include "ControlTesting.h"
#include "FlatPictures.h"
#include "KeyBrd.h"

using namespace ControlTesting;

namespace
{
// One report from the pad: its change code and the key it names, compared as a pair so that kind
// and order are checked together.
struct KeyReport
{
    int changeCode, key;
    bool operator== (const KeyReport& o) const { return changeCode == o.changeCode && key == o.key; }
};

// GoogleTest uses this overload to print a report readably when an expectation on report vectors
// fails.
void PrintTo (const KeyReport& r, std::ostream* os)   { *os << "{code " << r.changeCode << ", key " << r.key << "}"; }

// Short names for the two change codes the pad reports, used in the tables and in the window
// fixture's listener.
constexpr int pressed = ControlChangeCode::keyPressed, released = ControlChangeCode::keysReleased;

struct PadFixture
{
    HeldGesture::ScopedButtonState button;   // the real button: down through every gesture here
    PianoPad pad;
    ComponentDriver mouse { pad };
    // Captures changeCode and lastKey together as one KeyReport each time the pad reports.
    ChangeRecorder<KeyReport> recorder { pad, [this] { return KeyReport { pad.changeCode, pad.lastKey }; } };

    // Lists, in ascending order, the keys whose stored velocity is above zero; the tests use this
    // to decide that a key is down.
    std::vector<int> keysDown() const
    {
        std::vector<int> keys;

        for (int k = 0; k < PianoPad::numKeys; ++k)
            if (pad.keyVelocities[k] > 0)
                keys.push_back (k);

        return keys;
    }
};

//==============================================================================
TEST (PianoPad, FindsTheDrawnKeyUnderAPoint)
{
    struct Case { float zoom; int x, y, key; };
    // The cases fit white keys 40 pixels wide starting at F, key 5, so 26 white keys from F to the
    // C at key 48 fill x 0 to 1039. Black keys are 26 wide and reach down to row 156, and on their
    // left edge at x 25 the white key still answers. At zoom 1, y 239 is inside and y 240 is
    // outside.
    const Case cases[] =
    {
        { 1.0f,   20, 200,  5 },   // F
        { 1.0f,   30, 100,  6 },   // F sharp
        { 1.0f,   25, 100,  5 },   // on the black key's left edge the white key wins
        { 1.0f,   45, 200,  7 },   // G
        { 1.0f,   45, 100,  6 },
        { 1.0f,   26, 156,  6 },   // the black key's last row
        { 1.0f,   26, 157,  5 },
        { 1.0f,    0,   0,  5 },
        { 1.0f,  190, 100, 13 },   // C sharp of the next octave
        { 1.0f, 1010, 100, 48 },   // the last drawn key, C
        { 1.0f, 1030, 100, 48 },   // beside it lies no drawn black key
        { 1.0f, 1030, 200, 48 },
        { 1.0f, 1039, 239, 48 },
        // Outside the drawn keys nothing answers, wherever a drag wanders.
        { 1.0f,   -1, 100, -1 },
        { 1.0f,  -60, 200, -1 },
        { 1.0f, 1040, 100, -1 },
        { 1.0f, 1200, 200, -1 },
        { 1.0f,   20, 240, -1 },
        { 1.0f,   20, 400, -1 },
        { 1.0f,   20,  -1, -1 },
        // The same keys at half size.
        { 0.5f,   10, 100,  5 },
        { 0.5f,   15,  50,  6 },
        { 0.5f,   15, 100,  5 },
        { 0.5f,  519, 119, 48 },
        { 0.5f,  520,  50, -1 },
        { 0.5f,   10, 120, -1 },
    };

    for (const auto& c : cases)
    {
        // A fresh pad for each case, so one case's zoom never carries over to the next.
        PianoPad pad;
        pad.setZoom (c.zoom);
        EXPECT_EQ (pad.keyAt (c.x, c.y), c.key) << "at (" << c.x << ", " << c.y << "), zoom " << c.zoom;
    }
}

TEST (PianoPad, ReportsEveryPressBeforeTheReleaseOfItsGesture)
{
    // ownerClearsKey5 clears a key in the middle of a gesture, the way the owner might.
    enum Action { press, drag, release, ownerClearsKey5 };
    struct Step { Action action; juce::Point<int> at; };
    struct Case { const char* what; std::vector<int> shownFirst; std::vector<Step> steps; std::vector<KeyReport> reports; std::vector<int> down; };

    // In the glide, the drags to x 60 and 70 both land on key 7, so only the first one reports.
    // The drags to x 100, 140 and 180 reach keys 9, 11 and 12, and the release names only the last
    // key pressed.
    const Case cases[] =
    {
        { "a click faster than the message loop", {},
          { { press, { 20, 200 } }, { release, { 20, 200 } } },
          { { pressed, 5 }, { released, 5 } }, { 5 } },
        { "a glide over five keys", {},
          { { press, { 20, 200 } }, { drag, { 60, 200 } }, { drag, { 70, 200 } }, { drag, { 100, 200 } },
            { drag, { 140, 200 } }, { drag, { 180, 200 } }, { release, { 180, 200 } } },
          { { pressed, 5 }, { pressed, 7 }, { pressed, 9 }, { pressed, 11 }, { pressed, 12 }, { released, 12 } },
          { 5, 7, 9, 11, 12 } },
        { "a drag off the keys", {},
          { { press, { 20, 200 } }, { drag, { 20, 400 } }, { drag, { -60, 100 } }, { drag, { 1100, 100 } },
            { release, { 1100, 100 } } },
          { { pressed, 5 }, { released, 5 } }, { 5 } },
        { "a press on a key shown from incoming notes", { 5 },
          { { press, { 20, 200 } }, { release, { 20, 200 } } },
          { { released, 5 } }, { 5 } },
        { "a click on another key while a note is shown", { 9 },
          { { press, { 20, 200 } }, { release, { 20, 200 } } },
          { { pressed, 5 }, { released, 5 } }, { 5, 9 } },
        { "a key the owner clears before the release", {},
          { { press, { 20, 200 } }, { ownerClearsKey5, {} }, { release, { 20, 200 } } },
          { { pressed, 5 }, { released, 5 } }, {} },
        { "a click beside the keys", {},
          { { press, { 20, 242 } }, { release, { 20, 242 } } },
          {}, {} },
    };

    for (const auto& c : cases)
    {
        PadFixture f;

        // Keys shown before the gesture act as notes that arrived from elsewhere; showing a key
        // reports nothing, as the next test checks.
        for (auto key : c.shownFirst)
            f.pad.showKey (key, 100);

        // No messages are let through between the steps: the owner must still see them all, in order.
        for (const auto& step : c.steps)
        {
            switch (step.action)
            {
                case press:   f.mouse.press (step.at); break;
                case drag:    f.mouse.drag (step.at); break;
                case release: f.mouse.release (step.at); break;
                case ownerClearsKey5: f.pad.clearKey (5); break;
            }
        }

        // Every press and release must already be queued in order when the steps end. A press on a
        // key that is already down gives only its release.
        EXPECT_EQ (f.recorder.take(), c.reports) << c.what;
        // Keys stay down after a release unless the owner clears them, so the ownerClearsKey5 case
        // leaves no key down.
        EXPECT_EQ (f.keysDown(), c.down) << c.what << ": the pad clears no key itself";
    }
}

TEST (PianoPad, ShowsKeysOfTheKeyArrayOnlyAndClampsTheirVelocity)
{
    // Velocities below 5 are raised to 5 and those above 127 are lowered to 127, so a shown key
    // always counts as down in keysDown.
    struct Case { int key, velocity, stored; };
    const Case cases[] =
    {
        { 60,   0,   5 },
        { 60,   3,   5 },
        { 60,   5,   5 },
        { 60, 100, 100 },
        { 60, 127, 127 },
        { 60, 200, 127 },
        {  0,  64,  64 },
        { 127, 64,  64 },
    };

    for (const auto& c : cases)
    {
        PadFixture f;
        f.pad.showKey (c.key, c.velocity);
        EXPECT_EQ (f.pad.keyVelocities[c.key], c.stored) << "key " << c.key << ", velocity " << c.velocity;
        EXPECT_EQ (f.pad.lastKey, c.key);
        EXPECT_EQ (f.pad.changeCode, pressed);

        // Showing a key that is already down keeps its first velocity: key 60 shown at 100 and
        // then at 90 stays at 100.
        f.pad.showKey (c.key, 90);
        EXPECT_EQ (f.pad.keyVelocities[c.key], c.stored) << "a key already down stays as it is";
        EXPECT_TRUE (f.recorder.take().empty()) << "showing a note reports nothing";

        f.pad.clearKey (c.key);
        EXPECT_TRUE (f.keysDown().empty());
    }

    PadFixture f;
    f.pad.showKey (60, 90);

    // Keys outside 0 to 127 are ignored by both showKey and clearKey, so lastKey stays 60 and key
    // 60 stays down.
    for (auto outside : { -1, 128, 143, 144, 100000 })
    {
        f.pad.showKey (outside, 100);
        f.pad.clearKey (outside);
        EXPECT_EQ (f.pad.lastKey, 60) << "key " << outside;
    }

    EXPECT_EQ (f.pad.keyVelocities.size(), PianoPad::numKeys);
    EXPECT_EQ (f.keysDown(), std::vector<int> { 60 });
}

TEST (PianoPad, DrawsKeysDownWithThePressedPictures)
{
    const juce::Colour white { 0xffeeeeee }, whiteDown { 0xff8888ee }, black { 0xff222222 }, blackDown { 0xff2222aa };
    // Flat pictures sized like the keys, so a snapshot pixel names the key picture drawn there;
    // the shadows are transparent so they leave the key colours untouched.
    FlatPictures pictures { { "white_key_png", white, 40, 240 },      { "white_key_pressed_png", whiteDown, 40, 240 },
                            { "black_key_png", black, 26, 156 },      { "black_key_pressed_png", blackDown, 26, 156 },
                            { "key_shadow_left_png", juce::Colours::transparentBlack, 8, 246 },
                            { "key_shadow_right_png", juce::Colours::transparentBlack, 8, 246 } };
    PadFixture f;
    f.pad.setBaseBounds();
    // Takes a new snapshot on each call, so it reflects every showKey and clearKey made before it.
    const auto pixel = [&] (int x, int y) { return ComponentDriver::snapshot (f.pad).getPixelAt (x, y); };

    EXPECT_EQ (pixel (20, 200), white);
    EXPECT_EQ (pixel (30, 100), black);
    EXPECT_EQ (pixel (1030, 100), white) << "no black key is drawn beside the last white key";

    // Velocity 5, the lowest value stored, already counts as down and selects the pressed
    // pictures.
    f.pad.showKey (5, 5);
    f.pad.showKey (6, 5);
    EXPECT_EQ (pixel (20, 200), whiteDown);
    EXPECT_EQ (pixel (30, 100), blackDown);

    f.pad.clearKey (5);
    f.pad.clearKey (6);
    EXPECT_EQ (pixel (20, 200), white);
    EXPECT_EQ (pixel (30, 100), black);
}

//==============================================================================
struct WheelFixture
{
    // Places the wheel at base x 0 and applies the zoom before any gesture is sent.
    WheelFixture (int initial, bool springsBack, float zoom = 1.0f)
        : wheel (initial, springsBack)
    {
        wheel.setBaseX (0);
        wheel.setZoom (zoom);
    }

    HeldGesture::ScopedButtonState button;
    WheelCnt wheel;
    ComponentDriver mouse { wheel };
    ChangeRecorder<float> recorder { wheel, [this] { return wheel.value; } };
};

/** A wheel strip of flat frames, so a snapshot tells the frame shown. */
struct FlatWheel
{
    // Replaces only the wheel strip while it lives; any other name gets an empty image.
    ImageLoader::ScopedSubstitute substitute { [] (const juce::String& name)
                                               { return name == "wheel_strip_png" ? flatStrip (1084, 112, 31, 31) : juce::Image(); } };
};

TEST (WheelCnt, ShowsTheFrameOfItsValue)
{
    struct Case { int value, frame; };
    // The cases fit value × 34 / 127 rounded down, after clamping to 0..127: 126 gives 33.7 and so
    // frame 33, and 500 clamps to 127, frame 34.
    const Case cases[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 64, 17 }, { 126, 33 }, { 127, 34 }, { 500, 34 }, { -5, 0 } };

    FlatWheel strip;

    for (const auto& c : cases)
    {
        WheelFixture f (c.value, false);
        EXPECT_EQ (frameAt (f.wheel, { 15, 56 }), c.frame) << "built at " << c.value;

        // A second wheel, built at 50 and then set silently, must show the same frame as one built
        // at that value.
        WheelFixture g (50, false);
        g.wheel.setValue (c.value, false);
        EXPECT_EQ (frameAt (g.wheel, { 15, 56 }), c.frame) << "set to " << c.value;
    }
}

TEST (WheelCnt, DragsOneUnitPerPixelUpwardsAndSpringsBackIfItShould)
{
    struct Case
    {
        const char* what;
        int initial;
        bool springsBack;
        float zoom;
        int dragUp;
        std::vector<float> duringDrag, afterRelease;
        float finalValue;
    };

    // The pointer moves up by dragUp in two steps. The value moves one unit per pixel at any zoom
    // and is clamped to 0..127, so 64 dragged up 200 stops at 127. The whole drag is expected to
    // give a single report of its final value. A wheel that springs back reports its initial value
    // on release; one that doesn't keeps the dragged value.
    const Case cases[] =
    {
        { "pitch 200 up",       64, true,  1.0f, 200, { 127.0f }, { 64.0f }, 64.0f },
        { "pitch 20 down",      64, true,  1.0f, -20, { 44.0f },  { 64.0f }, 64.0f },
        { "pitch not moved",    64, true,  1.0f,   0, {},         {},        64.0f },
        { "pitch at double size", 64, true, 2.0f, 10, { 74.0f },  { 64.0f }, 64.0f },
        { "mod 10 up",           0, false, 1.0f,  10, { 10.0f },  {},        10.0f },
        { "mod down from 0",     0, false, 1.0f, -30, {},         {},         0.0f },
        { "mod 10 down from 50", 50, false, 0.65f, -10, { 40.0f }, {},        40.0f },
    };

    for (const auto& c : cases)
    {
        WheelFixture f (c.initial, c.springsBack, c.zoom);
        f.mouse.press ({ 10, 60 });
        f.mouse.drag ({ 12, 60 - c.dragUp / 2 });
        f.mouse.drag ({ 10, 60 - c.dragUp });
        // 'mod down from 0' expects no report because the value can't go below 0, and 'pitch not
        // moved' expects none because the value never changes.
        EXPECT_EQ (f.recorder.take(), c.duringDrag) << c.what;

        f.mouse.release();
        EXPECT_EQ (f.recorder.take(), c.afterRelease) << c.what;
        EXPECT_EQ (f.wheel.value, c.finalValue) << c.what;
    }
}

TEST (WheelCnt, ReportsOnlyChangesAndOnlyWhenAskedTo)
{
    FlatWheel strip;
    WheelFixture f (0, false);

    // Setting the value already shown reports nothing, even when a report is asked for.
    f.wheel.setValue (0, true);
    EXPECT_TRUE (f.recorder.take().empty()) << "the value it shows";

    f.wheel.setValue (127, false);
    EXPECT_TRUE (f.recorder.take().empty());
    EXPECT_EQ (frameAt (f.wheel, { 15, 56 }), 34) << "a silent change is drawn";

    // 200 clamps to 127, which equals the value shown, so nothing is reported.
    f.wheel.setValue (200, true);
    EXPECT_TRUE (f.recorder.take().empty()) << "clamped to the value it shows";

    // A wheel notch moves the value one unit: a notch up at 127 changes nothing, and a notch down
    // gives 126.
    f.mouse.wheel (1.0f);
    EXPECT_TRUE (f.recorder.take().empty()) << "a notch up at the top";

    f.mouse.wheel (-1.0f);
    EXPECT_EQ (f.recorder.take(), std::vector<float> { 126.0f });

    f.wheel.setValue (3, true);
    EXPECT_EQ (f.recorder.take(), std::vector<float> { 3.0f });
}

//==============================================================================
TEST (KeyBrd, PlacesAndScalesItsChildrenFromTheirBaseBounds)
{
    KeyBrd keyboard;
    keyboard.setBaseX (0);

    struct Case { const char* what; juce::Component& child; juce::Rectangle<int> atOne, atZoom; };
    // Zoomed bounds are truncated, not rounded: 70 × 0.65 = 45.5 gives 45, and 82 × 0.65 = 53.3
    // gives 53.
    const Case cases[] =
    {
        { "release switch",     *keyboard.releaseSwitch,    { 96, 82, 70, 34 },      { 62, 53, 45, 22 } },
        { "glide switch",       *keyboard.glideSwitch,      { 96, 44, 70, 34 },      { 62, 28, 45, 22 } },
        { "piano keys",         *keyboard.pianoPad,         { 250, 32, 1040, 245 },  { 162, 20, 676, 159 } },
        { "pitch wheel",        *keyboard.pitchWheel,       { 82, 120, 31, 112 },    { 53, 78, 20, 72 } },
        { "modulation wheel",   *keyboard.modWheel,         { 140, 120, 31, 112 },   { 91, 78, 20, 72 } },
        // 1400 x 0.65 is just below 910 in single precision.
        { "velocity selector",  *keyboard.velocitySelector, { 1400, 38, 50, 16 },    { 909, 24, 32, 10 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.child.getBounds(), c.atOne) << c.what;
        EXPECT_TRUE (c.child.isVisible()) << c.what;
    }

    // The panel itself at zoom 1; at zoom 0.65 its y of 467 scales too, 303.55 truncated to 303.
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (0, 467, 1505, 272));

    keyboard.setZoom (0.65f);

    for (const auto& c : cases)
        EXPECT_EQ (c.child.getBounds(), c.atZoom) << c.what << " at zoom 0.65";

    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (0, 303, 978, 176));
    // Point (13, 130) at zoom 0.65 matches (20, 200) at full size, which lies in the first white
    // key, key 5.
    EXPECT_EQ (keyboard.pianoPad->keyAt (13, 130), 5) << "the keys follow the zoom";

    // After setBaseX the panel is expected back at its zoom 1 size, now at x 200.
    keyboard.setBaseX (200);
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (200, 467, 1505, 272)) << "placed unscaled";
}

TEST (KeyBrd, SetsUpItsChildrenForTheOwner)
{
    KeyBrd keyboard;

    struct Case { const char* what; StsCont& control; int paramIndex, style, minValue, maxValue; };
    const Case cases[] =
    {
        { "release switch",    *keyboard.releaseSwitch,    67, StsContStyle::switchOnDark,  0, 1 },
        { "glide switch",      *keyboard.glideSwitch,      68, StsContStyle::switchOnDark,  0, 1 },
        { "velocity selector", *keyboard.velocitySelector,  0, StsContStyle::valueSelector, 0, 127 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.control.paramIndex, c.paramIndex) << c.what;
        // paramIndex and displayParam are both expected to equal the given index.
        EXPECT_EQ (c.control.displayParam, c.paramIndex) << c.what;
        EXPECT_EQ (c.control.style, c.style) << c.what;
        EXPECT_EQ (c.control.minValue, c.minValue) << c.what;
        EXPECT_EQ (c.control.maxValue, c.maxValue) << c.what;
    }

    // The pitch wheel starts centred at 64 and springs back; the modulation wheel starts at 0 and
    // stays where it is dragged.
    EXPECT_EQ (keyboard.pitchWheel->value, 64.0f);
    EXPECT_TRUE (keyboard.pitchWheel->springsBack);
    EXPECT_EQ (keyboard.modWheel->value, 0.0f);
    EXPECT_FALSE (keyboard.modWheel->springsBack);
}

//==============================================================================
/** The keyboard panel in a window of its own, with an owner that reads each
    report of its keys and wheels and writes it down as a word. */
struct HeldKeyboardFixture final : private juce::ChangeListener
{
    HeldKeyboardFixture()
    {
        window.addAndMakeVisible (keyboard);
        window.setVisible (true);

        // Only these three broadcasters are registered, since the listener records any source that
        // is neither the pad nor the pitch wheel as a modulation report.
        for (auto* source : std::initializer_list<juce::ChangeBroadcaster*> { keyboard.pianoPad.get(), keyboard.pitchWheel.get(),
                                                                             keyboard.modWheel.get() })
            source->addChangeListener (this);
    }

    /** What was reported since the last call, after letting messages through. */
    std::vector<std::string> take()
    {
        // Lets messages through for 30 ms, so that reports already queued arrive before the list
        // is taken and cleared.
        ComponentDriver::pump (30);
        return std::exchange (reports, {});
    }

    /** What was reported since the last call, once something was. */
    std::vector<std::string> takeOnceReported()
    {
        // Waits up to five seconds, in 5 ms slices, for the first report, then gathers any more
        // through take; if nothing arrives it returns empty after the wait.
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (reports.empty() && juce::Time::getMillisecondCounter() < end)
            ComponentDriver::pump (5);

        return take();
    }

    HeldGesture::ScopedButtonState button;
    juce::Component window;
    KeyBrd keyboard;
    std::vector<std::string> reports;

private:
    // Turns each report into a word built from the source's state when the report is delivered:
    // the pad's code and last key, or a wheel's value truncated to int.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        const auto& pad = *keyboard.pianoPad;

        if (source == &pad)
            reports.push_back ((pad.changeCode == pressed ? "pressed " : "released ") + std::to_string (pad.lastKey));
        else if (source == keyboard.pitchWheel.get())
            reports.push_back ("pitch " + std::to_string ((int) keyboard.pitchWheel->value));
        else
            reports.push_back ("mod " + std::to_string ((int) keyboard.modWheel->value));
    }
};

TEST (KeyBrd, AGestureWhoseMouseUpTheWindowLosesEndsAsAMouseUpWouldAndItsLateEventsDoNothing)
{
    enum class Loss { buttonUp, windowHidden, takenFromWindow };
    enum class Control { keys, pitchWheel, modWheel };

    // press and drag start the gesture, and hover is where the pointer wanders after the loss; the
    // three word lists are what is expected before the loss, at it and in the next gesture.
    struct Held
    {
        const char* name;
        Control control;
        juce::Point<int> press, drag, hover;
        std::vector<std::string> whileHeld, atLoss, nextGesture;
    };

    // The keys stay down after the loss, as no owner clears them here: the next
    // gesture on them presses nothing new but is released.
    const Held helds[] =
    {
        { "keys", Control::keys,       { 20, 200 }, { 60, 200 }, { 140, 200 },
          { "pressed 5", "pressed 7" }, { "released 7" }, { "released 7" } },
        { "pitch wheel", Control::pitchWheel, { 10, 60 },  { 10, 40 },  { 10, 0 },
          { "pitch 84" }, { "pitch 64" }, { "pitch 84", "pitch 64" } },
        { "modulation wheel", Control::modWheel,   { 10, 60 },  { 10, 40 },  { 10, 0 },
          { "mod 20" }, {}, { "mod 40" } },
    };

    const std::pair<Loss, const char*> losses[] =
    {
        { Loss::buttonUp, "the button reported up" },
        { Loss::windowHidden, "the window hidden" },
        { Loss::takenFromWindow, "taken from the window" },
    };

    // For the pitch wheel, the drag from y 60 to 40 is 20 pixels up and gives 84; at the loss it
    // springs back to 64, and the repeated gesture gives 84 and then 64 again. The modulation
    // wheel keeps 20, and its next gesture adds 20 more, giving 40.
    for (const auto& [loss, lossName] : losses)
    {
        for (const auto& held : helds)
        {
            // The modulation wheel shows no sign of its release to wait for.
            if (loss == Loss::buttonUp && held.control == Control::modWheel)
                continue;

            // Tags any failure below with the control and the kind of loss.
            SCOPED_TRACE (std::string (held.name) + ", " + lossName);
            // A fresh window and panel for each combination, so no state left by a loss carries
            // over.
            HeldKeyboardFixture f;
            juce::Component* const components[] = { f.keyboard.pianoPad.get(), f.keyboard.pitchWheel.get(), f.keyboard.modWheel.get() };
            // Picks the held control by the position of its Control value in components.
            ComponentDriver mouse (*components[(int) held.control]);

            // For the keys, 5 and 7 stay down after the loss, so the next press on 5 and drag to 7
            // add nothing and only the release of 7 is reported.
            mouse.press (held.press);
            mouse.drag (held.drag);
            EXPECT_EQ (f.take(), held.whileHeld);

            switch (loss)
            {
                case Loss::buttonUp:
                    // The button goes up without any mouse-up event reaching the control, which
                    // must notice this by itself; hence the wait for the first report.
                    f.button.down = false;
                    EXPECT_EQ (f.takeOnceReported(), held.atLoss);
                    break;
                case Loss::windowHidden:
                    // Hiding the window must end the gesture at once; the window is shown again so
                    // the next gesture can reach the control.
                    f.window.setVisible (false);
                    EXPECT_EQ (f.take(), held.atLoss);
                    f.window.setVisible (true);
                    break;
                case Loss::takenFromWindow:
                    // Removing the panel from the window must also end the gesture; the panel is
                    // added back for the next gesture.
                    f.window.removeChildComponent (&f.keyboard);
                    EXPECT_EQ (f.take(), held.atLoss);
                    f.window.addAndMakeVisible (f.keyboard);
                    break;
            }

            // The window still takes the button for down: the pointer moving over the
            // control drags it, until the window hears of a release.
            mouse.drag (held.hover);
            mouse.release (held.hover);
            // The drag and release after the loss belong to no gesture, so they must report
            // nothing.
            EXPECT_TRUE (f.take().empty()) << "events of no gesture";

            // The button goes down again before a fresh gesture, which must behave like a first
            // one on whatever state the loss left.
            f.button.down = true;
            mouse.press (held.press);
            mouse.drag (held.drag);
            auto nextGesture = f.take();
            mouse.release (held.drag);

            // Reports taken before and after the release are joined, because some arrive only with
            // the release.
            for (auto& report : f.take())
                nextGesture.push_back (report);

            EXPECT_EQ (nextGesture, held.nextGesture);
        }
    }
}
}
