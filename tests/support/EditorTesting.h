#pragma once

#include "ComponentDriver.h"
#include "DataFileTestSupport.h"
#include "HeldGesture.h"
#include "HostRecorder.h"
#include "KorvexAudioProcessorEditor.h"
#include "LinkFixture.h"
#include "MainComp.h"
#include "ScriptedChooser.h"
#include "ScriptedMenus.h"
#include "Waits.h"

/** Opens the editor as the host does, through createEditor(), and starts it as
    the host's window showing it would: with the start-up About box that the first
    editor of a processor shows and the connection check. */
inline std::unique_ptr<KorvexAudioProcessorEditor> openEditorAsShown (KorvexAudioProcessor& processor)
{
    std::unique_ptr<KorvexAudioProcessorEditor> editor (dynamic_cast<KorvexAudioProcessorEditor*> (processor.createEditor()));
    editor->getMainComp()->showStartupOverlays();
    return editor;
}

/** The same, without the About box. */
inline std::unique_ptr<KorvexAudioProcessorEditor> openEditorWithoutAbout (KorvexAudioProcessor& processor)
{
    processor.getModel().aboutShown = true;
    return openEditorAsShown (processor);
}

/** A point inside a drawn key of the pad. */
inline juce::Point<int> pointOfKey (const PianoPad& pad, int key)
{
    for (const auto y : { pad.getHeight() / 2, pad.getHeight() - 5 })
        for (int x = 0; x < pad.getWidth(); ++x)
            if (pad.keyAt (x, y) == key)
                return { x + 2, y };

    ADD_FAILURE() << "no key " << key;
    return {};
}

/** A gesture held on the keyboard: where it presses and drags, where the pointer
    hovers once the gesture is lost, and what the synthesizer hears while it is
    held and when it is let go. */
struct HeldKeyboardGesture
{
    const char* what;
    juce::Component& component;
    juce::Point<int> press, drag, hover;
    size_t heardWhileHeld;
    std::vector<Bytes> heardWhenLetGo;
};

/** A glide over two keys, and the pitch wheel pushed up. */
inline std::vector<HeldKeyboardGesture> heldKeyboardGestures (KeyBrd& keyboard)
{
    auto& pad = *keyboard.pianoPad;
    return { { "a glide over two keys", pad, pointOfKey (pad, 12), pointOfKey (pad, 14), pointOfKey (pad, 16),
               2, { { 0x80, 60, 0 }, { 0x80, 62, 0 } } },
             { "the pitch wheel pushed up", *keyboard.pitchWheel, { 10, 60 }, { 10, 40 }, { 10, 0 },
               1, { { 0xe0, 0, 64 } } } };
}

/** Whether an overlay takes every click on the editor: over the tool bar, the
    panels and the keyboard, the component hit is the overlay or one of its own. */
inline bool takesEveryClick (MainComp& hub, const juce::Component& overlay)
{
    const auto area = hub.getLocalBounds().reduced (3);

    for (const auto point : { area.getTopLeft(), area.getCentre(), area.getBottomLeft(), area.getBottomRight(),
                              juce::Point<int> (area.getCentreX(), area.getBottom()) })
    {
        const auto* hit = hub.getComponentAt (point);

        if (hit != &overlay && ! overlay.isParentOf (hit))
            return false;
    }

    return true;
}

/** An end-to-end editor test: an empty data folder, the plug-in with its ports on
    the simulated synthesizer (Rig), a recorder in the host's place, scripted menus
    and file dialogs, and the editor open at the largest size. */
class EditorTest : public FreshDataFolderTest,
                   protected Rig
{
protected:
    EditorTest()
    {
        editor->setSize (MainComp::baseWidth, MainComp::baseHeight);
    }

    MainComp& hub() const              { return *editor->getMainComp(); }
    EditorPanel& panel() const         { return hub().getEditorPanel(); }
    KeyBrd& keyboard() const           { return hub().getKeyboard(); }

    /** The editor's control of a program value index. */
    StsCont& control (int valueIndex) const   { return *panel().controls[valueIndex]; }

    /** Lets change messages, model events and timers through. */
    static void settle (int milliseconds = 50)   { ComponentDriver::pump (milliseconds); }

    /** A way the editor loses the release of a gesture held on it, and comes back. */
    struct GestureLoss
    {
        const char* what;
        std::function<void()> leave, comeBack;
    };

    /** Moves the pointer to a point of a control, the left button down or up, as the
        mouse events reach the editor: the button going down presses, moving while it is
        down drags, going up releases. */
    using MovePointer = std::function<void (juce::Component&, juce::Point<int>, bool buttonDown)>;

    /** Holds each keyboard gesture and lets the loss take it: the synthesizer hears the
        gesture end at once, within a few of the held gesture's polls, and only once. Come
        back, the editor still takes the button for down, so the pointer moving over the
        control drags it until a release; that plays nothing, and the next click on a key
        plays just that key. */
    void expectHeldGesturesLetGo (const GestureLoss& loss, const MovePointer& movePointer)
    {
        constexpr int letGoWithinMs = 200;

        auto& pad = *keyboard().pianoPad;
        const auto key = pointOfKey (pad, 19);

        for (const auto& c : heldKeyboardGestures (keyboard()))
        {
            SCOPED_TRACE (std::string (c.what) + ", " + loss.what);
            mouseButton.down = true;
            synth.clearReceived();

            movePointer (c.component, c.press, false);
            movePointer (c.component, c.press, true);
            movePointer (c.component, c.drag, true);

            // Polled while the editor shows, the gesture stays held.
            ASSERT_TRUE (waitForTimerTicks (HeldGesture::pollIntervalMs, 2));
            ASSERT_EQ (heardWhenQuiet().size(), c.heardWhileHeld);
            synth.clearReceived();

            loss.leave();
            EXPECT_EQ (heard (c.heardWhenLetGo.size(), letGoWithinMs), c.heardWhenLetGo) << "not let go at once";
            EXPECT_EQ (heardWhenQuiet(), c.heardWhenLetGo);
            EXPECT_EQ (keyboard().pitchWheel->value, 64.0f);

            loss.comeBack();
            synth.clearReceived();
            movePointer (c.component, c.hover, true);
            movePointer (c.component, c.hover, false);
            EXPECT_EQ (heardWhenQuiet(), std::vector<Bytes>()) << "hovering played";

            mouseButton.down = true;

            for (const auto down : { false, true, false })
                movePointer (pad, key, down);

            EXPECT_EQ (heardWhenQuiet(), (std::vector<Bytes> { { 0x90, 67, 100 }, { 0x80, 67, 0 } })) << "only the next click plays";
        }
    }

    HostRecorder host { *processor };
    HeldGesture::ScopedButtonState mouseButton;   // the real button: down, unless a test lets go of it
    ScriptedMenus menus;
    ScriptedChooser chooser;
    DialogSeams::ScopedSubstitute seams { &menus, &chooser };
    std::unique_ptr<KorvexAudioProcessorEditor> editor = openEditorWithoutAbout (*processor);
};
