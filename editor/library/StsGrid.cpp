/*
 * Lists programs as rows with a drawn scroll bar on the right, read from the grid's own copies of
 * every bank. fill builds the parallel lists rowPrograms and rowBanks, holding either one bank's
 * programs or every program of one category across all banks, and painting and selection read rows
 * through them. firstRow, scrollValue and lastScrollRequest hold the scroll state shared by the
 * wheel, the thumb and showFirstRow. Clicks are reported by setting gridCode and sending a change
 * message, so listeners read gridCode on each message. resized must run before visibleRows gives
 * anything but zero, since it stores the height.
 */
#include "StsGrid.h"
#include "ControlPainting.h"
#include "model/ParameterText.h"

namespace
{
    constexpr int textIndent = 7, columnIndent = 6, nameLineLength = 12;
}

// Only this constructor assigns trackImage; its thumb is 43 pixels high and its bar 25 wide until
// applyStandardSetup widens the bar.
StsGrid::StsGrid() : StsGrid (43, 25)
{
    trackImage = LazyImage ("grid_track_png");
}

StsGrid::StsGrid (int thumbHeightToUse, int barWidthToUse)
    : thumbHeight (thumbHeightToUse), barWidth (barWidthToUse)
{
    // One bank copy per bank index, each given its index.
    for (int i = 0; i < numBankCopies; ++i)
        bankCopies[(size_t) i] = std::make_unique<AutoBank> (i);

    // JUCE caches the painted grid as an image, so only repaint calls redraw the rows.
    setBufferedToImage (true);
    setWantsKeyboardFocus (true);
    thumbImage = LazyImage ("grid_thumb_png");
    separatorImage = LazyImage ("grid_separator_png");
}

StsGrid::~StsGrid() = default;

//==============================================================================
void StsGrid::setColumnWidths (const juce::Array<int>& widths)
{
    // New widths clear the selection and scroll back to the top. The hit column count follows the
    // number of widths, so the four widths of applyStandardSetup give 4 until setDefaultMetrics
    // sets it to 2.
    selectedRow = -1;
    firstRow = scrollValue = lastScrollRequest = 0;
    hitColumnCount = widths.size();
    columnWidths = widths;
}

void StsGrid::setDefaultMetrics()
{
    // A full bank's count until fill recounts the rows.
    rowCount = ProgramLayout::programsPerBank;
    rowHeight = 36;
    fontHeight = 13;
    hitColumnCount = 2;
}

void StsGrid::setDefaultColours()
{
    setColours ({ 0x00000000, 0x22038fbe, 0xff0a96fe, 0xff78c5fe, 0xffcccccc, 0xff78c5fe, 0xff9cd5fe, 0xffbbbbbb });
}

void StsGrid::setColours (const std::array<juce::uint32, 8>& argb)
{
    // The pointers follow the order of the argb values, so value i sets the i-th colour here.
    juce::Colour* const targets[] = { &rowFill, &selectedFill, &numberColour, &nameColour, &categoryColour,
                                      &selectedNumberColour, &selectedNameColour, &selectedCategoryColour };

    for (size_t i = 0; i < argb.size(); ++i)
        *targets[i] = juce::Colour (argb[i]);
}

void StsGrid::applyStandardSetup()
{
    // The order matters: setDefaultMetrics overrides the hit column count that these widths set,
    // and the bar width overrides the constructor's.
    setColumnWidths ({ 45, 95, 85, 0 });
    setDefaultMetrics();
    setDefaultColours();
    barWidth = 36;
    setVisible (true);
}

void StsGrid::fill (int viewMode, int value)
{
    // Every fill clears the selection and scrolls to the top.
    selectedRow = -1;
    firstRow = scrollValue = lastScrollRequest = 0;
    rowPrograms.clearQuick();
    rowBanks.clearQuick();
    listedViewMode = viewMode;
    listedValue = value;

    // A bank view with an index outside the copies lists nothing and leaves rowCount at 0.
    if (viewMode == bankView && juce::isPositiveAndBelow (value, numBankCopies))
    {
        for (int program = 0; program < ProgramLayout::programsPerBank; ++program)
        {
            rowPrograms.add (program);
            rowBanks.add (value);
        }
    }
    else if (viewMode == categoryView)
    {
        // Category rows come ordered by bank first, then by program.
        for (int bank = 0; bank < numBankCopies; ++bank)
        {
            for (int program = 0; program < ProgramLayout::programsPerBank; ++program)
            {
                // The category byte is read as a signed byte, as it is stored.
                if ((juce::int8) bankCopies[(size_t) bank]->getCategory (program) == value)
                {
                    rowPrograms.add (program);
                    rowBanks.add (bank);
                }
            }
        }
    }

    rowCount = rowPrograms.size();
    repaint();
}

