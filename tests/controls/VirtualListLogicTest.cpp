/*
 * Exercises the platform-free helpers behind the virtual list control: spreadsheet-style column
 * names, byte-limited tooltip cuts, and scroll bar state with its Qt form. It also covers the row
 * scaling that lets row counts beyond int fit a scroll bar, hit testing of rows and columns,
 * keyboard targets, and the tab-separated copy of a SelectionMap. ScrollInfo values are listed as
 * minimum, maximum, page, position and track position. Each test feeds fixed inputs and compares
 * exact results, with the clamping or overflow rule that decides a case written beside it.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/VirtualListLogic.h"

namespace {

using namespace Ctrl::detail;
using Ctrl::Interval;
using Ctrl::IntervalSet;
using Ctrl::SelectionMap;

TEST(VirtualListLogic, ColumnNames)
{
    // Names count in bijective base 26 with A as the first digit: there are 26 one-letter names,
    // then 676 two-letter ones, so 701 = 26 + 675 is ZZ and 702 starts AAA. 0xFFFFFFFF still gets
    // a name without overflow.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "A"},       {1, "B"},       {25, "Z"},       {26, "AA"},        {27, "AB"},
        {51, "AZ"},     {52, "BA"},     {701, "ZZ"},     {702, "AAA"},      {18277, "ZZZ"},
        {18278, "AAAA"}, {0xFFFFFFFFu, "MWLQKWV"},
    };
    for (const auto& [column, name] : cases)
        EXPECT_EQ(ColumnName(column), name) << column;
}

TEST(VirtualListLogic, TextCutsNeverSplitACharacter)
{
    const std::string a78(78, 'a');
    const std::string a79(79, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // TooltipText keeps at most 79 bytes, backing up to the start of a UTF-8 sequence that would
    // be cut. With 78 'a' the two-byte character would take bytes 78 and 79 (0-based) while only 0
    // to 78 fit, so it is dropped; with 77 'a' it ends at byte 78 and stays. In the stray-byte
    // case 70 + 9 = 79 bytes stay.
    const Case cases[] = {
        {"short", "Tallinor Net", "Tallinor Net"},
        {"exactly 79 bytes", a79, a79},
        {"80 bytes", a79 + "b", a79},
        {"two-byte character across the cut", a78 + "\xC3\xA9" + "x", a78},
        {"two-byte character ending at the cut", std::string(77, 'a') + "\xC3\xA9" + "x", std::string(77, 'a') + "\xC3\xA9"},
        {"three-byte character across the cut", std::string(77, 'a') + "\xE2\x82\xAC" + "x", std::string(77, 'a')},
        {"four-byte character across the cut", std::string(76, 'a') + "\xF0\x9F\x93\xB6" + "x", std::string(76, 'a')},
        {"four-byte character ending at the cut", std::string(75, 'a') + "\xF0\x9F\x93\xB6" + "x",
         std::string(75, 'a') + "\xF0\x9F\x93\xB6"},
        // Not UTF-8: a run of stray continuation bytes is cut where asked.
        {"stray continuation bytes", std::string(70, 'a') + std::string(20, '\x80'), std::string(70, 'a') + std::string(9, '\x80')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooltipText(c.text), c.expected) << c.name;
    // CutText takes the byte limit directly: a limit of 1 would split the two-byte character, so
    // nothing remains, and a limit of 0 gives "".
    EXPECT_EQ(CutText("\xC3\xA9", 1), "");
    EXPECT_EQ(CutText("ab", 0), "");
}

TEST(VirtualListLogic, ScrollInfoKeepsTheScrollBarRules)
{
    struct Case {
        const char* name;
        ScrollInfo given;
        // A mask of SCROLL_ flags choosing which fields of given are applied.
        unsigned fields;
        ScrollInfo expected;  // starting from {0, 100, 10, 50, 50}
    };
    // With maximum 100 and page 10 the highest position is max - page + 1 = 91, so 95 becomes 91,
    // and a range shrunk to 0-30 drags position 50 to 21. A page of 0 leaves 50 alone, a page
    // wider than the range forces 0, and an inverted range collapses to its minimum 5. Setting the
    // position also moves the track position to it, even when a track position is given.
    const Case cases[] = {
        {"position within the range", {0, 0, 0, 20, 0}, SCROLL_POS, {0, 100, 10, 20, 20}},
        {"position past the last page", {0, 0, 0, 95, 0}, SCROLL_POS, {0, 100, 10, 91, 91}},
        {"position below the minimum", {0, 0, 0, -4, 0}, SCROLL_POS, {0, 100, 10, 0, 0}},
        {"range shrinking under the position", {0, 30, 0, 0, 0}, SCROLL_RANGE, {0, 30, 10, 21, 21}},
        {"page larger than the range", {0, 0, 500, 0, 0}, SCROLL_PAGE, {0, 100, 500, 0, 0}},
        {"page of 0", {0, 0, 0, 0, 0}, SCROLL_PAGE, {0, 100, 0, 50, 50}},
        {"inverted range", {5, -1, 0, 0, 0}, SCROLL_RANGE, {5, 5, 10, 5, 5}},
        {"track position alone", {0, 0, 0, 0, 70}, SCROLL_TRACKPOS, {0, 100, 10, 50, 70}},
        {"position and track position", {0, 0, 0, 30, 70}, SCROLL_POS | SCROLL_TRACKPOS, {0, 100, 10, 30, 30}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same bar, so only the selected fields can differ from it.
        ScrollInfo bar{0, 100, 10, 50, 50};
        SetScrollInfo(bar, c.given, c.fields);
        EXPECT_EQ(bar, c.expected) << c.name;
    }
}

TEST(VirtualListLogic, QtScrollBarRange)
{
    struct Case {
        ScrollInfo bar;
        QtScrollRange expected;
    };
    // The Qt maximum is the last position, max - page + 1: 11 with page 5 gives 7. A page of 0
    // keeps 11, a page wider than the range is clamped to a maximum of 0, and the value is the
    // position.
    const Case cases[] = {
        {{0, 11, 5, 3, 3}, {0, 7, 5, 3}},
        {{0, 11, 0, 3, 3}, {0, 11, 0, 3}},
        {{0, 11, 1, 11, 11}, {0, 11, 1, 11}},
        {{0, 0, 1, 0, 0}, {0, 0, 1, 0}},
        {{0, 199, 300, 0, 0}, {0, 0, 300, 0}},  // the page shows everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToQtScrollBar(c.bar), c.expected) << c.bar.max << '/' << c.bar.page;
}

TEST(VirtualListLogic, VerticalRangeForTheRowCount)
{
    struct Case {
        uint32_t rows;
        uint32_t scale;
        int maximum;
    };
    // At scale 1 the maximum is rows + 1 until that sum would reach 0x7FFFFFFF, where it stays at
    // 0x7FFFFFFE. From 0x7FFFFFFF rows on, each scroll unit is two rows: ceil(0x7FFFFFFF / 2) =
    // 0x40000000, plus 1, gives 0x40000001, and larger counts are capped at 0x7FFFFFFF.
    const Case cases[] = {
        {0, 1, 1},
        {10, 1, 11},
        {0x7FFFFFFDu, 1, 0x7FFFFFFE},
        {0x7FFFFFFEu, 1, 0x7FFFFFFE},  // no +1 once the sum reaches 0x7FFFFFFF
        {0x7FFFFFFFu, 2, 0x40000001},
        {0xFFFFFFFEu, 2, 0x7FFFFFFF},
        {0xFFFFFFFFu, 2, 0x7FFFFFFF},  // ceil(rows / 2) alone would not fit an int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollScale(c.rows), c.scale) << c.rows;
        EXPECT_EQ(VerticalMaximum(c.rows, c.scale), c.maximum) << c.rows;
    }

    // 10 rows, 5 visible, no fixed rows: range 0 to 11, page 5, also when the page was set
    // while the grid had no rows.
    ScrollInfo bar;
    // The page is set while there are no rows, then the row count grows; the page of 5 must
    // survive, and the maximum becomes 10 + 1.
    SetVerticalRowCount(bar, 0, 1);
    SetScrollInfo(bar, ScrollInfo{0, 0, VerticalPage(5, 1), 0, 0}, SCROLL_PAGE);
    SetVerticalRowCount(bar, 10, 1);
    EXPECT_EQ(bar, (ScrollInfo{0, 11, 5, 0, 0}));

    // A position at or past maximum - page drops to it.
    SetScrollInfo(bar, ScrollInfo{0, 0, 0, 7, 0}, SCROLL_POS);
    // SetScrollInfo accepts 7, since maximum 11 - page 5 + 1 = 7.
    EXPECT_EQ(bar.pos, 7);
    SetVerticalRowCount(bar, 10, 1);
    // SetVerticalRowCount clamps harder, to maximum - page = 6, even when the count is unchanged.
    EXPECT_EQ(bar.pos, 6);
    SetVerticalRowCount(bar, 3, 1);
    // Three rows give maximum 4, below the page of 5, so the position falls to 0.
    EXPECT_EQ(bar, (ScrollInfo{0, 4, 5, 0, 0}));
}

TEST(VirtualListLogic, VisibleRowsPagesAndScreenRows)
{
    // (220 - 20) / 20 = 10 whole rows. 229 still rounds down to 10, a height of 19 gives 0, and a
    // zero last argument gives 0.
    EXPECT_EQ(VisibleRows(220, 20, 20), 10u);
    EXPECT_EQ(VisibleRows(229, 20, 20), 10u);
    EXPECT_EQ(VisibleRows(19, 20, 20), 0u);
    EXPECT_EQ(VisibleRows(220, 20, 0), 0u);
    EXPECT_EQ(VerticalPage(10, 1), 10u);
    // VerticalPage rounds up to scroll units, so 11 rows at scale 2 need 6. TopRow multiplies
    // back: position 0x7FFFFFFF at scale 2 is row 0xFFFFFFFE.
    EXPECT_EQ(VerticalPage(11, 2), 6u);
    EXPECT_EQ(TopRow(ScrollInfo{0, 100, 10, 7, 7}, 1), 7u);
    EXPECT_EQ(TopRow(ScrollInfo{0, 0x7FFFFFFF, 10, 0x7FFFFFFF, 0}, 2), 0xFFFFFFFEu);

    // Two fixed rows stay in place while the others scroll by the top row.
    EXPECT_EQ(RowAtScreen(0, 2, 40), 0u);
    EXPECT_EQ(RowAtScreen(1, 2, 40), 1u);
    EXPECT_EQ(RowAtScreen(2, 2, 40), 42u);
    EXPECT_EQ(ScreenRowOf(1, 2, 40), 1u);
    EXPECT_EQ(ScreenRowOf(42, 2, 40), 2u);
    // 5 + 0xFFFFFFFE goes past the top uint32_t value, so no row is there and NONE comes back.
    EXPECT_EQ(RowAtScreen(5, 0, 0xFFFFFFFEu), NONE);
}

TEST(VirtualListLogic, EnsureVisibleMovesJustFarEnough)
{
    struct Case {
        const char* name;
        int pos;
        uint32_t scale, fixed, visible, rows, row;
        bool result;
        int newPos;
    };
    // A row below the view becomes the last visible row: 25 - (10 - 1) = 16. A row above becomes
    // the first scrolled row under the fixed ones: 11 - 2 = 9. Fixed rows never move the view. At
    // scale 2 positions count pairs: row 10 needs top row 1 or more, rounded up to position 1, and
    // row 17 needs top 17 or less, rounded down to position 8. When nothing moves, or the row is
    // past the rows, the current position comes back.
    const Case cases[] = {
        {"shown already", 10, 1, 0, 10, 100, 15, true, 10},
        {"below: becomes the last visible row", 0, 1, 0, 10, 100, 25, true, 16},
        {"above: becomes the first scrolled row", 30, 1, 0, 10, 100, 5, true, 5},
        {"above with fixed rows", 10, 1, 2, 10, 100, 11, true, 9},
        {"a fixed row", 30, 1, 2, 10, 100, 1, true, 30},
        {"past the rows", 0, 1, 0, 10, 100, 100, false, 0},
        {"below, pairs of rows", 0, 2, 0, 10, 0xFFFFFFF0u, 10, true, 1},
        {"above, pairs of rows", 10, 2, 0, 10, 0xFFFFFFF0u, 17, true, 8},
    };
    for (const Case& c : cases) {
        const ScrollInfo bar{0, 0x7FFFFFFF, VerticalPage(c.visible, c.scale), c.pos, c.pos};
        int position = -1;
        EXPECT_EQ(EnsureVisiblePosition(bar, c.scale, c.fixed, c.visible, c.rows, c.row, position), c.result) << c.name;
        EXPECT_EQ(position, c.newPos) << c.name;
        // A scrolled row must land between the first scrolled row, top + fixed, and the last
        // visible row, top + visible - 1.
        if (c.result && c.row >= c.fixed) {
            const uint32_t top = static_cast<uint32_t>(position) * c.scale;
            EXPECT_GE(c.row, top + c.fixed) << c.name;
            EXPECT_LE(c.row, top + c.visible - 1) << c.name;
        }
    }
}

TEST(VirtualListLogic, ScrollRequests)
{
    // Position 50 and track position 64 tell the thumb codes apart from the others.
    const ScrollInfo bar{0, 100, 10, 50, 64};
    struct Case {
        ScrollCode code;
        int line;
        bool ends;
        int target;
    };
    // Line codes step by the given amount and page codes by the page of 10. Thumb codes take the
    // track position 64. Top and Bottom jump to the minimum or maximum only when ends is set;
    // otherwise, and for EndScroll, the position stays 50.
    const Case cases[] = {
        {ScrollCode::LineUp, 1, true, 49},       {ScrollCode::LineDown, 1, true, 51},
        {ScrollCode::LineDown, 17, false, 67},    // horizontal: a line is a scroll bar's width
        {ScrollCode::PageUp, 1, true, 40},       {ScrollCode::PageDown, 1, true, 60},
        {ScrollCode::ThumbPosition, 1, true, 64}, {ScrollCode::ThumbTrack, 1, true, 64},
        {ScrollCode::Top, 1, true, 0},           {ScrollCode::Bottom, 1, true, 100},
        {ScrollCode::Top, 1, false, 50},         {ScrollCode::EndScroll, 1, true, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollTarget(bar, c.code, c.line, c.ends), c.target) << static_cast<int>(c.code);

    // The bar's rules then apply: Bottom lands on the last page.
    ScrollInfo moved = bar;
    // Bottom targets 100, which SetScrollInfo then clamps to 100 - 10 + 1 = 91.
    SetScrollInfo(moved, ScrollInfo{0, 0, 0, ScrollTarget(bar, ScrollCode::Bottom, 1, true), 0}, SCROLL_POS);
    EXPECT_EQ(moved.pos, 91);

    // One line per 120 units of delta, upward for positive values: 120 gives 49 and -360 gives 53.
    // 60 is less than a notch and moves nothing, and results stay between 0 and the last position,
    // 91.
    EXPECT_EQ(WheelTarget(bar, 120), 49);
    EXPECT_EQ(WheelTarget(bar, -360), 53);
    EXPECT_EQ(WheelTarget(bar, 60), 50);
    EXPECT_EQ(WheelTarget(ScrollInfo{0, 100, 10, 0, 0}, 240), 0);
    EXPECT_EQ(WheelTarget(ScrollInfo{0, 100, 10, 91, 91}, -120), 91);
}

TEST(VirtualListLogic, HorizontalExtentAndColumnEdges)
{
    ScrollInfo bar{0, 0, 0, 0, 0};
    // Content 300 wide in a 200-pixel view gives maximum 299 and page 200, so positions run up to
    // 299 - 200 + 1 = 100.
    SetHorizontalExtent(bar, 300, 200);
    EXPECT_EQ(bar, (ScrollInfo{0, 299, 200, 0, 0}));
    SetScrollInfo(bar, ScrollInfo{0, 0, 0, 150, 0}, SCROLL_POS);
    EXPECT_EQ(bar.pos, 100);
    // Narrowing the content to 250 pulls the position back to 249 - 200 + 1 = 50, and no content
    // returns it to 0.
    SetHorizontalExtent(bar, 250, 200);  // a column got narrower
    EXPECT_EQ(bar.pos, 50);
    SetHorizontalExtent(bar, 0, 200);  // no columns
    EXPECT_EQ(bar.pos, 0);

    // Columns 0, 1, 2 of widths 50, 30, 20 shown in the order 2, 0, 1.
    const std::vector<int> widths{50, 30, 20};
    const std::vector<int> order{2, 0, 1};
    // ColumnLeft sums the widths of the columns shown before the given one and subtracts the
    // scroll offset: column 1 follows 2 and 0, so 20 + 50 = 70, or 55 when scrolled by 15.
    EXPECT_EQ(ColumnLeft(widths, order, 2, 0), 0);
    EXPECT_EQ(ColumnLeft(widths, order, 0, 0), 20);
    EXPECT_EQ(ColumnLeft(widths, order, 1, 0), 70);
    EXPECT_EQ(ColumnLeft(widths, order, 1, 15), 55);
    EXPECT_EQ(ColumnLeft(widths, {2, 7, -1, 0, 1}, 1, 0), 70);  // stray order entries skipped

    struct Case {
        int x;
        bool gridLines;
        uint32_t column;
    };
    // Column 2 covers x from 0 to 19, column 0 from 20 to 69 and column 1 from 70 to 99. With grid
    // lines, x = 100 lies past the last column and gives NONE; without them it still hits column
    // 1. A negative x hits nothing.
    const Case cases[] = {
        {0, false, 2},  {19, false, 2}, {20, false, 0},  // on the edge the lower index wins
        {20, true, 0},  {21, false, 0}, {69, true, 0},   {70, true, 1},
        {99, true, 1},  {100, false, 1}, {100, true, NONE}, {-1, false, NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitColumn(c.x, widths, order, 0, c.gridLines), c.column) << c.x << ' ' << c.gridLines;
}

TEST(VirtualListLogic, RowUnderTheMouse)
{
    struct Case {
        int y;
        int rowHeight;
        uint32_t fixed, top, rows, row;
    };
    // The 20-pixel header is subtracted and the rest divided by the row height, then mapped as
    // RowAtScreen does: y = 36 is screen row 1, which is row 11 with top 10. With one fixed row, y
    // = 20 stays row 0.
    const Case cases[] = {
        {20, 16, 0, 0, 100, 0},    {35, 16, 0, 0, 100, 0},  {36, 16, 0, 0, 100, 1},
        {36, 16, 0, 10, 100, 11},  {20, 16, 1, 10, 100, 0}, {36, 16, 1, 10, 100, 11},
        {19, 16, 0, 0, 100, NONE},  // on the header
        {36, 16, 0, 0, 1, NONE},    // past the rows
        {36, 0, 0, 0, 100, NONE},   // no row height yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitRow(c.y, 20, c.rowHeight, c.fixed, c.top, c.rows), c.row) << c.y << ' ' << c.top;
}

TEST(VirtualListLogic, KeyTargets)
{
    struct RowCase {
        RowKey key;
        uint32_t rows, focus, top, page, target;
    };
    // Without a focus row, Up and Down land on the top row, and PageUp and PageDown step a page
    // from it. Results are clamped to 0 and rows - 1. A focus or top row left past shrunk rows is
    // first clamped to the last row, so Up from 50 with 10 rows gives 8.
    const RowCase rowCases[] = {
        {RowKey::Down, 100, NONE, 40, 10, 40},  // no focus row: the top row
        {RowKey::Down, 100, 5, 0, 10, 6},
        {RowKey::Down, 100, 99, 90, 10, 99},
        {RowKey::Up, 100, NONE, 40, 10, 40},
        {RowKey::Up, 100, 5, 0, 10, 4},
        {RowKey::Up, 100, 0, 0, 10, 0},
        {RowKey::PageDown, 100, NONE, 40, 10, 50},
        {RowKey::PageDown, 100, NONE, 95, 10, 99},
        {RowKey::PageDown, 100, 20, 0, 10, 30},
        {RowKey::PageDown, 100, 95, 90, 10, 99},
        {RowKey::PageUp, 100, NONE, 40, 10, 30},
        {RowKey::PageUp, 100, NONE, 5, 10, 0},
        {RowKey::PageUp, 100, 25, 0, 10, 15},
        {RowKey::PageUp, 100, 9, 0, 10, 0},
        {RowKey::Home, 100, 50, 40, 10, 0},
        {RowKey::End, 100, 50, 40, 10, 99},
        {RowKey::Down, 0, NONE, 0, 10, NONE},  // no rows
        // A focus or top row left past the rows after they shrank.
        {RowKey::Up, 10, 50, 0, 5, 8},
        {RowKey::PageDown, 10, 50, 0, 5, 9},
        {RowKey::Down, 10, NONE, 11, 1, 9},
    };
    for (const RowCase& c : rowCases)
        EXPECT_EQ(RowKeyTarget(c.key, c.rows, c.focus, c.top, c.page), c.target)
            << static_cast<int>(c.key) << " focus " << c.focus << " top " << c.top;

    struct ColumnCase {
        bool right, fullRow;
        uint32_t columns, focus, target;
    };
    // NONE as a column target means the view scrolls instead of moving the focus. Full-row mode
    // always scrolls, and Right with no focus starts at column 0. Left with no focus scrolls, and
    // a focus past the columns behaves like none.
    const ColumnCase columnCases[] = {
        {true, false, 4, 1, 2},     {true, false, 4, 3, NONE},  // at the last column: scroll
        {true, false, 4, NONE, 0},  {true, true, 4, 1, NONE},   // full-row mode: scroll
        {false, false, 4, 2, 1},    {false, false, 4, 0, NONE},
        {false, false, 4, NONE, NONE},  // no focus column: scroll, never column -2
        {false, true, 4, 2, NONE},  {true, false, 0, NONE, NONE},
        {true, false, 4, 9, 0},     {false, false, 4, 9, NONE},  // a focus column past the columns
    };
    for (const ColumnCase& c : columnCases)
        EXPECT_EQ(ColumnKeyTarget(c.right, c.fullRow, c.columns, c.focus), c.target)
            << c.right << ' ' << c.fullRow << ' ' << c.focus;
}

// The copy of a selection, with cell texts "r<row>c<column>" or the given table.
std::string Copy(const SelectionMap* model, bool fullRow, uint32_t columns,
                 const std::vector<std::vector<std::string>>& table = {}, bool* copied = nullptr)
{
    std::ostringstream out;
    // WriteCopyText walks the selected blocks through the first and next callbacks, asks the third
    // callback for each cell's text, and returns whether it wrote anything.
    const bool wrote = WriteCopyText(
        out,
        [&](Interval& rows, IntervalSet& set) { return FirstSelectedBlock(model, fullRow, columns, rows, set); },
        [&](Interval& rows, IntervalSet& set) { return NextSelectedBlock(model, fullRow, columns, rows, set); },
        [&](uint32_t row, uint32_t column) {
            // With a table, the text comes from it through at, which throws for a cell outside the
            // table rather than reading past it.
            if (!table.empty())
                return table.at(row).at(column);
            return "r" + std::to_string(row) + "c" + std::to_string(column);
        });
    // copied is optional, so most cases ignore the return value.
    if (copied != nullptr)
        *copied = wrote;
    return out.str();
}

TEST(VirtualListLogic, CopiedText)
{
    SelectionMap model;
    model.AddBlock(0, 1, 0, 2);
    // Cells are separated by tabs, and every row ends in \r\n, the last one included.
    EXPECT_EQ(Copy(&model, false, 3, {{"a", "b", "c"}, {"d", "e", "f"}}), "a\tb\tc\r\nd\te\tf\r\n");

    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> blocks;  // r1, r2, c1, c2
        bool fullRow;
        uint32_t columns;
        const char* text;
    };
    // Column intervals come out in ascending order and blocks in row order, whatever order they
    // were added in. Full-row mode writes every column from 0 to columns - 1, so with 0 columns
    // each row is just \r\n.
    const Case cases[] = {
        {"one cell", {{4, 4, 1, 1}}, false, 3, "r4c1\r\n"},
        {"two column intervals in order", {{2, 2, 3, 3}, {2, 2, 0, 0}}, false, 4, "r2c0\tr2c3\r\n"},
        {"blocks in row order",
         {{7, 7, 1, 1}, {2, 3, 0, 0}, {3, 3, 1, 1}},
         false, 2,
         "r2c0\r\nr3c0\tr3c1\r\nr7c1\r\n"},
        {"full rows take every column", {{1, 1, 2, 2}}, true, 3, "r1c0\tr1c1\tr1c2\r\n"},
        {"full rows without columns", {{1, 2, 0, 0}}, true, 0, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SelectionMap selection;
        for (const auto& b : c.blocks)
            selection.AddBlock(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(Copy(&selection, c.fullRow, c.columns), c.text) << c.name;
    }

    // copied starts true, so the checks prove that false is reported for an empty map and for a
    // null model.
    bool copied = true;
    SelectionMap empty;
    EXPECT_EQ(Copy(&empty, false, 3, {}, &copied), "");
    EXPECT_FALSE(copied);
    EXPECT_EQ(Copy(nullptr, false, 3, {}, &copied), "");
    EXPECT_FALSE(copied);
}

}  // namespace
