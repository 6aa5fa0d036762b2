// Tests that need a real window: run under xvfb-run (ctest label xvfb).

#include "TransferTesting.h"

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
    /** Opens the processor's editor as JUCE's VST 2 wrapper does for a host, as the
        processor's active editor, and shows it in a window of its own. */
    std::unique_ptr<KorvexAudioProcessorEditor> openInWindow (KorvexAudioProcessor& processor)
    {
        processor.getModel().aboutShown = true;
        std::unique_ptr<KorvexAudioProcessorEditor> editor (dynamic_cast<KorvexAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ComponentDriver::pump (200);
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

        EXPECT_TRUE (closeAsTheVstWrapperDoes (editor)) << "the host would have to wait for a modal component";
        editor.reset();

        bool ran = false;
        juce::MessageManager::callAsync ([&ran] { ran = true; });
        EXPECT_TRUE (waitUntil ([&ran] { return ran; }, 1000));

        editor = openInWindow (*processor);
        EXPECT_FALSE (c.isShown());
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_FALSE (model().hostSlotOpen);
        EXPECT_FALSE (model().transferActive);
    }
}
