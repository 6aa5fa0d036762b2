// Tests that need a real window: run under xvfb-run (ctest label xvfb).

#include "EditorTesting.h"
#include "JuceXConnection.h"
#include "RenameCnt.h"
#include "TransferTesting.h"
#include "WriteSnd.h"
#include "XServerSession.h"

namespace
{
    /** Shows the editor in a window of its own; in front when asked, so that the process has
        the focus, without which JUCE closes a menu at once. */
    void showInWindow (juce::Component& editor, bool inFront = true)
    {
        editor.setTopLeftPosition (40, 40);
        editor.addToDesktop (0);
        editor.setVisible (true);

        if (inFront)
            editor.toFront (true);
    }

    struct TippedComponent final : public juce::Component,
                                   public juce::SettableTooltipClient
    {
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colours::red); }
    };

    int visibleTooltipWindows()
    {
        auto& desktop = juce::Desktop::getInstance();
        int count = 0;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)); tip != nullptr && tip->isVisible())
                ++count;

        return count;
    }

    // How often a tooltip window looks at what lies under the pointer.
    constexpr int tooltipLookIntervalMs = 123;
}

TEST (EditorWindow, ShowsEachTooltipOnce)
{
    KorvexAudioProcessor processor;
    auto editor = openEditorWithoutAbout (processor);
    showInWindow (*editor);

    TippedComponent tipped;
    tipped.setTooltip ("A tip");
    tipped.setAlwaysOnTop (true);
    editor->getMainComp()->addAndMakeVisible (tipped);
    tipped.setBounds (200, 100, 120, 80);

    // Tips show only in the foreground process: once the window has heard it has the focus.
    ASSERT_TRUE (waitUntilWindowsShow ([] { return juce::Process::isForegroundProcess(); }));

    // The pointer moves onto the tipped component as the window system reports it.
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = editor->getLocalPoint (&tipped, tipped.getLocalBounds().getCentre()).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());

    ASSERT_TRUE (waitUntil ([] { return visibleTooltipWindows() > 0; })) << "no tip shown at all";

    // Each tooltip window noticed the pointer within one look of the first, so within
    // two more looks any other would show the tip too.
    ASSERT_TRUE (waitForTimerTicks (tooltipLookIntervalMs, 3));
    EXPECT_EQ (visibleTooltipWindows(), 1);
}

//==============================================================================
namespace
{
    /** The pointer at a point of a component with these buttons down, as the window
        reports it: JUCE turns the reports into moves, presses, drags and releases. */
    void pointerThroughWindow (juce::Component& editor, juce::Component& target, juce::Point<int> position,
                               juce::ModifierKeys buttons)
    {
        // As the window's handlers of the X server's button events do: until it hears a
        // button go up, the window takes it for down, so that neither the pointer leaving
        // it nor the server's next pointer crossing reports the button up.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                   .withFlags (buttons.withOnlyMouseButtons().getRawFlags());
        editor.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                            editor.getLocalPoint (&target, position).toFloat(), buttons,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            juce::Time::currentTimeMillis());
    }

    const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

    /** A left click through the window, as the X server reports it to the window. */
    void clickThroughWindow (juce::Component& editor, juce::Component& target, juce::Point<int> position)
    {
        for (const auto buttons : { juce::ModifierKeys(), leftButton, juce::ModifierKeys() })
            pointerThroughWindow (editor, target, position, buttons);
    }

    /** What held the keyboard focus before the field was clicked: whatever the click
        on the write dialog's display left focused, or one of the two name fields. */
    enum class FocusedBefore { display, firstField, secondField };

    struct RenameTypingCase
    {
        const char* name;
        FocusedBefore before;
        bool windowManagerTakesFocus;   // as openbox does at each click, before the window hears of it
        int clickedField;
    };

    void PrintTo (const RenameTypingCase& test, std::ostream* out)   { *out << test.name; }

    class RenameFieldTyping : public ::testing::TestWithParam<RenameTypingCase> {};
}

