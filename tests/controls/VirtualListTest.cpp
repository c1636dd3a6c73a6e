// The virtual grid as a window: its scroll bar and rows shown for row counts up to the
// largest, its header's column names, selection by mouse and keys, the text it copies to the
// clipboard, cell tooltips, column sizing from the header; and the networks list on a model.
#include "controls/NetworksList.h"
#include "controls/VirtualList.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/testing/UiTesting.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ctrl::VirtualList;
using Cell = std::pair<uint32_t, uint32_t>;
// Stands for "no row" or "no column". The grid's anchor and focus getters return it when nothing
// is chosen, for example the anchor column in full-row mode or the anchor row after the model
// drops its selection.
constexpr uint32_t NONE = VirtualList::NONE;
// Dialog template id. SetUp registers it, Host builds its dialog from it, and TearDown unregisters
// it so the next test can register it again.
constexpr int kGridDialog = 9104;
// Ids of the two tab-stop edits at x 340, right of the grid area, and of the grid itself. The Tab
// cases rely on the edits coming before the grid in the dialog's order.
constexpr int kBefore = 10, kAfter = 11, kGrid = 1400;
// Width Make gives every column. The header pixel checks and the sideways-bar arithmetic in Make
// both depend on it.
constexpr int kColumnWidth = 60;

// A VirtualList whose cells come from the `text` function and the `tooltips` map. It records every
// cell GetCellInfo is asked for and every double-clicked cell, so the tests can see exactly what
// painting and mouse handling reached. SetFixedRowCount is made public for the fixed-row case.
class TestGrid : public VirtualList {
public:
    // Default text is "r<row>c<column>": row 3, column 1 gives "r3c1". The copy cases expect this
    // for cells outside their own small table.
    std::function<std::string(uint32_t, uint32_t)> text = [](uint32_t row, uint32_t column) {
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    };
    std::map<Cell, std::string> tooltips;
    std::vector<Cell> asked;  // the cells painting asked for
    std::vector<Cell> doubleClicked;

    // Logs the request before filling the text and always reports success, so each painted cell
    // appears in `asked`.
    bool GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell) override {
        asked.emplace_back(row, column);
        cell->SetText(text(row, column));
        return true;
    }
    // Returns false for a cell with no entry and leaves `tip` untouched.
    bool GetCellTooltip(uint32_t row, uint32_t column, std::string& tip) override {
        auto found = tooltips.find({row, column});
        if (found == tooltips.end()) return false;
        tip = found->second;
        return true;
    }
    // Keeps only the cell; the point and flags are ignored.
    void OnCellDoubleClick(uint32_t row, uint32_t column, int, int, UINT) override {
        doubleClicked.emplace_back(row, column);
    }
    using VirtualList::SetFixedRowCount;
};

// Dialog built from the registered template. OnOK and OnCancel are empty, so OK or Cancel commands
// reaching it during key tests do not end the dialog.
class Host : public CDialog {
public:
    Host() : CDialog(kGridDialog) {}
    void OnOK() override {}
    void OnCancel() override {}
};

