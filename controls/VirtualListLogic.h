// The arithmetic of the virtual grid (Ctrl::VirtualList) that needs no window: scroll state
// and positions, the rows shown, key and mouse targets, column names, the clipboard text of a
// selection and the cut of tooltip texts. The grid's window code calls these; each takes the
// grid's state as arguments.
//
// Row and column numbers are unsigned 32-bit; NONE (-1) stands for "no row" or "no column".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "controls/SelectionMap.h"

namespace Ctrl::detail {

inline constexpr uint32_t NONE = 0xFFFFFFFFu;

// ---- Texts ----

// The spreadsheet name of a column: A..Z for 0..25, then AA, AB, ..., AZ, BA, ...
std::string ColumnName(uint32_t column);

// At most `maxBytes` bytes of the UTF-8 text, never ending inside a character.
std::string CutText(std::string_view text, std::size_t maxBytes);

// The bytes a cell tooltip shows: the text cut to 79 bytes.
inline constexpr std::size_t TOOLTIP_TEXT_BYTES = 79;
std::string TooltipText(std::string_view text);

// ---- Scroll state ----

// A scroll bar's state the Windows way: the range min..max is inclusive, the page is the part
// shown, and the position runs from min to max - max(page - 1, 0). A page larger than the
// range shows all of it; it is kept as set, so that a page set while the range was small
// still holds once the range grows. The track position is where the thumb is being dragged
// (it follows the position otherwise).
struct ScrollInfo {
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;

