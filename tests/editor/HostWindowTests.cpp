// The editor in a window as a VST 2 host gives it one. The tests need a real
// window: run under xvfb-run (ctest label xvfb).

#include "EditorTesting.h"

namespace
{
    /** Holds an editor as JUCE's VST 2 wrapper does in the host's window: an opaque
        window of its own that goes on the desktop hidden and is shown after. */
    struct HostWindow final : public juce::Component
    {
        explicit HostWindow (juce::Component& editor)
        {
            setOpaque (true);
            addAndMakeVisible (editor);
            setBounds (editor.getLocalBounds().withPosition (40, 40));
            addToDesktop (0);
        }

        unsigned long nativeWindow() const
        {
            return static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (getPeer()->getNativeHandle()));
        }
    };

    std::unique_ptr<KorvexAudioProcessorEditor> createEditorAsTheWrapperDoes (KorvexAudioProcessor& processor)
    {
        return std::unique_ptr<KorvexAudioProcessorEditor> (dynamic_cast<KorvexAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }
}

//==============================================================================
class FirstEditorOnScreen : public FreshDataFolderTest,
                            protected Rig
{
protected:
    std::vector<bool> editorFlags()
    {
        auto& m = model();
        return { m.editorBuilt, m.aboutShown, m.connectionCheckOpen, m.hostSlotOpen };
    }
};

TEST_F (FirstEditorOnScreen, ShowsTheAboutBoxAfterAnEditorBuiltForItsSizeWasDeletedUnseen)
{
    const auto before = editorFlags();
    ASSERT_EQ (before, std::vector<bool> (4, false));

    // The host asks for the size: the wrapper builds an editor, and deletes it when
    // the host opens the window.
    createEditorAsTheWrapperDoes (*processor).reset();
    EXPECT_EQ (editorFlags(), before);

    auto editor = createEditorAsTheWrapperDoes (*processor);
    auto& hub = *editor->getMainComp();
    HostWindow window (*editor);
    EXPECT_EQ (hub.getAboutPanel(), nullptr) << "nothing before the window shows";
    EXPECT_EQ (editorFlags(), before);

    window.setVisible (true);
    auto* about = hub.getAboutPanel();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isShowing());
    EXPECT_EQ (about->getTimerInterval(), MainComp::startupAboutDelayMs);
    EXPECT_EQ (editorFlags(), (std::vector<bool> { true, true, false, false }));

    // Shown again after the host hid it: the same box, no second one.
    window.setVisible (false);
    window.setVisible (true);
    EXPECT_EQ (hub.getAboutPanel(), about);

    // The next editor of the processor opens without it.
    editor.reset();
    editor = createEditorAsTheWrapperDoes (*processor);
    HostWindow nextWindow (*editor);
    nextWindow.setVisible (true);
    EXPECT_EQ (editor->getMainComp()->getAboutPanel(), nullptr);
}