// Each test gets a fresh, shown and activated dialog, builds its grid with Make, then drives it
// with window messages, Qt mouse events and key clicks. The helpers read back scroll state,
// selection, painted rows and clipboard text.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr DWORD v = WS_VISIBLE | WS_TABSTOP;
        // Two visible tab-stop edits give Tab and Shift+Tab somewhere to move focus. The grid,
        // created later in Make, comes after them in tab order.
        ui::RegisterDialogTemplate({kGridDialog, "Grid", WS_POPUP, "MS Shell Dlg", 8, 420, 320, true,
                                    {{"EDIT", kBefore, "", v, 340, 10, 60, 20}, {"EDIT", kAfter, "", v, 340, 40, 60, 20}}});
        ASSERT_TRUE(dialog.Create(kGridDialog));
        dialog.ShowWindow(SW_SHOW);
        ui::test::Activate(dialog);
        // Cleared so copy results from an earlier test cannot be mistaken for this test's.
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The grid exists only if Make ran, and it goes before its parent dialog.
        if (grid.m_hWnd) grid.DestroyWindow();
        dialog.DestroyWindow();
        ui::UnregisterDialogTemplate(kGridDialog);
    }
    // A grid of `columns` columns 60 pixels wide, tall enough for `visible` whole rows and a
    // half, with `rows` rows.
    void Make(uint32_t rows, DWORD style = 0, DWORD extended = 0, uint32_t columns = 4, uint32_t visible = 5) {
        // True when the columns overflow the 300-pixel width left beside a vertical bar, so a
        // horizontal bar will take height. 4 columns need 240 pixels and fit; 30 need 1800 and do
        // not.
        const bool sideways = static_cast<int>(columns) * kColumnWidth > 300 - GetSystemMetrics(SM_CXVSCROLL);
        // Set before Create so the new window starts with the requested extended style.
        grid.SetExtendedStyle(extended);
        // The rectangle is only a start; MoveWindow below sets the real height once row and header
        // heights are known.
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 310, 200), &dialog, kGrid));
        ASSERT_TRUE(grid.SetColumnCount(columns));
        for (uint32_t c = 0; c < columns; ++c) ASSERT_TRUE(grid.SetColumnWidth(c, kColumnWidth));
        // Both heights must be real before they are used in the size arithmetic.
        ASSERT_GT(grid.GetRowHeight(), 8);
        ASSERT_GT(grid.GetHeaderHeight(), 8);
        // Height is header plus `visible` rows plus half a row, plus a horizontal bar when needed.
        // With visible 5 there are five whole rows and a cut-off sixth, which GetCountPerPage must
        // not count.
        grid.MoveWindow(10, 10, 300,
                        grid.GetHeaderHeight() + static_cast<int>(visible) * grid.GetRowHeight() + grid.GetRowHeight() / 2 +
                            (sideways ? GetSystemMetrics(SM_CYHSCROLL) : 0));
        grid.SetRowCount(rows);
        ASSERT_EQ(grid.GetCountPerPage(), visible);
        // Focus lets key presses reach the grid; processing events lets the show, move and focus
        // changes settle first.
        grid.SetFocus();
        ui::test::ProcessEvents();
    }
    SCROLLINFO Vertical() {
        // SIF_ALL asks for range, page, position and track position in one call.
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        grid.GetScrollInfo(SB_VERT, &info);
        return info;
    }
    // The scroll code goes in the low word and the thumb position is left at 0, which the line,
    // page, top and bottom codes ignore.
    void Scroll(UINT code) { grid.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0); }
    QPoint CentreOf(uint32_t row, uint32_t column) {
        CRect cell;
        grid.GetCellRect(row, column, &cell);
        // The corners are summed in 64 bits, so two large coordinates of a far-scrolled cell
        // cannot overflow before halving.
        return QPoint(static_cast<int>((static_cast<long long>(cell.left) + cell.right) / 2),
                      static_cast<int>((static_cast<long long>(cell.top) + cell.bottom) / 2));
    }
    void ClickCell(uint32_t row, uint32_t column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, keys, CentreOf(row, column));
    }
    void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier) { ui::test::KeyClick(grid, key, keys); }
    // The selected cells among the first rows and the grid's columns.
    std::set<Cell> Selected(uint32_t rows = 12) {
        // Only rows below `rows` are checked, so selection further down is invisible. Cases that
        // move far pass 100 or 20.
        std::set<Cell> cells;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < grid.GetColumnCount(); ++c)
                if (grid.IsCellSelected(r, c)) cells.insert({r, c});
        return cells;
    }
    // Inclusive rectangle of cells: Block(2, 5, 1, 3) is rows 2 to 5 by columns 1 to 3, twelve
    // cells.
    static std::set<Cell> Block(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2) {
        std::set<Cell> cells;
        for (uint32_t r = r1; r <= r2; ++r)
            for (uint32_t c = c1; c <= c2; ++c) cells.insert({r, c});
        return cells;
    }
    // The rows a paint asked for, in order, once each.
    std::vector<uint32_t> PaintedRows() {
        // Cleared first so only this paint's requests are counted.
        grid.asked.clear();
        ui::test::Render(grid);
        std::vector<uint32_t> rows;
        // Cells are asked for row by row, one run of columns each, so dropping repeats of the last
        // row gives each row once. For rows 10 to 15 that is {10, …, 15}.
        for (auto [row, column] : grid.asked)
            if (rows.empty() || rows.back() != row) rows.push_back(row);
        return rows;
    }
    std::string Copied() {
        // Copy goes through the same WM_COMMAND path as the Edit menu. Because SetUp and the copy
        // cases clear the clipboard first, an empty result means nothing was put there.
        grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
        return QApplication::clipboard()->text().toStdString();
    }

    // Members are destroyed in reverse order, so the grid object dies before the dialog that
    // parents its window.
    Host dialog;
    TestGrid grid;
};

// ---- rows, scrolling and the header -----------------------------------------------------------

