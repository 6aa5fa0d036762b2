// Tests that need a real window: run under xvfb-run (ctest label xvfb).

#include "EditorTesting.h"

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
