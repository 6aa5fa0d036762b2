#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Every style of every widget, one row each, in the states a user sees: the
    minimum, a middle and the maximum value and held down (buttons: at rest,
    held, on). Drawn at a zoom, so the smallest editor size can be checked. */
class ControlSheet final : public juce::Component
{
public:
    explicit ControlSheet (float zoom);
    ~ControlSheet() override;

    void paint (juce::Graphics&) override;

private:
    struct Row { juce::String title; int y; };

    void addValueRows();
    void addButtonRows();
    void addPanelPieces();
    void addEnvelopeAndKeyboard();
    void addSettingsControls();
    int nextRow (const juce::String& title, int height);
    int cellX (int column) const noexcept   { return titleWidth + column * cellWidth; }
    int z (int length) const noexcept       { return (int) ((float) length * zoom); }

    template <typename ControlType>
    ControlType* own (ControlType* control)   { controls.add (control); return control; }

    static constexpr int titleWidth = 190, cellWidth = 215, headerHeight = 30;

    const float zoom;
    int rowsBottom = headerHeight;
    std::vector<Row> rows;
    juce::StringArray columnTitles;
    juce::OwnedArray<juce::Component> controls;
};