TEST_F(GridTest, TheVerticalBarAndTheRowsShownFollowTheRowCountAndTheScrollRequests) {
    // Ten rows, five whole rows on a page.
    Make(10);
    SCROLLINFO bar = Vertical();
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, 11);  // two rows' room past the last
    EXPECT_EQ(bar.nPage, 5u);

    struct Step {
        uint32_t rows;   // 0: keep
        UINT code;       // a WM_VSCROLL code, or 100 + wheel notches (negative: down)
        uint32_t top;
    };
    // The scroll range lets the top go two rows past the last full page. With 10 rows and a page
    // of 5 the top stops at 7: line down gives 1, page down 6, then clamps at 7. One wheel notch
    // up gives 6, and two notches down stop again at 7. Three rows fit entirely, so page down
    // keeps top 0. At ten million rows the bottom top is 10,000,000 − 5 + 2, and page up subtracts
    // five.
    const Step steps[] = {
        {0, SB_LINEDOWN, 1}, {0, SB_PAGEDOWN, 6},  {0, SB_PAGEDOWN, 7}, {0, SB_LINEDOWN, 7},  {0, SB_LINEUP, 6},
        {0, SB_TOP, 0},      {0, SB_LINEUP, 0},    {0, SB_BOTTOM, 7},   {0, 100 + 1, 6},     {0, 100 - 2, 7},
        {3, SB_TOP, 0},      {0, SB_PAGEDOWN, 0},  // everything fits
        {10'000'000, SB_PAGEDOWN, 5}, {0, SB_BOTTOM, 10'000'000 - 5 + 2}, {0, SB_PAGEUP, 10'000'000 - 10 + 2},
        {0xFFFFFFFFu, SB_TOP, 0},      {0, SB_LINEDOWN, 2},  // two rows per unit from 0x7FFFFFFF rows on
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.rows) + " / " + std::to_string(s.code));
        // A row count of 0 in a step means keep the current count.
        if (s.rows) grid.SetRowCount(s.rows);
        // Codes from 90 up are wheel steps: code − 100 notches times WHEEL_DELTA, sent in the high
        // word. Negative values scroll down.
        if (s.code >= 90)
            grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>((static_cast<int>(s.code) - 100) * WHEEL_DELTA)), 0);
        else
            Scroll(s.code);
        EXPECT_EQ(grid.GetTopIndex(), s.top);
    }

    // At the very end of the largest grid, painting asks for rows below the count only.
    Scroll(SB_BOTTOM);
    // 0xFFFFFFFF rows at the bottom position, so the spare rows past the end are on screen.
    const std::vector<uint32_t> rows = PaintedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), grid.GetTopIndex());
    // 0xFFFFFFFE is the last valid index for that count; the spare rows after it are never asked
    // for.
    EXPECT_EQ(rows.back(), 0xFFFFFFFEu);
}

TEST_F(GridTest, PaintingAsksForTheVisibleCellsOnlyAndFixedRowsStayOnTop) {
    // Ten million rows; two page downs put row 10 at the top.
    Make(10'000'000);
    Scroll(SB_PAGEDOWN);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(PaintedRows(), (std::vector<uint32_t>{10, 11, 12, 13, 14, 15}));  // five whole rows and a part
    // Only the four existing columns are asked for.
    for (auto [row, column] : grid.asked) EXPECT_LT(column, 4u);

    // Rows 0 and 1 now take the first two slots. The scrolled part starts two rows later, at 12,
    // and ends at the same partly shown 15.
    grid.SetFixedRowCount(2);
    EXPECT_EQ(PaintedRows(), (std::vector<uint32_t>{0, 1, 12, 13, 14, 15}));
    // A fixed row is always shown, so EnsureVisible succeeds without moving the top from 10.
    EXPECT_TRUE(grid.EnsureVisible(1));
    EXPECT_EQ(grid.GetTopIndex(), 10u);
}

