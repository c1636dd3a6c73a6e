/*
 * Pure arithmetic behind the grid's scroll bars, layout, hit tests, focus keys, column names,
 * tooltip cuts and clipboard text; each function takes the state it needs and returns a value.
 * Sums of positions, pages and widths are done in long long and brought back with ClampToInt, so
 * they saturate instead of wrapping. SetScrollInfo is the one place a bar's rules are enforced:
 * ScrollTarget, WheelTarget and EnsureVisiblePosition return raw positions that still need it.
 * TopRow turns a vertical position into a row through the scale from ScrollScale. WriteCopyText
 * walks selected blocks through callbacks, which FirstSelectedBlock and NextSelectedBlock can
 * supply.
 */
#include "controls/VirtualListLogic.h"

#include <algorithm>
#include <climits>

namespace Ctrl::detail {

namespace {

// Saturates rather than wraps: INT_MAX + 1 comes back as INT_MAX, and INT_MIN - 1 as INT_MIN.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The selected block read from the model, with all columns in full-row mode.
bool Block(bool found, bool fullRow, uint32_t columnCount, IntervalSet& columns)
{
    // In full-row mode the stored column set is replaced by 0..columnCount-1, so a three-column
    // grid reports columns 0..2 whatever the model held.
    if (found && fullRow)
        columns = IntervalSet(Interval(0, columnCount - 1));
    return found;
}

}  // namespace

// ---- Texts ----

std::string ColumnName(uint32_t column)
{
    // A bijective base-26 count. Column 27: 27 % 26 gives 'B', then n becomes 27 / 26 - 1 = 0,
    // which gives 'A', so the name is "AB".
    std::string name;
    uint32_t n = column;
    for (;;) {
        name.insert(name.begin(), static_cast<char>('A' + n % 26));
        if (n / 26 == 0)
            break;
        // The - 1 makes the digits run A..Z with no zero; without it, column 26 would come out
        // "BA" instead of "AA".
        n = n / 26 - 1;
    }
    return name;
}

std::string CutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // A character continuing past the cut is left out whole. UTF-8 characters have at most
    // three continuation bytes; anything else is not UTF-8 and is cut where asked.
    std::size_t cut = maxBytes;
    // text[cut] is the first byte left out; if it is a continuation byte, the character straddles
    // the cut, so step back to its lead byte. Example: bytes 61 C3 A9 with maxBytes 2 gives cut 1
    // and the text "a".
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back)
        --cut;
    // The walk must stop on a lead byte (0xC0 or above); stopping on ASCII or on a fourth
    // continuation byte means the text is not UTF-8, so the cut goes back to maxBytes.
    if (cut != maxBytes && static_cast<unsigned char>(text[cut]) < 0xC0)
        cut = maxBytes;
    return std::string(text.substr(0, cut));
}

std::string TooltipText(std::string_view text)
{
    return CutText(text, TOOLTIP_TEXT_BYTES);
}

// ---- Scroll state ----

int ScrollInfo::MaxPosition() const
{
    // Example: min 0, max 100, page 10 gives span 101 and a top of 100 - 9 = 91. A page of 0
    // allows 100, and a page at least the span allows only min.
    const long long span = static_cast<long long>(max) - min + 1;
    const long long shown = std::min<long long>(page, span);
    const long long top = static_cast<long long>(max) - std::max<long long>(shown - 1, 0);
    return ClampToInt(std::max<long long>(top, min));
}

void SetScrollInfo(ScrollInfo& bar, const ScrollInfo& given, unsigned fields)
{
    if (fields & SCROLL_RANGE) {
        bar.min = given.min;
        bar.max = given.max;
    }
    if (fields & SCROLL_PAGE)
        bar.page = given.page;
    // A given position wins; the track position is taken only when no position is.
    if (fields & SCROLL_POS)
        bar.pos = given.pos;
    else if (fields & SCROLL_TRACKPOS)
        bar.trackPos = given.trackPos;

    // std::clamp needs lo <= hi; MaxPosition never falls below min, so after this fix both clamps
    // are well formed.
    if (bar.max < bar.min)
        bar.max = bar.min;
    bar.pos = std::clamp(bar.pos, bar.min, bar.MaxPosition());
    bar.trackPos = (fields & SCROLL_POS) ? bar.pos : std::clamp(bar.trackPos, bar.min, bar.MaxPosition());
}

