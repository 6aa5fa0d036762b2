#include "EditorTesting.h"

namespace
{
    bool isSysex (const Bytes& message)   { return ! message.empty() && message.front() == 0xf0; }

    /** Drags a control's face straight up, in steps, letting each step through. */
    void dragUp (StsCont& control, int pixels)
    {
        ComponentDriver mouse (control);
        mouse.press ({ 10, 10 });

        for (int dy = 20; dy <= pixels; dy += 20)
        {
            mouse.drag ({ 10, 10 - dy });
            ComponentDriver::pump (10);
        }

        mouse.release();
    }
}

//==============================================================================
TEST_F (EditorTest, FilterCutoffToTheTopReachesTheSynthAsControllersAndTheHostInOneGesture)
{
    constexpr int cutoff = 32, hostIndex = 15;
    control (cutoff).setValueAndText (100, {});
    settle();
    synth.clearReceived();
    host.clear();

    dragUp (control (cutoff), 300);
    settle (400);

    const auto heardNow = heardAfterSettling();
    ASSERT_GE (heardNow.size(), 2u);
    EXPECT_EQ (heardNow[heardNow.size() - 2], (Bytes { 0xb0, 19, 127 }));
    EXPECT_EQ (heardNow.back(), (Bytes { 0xb0, 51, 64 }));
    EXPECT_TRUE (std::none_of (heardNow.begin(), heardNow.end(), isSysex));

    EXPECT_TRUE (host.has (hostIndex, 1.0f));
    EXPECT_EQ (control (cutoff).value, 255);
    EXPECT_EQ (control (cutoff).valueText, "255");

    double lastValueMs = 0.0, endMs = 0.0;
    int begins = 0, ends = 0;

    for (const auto& call : host.calls())
    {
        if (call.index != hostIndex)
            continue;

        begins += call.what == 'b' ? 1 : 0;
        ends += call.what == 'e' ? 1 : 0;

        if (call.what == 'v') lastValueMs = call.timeMs;
        if (call.what == 'e') endMs = call.timeMs;
    }

    EXPECT_EQ (begins, 1);
    EXPECT_EQ (ends, 1);
    EXPECT_GE (endMs - lastValueMs, 199.0);
}

TEST_F (EditorTest, TheVelocityMenuIsScriptedAndKeptForInspection)
{
    menus.choose (51);
    ComponentDriver (*keyboard().velocitySelector).click ({ 5, 5 });
    settle();

    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = ScriptedMenus::itemsOf (menus.shown[0].menu);
    ASSERT_EQ (items.size(), 12u);
    EXPECT_EQ (items.front().text, "10");
    EXPECT_EQ (items.front().id, 11);
    EXPECT_EQ (items.back().text, "127");
    EXPECT_EQ (items.back().id, 128);
    EXPECT_EQ (menus.shown[0].attachedTo, nullptr) << "opens at the mouse";

    EXPECT_EQ (model().keyboardVelocity, 50);
    EXPECT_EQ (keyboard().velocitySelector->valueText, "50");
}

TEST_F (EditorTest, TheFileManagersDialogsGoToTheScriptedChooser)
{
    EXPECT_FALSE (hub().getFileMan().loadSingleProgramFile());
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_FALSE (chooser.requests[0].save);
}

TEST_F (EditorTest, AnEditorDeletedWhileItsMenuIsOpenSendsNothing)
{
    settle();
    synth.clearReceived();
    host.clear();

    menus.whileOpen ([this] (juce::PopupMenu&)
    {
        editor.reset();
        return 128;
    });

    auto& selector = *keyboard().velocitySelector;
    const auto velocityBefore = model().keyboardVelocity.load();
    ComponentDriver (selector).click ({ 5, 5 });
    settle();

    EXPECT_EQ (editor, nullptr);
    EXPECT_EQ (model().keyboardVelocity, velocityBefore);
    EXPECT_TRUE (heardAfterSettling().empty());
    EXPECT_TRUE (host.calls().empty());
}