TEST_F(GridTest, EnsureVisibleScrollsJustFarEnough) {
    Make(100);
    struct Case {
        uint32_t row;
        bool result;
        uint32_t top;
    };
    // Five rows fit. Row 3 is already shown. Row 20 needs top 16 so it is the last whole row, and
    // 17 is then already shown. Row 5, above the top, becomes the top. Row 99 gives top 95. Row
    // 100 is past the end: it fails and leaves the top alone.
    const Case cases[] = {{3, true, 0}, {20, true, 16}, {17, true, 16}, {5, true, 5}, {99, true, 95}, {100, false, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(grid.EnsureVisible(c.row), c.result);
        // The LVM_ENSUREVISIBLE message must give the same answer as the method; a second call is
        // a no-op once the row is shown.
        EXPECT_EQ(grid.SendMessage(Ctrl::LVM_ENSUREVISIBLE, c.row, 0) != 0, c.result);
        EXPECT_EQ(grid.GetTopIndex(), c.top);
    }
}

TEST_F(GridTest, TheHeaderNamesColumnsLikeASpreadsheetInTheirDisplayOrder) {
    // Thirty columns, so the names run past Z into two letters.
    Make(10, 0, 0, 30);
    QAbstractItemModel* model = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->model();
    // Reads each section's name as the header view's model reports it.
    auto name = [&](int item) { return model->headerData(item, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(); };
    // Item 25 is Z and item 26 starts the two-letter names at AA; 29 is AD.
    const std::pair<int, const char*> names[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {29, "AD"}};
    for (auto [item, expected] : names) EXPECT_EQ(name(item), expected);

    // The grid draws the items: a raised frame around each.
    const QImage header = ui::test::Render(*grid.GetHeaderCtrl());
    // Raised frame per item: highlight on its left edge at x 0, shadow on its right edge at x 59,
    // and highlight again where the next item starts at x 60.
    EXPECT_EQ(ui::test::PixelAt(header, 0, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ui::test::PixelAt(header, kColumnWidth - 1, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ui::test::PixelAt(header, kColumnWidth, 5), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The names stay where they are shown when columns are moved.
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[static_cast<std::size_t>(i)] = i;
    // The first three columns now show as C, B, A.
    std::swap(order[0], order[2]);
    ASSERT_TRUE(grid.SetColumnOrderArray(30, order.data()));
    // Column 2 is shown first and takes the name "A", so names follow display position, not column
    // index.
    EXPECT_EQ(name(2), "A");
    EXPECT_EQ(name(0), "C");

    // A short buffer takes what fits.
    char buffer[2] = {'x', 'x'};
    // Asks for item 26, "AA", into a two-byte buffer. Only one character and the terminator fit,
    // leaving "A".
    NMHDDISPINFOA info{{grid.GetHeaderCtrl()->m_hWnd, VirtualList::HEADER_ID, HDN_GETDISPINFOA}, 26, HDI_TEXT, buffer, 2, 0, 0};
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(buffer, "A");
}

TEST_F(GridTest, ColumnsSizeToTheirWidestTextAndNeverBelowTheMinimum) {
    // Only row 3 of column 1 is wide; every other cell is one character.
    grid.text = [](uint32_t row, uint32_t column) {
        return column == 1 && row == 3 ? std::string("a much longer text than the rest") : std::string("x");
    };
    Make(10);
    ASSERT_TRUE(grid.SetMinColumnWidth(40));
    // A negative minimum is rejected.
    EXPECT_FALSE(grid.SetMinColumnWidth(-1));
    // Widths below the 40-pixel minimum are rejected.
    EXPECT_FALSE(grid.SetColumnWidth(0, 39));
    // Column 4 does not exist among columns 0 to 3, so setting fails and its width reads as -1.
    EXPECT_FALSE(grid.SetColumnWidth(4, 80));
    EXPECT_EQ(grid.GetColumnWidth(4), -1);
    ui::test::Render(grid);  // painting measures the texts

    // A double click on column 1's divider sizes it to its widest text seen so far. The expected
    // width is that text's extent in the grid's font plus 8 to 16 pixels of margin.
    NMHEADERA divider{{grid.GetHeaderCtrl()->m_hWnd, VirtualList::HEADER_ID, HDN_DIVIDERDBLCLICK}, 1, 0, nullptr};
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&divider));
    CClientDC dc(&grid);
    // The text is measured in the grid's own font, as painting does, and the old font is put back
    // afterwards.
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT)));
    CFont* previous = dc.SelectObject(font);
    const int textWidth = dc.GetTextExtent("a much longer text than the rest").cx;
    dc.SelectObject(previous);
    EXPECT_GE(grid.GetColumnWidth(1), textWidth + 8);
    EXPECT_LE(grid.GetColumnWidth(1), textWidth + 16);

    divider.iItem = 0;  // "x" needs less than the minimum
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&divider));
    EXPECT_EQ(grid.GetColumnWidth(0), 40);
    // The width travels in the low word of lParam, and a nonzero result means it was set.
    EXPECT_TRUE(grid.SendMessage(Ctrl::LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(static_cast<WORD>(70), 0)));
    EXPECT_EQ(grid.GetColumnWidth(2), 70);

    // Dragging a divider below the minimum stops at the minimum.
    QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
    CRect first;
    grid.GetHeaderCtrl()->GetItemRect(0, &first);
    // Presses on column 0's right divider, then drags it left past the item's own left edge.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(first.right, 5));
    QTest::mouseMove(view, QPoint(first.right - 10, 5));
    QTest::mouseMove(view, QPoint(first.left + 5, 5));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(first.left + 5, 5));
    EXPECT_EQ(grid.GetColumnWidth(0), 40);
}

// ---- selection --------------------------------------------------------------------------------