TEST_P (RenameFieldTyping, TypedKeysReachTheClickedField)
{
    const auto& test = GetParam();
    XServerSession server;
    ASSERT_TRUE (server.isOpen());

    KorvexAudioProcessor processor;
    auto editor = openEditorWithoutAbout (processor);
    showInWindow (*editor);

    const auto window = static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (editor->getPeer()->getNativeHandle()));
    const auto windowHasFocus = [&] { return server.focusWindow() == window; };
    ASSERT_TRUE (waitUntilWindowsShow (windowHasFocus));

    auto& hub = *editor->getMainComp();
    ComponentDriver (*hub.getAppBar().writeButton).click ({ 5, 5 });
    ASSERT_TRUE (waitUntil ([&hub] { return hub.getWriteSnd() != nullptr; }));
    auto* dialog = hub.getWriteSnd();

    clickThroughWindow (*editor, dialog->lcd, { 20, 30 });
    ASSERT_TRUE (waitUntil ([&] { return dialog->renameDialog != nullptr; }));
    juce::TextEditor* fields[] = { &dialog->renameDialog->firstEditor, &dialog->renameDialog->secondEditor };

    if (test.before != FocusedBefore::display)
    {
        auto& field = *fields[test.before == FocusedBefore::firstField ? 0 : 1];
        clickThroughWindow (*editor, field, { 10, 10 });
        ASSERT_TRUE (waitUntilWindowsShow (windowHasFocus));
        server.typeLetter ('a');
        catchUpWithXServer();
        ASSERT_EQ (field.getText(), "a");
    }

    if (test.windowManagerTakesFocus)
    {
        server.focusRootWindow();
        ASSERT_TRUE (waitUntilWindowsShow ([] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }))
            << "the window kept its focus";
    }

    auto& clicked = *fields[test.clickedField];
    auto& other = *fields[1 - test.clickedField];
    const auto otherText = other.getText();

    clickThroughWindow (*editor, clicked, { 10, 10 });
    EXPECT_TRUE (waitUntilWindowsShow (windowHasFocus)) << "the window did not ask for the input focus";

    server.typeLetter ('b');
    catchUpWithXServer();
    EXPECT_EQ (clicked.getText(), "b");
    EXPECT_EQ (other.getText(), otherText);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &clicked);
}

INSTANTIATE_TEST_SUITE_P (EditorWindow, RenameFieldTyping, ::testing::Values (
    RenameTypingCase { "AfterTheDisplayUnderAWindowManager",              FocusedBefore::display,     true,  0 },
    RenameTypingCase { "FromTheFirstFieldToTheSecondUnderAWindowManager", FocusedBefore::firstField,  true,  1 },
    RenameTypingCase { "FromTheSecondFieldToTheFirstUnderAWindowManager", FocusedBefore::secondField, true,  0 },
    RenameTypingCase { "AfterTheDisplayOnABareServer",                    FocusedBefore::display,     false, 0 },
    RenameTypingCase { "FromTheFirstFieldToTheSecondOnABareServer",       FocusedBefore::firstField,  false, 1 }),
    [] (const ::testing::TestParamInfo<RenameTypingCase>& param) { return std::string (param.param.name); });

//==============================================================================
namespace
{
    /** Opens the processor's editor as JUCE's VST 2 wrapper does for a host, as the
        processor's active editor, and shows it in a window of its own; returns once
        the window has handled what the X server said of it and the editor what its
        opening posted. */
    std::unique_ptr<KorvexAudioProcessorEditor> openInWindow (KorvexAudioProcessor& processor)
    {
        processor.getModel().aboutShown = true;
        std::unique_ptr<KorvexAudioProcessorEditor> editor (dynamic_cast<KorvexAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        showInWindow (*editor, false);
        catchUpWithXServer();
        EXPECT_TRUE (deliverPostedMessages());
        return editor;
    }

    /** Closes the editor as JUCE 7's VST 2 wrapper does when the host closes its
        window: menus are dismissed; then, while a component is modal, the wrapper
        only ends its modal state and leaves the deletion to its timer. On Linux that
        timer runs only while the host drives the message loop through the editor's
        idle calls, which a host stops once it closed the window: the message thread
        stalls until the editor opens again, and the old editor comes back. Returns
        whether the editor was deleted. */
    bool closeAsTheVstWrapperDoes (std::unique_ptr<KorvexAudioProcessorEditor>& editor)
    {
        juce::PopupMenu::dismissAllActiveMenus();

        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            return false;
        }

        editor.reset();
        return true;
    }
}