//==============================================================================
void StsGrid::selectAndReveal (int row)
{
    // A row out of range clears the selection. Row -1 then does not scroll, while a row past the
    // end scrolls as far down as the list allows.
    if (juce::isPositiveAndBelow (row, rowCount))
        selectRow (row);
    else
        selectedRow = -1;

    scrollToRow (row);
}

void StsGrid::scrollToRow (int row)
{
    if (row >= 0)
        showFirstRow (row);
}

// For example, with 128 rows and 9 visible, the first row can be at most 119, so asking for 125
// shows rows from 119.
void StsGrid::showFirstRow (int row)
{
    // The thumb and the wheel go on from where the list now stands.
    firstRow = scrollValue = lastScrollRequest = juce::jlimit (0, maximumFirstRow(), row);
}

void StsGrid::setScrollPosition (int request)
{
    // A repeated request is not applied again: past either end the wheel only
    // moves scrollValue, and the next step back applies at once.
    scrollValue = request;

    if (request == lastScrollRequest)
        return;

    lastScrollRequest = request;
    // For example, at first row 0 a wheel step up asks for -1, which is stored and clamped to 0; a
    // second step up asks for -1 again and returns early.
    firstRow = scrollValue = juce::jlimit (0, maximumFirstRow(), request);
    repaint();
}

//==============================================================================
juce::String StsGrid::rowLabel (int row) const
{
    // Program 4 shows as ":005" after its bank letter, numbered from 1 and padded to three digits.
    return bankLetter (rowBanks[row]) + ":" + juce::String (rowPrograms[row] + 1).paddedLeft ('0', 3);
}

int StsGrid::visibleRows() const noexcept
{
    // A zero row height gives no visible rows instead of dividing by zero.
    return rowHeight > 0 ? height / rowHeight : 0;
}

int StsGrid::maximumFirstRow() const noexcept
{
    // With 128 rows in a 324-pixel grid of 36-pixel rows, 9 are visible, so the first row can be
    // at most 119.
    return juce::jmax (0, rowCount - visibleRows());
}

int StsGrid::rowWidth() const noexcept
{
    // Only the first three columns and 4 pixels make up a row's painted width; a fourth width is
    // never drawn.
    return 4 + columnWidth (0) + columnWidth (1) + columnWidth (2);
}

float StsGrid::ratioForTrack (int track) const noexcept
{
    // Hidden rows per pixel of track; 119 hidden rows over a 281-pixel track give about 0.42.
    return (float) (rowCount - visibleRows()) / (float) track;
}

int StsGrid::columnAt (int x) const noexcept
{
    // A column's hit range reaches as far as the width of the column after it.
    int left = 0;

    for (int column = 0; column < hitColumnCount; ++column)
    {
        // With the widths 45, 95 and 85, column 0 is hit for 0 < x < 95 and column 1 for 45 < x <
        // 130, with the first match winning. Any other x returns the hit count, 2, which mouseDown
        // takes as the category column.
        if (left < x && x < left + columnWidth (column + 1))
            return column;

        left += columnWidth (column);
    }

    return hitColumnCount;
}

//==============================================================================
void StsGrid::selectRow (int row)
{
    // Expects a row within the lists.
    selectedRow = row;
    selectedProgram = rowPrograms[row];
    selectedBank = rowBanks[row];
}

void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    listDragging = thumbDragging = false;
    grabKeyboardFocus();

    // Left of the bar, a click selects. A click at x 0 or exactly on barLeft does nothing but end
    // both drags.
    if (e.x > 0 && e.x < barLeft())
    {
        listDragging = true;

        // An empty list has no row to select, and then nothing to report.
        if (rowCount <= 0 || rowHeight <= 0)
            return;

        // The row under the pointer: y 80 with 36-pixel rows and first row 10 gives row 12, and a
        // click below the last row selects the last row.
        selectRow (juce::jlimit (0, rowCount - 1, e.y / rowHeight + firstRow));
        repaint();
        gridCode = GridCode::selected;
        // Every click first reports the selection; a right click then sends a second message, so a
        // listener sees two codes in turn.
        sendChangeMessage();

        if (e.mods.isRightButtonDown())
        {
            gridCode = columnAt (e.x) == 2 ? GridCode::categoryClicked : GridCode::contextClicked;
            sendChangeMessage();
        }
    }
    else if (e.x > barLeft())
    {
        thumbDragging = true;
    }
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDragging)
    {
        // The thumb's travel is the pixel height of the visible rows minus the thumb.
        const auto track = rowHeight * visibleRows() - thumbHeight;

        // Rows that all fit, or a bar too short for its thumb, have nothing to scroll.
        if (rowCount <= visibleRows() || track <= 0)
            return;

        scrollRatio = ratioForTrack (track);
        // The pointer's y minus the thumb height, kept within 0 to track + 1, is scaled by the
        // ratio into a first row.
        const auto travel = juce::jlimit (0, track + 1, e.y - thumbHeight);
        setScrollPosition ((int) ((float) travel * scrollRatio));
    }
    else if (listDragging)
    {
        // Dragging below or above the list scrolls one row per drag event.
        if (e.y > height)
            showFirstRow (firstRow + 1);
        else if (e.y < 0)
            showFirstRow (firstRow - 1);

        repaint();
    }
}

