// The editor in a window as a VST 2 host gives it one: what the first editor on
// screen shows, and what the window shows after a file dialog. They need a real
// window: run under xvfb-run (ctest label xvfb).

#include "EditorTesting.h"
#include "JuceXConnection.h"
#include "XServerSession.h"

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
    EXPECT_FALSE (about->hasKeyboardFocus (true)) << "an editor just opened took the keyboard from the host";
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

//==============================================================================
namespace
{
    /** Whether the window shows the editor's own picture over an area: the pixels the
        X server has there against a snapshot of the editor. */
    bool windowShowsEditor (const XServerSession& server, const HostWindow& window, juce::Component& editor,
                            juce::Rectangle<int> area)
    {
        const auto pixels = server.readPixels (window.nativeWindow(), area.getX(), area.getY(), area.getWidth(), area.getHeight());

        if (pixels.size() != (size_t) (area.getWidth() * area.getHeight()))
            return false;

        const auto snapshot = editor.createComponentSnapshot (area, true, 1.0f);
        const juce::Image::BitmapData data (snapshot, juce::Image::BitmapData::readOnly);

        // The window's paint and the snapshot may round a scaled picture's edge apart by a step.
        constexpr int tolerance = 2;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto expected = data.getPixelColour (x, y);
                const auto shown = juce::Colour (pixels[(size_t) (y * area.getWidth() + x)]);

                if (std::abs (expected.getRed() - shown.getRed()) > tolerance
                     || std::abs (expected.getGreen() - shown.getGreen()) > tolerance
                     || std::abs (expected.getBlue() - shown.getBlue()) > tolerance)
                    return false;
            }
        }

        return true;
    }
}

TEST_F (EditorTest, TheWindowPaintsWhatAFileDialogCoveredWhenItReturns)
{
    XServerSession server;
    ASSERT_TRUE (server.isOpen());

    // Within the screen, over the editor panel, the keyboard and an open bank panel.
    const juce::Rectangle<int> covered (150, 120, 500, 400);
    constexpr std::uint32_t pictureColour = 0xff00ff;

    hub().showPanel (PanelId::bankPanel, true);
    HostWindow window (*editor);
    window.setVisible (true);
    const auto showsEditor = [&] { return windowShowsEditor (server, window, *editor, covered); };
    ASSERT_TRUE (waitUntilWindowsShow (showsEditor)) << "the editor never showed in its window";

    // Caught up, the window has handled every event the server sent it before, what
    // showing it uncovered included: no paint of its own is left to come but what it
    // is asked for since.
    catchUpWithXServer();

    const auto pictureShown = [&]
    {
        const auto pixels = server.readPixels (window.nativeWindow(), covered.getCentreX(), covered.getCentreY(), 1, 1);
        return pixels == std::vector<std::uint32_t> { pictureColour };
    };

    const auto paintPicture = [&]
    {
        server.paintOver (window.nativeWindow(), covered.getX(), covered.getY(), covered.getWidth(), covered.getHeight(), pictureColour);
    };

    const auto savedFile = dataFolder.getChildFile ("saved.syx");

    // Each menu, and the dialog its item opens: saved to a file or cancelled.
    struct Case { const char* what; std::function<void()> openMenu; int item; bool save; };

    const Case cases[] =
    {
        { "tool bar FILE, Save",            [this] { hub().showFileMenu(); },          2,   true },
        { "tool bar FILE, Load",            [this] { hub().showFileMenu(); },          1,   false },
        { "bank file menu, Save Bank B",    [this] { hub().showBankFileMenu(); },      101, true },
        { "bank file menu, Load To Bank C", [this] { hub().showBankFileMenu(); },      3,   false },
        { "program menu, Save",             [this] { hub().showProgramMenu (1, 5); },  3,   true },
        { "program menu, Load",             [this] { hub().showProgramMenu (1, 5); },  4,   false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        savedFile.deleteFile();
        chooser.requests.clear();
        chooser.answers = { c.save ? savedFile : juce::File() };

        // The menu leaves its picture too, which the window paints over once the menu
        // has closed. When it is gone, no paint the menu asked for is still to come: only
        // a paint asked for after the dialog can take the dialog's picture away.
        menus.whileOpen ([&paintPicture, item = c.item] (juce::PopupMenu&)
        {
            paintPicture();
            return item;
        });

        bool menuPictureGone = false, dialogPictureShown = false;
        chooser.whileOpen = [&]
        {
            menuPictureGone = waitUntilWindowsShow (showsEditor);
            paintPicture();
            dialogPictureShown = pictureShown();
        };

        c.openMenu();
        ASSERT_EQ (chooser.requests.size(), 1u);
        ASSERT_TRUE (menuPictureGone);
        ASSERT_TRUE (dialogPictureShown);

        // No pointer moves: the window paints the covered area again by itself.
        EXPECT_TRUE (waitUntilWindowsShow (showsEditor)) << "the dialog's picture stayed on the editor";
        EXPECT_EQ (savedFile.existsAsFile(), c.save);
    }
}