TEST_F (EditorTest, AnEditorClosedWithAnOverlayOpenGoesAtOnceAndTheNextOpensFresh)
{
    SimulatedSynth::Faults silent;
    silent.silent = true;
    synth.setFaults (silent);

    struct Case { const char* what; std::function<void()> open; std::function<bool()> isShown; };

    const Case cases[] =
    {
        { "About box",
          [this] { clickButton (*hub().getAppBar().aboutButton); },
          [this] { return hub().getAboutPanel() != nullptr; } },
        { "progress box",
          [this] { hub().startBankTransfer (TransferMode::receiveBank, 2); },
          [this] { return hub().getProgressBox() != nullptr; } },
        { "host-program slot dialog",
          [this] { clickButton (*hub().getAppBar().hostButton); },
          [this] { return hub().getHostSlotDialog() != nullptr; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.reset();
        editor = openInWindow (*processor);
        c.open();
        ASSERT_TRUE (c.isShown());

        EXPECT_TRUE (closeAsTheVstWrapperDoes (editor)) << "the wrapper would wait for the modal component";
        editor.reset();   // what the wrapper's timer would do, once run
        EXPECT_TRUE (deliverPostedMessages());

        editor = openInWindow (*processor);
        EXPECT_FALSE (c.isShown());
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_FALSE (model().hostSlotOpen);
        EXPECT_FALSE (model().transferActive);
    }
}

//==============================================================================
namespace
{
    /** Lies over the whole editor, letting every click through, and counts how often
        the window paints it. */
    struct PaintCounter final : public juce::Component
    {
        PaintCounter()                            { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override     { ++paints; }

        int paints = 0;
    };

    /** Paints at once whatever the window had left to paint, so that each later paint
        answers a repaint asked for from now on. */
    void paintEverythingPending (juce::Component& window)
    {
        // Once its last picture is on the screen, the window may paint again.
        catchUpWithXServer();
        window.getPeer()->performAnyPendingRepaintsNow();
    }
}

TEST_F (EditorTest, TheWindowPaintsWhatAMenuCoveredWhenItCloses)
{
    showInWindow (*editor, false);

    PaintCounter counter;
    counter.setAlwaysOnTop (true);
    editor->addAndMakeVisible (counter);
    counter.setBounds (editor->getLocalBounds());

    // A scripted menu has no window, so the window system reports nothing it
    // uncovered; after a real menu such a report can wait for the pointer to move.
    struct Case { const char* what; std::function<void()> openMenu; };

    const Case cases[] =
    {
        { "channel menu, below the tool bar", [this] { ComponentDriver (*hub().getAppBar().channelLabel).click ({ 5, 5 }); } },
        { "velocity menu, at the pointer",    [this] { ComponentDriver (*keyboard().velocitySelector).click ({ 5, 5 }); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        menus.whileOpen ([this, &counter] (juce::PopupMenu&)
        {
            paintEverythingPending (*editor);
            counter.paints = 0;
            return 0;
        });

        const auto menusBefore = menus.shown.size();
        c.openMenu();
        ASSERT_TRUE (waitUntil ([&] { return menus.shown.size() > menusBefore; }));

        EXPECT_TRUE (waitUntil ([&counter] { return counter.paints > 0; }));
    }
}

//==============================================================================
namespace
{
    /** The pointer of the held-gesture routine, as the editor's window reports it. */
    auto throughWindowOf (juce::Component& editor)
    {
        return [&editor] (juce::Component& control, juce::Point<int> position, bool buttonDown)
        {
            pointerThroughWindow (editor, control, position, buttonDown ? leftButton : juce::ModifierKeys());
        };
    }

    /** The editor inside a plain window of the test's own, as a host gives it one when
        it opens the editor: the editor's window a child of the host's. */
    struct EditorInHostWindow final
    {
        EditorInHostWindow (XServerSession& server, juce::Component& editorToHold)
            : editor (editorToHold), hostWindow (server.openWindow (editor.getWidth(), editor.getHeight()))
        {
            editor.setTopLeftPosition (0, 0);
            editor.addToDesktop (0, reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (hostWindow)));
            editor.setVisible (true);
        }

        // Before the host's window, and the editor's inside it, go with the session.
        ~EditorInHostWindow()   { editor.removeFromDesktop(); }

        juce::Component& editor;
        const unsigned long hostWindow;
    };
}

TEST_F (EditorTest, AKeyOrPitchWheelHeldWhenTheEditorLeavesTheScreenIsLetGoAndHoveringLaterPlaysNothing)
{
    showInWindow (*editor, false);

    const GestureLoss losses[] =
    {
        { "the window hidden", [this] { editor->setVisible (false); }, [this] { editor->setVisible (true); } },
        { "the editor taken from its window", [this] { editor->removeFromDesktop(); }, [this] { showInWindow (*editor, false); } },
    };

    for (const auto& loss : losses)
        expectHeldGesturesLetGo (loss, throughWindowOf (*editor));
}

TEST_F (EditorTest, AKeyOrPitchWheelHeldWhenTheHostHidesItsWindowIsLetGoAndHoveringLaterPlaysNothing)
{
    XServerSession server;
    ASSERT_TRUE (server.isOpen());
    EditorInHostWindow inHost (server, *editor);

    // The editor's own window stays mapped inside the host's: JUCE hears nothing of it.
    const GestureLoss hostHidesItsWindow
    {
        "the host's window hidden",
        [&] { server.setMapped (inHost.hostWindow, false); },
        [&] { server.setMapped (inHost.hostWindow, true); }
    };

    expectHeldGesturesLetGo (hostHidesItsWindow, throughWindowOf (*editor));
}