void StsGrid::mouseDoubleClick (const juce::MouseEvent&)
{
    // Reported wherever the double click falls, the scroll bar included.
    gridCode = GridCode::doubleClicked;
    sendChangeMessage();
}

void StsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One row per wheel event, whatever its size.
    if (wheel.deltaY > 0.0f)
        setScrollPosition (scrollValue - 1);
    else if (wheel.deltaY < 0.0f)
        setScrollPosition (scrollValue + 1);
    else
        setScrollPosition (scrollValue);
}

//==============================================================================
void StsGrid::resized()
{
    // These cached sizes feed visibleRows and the drag bounds.
    width = getWidth();
    height = getHeight();
}

void StsGrid::paint (juce::Graphics& g)
{
    paintRows (g);
    paintScrollBar (g);
}

void StsGrid::paintRows (juce::Graphics& g)
{
    // Paints at most the visible rows, starting from firstRow.
    const auto rows = juce::jmin (rowCount, visibleRows());

    for (int i = 0; i < rows; ++i)
        paintRow (g, firstRow + i, i * rowHeight);
}

void StsGrid::paintRow (juce::Graphics& g, int row, int y)
{
    // The bank index is kept within the copies, so every row paints from an existing copy.
    const auto& bank = *bankCopies[(size_t) juce::jlimit (0, numBankCopies - 1, rowBanks[row])];
    const auto program = rowPrograms[row];
    const auto name = bank.getProgramName (program);
    const auto category = categoryName ((juce::int8) bank.getCategory (program));
    const auto selected = row == selectedRow;
    const auto w = rowWidth();

    g.drawImage (separatorImage.get(), 0, y, w, 3, 0, 0, w, 3);

    if (selected && ! selectedFill.isTransparent())
    {
        g.setColour (selectedFill);
        // A selected row's fill runs 3 pixels past the row, over the next separator; an unselected
        // fill stops 1 pixel short.
        g.fillRect (0, y, w, rowHeight + 3);
    }
    else if (! selected && ! rowFill.isTransparent())
    {
        g.setColour (rowFill);
        g.fillRect (0, y, w, rowHeight - 1);
    }

    g.setFont (ControlPainting::kitFont ((float) fontHeight, selected ? juce::Font::bold : juce::Font::plain));

    const auto baseline = y + fontHeight + 4;
    const auto nameX = columnIndent + columnWidth (0);

    g.setColour (selected ? selectedNumberColour : numberColour);
    g.drawSingleLineText (rowLabel (row), textIndent, baseline);

    g.setColour (selected ? selectedNameColour : nameColour);
    // The name wraps at 12 characters onto a second line, and characters past 24 are not shown.
    g.drawSingleLineText (name.substring (0, nameLineLength), nameX, baseline);
    g.drawSingleLineText (name.substring (nameLineLength, 2 * nameLineLength), nameX, baseline + fontHeight + 1);

    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.drawSingleLineText (category, nameX + columnWidth (1), baseline);
}

void StsGrid::paintScrollBar (juce::Graphics& g)
{
    const auto x0 = barLeft();
    const auto barHeight = rowHeight * visibleRows();

    if (! rowFill.isTransparent())
    {
        g.setColour (rowFill);
        g.fillRect (x0, 0, barWidth - 2, barHeight);
    }

    const auto track = height - thumbHeight;

    // With nothing to scroll, only the bar's background is painted.
    if (rowCount <= visibleRows() || track <= 0)
        return;

    scrollRatio = ratioForTrack (track);
    paintScroller (g, x0, barHeight);
}

void StsGrid::paintScroller (juce::Graphics& g, int x0, int barHeight)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.drawImage (trackImage.get(), x0, 0, 29, barHeight, 0, 0, 36, 325);
    drawThumb (g, 0xe6, barWidth, thumbHeight);
}

void StsGrid::drawThumb (juce::Graphics& g, juce::uint8 alpha, int sourceWidth, int sourceHeight)
{
    // At the last row the thumb's top sits at the height minus the thumb.
    g.setColour (juce::Colours::black.withAlpha (alpha));
    // Divides scrollValue by the ratio to turn a row back into pixels: 119 with a ratio of 119/281
    // puts the thumb's top at 281.
    g.drawImage (thumbImage.get(), barLeft() + barWidth / 18, (int) ((float) scrollValue / scrollRatio), barWidth, thumbHeight,
                 0, 0, sourceWidth, sourceHeight);
}
