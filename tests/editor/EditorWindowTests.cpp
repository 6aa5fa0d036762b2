// Tests that need a real window: run under xvfb-run (ctest label xvfb).

#include "EditorTesting.h"
#include "RenameCnt.h"
#include "WriteSnd.h"
#include "XServerSession.h"

namespace
{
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
}

TEST (EditorWindow, ShowsEachTooltipOnce)
{
    KorvexAudioProcessor processor;
    auto editor = openEditorWithoutAbout (processor);
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);

    TippedComponent tipped;
    tipped.setTooltip ("A tip");
    tipped.setAlwaysOnTop (true);
    editor->getMainComp()->addAndMakeVisible (tipped);
    tipped.setBounds (200, 100, 120, 80);

    ComponentDriver::pump (300);

    // The pointer moves onto the tipped component as the window system reports it.
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = editor->getLocalPoint (&tipped, tipped.getLocalBounds().getCentre()).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());

    EXPECT_TRUE (waitUntil ([] { return visibleTooltipWindows() > 0; }, 4000)) << "no tip shown at all";
    ComponentDriver::pump (500);
    EXPECT_EQ (visibleTooltipWindows(), 1);
}

//==============================================================================
namespace
{
    /** A left click through the window, as the X server reports it to the window. */
    void clickThroughWindow (juce::Component& editor, juce::Component& target, juce::Point<int> position)
    {
        auto* peer = editor.getPeer();
        const auto at = editor.getLocalPoint (&target, position).toFloat();

        for (const auto buttons : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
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
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);

    const auto window = static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (editor->getPeer()->getNativeHandle()));
    ASSERT_TRUE (waitUntil ([&] { return server.focusWindow() == window; }));

    // Once the window has moved, it has handled every event the server sent it before.
    const auto catchUp = [&]
    {
        const auto x = editor->getScreenX() + 1;
        server.moveWindow (window, x, editor->getScreenY());
        return waitUntil ([&] { return editor->getScreenX() == x; });
    };

    ASSERT_TRUE (catchUp());

    auto& hub = *editor->getMainComp();
    ComponentDriver (*hub.getAppBar().writeButton).click ({ 5, 5 });
    ComponentDriver::pump (50);
    auto* dialog = hub.getWriteSnd();
    ASSERT_NE (dialog, nullptr);

    clickThroughWindow (*editor, dialog->lcd, { 20, 30 });
    ASSERT_TRUE (waitUntil ([&] { return dialog->renameDialog != nullptr; }));
    juce::TextEditor* fields[] = { &dialog->renameDialog->firstEditor, &dialog->renameDialog->secondEditor };

    if (test.before != FocusedBefore::display)
    {
        auto& field = *fields[test.before == FocusedBefore::firstField ? 0 : 1];
        clickThroughWindow (*editor, field, { 10, 10 });
        server.typeLetter ('a');
        ASSERT_TRUE (catchUp());
        ASSERT_EQ (field.getText(), "a");
    }

    if (test.windowManagerTakesFocus)
    {
        server.focusRootWindow();
        ASSERT_TRUE (catchUp());
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr) << "the window kept its focus";
    }

    auto& clicked = *fields[test.clickedField];
    auto& other = *fields[1 - test.clickedField];
    const auto otherText = other.getText();

    clickThroughWindow (*editor, clicked, { 10, 10 });
    EXPECT_EQ (server.focusWindow(), window) << "the window did not ask for the input focus";

    server.typeLetter ('b');
    ASSERT_TRUE (catchUp());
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