TEST_F(GridTest, TheMouseSelectsCellsAsInAListView) {
    struct Click {
        uint32_t row, column;
        Qt::KeyboardModifiers keys;
        std::set<Cell> selected;
        Cell anchor, focus;  // (row, column)
    };
    // A shift click from anchor (2, 1) to (5, 3) selects rows 2 to 5 by columns 1 to 3.
    std::set<Cell> shiftBlock = Block(2, 5, 1, 3);
    std::set<Cell> withAdded = shiftBlock;
    withAdded.insert({7, 0});
    std::set<Cell> withoutOne = shiftBlock;
    withoutOne.erase({3, 2});
    // A plain click sets one cell with anchor and focus on it. Shift extends from the anchor to
    // the clicked cell and keeps the anchor. Control toggles just that cell and moves both anchor
    // and focus to it.
    const Click clicks[] = {
        {2, 1, Qt::NoModifier, {{2, 1}}, {2, 1}, {2, 1}},
        {5, 3, Qt::ShiftModifier, shiftBlock, {2, 1}, {5, 3}},       // the anchor stays
        {7, 0, Qt::ControlModifier, withAdded, {7, 0}, {7, 0}},      // added
        {7, 0, Qt::ControlModifier, shiftBlock, {7, 0}, {7, 0}},     // taken out again
        {3, 2, Qt::ControlModifier, withoutOne, {3, 2}, {3, 2}},     // only that cell goes
        {0, 0, Qt::NoModifier, {{0, 0}}, {0, 0}, {0, 0}},
    };
    // Ten visible rows, so every clicked row is on screen without scrolling.
    Make(100, 0, 0, 4, 10);
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        ClickCell(c.row, c.column, c.keys);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Cell(grid.GetAnchorRow(), grid.GetAnchorColumn()), c.anchor);
        EXPECT_EQ(Cell(grid.GetFocusRow(), grid.GetFocusColumn()), c.focus);
    }

    // A click below the last row changes nothing; a double click reaches the cell's handler.
    grid.SetRowCount(3);
    // Row 4 is past the three rows left, so the click hits no cell.
    ClickCell(4, 1);
    EXPECT_EQ(Selected(), (std::set<Cell>{{0, 0}}));
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CentreOf(1, 2));
    EXPECT_EQ(grid.doubleClicked, (std::vector<Cell>{{1, 2}}));

    // A click on the header selects the column.
    QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
    CRect item;
    grid.GetHeaderCtrl()->GetItemRect(2, &item);
    // Clicking header item 2 selects that column through every row, rows 0 to 2 of the three.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(item.left + 10, item.top + 5));
    EXPECT_EQ(Selected(), Block(0, 2, 2, 2));
}

TEST_F(GridTest, SingleSelectionIgnoresShiftAndControlAndFullRowSelectsWholeRows) {
    // Single selection together with full-row selection.
    Make(100, Ctrl::LVS_SINGLESEL, Ctrl::LVS_EX_FULLROWSELECT);
    ClickCell(2, 1);
    // Any click selects the whole row, all four columns.
    EXPECT_EQ(Selected(), Block(2, 2, 0, 3));
    ClickCell(4, 2, Qt::ShiftModifier);
    // Shift does not extend in single selection; only the clicked row remains.
    EXPECT_EQ(Selected(), Block(4, 4, 0, 3));
    ClickCell(6, 0, Qt::ControlModifier);
    // Control does not add either.
    EXPECT_EQ(Selected(), Block(6, 6, 0, 3));
    // In full-row mode there is no anchor column.
    EXPECT_EQ(grid.GetAnchorColumn(), NONE);
    bool selected = false, focused = false;
    // The row selected last reports both selected and focused.
    grid.IsRowSelected(6, &selected, &focused);
    EXPECT_TRUE(selected && focused);
    // Right of the last column there is no cell to click in full-row mode.
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4 * kColumnWidth + 10, CentreOf(1, 0).y()));
    // The click lands at x 250, past the 240 pixels of columns, so the selection is unchanged.
    EXPECT_EQ(Selected(), Block(6, 6, 0, 3));
}

