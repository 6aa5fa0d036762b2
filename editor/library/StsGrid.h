#pragma once

#include "model/AutoBank.h"
#include "ImageLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The reason a program grid stores in `gridCode` before its change message. */
namespace GridCode
{
    enum : int
    {
        categoryClicked = 88,   // right press on the category column of a row
        contextClicked  = 90,   // right press on the label or name columns of a row
        selected        = 91,   // a press selected a row
        doubleClicked   = 99
    };
}

/** The librarian's scrolling program list: one row per program, with its bank and
    number, its name on two lines and its category, and a scroll bar drawn at the
    right edge. It lists either one bank or one category across the eight banks,
    reading names and categories from its own copies of the banks, which its owner
    writes; it never changes program data.

    A press reports only when it selected a row, so an owner never acts on a
    selection the user did not make. Message thread only. */
class StsGrid : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    StsGrid();
    ~StsGrid() override;

    /** Clears the selection and the scroll and takes the column widths. */
    void setColumnWidths (const juce::Array<int>& widths);
    /** 128 rows of 36 pixels, font 13, two columns scanned by a right press. */
    void setDefaultMetrics();
    virtual void setDefaultColours();
    /** What every owner does: widths 45, 95, 85, 0, the default metrics and
        colours, a scroll bar 36 wide, visible. */
    void applyStandardSetup();

    /** What a grid lists: one bank, or one category across the bank copies. */
    enum ViewMode { bankView = 0, categoryView = 1 };

    /** Lists bank `value` (bankView) or category `value` over the bank copies
        (categoryView), from the top and without a selection. */
    void fill (int viewMode, int value);

    /** Selects a row without a change message and scrolls it to the top as far as
        the list allows; a negative row clears the selection. */
    void selectAndReveal (int row);
    /** The row comes to the top as far as the list allows; a negative row is ignored. */
    void scrollToRow (int row);
    /** Scrolls to a row requested by the wheel or the thumb (see the .cpp). */
    void setScrollPosition (int request);

    /** "A:001" for bank copy 0, program 0; a row beyond the lists reads as that. */
    juce::String rowLabel (int row) const;
    int visibleRows() const noexcept;
    int maximumFirstRow() const noexcept;
    /** 4 + the first three column widths. */
    int rowWidth() const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numBankCopies = 8;

    //==============================================================================
    // Owners read and write these directly.
    int width = 0, height = 0;
    int selectedRow = -1;
    int rowCount = 0;
    int hitColumnCount = 0;
    /** The bank copy and program of the row selected last; -1 before any selection. */
    int selectedProgram = -1, selectedBank = -1;
    int gridCode = 0;
    juce::Array<int> rowPrograms, rowBanks;
    /** What the last fill listed, so that an owner can return to it. */
    int listedViewMode = 0, listedValue = 0;
    std::array<std::unique_ptr<AutoBank>, numBankCopies> bankCopies;

    int thumbHeight = 43, barWidth = 25;
    int firstRow = 0;
    LazyImage thumbImage, trackImage, separatorImage;

    juce::Colour rowFill, selectedFill;
    juce::Colour numberColour, nameColour, categoryColour;
    juce::Colour selectedNumberColour, selectedNameColour, selectedCategoryColour;

    int rowHeight = 36;
    float scrollRatio = 0.0f;
    int lastScrollRequest = 0;
    int scrollValue = 0;
    int fontHeight = 13;
    juce::Array<int> columnWidths;
    bool listDragging = false, thumbDragging = false;

protected:
    /** A twin grid's own scroll-bar look and thumb size. */
    StsGrid (int thumbHeightToUse, int barWidthToUse);

    /** The row fills and text colours, in the order they are declared. */
    void setColours (const std::array<juce::uint32, 8>& argb);

    /** The track and the thumb, drawn only while the rows exceed the view. */
    virtual void paintScroller (juce::Graphics&, int x0, int barHeight);
    /** The thumb at the scroll value, drawn from the thumb picture's top-left corner. */
    void drawThumb (juce::Graphics&, juce::uint8 alpha, int sourceWidth, int sourceHeight);

    /** The x of the scroll bar's strip. */
    int barLeft() const noexcept   { return width - barWidth; }
    /** Rows of scroll per pixel of thumb travel, with the thumb's track this long. */
    float ratioForTrack (int track) const noexcept;

private:
    void paintRows (juce::Graphics&);
    void paintScrollBar (juce::Graphics&);
    void paintRow (juce::Graphics&, int row, int y);
    void selectRow (int row);
    /** The column a right press at x hits: 0 label, 1 name, hitColumnCount beyond. */
    int columnAt (int x) const noexcept;
    int columnWidth (int column) const noexcept   { return columnWidths[column]; }
    /** The first row and the thumb move together. */
    void showFirstRow (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsGrid)
};