    bool operator==(const ScrollInfo&) const = default;
    // The largest position the rules allow.
    int MaxPosition() const;
};

// Which fields SetScrollInfo takes from the given state (the Windows SIF_ values).
enum ScrollField : unsigned { SCROLL_RANGE = 0x1, SCROLL_PAGE = 0x2, SCROLL_POS = 0x4, SCROLL_TRACKPOS = 0x10, SCROLL_ALL = 0x17 };

// Stores the chosen fields of `given` into the bar, then keeps it within the rules: an
// inverted range becomes min..min and the position is brought into min..MaxPosition(); the
// track position follows a stored position.
void SetScrollInfo(ScrollInfo& bar, const ScrollInfo& given, unsigned fields);

// A Qt scroll bar showing the state: setRange(minimum, maximum), setPageStep(pageStep),
// setValue(value). A Qt value maps back to the same position.
struct QtScrollRange {
    int minimum = 0;
    int maximum = 0;
    int pageStep = 0;
    int value = 0;
    bool operator==(const QtScrollRange&) const = default;
};
QtScrollRange ToQtScrollBar(const ScrollInfo& bar);

// Scroll request codes of WM_VSCROLL and WM_HSCROLL (left and right share the up and down
// values).
enum class ScrollCode : int {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    EndScroll = 8,
};

// The position a scroll request asks for (before the bar's rules apply): a line moves by
// `line`, a page by the page, the thumb codes take the track position, Top and Bottom the
// range ends when `ends` is set; any other code keeps the position.
int ScrollTarget(const ScrollInfo& bar, ScrollCode code, int line, bool ends);

// The position a wheel turn asks for: one line per 120 units of delta, up for a positive
// delta; unchanged at the minimum going up or the maximum going down.
int WheelTarget(const ScrollInfo& bar, int wheelDelta);

// ---- Vertical layout ----

// Rows per vertical scroll unit: 1, or 2 from 0x7FFFFFFF rows on (positions are int).
uint32_t ScrollScale(uint32_t rowCount);

// The vertical range maximum for the rows: ceil(rows / scale) + 1, at most 0x7FFFFFFF.
int VerticalMaximum(uint32_t rowCount, uint32_t scale);

// SetRowCount's update of the vertical bar: range 0..VerticalMaximum; a position at or past
// maximum - page drops to max(0, maximum - page).
void SetVerticalRowCount(ScrollInfo& bar, uint32_t rowCount, uint32_t scale);

// Whole rows that fit under the header (0 without a row height or room).
uint32_t VisibleRows(int clientHeight, int headerHeight, int rowHeight);

// The vertical page: ceil(visible rows / scale).
unsigned VerticalPage(uint32_t visibleRows, uint32_t scale);

// The first scrolled row for the bar's position.
uint32_t TopRow(const ScrollInfo& bar, uint32_t scale);

// Rows below the fixed ones scroll: the screen row of a row, and the row at a screen row
// (NONE when that lies past 0xFFFFFFFE).
uint32_t ScreenRowOf(uint32_t row, uint32_t fixedRows, uint32_t topRow);
uint32_t RowAtScreen(uint32_t screenRow, uint32_t fixedRows, uint32_t topRow);

// EnsureVisible's arithmetic. False for a row at or past the row count. Otherwise true, with
// `position` the position that shows the row: unchanged when it is fixed or already shown,
// else moved just far enough (whole scroll units) to make it the first scrolled or the last
// visible row.
bool EnsureVisiblePosition(const ScrollInfo& bar, uint32_t scale, uint32_t fixedRows, uint32_t visibleRows,
                           uint32_t rowCount, uint32_t row, int& position);

// ---- Horizontal layout ----

// The horizontal bar after a width change: range 0..total-1, page = client width.
void SetHorizontalExtent(ScrollInfo& bar, int totalWidth, int clientWidth);

// Left edge of a column: -offset plus the widths of the columns before it in display order.
// `order` lists column indexes in display order; entries past the widths are skipped.
int ColumnLeft(const std::vector<int>& widths, const std::vector<int>& order, uint32_t column, int offset);

// ---- Hit tests and keys ----

// The row under y (client coordinates), NONE above the rows' area or past the row count.
uint32_t HitRow(int y, int headerHeight, int rowHeight, uint32_t fixedRows, uint32_t topRow, uint32_t rowCount);

// The first column by index whose cell spans x (left <= x <= right; right one less with grid
// lines), NONE when none does.
uint32_t HitColumn(int x, const std::vector<int>& widths, const std::vector<int>& order, int offset, bool gridLines);

enum class RowKey { Down, Up, PageDown, PageUp, Home, End };

// The row a vertical key moves the focus to (NONE without rows). `page` is the visible rows;
// a focus or top row past the rows is taken back to the last row.
uint32_t RowKeyTarget(RowKey key, uint32_t rowCount, uint32_t focusRow, uint32_t topRow, uint32_t page);

// The column Left or Right moves the focus to, or NONE when the grid scrolls instead (full-row
// mode, at the first or last column, or Left without a focus column).
uint32_t ColumnKeyTarget(bool right, bool fullRow, uint32_t columnCount, uint32_t focusColumn);

// ---- Selected blocks and the clipboard text ----

// GetFirstSelectedBlock / GetNextSelectedBlock over the grid's model (null: none yet); in
// full-row mode the columns are all columns.
bool FirstSelectedBlock(const SelectionMap* model, bool fullRow, uint32_t columnCount, Interval& rows,
                        IntervalSet& columns);
bool NextSelectedBlock(const SelectionMap* model, bool fullRow, uint32_t columnCount, Interval& rows,
                       IntervalSet& columns);

using BlockReader = std::function<bool(Interval& rows, IntervalSet& columns)>;
using CellTextReader = std::function<std::string(uint32_t row, uint32_t column)>;

// Writes the selection as the clipboard's text: block by block, row by row, each selected
// cell's text with a tab between cells and CR LF after each row (a row without cells is an
// empty line). False, writing nothing, when there is no first block or its rows are empty.
// The CF_TEXT form on the clipboard is this text and one zero byte.
bool WriteCopyText(std::ostream& out, const BlockReader& firstBlock, const BlockReader& nextBlock,
                   const CellTextReader& cellText);

}  // namespace Ctrl::detail