TEST_F(GridTest, KeysMoveTheFocusCellAndShiftExtendsFromTheAnchor) {
    struct Press {
        int key;
        Qt::KeyboardModifiers keys;
        Cell focus;
        std::set<Cell> selected;
        uint32_t top;
    };
    // Starting from a click on (3, 1): Right gives (3, 2), and Down gives (4, 2). Shift+Down moves
    // focus to row 5, the sixth row, so the top becomes 1. Page down from 5 goes to 10, now the
    // last whole row with top 6. Page up returns to 5 as the new top. End goes to 99 with top 95,
    // and Home goes to 0.
    const Press presses[] = {
        {Qt::Key_Right, Qt::NoModifier, {3, 2}, {{3, 2}}, 0},
        {Qt::Key_Down, Qt::NoModifier, {4, 2}, {{4, 2}}, 0},
        {Qt::Key_Down, Qt::ShiftModifier, {5, 2}, Block(4, 5, 2, 2), 1},   // scrolled to show row 5
        {Qt::Key_Right, Qt::ShiftModifier, {5, 3}, Block(4, 5, 2, 3), 1},
        {Qt::Key_PageDown, Qt::NoModifier, {10, 3}, {{10, 3}}, 6},
        {Qt::Key_PageUp, Qt::NoModifier, {5, 3}, {{5, 3}}, 5},
        {Qt::Key_Up, Qt::NoModifier, {4, 3}, {{4, 3}}, 4},
        {Qt::Key_End, Qt::NoModifier, {99, 3}, {{99, 3}}, 95},
        {Qt::Key_Home, Qt::NoModifier, {0, 3}, {{0, 3}}, 0},
        {Qt::Key_Up, Qt::NoModifier, {0, 3}, {{0, 3}}, 0},
        {Qt::Key_Left, Qt::NoModifier, {0, 2}, {{0, 2}}, 0},
        {Qt::Key_A, Qt::NoModifier, {0, 2}, {{0, 2}}, 0},        // other keys do nothing
        {Qt::Key_Percent, Qt::NoModifier, {0, 2}, {{0, 2}}, 0},  // nor punctuation
    };
    Make(100);
    ClickCell(3, 1);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.key);
        Key(p.key, p.keys);
        EXPECT_EQ(Cell(grid.GetFocusRow(), grid.GetFocusColumn()), p.focus);
        EXPECT_EQ(Selected(100), p.selected);
        EXPECT_EQ(grid.GetTopIndex(), p.top);
    }

    // At the last column Right scrolls the grid sideways instead.
    grid.MoveWindow(10, 10, 150, 150);
    Key(Qt::Key_End);
    // Two Rights reach column 3, the last.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid.GetFocusColumn(), 3u);
    SCROLLINFO before{sizeof before, SIF_ALL, 0, 0, 0, 0, 0};
    grid.GetScrollInfo(SB_HORZ, &before);
    Key(Qt::Key_Right);
    SCROLLINFO after{sizeof after, SIF_ALL, 0, 0, 0, 0, 0};
    grid.GetScrollInfo(SB_HORZ, &after);
    EXPECT_EQ(grid.GetFocusColumn(), 3u);
    // A further Right keeps the focus and scrolls the bar by SM_CXVSCROLL pixels.
    EXPECT_EQ(after.nPos, before.nPos + GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(GridTest, DownWithoutAFocusRowSelectsTheTopRowAndTabLeavesTheGrid) {
    // Full-row mode with nothing clicked, so there is no focus row yet.
    Make(100, 0, Ctrl::LVS_EX_FULLROWSELECT);
    Scroll(SB_PAGEDOWN);
    // With no focus row, Down selects the top row, row 5 after the page down, rather than moving
    // from some earlier row.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusRow(), 5u);
    EXPECT_EQ(Selected(20), Block(5, 5, 0, 3));

    Key(Qt::Key_Tab);
    // The grid is last in tab order, so Tab wraps to kBefore.
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kBefore));  // the next tab stop, round to the first
    grid.SetFocus();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab goes back to kAfter, the edit before the grid.
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kAfter));
}

TEST_F(GridTest, SingleSelectionMovesForwardOnShiftTab) {
    Make(100, Ctrl::LVS_SINGLESEL);
    ClickCell(1, 1);
    // In single selection Shift+Down moves the one selected cell instead of extending.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<Cell>{{2, 1}}));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    // Here Shift+Tab gives focus to kBefore, as Tab does in multiple selection.
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kBefore));
}

// ---- copy --------------------------------------------------------------------------------------