QtScrollRange ToQtScrollBar(const ScrollInfo& bar)
{
    QtScrollRange range;
    range.minimum = bar.min;
    // Qt's maximum is the last allowed position, not the range end: min 0, max 100, page 10 gives
    // maximum 91 and pageStep 10.
    range.maximum = bar.MaxPosition();
    range.pageStep = ClampToInt(static_cast<long long>(bar.page));
    range.value = bar.pos;
    return range;
}

int ScrollTarget(const ScrollInfo& bar, ScrollCode code, int line, bool ends)
{
    // Widened so that a position near INT_MAX plus a page saturates rather than overflows.
    const long long pos = bar.pos;
    switch (code) {
    case ScrollCode::LineUp:
        return ClampToInt(pos - line);
    case ScrollCode::LineDown:
        return ClampToInt(pos + line);
    case ScrollCode::PageUp:
        return ClampToInt(pos - static_cast<long long>(bar.page));
    case ScrollCode::PageDown:
        return ClampToInt(pos + static_cast<long long>(bar.page));
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        return bar.trackPos;
    case ScrollCode::Top:
        // Without `ends`, Top and Bottom leave the position where it is.
        return ends ? bar.min : bar.pos;
    case ScrollCode::Bottom:
        return ends ? bar.max : bar.pos;
    default:
        return bar.pos;
    }
}

int WheelTarget(const ScrollInfo& bar, int wheelDelta)
{
    // Integer division: a delta under 120, such as 60, is zero lines and does not move. A positive
    // delta lowers the position, which scrolls up.
    const int lines = wheelDelta / 120;
    if ((lines > 0 && bar.pos == bar.min) || (lines < 0 && bar.pos == bar.MaxPosition()))
        return bar.pos;
    return ClampToInt(static_cast<long long>(bar.pos) - lines);
}

// ---- Vertical layout ----

uint32_t ScrollScale(uint32_t rowCount)
{
    // From 0x7FFFFFFF rows on, each unit is two rows, so ceil(rows / 2) still fits an int
    // position.
    return rowCount < 0x7FFFFFFFu ? 1 : 2;
}

int VerticalMaximum(uint32_t rowCount, uint32_t scale)
{
    const uint64_t units = scale == 0 ? 1 : scale;
    // Rounds up. 100 rows at scale 1 give 100, and one spare unit makes 101; with 0xFFFFFFFF rows
    // at scale 2, the 0x80000000 units skip the spare and are capped at 0x7FFFFFFF.
    uint64_t maximum = (uint64_t{rowCount} + units - 1) / units;
    if (maximum + 1 < 0x7FFFFFFFu)
        maximum += 1;
    return static_cast<int>(std::min<uint64_t>(maximum, 0x7FFFFFFFu));
}

void SetVerticalRowCount(ScrollInfo& bar, uint32_t rowCount, uint32_t scale)
{
    ScrollInfo info = bar;
    info.min = 0;
    info.max = VerticalMaximum(rowCount, scale);
    // Uses the bar's current page. Example: maximum 101 and page 20 give a lastTop of 81, so a
    // position of 90 drops to 81.
    const long long lastTop = static_cast<long long>(info.max) - info.page;
    if (info.pos >= lastTop)
        info.pos = ClampToInt(std::max<long long>(0, lastTop));
    SetScrollInfo(bar, info, SCROLL_RANGE | SCROLL_PAGE | SCROLL_POS);
}

uint32_t VisibleRows(int clientHeight, int headerHeight, int rowHeight)
{
    if (rowHeight <= 0 || clientHeight < headerHeight)
        return 0;
    // Partial rows are dropped: client 300, header 20 and row 18 give 280 / 18 = 15 rows.
    return static_cast<uint32_t>((static_cast<long long>(clientHeight) - headerHeight) / rowHeight);
}

