/*
 * Tests the plugin editor shell as a processor opens it: starting at the size the processor keeps,
 * the resize corner on top, images decoded only when first painted, commands the processor queues
 * being consumed, and corner drags that resize within limits. The processor stores the editor's
 * width and height, so a later editor reopens at the size the last one was dragged to. openEditor
 * and findResizeCorner are the helpers every test uses.
 */
#include "ComponentDriver.h"
#include "ImageLoader.h"
#include "audio/KorvexAudioProcessor.h"
#include "KorvexAudioProcessorEditor.h"
#include "MainComp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
// The result is null when createEditor returns some other editor type; callers assert or rely on
// it being non-null.
std::unique_ptr<KorvexAudioProcessorEditor> openEditor (KorvexAudioProcessor& processor)
{
    return std::unique_ptr<KorvexAudioProcessorEditor> (dynamic_cast<KorvexAudioProcessorEditor*> (processor.createEditor()));
}

// Searches direct children only and returns the first resize corner found, or nullptr.
juce::ResizableCornerComponent* findResizeCorner (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;

    return nullptr;
}

TEST (EditorShell, OpensAtTheKeptSizeWithTheHubOverItAndTheCornerInItsCorner)
{
    KorvexAudioProcessor processor;
    processor.editorWidth = 1200;
    processor.editorHeight = 600;

    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 600));
    EXPECT_EQ (editor->getMainComp()->getBounds(), juce::Rectangle<int> (0, 0, 1200, 600));

    auto* corner = findResizeCorner (*editor);
    ASSERT_NE (corner, nullptr);
    // A 16-pixel square flush with the bottom right: 1200 - 16 = 1184 and 600 - 16 = 584.
    EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (1184, 584, 16, 16));
    // The last child is topmost in z-order, so the corner stays above the hub.
    EXPECT_EQ (editor->getIndexOfChildComponent (corner), editor->getNumChildComponents() - 1) << "on top of the hub";
}

TEST (EditorShell, TheFirstEditorTakesItsSizeFromTheMainDisplay)
{
    KorvexAudioProcessor processor;
    // Both stored dimensions stay 0 until an editor opens.
    EXPECT_EQ (juce::Point<int> (processor.editorWidth, processor.editorHeight), juce::Point<int>()) << "decided only when an editor opens";

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // With no primary display, width 0 is passed to initialEditorSize.
    const auto expected = KorvexAudioProcessor::initialEditorSize (display != nullptr ? display->userArea.getWidth() : 0);

    EXPECT_EQ (openEditor (processor)->getBounds(), expected);
    // For a rectangle at the origin, the bottom-right point is (width, height), which the
    // processor must now store.
    EXPECT_EQ (juce::Point<int> (processor.editorWidth, processor.editorHeight), expected.getBottomRight());
}

TEST (EditorShell, AsksForThePicturesOfWhatItShowsWhenItFirstDrawsThem)
{
    std::set<juce::String> requested;
    // While the recorder is in scope, every image request is logged by name and answered with an
    // empty image.
    ImageLoader::ScopedSubstitute recorder ([&] (const juce::String& name)
                                            {
                                                requested.insert (name);
                                                return juce::Image();
                                            });

    const auto requestedAll = [&requested] (std::initializer_list<const char*> names)
    {
        return std::all_of (names.begin(), names.end(), [&] (const char* n) { return requested.count (n) == 1; });
    };

    const auto requestedAny = [&requested] (std::initializer_list<const char*> names)
    {
        return std::any_of (names.begin(), names.end(), [&] (const char* n) { return requested.count (n) == 1; });
    };

    KorvexAudioProcessor processor;
    processor.editorWidth = 1505;
    processor.editorHeight = 739;
    auto editor = openEditor (processor);
    // Showing the overlays still decodes nothing; decoding waits for the first paint.
    editor->getMainComp()->showStartupOverlays();
    EXPECT_TRUE (requested.empty()) << "opening decodes nothing before the first paint";

    ComponentDriver::snapshot (*editor);
    EXPECT_TRUE (requestedAll ({ "toolbar_png", "editor_panel_png", "editor_edge_left_png", "knob_strip_png",
                                 "program_display_png", "keyboard_panel_png", "white_key_png", "wheel_strip_png",
                                 "about_picture_png" }))
        << "the panels and the start-up About box on screen";
    EXPECT_FALSE (requestedAny ({ "advanced_panel_png", "envelope_background_png", "bank_panel_png", "grid_track_png",
                                  "check_box_empty_png", "slider_bar_png" }))
        << "nothing of the hidden panels and the closed overlays";

    requested.clear();
    // A second paint must request nothing, so each control keeps the image it was first given.
    ComponentDriver::snapshot (*editor);
    EXPECT_TRUE (requested.empty()) << "every control keeps what it was given";

    // Showing a hidden panel makes only that panel's images requested at the next paint.
    editor->getMainComp()->showPanel (PanelId::advancedPanel, true);
    ComponentDriver::snapshot (*editor);
    EXPECT_TRUE (requestedAll ({ "advanced_panel_png", "envelope_background_png" }));
}

TEST (EditorShell, TakesTheCommandsTheProcessorLeavesForIt)
{
    KorvexAudioProcessor processor;
    auto editor = openEditor (processor);
    // The host slot is open before the three program changes.
    processor.getModel().hostSlotOpen = true;

    for (const auto program : { 3, 4, 5 })
        processor.setCurrentProgram (program);

    // Runs the message loop so the editor can collect the bytes the processor queued.
    ComponentDriver::pump (30);
    EXPECT_TRUE (processor.takeCommandBytes().isEmpty());
    EXPECT_EQ (processor.getCurrentProgram(), 5);
}

TEST (EditorShell, DraggingTheCornerResizesWithinTheLimitsAndTheNextEditorOpensAtTheNewSize)
{
    struct Case { int dx, dy, width, height; };
    // 1200 + 50 = 1250 and 600 - 20 = 580. Large drags clamp to 1505 x 739 and 301 x 100. A drag
    // of -899 lands exactly on the 301 minimum while the height stays at 600.
    const Case cases[] =
    {
        { 50, -20, 1250, 580 },
        { 1000, 1000, 1505, 739 },
        { -2000, -2000, 301, 100 },
        { -899, 0, 301, 600 },
    };

    for (const auto& c : cases)
    {
        KorvexAudioProcessor processor;
        processor.editorWidth = 1200;
        processor.editorHeight = 600;

        {
            // The editor is destroyed at the closing brace, so the checks that follow show the
            // size outlives it.
            auto editor = openEditor (processor);
            ComponentDriver mouse (*findResizeCorner (*editor));
            // (8, 8) lies inside the 16-pixel corner.
            mouse.press ({ 8, 8 });
            mouse.drag ({ 8 + c.dx, 8 + c.dy });
            mouse.release();

            EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.dx << ", " << c.dy;
            EXPECT_EQ (editor->getMainComp()->getBounds(), editor->getLocalBounds());
        }

        EXPECT_EQ (juce::Point<int> (processor.editorWidth, processor.editorHeight), juce::Point<int> (c.width, c.height));
        EXPECT_EQ (openEditor (processor)->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << "reopened";
    }
}
}