// A folder of its own for temporary files while it lives (other test programs run at once).
class OwnTemporaryFolder {
public:
    // Saves TMPDIR, then points it at a fresh QTemporaryDir for this object's life.
    OwnTemporaryFolder() : previous_(qgetenv("TMPDIR")) { qputenv("TMPDIR", folder_.path().toUtf8()); }
    ~OwnTemporaryFolder() {
        // qgetenv gives a null array when TMPDIR was unset, so the variable is removed rather than
        // set to empty.
        if (previous_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }
    // True only when the folder was created and GetTempPathA now reports it. Only then does an
    // empty Files() show that copying left nothing behind.
    bool IsOwn() const {
        char path[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, path);
        return folder_.isValid() && QDir(QString::fromUtf8(path)) == QDir(folder_.path());
    }
    // Hidden files count too.
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    // Constructed before `previous_`, so its path exists when the constructor body sets TMPDIR;
    // QTemporaryDir removes the folder when destroyed.
    QTemporaryDir folder_;
    QByteArray previous_;
};

TEST_F(GridTest, CopyPutsTheSelectedCellsOnTheClipboardAsTabbedLinesAndLeavesNoFile) {
    const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    // Rows 0 and 1 by columns 0 to 2 read a to f; every other cell keeps the r<row>c<column> text.
    grid.text = [&](uint32_t row, uint32_t column) {
        return row < 2 && column < 3 ? std::string(texts[row][column]) : "r" + std::to_string(row) + "c" + std::to_string(column);
    };
    Make(100);
    OwnTemporaryFolder temporary;
    ASSERT_TRUE(temporary.IsOwn());

    struct Case {
        std::function<void()> select;
        const char* text;
    };
    const Case cases[] = {
        {[&] { grid.Select(false, 0, 1, 0, 2); }, "a\tb\tc\r\nd\te\tf\r\n"},
        {[&] { grid.Select(false, 1, 1, 1, 1); }, "e\r\n"},
        {[&] {  // two blocks, the second of other columns
             grid.Select(false, 0, 0, 0, 0);
             // The second call adds column 2 of row 0, so that row copies as its two selected
             // cells, a and c, with no gap for column 1.
             grid.Select(true, 0, 0, 2, 2);
             grid.Select(true, 3, 4, 1, 1);
         },
         "a\tc\r\nr3c1\r\nr4c1\r\n"},
        {[&] { grid.ClearSelection(); }, ""},  // nothing selected: the clipboard stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each time so the empty case shows the clipboard was left alone.
        QApplication::clipboard()->clear();
        c.select();
        EXPECT_EQ(Copied(), c.text);
    }
    // Two rows, so select-all covers rows 0 to 1 by columns 0 to 3.
    grid.SetRowCount(2);
    grid.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    EXPECT_EQ(Cell(grid.GetAnchorRow(), grid.GetAnchorColumn()), Cell(0, 0));
    // Select-all leaves the anchor at the first cell and the focus at the last, (1, 3).
    EXPECT_EQ(Cell(grid.GetFocusRow(), grid.GetFocusColumn()), Cell(1, 3));
    EXPECT_EQ(Copied(), "a\tb\tc\tr0c3\r\nd\te\tf\tr1c3\r\n");
    // The folder list is printed if any file remains.
    EXPECT_TRUE(temporary.Files().isEmpty()) << temporary.Files().join(' ').toStdString();

    Ctrl::MyDataSource source("x\ty\r\n");
    // With CF_TEXT rendering delayed, OnRenderFileData must write the source's text into the given
    // file when a stream is requested.
    source.DelayRenderFileData(CF_TEXT);
    CMemFile file;
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    ASSERT_TRUE(source.OnRenderFileData(&text, &file));
    // The bytes written are exactly the text, with no terminator added.
    EXPECT_EQ(std::string(file.Data().begin(), file.Data().end()), "x\ty\r\n");
}

TEST_F(GridTest, FullRowCopyTakesEveryColumn) {
    Make(100, 0, Ctrl::LVS_EX_FULLROWSELECT, 3);
    ClickCell(2, 1);
    // Shift from row 2 to row 3 in full-row mode covers both rows; copy then takes all three
    // columns even though only columns 1 and 0 were clicked.
    ClickCell(3, 0, Qt::ShiftModifier);
    EXPECT_EQ(Copied(), "r2c0\tr2c1\tr2c2\r\nr3c0\tr3c1\tr3c2\r\n");
}

// ---- tooltips ------------------------------------------------------------------------------------

TEST_F(GridTest, ACellTooltipIsCutTo79BytesWithoutSplittingACharacter) {
    // LVS_EX_INFOTIP lets a cell's own text serve as its tip.
    Make(100, 0, Ctrl::LVS_EX_INFOTIP);
    std::string longTip(78, 'x');
    // The first é would take bytes 79 and 80, so the cut keeps the 78 x's alone rather than half a
    // character.
    longTip += "\xC3\xA9\xC3\xA9";  // é é: the first would end at byte 80
    grid.tooltips[{1, 1}] = longTip;
    // Only (2, 2) has text; every other cell is empty.
    grid.text = [](uint32_t row, uint32_t column) { return row == 2 && column == 2 ? std::string("shown") : std::string(); };
    // Row 0 scrolls out of view, so its centre is no longer inside a shown cell.
    Scroll(SB_LINEDOWN);
    ui::test::Render(grid);  // painting registers the cells' tools

    // Sends a tooltip help event at the cell's centre and reads whatever tip is then showing;
    // empty if none.
    auto tipAt = [&](uint32_t row, uint32_t column) -> std::string {
        const QPoint at = CentreOf(row, column);
        QHelpEvent help(QEvent::ToolTip, at, grid.GetWidget()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.GetWidget(), &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(tipAt(1, 1), std::string(78, 'x'));
    EXPECT_EQ(tipAt(2, 2), "shown");  // the cell's own text, with LVS_EX_INFOTIP
    // The tip from (2, 2) must be gone first, or it could be read as the answer for (3, 3).
    QToolTip::hideText();
    ASSERT_TRUE(ui::test::WaitUntil([] { return !QToolTip::isVisible(); }));
    EXPECT_EQ(tipAt(3, 3), "");       // no text, no tip
    EXPECT_EQ(tipAt(0, 0), "");
    // One tool per cell with a tip: (1, 1) and (2, 2).
    EXPECT_EQ(grid.GetToolTips()->GetToolCount(), 2);
}

// ---- the networks list ---------------------------------------------------------------------------

class NetworksListTest : public GridTest {
protected:
    // Three rows in the model, and every NetworksSelChange event is recorded in `selections`.
    void SetUp() override {
        GridTest::SetUp();
        data.SetRows({{"Tallinor Net", "26201"}, {"Harbour", "26202"}, {"Northwind", "26203"}});
        data.Subscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksListTest::OnSelChange>(this));
    }
    void TearDown() override {
        // Unsubscribes with the same delegate before the base tears down the windows.
        data.Unsubscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksListTest::OnSelChange>(this));
        GridTest::TearDown();
    }
    void OnSelChange(const Rc::Pointer<Event>& event) {
        // Keeps the row each selection event names, in order.
        selections.push_back(dynamic_cast<const NetworksSelChange&>(*event).GetRow());
    }
    // Each test's list is given a pointer to this model.
    NetworksData data;
    std::vector<uint32_t> selections;
};

TEST_F(NetworksListTest, TheListShowsTheModelAndKeepsTheSelectedRowInStepBothWays) {
    NetworksList list(&data);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &dialog, 1500));
    list.SetColumnCount(2);
    // The list takes its row count from the model's existing rows when created.
    EXPECT_EQ(list.GetRowCount(), 3u);  // the rows the model had before
    Ctrl::CellInfo cell;
    list.GetCellInfo(1, 1, &cell);
    EXPECT_EQ(cell.GetText(), "26202");
    // Column 5 is past the model's two columns and gives empty text.
    list.GetCellInfo(1, 5, &cell);
    EXPECT_EQ(cell.GetText(), "");

    // A click selects the model's row, once.
    CRect rect;
    list.GetCellRect(2, 0, &rect);
    // Clicks near the top-left corner of row 2.
    QTest::mouseClick(list.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left + 5, rect.top + 3));
    EXPECT_EQ(selections, std::vector<uint32_t>{2});
    EXPECT_EQ(data.GetSelection(), 2u);
    // Clicking the already selected row raises no second event.
    QTest::mouseClick(list.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left + 5, rect.top + 3));
    EXPECT_EQ(selections, std::vector<uint32_t>{2});

    // The model's choice becomes the grid's, without coming back.
    data.SetSelection(0);
    // The model's choice of row 0 moves the grid's anchor and selection there. The only event is
    // the model's own, so the grid does not send the change back.
    EXPECT_EQ(list.GetAnchorRow(), 0u);
    EXPECT_TRUE(list.IsCellSelected(0, 1));
    EXPECT_FALSE(list.IsCellSelected(2, 0));
    EXPECT_EQ(selections, (std::vector<uint32_t>{2, 0}));
    // The row's columns, not every column there could be.
    list.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    // Copy takes only the model's two columns of the row.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Tallinor Net\t26201\r\n");
    Ctrl::IntervalSet selectedColumns;
    list.GetSelectedColumns(selectedColumns);
    EXPECT_EQ(selectedColumns, Ctrl::IntervalSet(Ctrl::Interval(0, 1)));

    // Adding a row to the model grows the list.
    data.AddRow({"Fourth", "26204"});
    EXPECT_EQ(list.GetRowCount(), 4u);
    // Moving selected row 0 down by one takes the selection along to row 1.
    data.MoveRowDown(0);
    EXPECT_EQ(list.GetAnchorRow(), 1u);
    EXPECT_TRUE(list.IsCellSelected(1, 0));

    // New rows take the selection away, in the grid too.
    data.SetRows({{"Only", "1"}});
    // Replacing the rows clears the anchor and every selected cell.
    EXPECT_EQ(list.GetRowCount(), 1u);
    EXPECT_EQ(list.GetAnchorRow(), NONE);
    EXPECT_FALSE(list.IsCellSelected(0, 0));
    Ctrl::Interval rows;
    Ctrl::IntervalSet columns;
    // No selected block is left to report.
    EXPECT_FALSE(list.GetFirstSelectedBlock(rows, columns));
    list.DestroyWindow();
}