unsigned VerticalPage(uint32_t visibleRows, uint32_t scale)
{
    const uint64_t units = scale == 0 ? 1 : scale;
    // Rounds up, so 15 visible rows at scale 2 make a page of 8 units.
    return static_cast<unsigned>((uint64_t{visibleRows} + units - 1) / units);
}

uint32_t TopRow(const ScrollInfo& bar, uint32_t scale)
{
    const long long units = std::max<long long>(static_cast<long long>(bar.pos) - bar.min, 0);
    // A position below min counts as row 0; position 40 at scale 2 is row 80, capped at NONE.
    return static_cast<uint32_t>(std::min<long long>(units * scale, NONE));
}

uint32_t ScreenRowOf(uint32_t row, uint32_t fixedRows, uint32_t topRow)
{
    // Inverse of RowAtScreen: with 2 fixed rows and top row 3, row 5 is screen row 2, and
    // RowAtScreen(2, 2, 3) is 5.
    return row < fixedRows ? row : row - topRow;
}

uint32_t RowAtScreen(uint32_t screenRow, uint32_t fixedRows, uint32_t topRow)
{
    if (screenRow < fixedRows)
        return screenRow;
    const uint64_t row = uint64_t{screenRow} + topRow;
    return row < NONE ? static_cast<uint32_t>(row) : NONE;
}

bool EnsureVisiblePosition(const ScrollInfo& bar, uint32_t scale, uint32_t fixedRows, uint32_t visibleRows,
                           uint32_t rowCount, uint32_t row, int& position)
{
    position = bar.pos;
    if (row < fixedRows)
        return true;
    if (row >= rowCount)
        return false;
    const long long units = scale == 0 ? 1 : scale;
    const long long top = (static_cast<long long>(bar.pos) - bar.min) * units;
    const long long first = top + fixedRows;
    // Example: pos 10, scale 1, 2 fixed and 20 visible rows show rows 12..29. Row 35 moves the
    // position by 6 to 16, making it the last row; row 5 moves it to 3, making it the first
    // scrolled row.
    const long long last = top + static_cast<long long>(visibleRows) - 1;
    // Whole scroll units, rounded up, so that the row really comes into view.
    if (row < first)
        position = ClampToInt(bar.pos - (first - row + units - 1) / units);
    else if (row > last)
        position = ClampToInt(bar.pos + (row - last + units - 1) / units);
    return true;
}

// ---- Horizontal layout ----

void SetHorizontalExtent(ScrollInfo& bar, int totalWidth, int clientWidth)
{
    ScrollInfo info = bar;
    info.min = 0;
    // A total width of 0 gives a maximum of -1, which SetScrollInfo raises to min, 0.
    info.max = ClampToInt(static_cast<long long>(totalWidth) - 1);
    info.page = static_cast<unsigned>(std::max(clientWidth, 0));
    SetScrollInfo(bar, info, SCROLL_RANGE | SCROLL_PAGE);
}

int ColumnLeft(const std::vector<int>& widths, const std::vector<int>& order, uint32_t column, int offset)
{
    // Example: widths {50, 80, 60}, order {2, 0, 1} and offset 10 put column 1 at -10 + 60 + 50 =
    // 100. A column missing from the order lands after all listed ones.
    long long left = -static_cast<long long>(offset);
    for (int index : order) {
        if (index < 0 || static_cast<std::size_t>(index) >= widths.size())
            continue;
        if (static_cast<uint32_t>(index) == column)
            break;
        left += widths[static_cast<std::size_t>(index)];
    }
    return ClampToInt(left);
}

// ---- Hit tests and keys ----

uint32_t HitRow(int y, int headerHeight, int rowHeight, uint32_t fixedRows, uint32_t topRow, uint32_t rowCount)
{
    if (rowHeight <= 0 || y < headerHeight)
        return NONE;
    // y is at or below the header here, so the division truncates a non-negative number.
    const auto screenRow = static_cast<uint32_t>((static_cast<long long>(y) - headerHeight) / rowHeight);
    const uint32_t row = RowAtScreen(screenRow, fixedRows, topRow);
    return row < rowCount ? row : NONE;
}

uint32_t HitColumn(int x, const std::vector<int>& widths, const std::vector<int>& order, int offset, bool gridLines)
{
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const long long left = ColumnLeft(widths, order, static_cast<uint32_t>(column), offset);
        // Both edges count. Without grid lines a column's right edge equals the next column's left
        // edge, and the lower index wins; with grid lines that pixel is left to the following
        // column.
        const long long right = left + widths[column] - (gridLines ? 1 : 0);
        if (left <= x && x <= right)
            return static_cast<uint32_t>(column);
    }
    return NONE;
}

uint32_t RowKeyTarget(RowKey key, uint32_t rowCount, uint32_t focusRow, uint32_t topRow, uint32_t page)
{
    if (rowCount == 0)
        return NONE;
    const uint32_t last = rowCount - 1;
    // A focus past the rows counts as the last row; NONE stays NONE, and Down or Up then go to the
    // top row.
    const uint32_t focus = (focusRow != NONE && focusRow > last) ? last : focusRow;
    const uint32_t top = std::min(topRow, last);
    switch (key) {
    case RowKey::Down:
        return focus == NONE ? top : std::min(focus + 1, last);
    case RowKey::Up:
        return focus == NONE ? top : (focus == 0 ? 0 : focus - 1);
    case RowKey::PageDown:
        if (focus == NONE)
            return last - top < page ? last : top + page;
        return last - focus < page ? last : focus + page;
    case RowKey::PageUp:
        if (focus == NONE)
            return top < page ? 0 : top - page;
        return focus < page ? 0 : focus - page;
    case RowKey::Home:
        return 0;
    case RowKey::End:
        return last;
    }
    return NONE;
}

uint32_t ColumnKeyTarget(bool right, bool fullRow, uint32_t columnCount, uint32_t focusColumn)
{
    if (fullRow || columnCount == 0)
        return NONE;
    // A focus column past the count is treated as no focus, so Right goes to column 0.
    const uint32_t focus = focusColumn < columnCount ? focusColumn : NONE;
    if (right)
        return focus == columnCount - 1 ? NONE : (focus == NONE ? 0 : focus + 1);
    return (focus == 0 || focus == NONE) ? NONE : focus - 1;
}

// ---- Selected blocks and the clipboard text ----

bool FirstSelectedBlock(const SelectionMap* model, bool fullRow, uint32_t columnCount, Interval& rows,
                        IntervalSet& columns)
{
    // A null model reads as no block, and the model is not consulted.
    return Block(model != nullptr && model->GetFirstBlock(rows, columns), fullRow, columnCount, columns);
}

bool NextSelectedBlock(const SelectionMap* model, bool fullRow, uint32_t columnCount, Interval& rows,
                       IntervalSet& columns)
{
    return Block(model != nullptr && model->GetNextBlock(rows, columns), fullRow, columnCount, columns);
}

bool WriteCopyText(std::ostream& out, const BlockReader& firstBlock, const BlockReader& nextBlock,
                   const CellTextReader& cellText)
{
    Interval rows;
    IntervalSet columns;
    // Only the first block's rows decide whether anything is written; an empty first block returns
    // false with nothing output.
    if (!firstBlock(rows, columns) || !rows.IsValid() || rows.IsEmpty())
        return false;
    do {
        // In a do-while, continue jumps to the condition, so nextBlock is still read after an
        // empty block.
        if (!rows.IsValid() || rows.IsEmpty())
            continue;
        // A 64-bit counter, so a block ending at row 0xFFFFFFFF does not wrap and loop forever.
        for (uint64_t row = rows.first; row <= rows.last; ++row) {
            bool firstCell = true;
            for (const Interval& span : columns) {
                for (uint64_t column = span.first; column <= span.last; ++column) {
                    if (!firstCell)
                        out << '\t';
                    out << cellText(static_cast<uint32_t>(row), static_cast<uint32_t>(column));
                    firstCell = false;
                }
            }
            // Written even when the row got no cells, so an empty column set still yields one
            // empty line per row.
            out << "\r\n";
        }
    } while (nextBlock(rows, columns));
    return true;
}

}  // namespace Ctrl::detail