TEST_F(NetworksListTest, AModelThatDropsItsSelectionLeavesNoFocusRowBehind) {
    const struct {
        const char* how;
        std::function<void(NetworksData&)> clear;
    } cases[] = {
        {"no row selected", [](NetworksData& d) { d.SetSelection(NetworksData::NO_ROW); }},
        {"new rows", [](NetworksData& d) { d.SetRows({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Every case starts from the same four rows and a new list.
        data.SetRows({{"Tallinor Net", "26201"}, {"Harbour", "26202"}, {"Northwind", "26203"}, {"Fourth", "26204"}});
        NetworksList list(&data);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 300, 200), &dialog, 1500));
        list.SetColumnCount(2);
        // Focus lets the later Down key reach the list.
        list.SetFocus();
        // The model's selection gives the grid a focus row as well as a selection.
        data.SetSelection(2);
        ASSERT_EQ(list.GetFocusRow(), 2u);

        c.clear(data);
        EXPECT_EQ(list.GetAnchorRow(), NONE);
        EXPECT_EQ(list.GetFocusRow(), NONE);
        // Both start true, so false results show the call wrote them.
        bool selected = true, focused = true;
        list.IsRowSelected(2, &selected, &focused);
        EXPECT_FALSE(selected);
        EXPECT_FALSE(focused);  // no focus rectangle on the old row

        // The keys start again from the top, not from the old row.
        ui::test::KeyClick(list, Qt::Key_Down);
        // Down starts from the top row again and pushes row 0 to the model.
        EXPECT_EQ(list.GetFocusRow(), 0u);
        list.IsRowSelected(0, &selected, &focused);
        EXPECT_TRUE(selected);
        EXPECT_TRUE(focused);
        EXPECT_EQ(data.GetSelection(), 0u);
        list.DestroyWindow();
    }
}

}  // namespace
