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
#include <QPalette>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ctrl::VirtualList;
using Cell = std::pair<uint32_t, uint32_t>;
constexpr uint32_t NONE = VirtualList::NONE;
constexpr int kGridDialog = 9104;
constexpr int kBefore = 10, kAfter = 11, kGrid = 1400;
constexpr int kColumnWidth = 60;

class TestGrid : public VirtualList {
public:
    std::function<std::string(uint32_t, uint32_t)> text = [](uint32_t row, uint32_t column) {
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    };
    std::map<Cell, std::string> tooltips;
    std::map<Cell, std::pair<COLORREF, COLORREF>> colours;  // a cell's own background and text
    std::set<Cell> marked;                                  // cells that call themselves selected
    std::vector<Cell> asked;  // the cells painting asked for
    std::vector<Cell> doubleClicked;
    std::vector<Cell> rightClicked;

    bool GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell) override {
        asked.emplace_back(row, column);
        cell->SetText(text(row, column));
        if (auto own = colours.find({row, column}); own != colours.end())
            cell->SetBkColor(own->second.first).SetTextColor(own->second.second);
        if (marked.count({row, column})) cell->SetSelected(true);
        return true;
    }
    bool GetCellTooltip(uint32_t row, uint32_t column, std::string& tip) override {
        auto found = tooltips.find({row, column});
        if (found == tooltips.end()) return false;
        tip = found->second;
        return true;
    }
    void OnCellDoubleClick(uint32_t row, uint32_t column, int, int, UINT) override {
        doubleClicked.emplace_back(row, column);
    }
    void OnCellRightClick(uint32_t row, uint32_t column, int, int, UINT) override {
        rightClicked.emplace_back(row, column);
    }
    void OnHeaderRightClick(uint32_t column) override { headerRightClicked.push_back(column); }
    std::vector<uint32_t> headerRightClicked;
    using VirtualList::SetFixedRowCount;
};

class Host : public CDialog {
public:
    Host() : CDialog(kGridDialog) {}
    void OnOK() override {}
    void OnCancel() override {}
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr DWORD v = WS_VISIBLE | WS_TABSTOP;
        ui::RegisterDialogTemplate({kGridDialog, "Grid", WS_POPUP, "MS Shell Dlg", 8, 420, 320, true,
                                    {{"EDIT", kBefore, "", v, 340, 10, 60, 20}, {"EDIT", kAfter, "", v, 340, 40, 60, 20}}});
        ASSERT_TRUE(dialog.Create(kGridDialog));
        dialog.ShowWindow(SW_SHOW);
        ui::test::Activate(dialog);
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        if (grid.m_hWnd) grid.DestroyWindow();
        dialog.DestroyWindow();
        ui::UnregisterDialogTemplate(kGridDialog);
    }
    // A grid of `columns` columns 60 pixels wide, tall enough for `visible` whole rows and a
    // half, with `rows` rows.
    void Make(uint32_t rows, DWORD style = 0, DWORD extended = 0, uint32_t columns = 4, uint32_t visible = 5) {
        const bool sideways = static_cast<int>(columns) * kColumnWidth > 300 - GetSystemMetrics(SM_CXVSCROLL);
        grid.SetExtendedStyle(extended);
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 310, 200), &dialog, kGrid));
        ASSERT_TRUE(grid.SetColumnCount(columns));
        for (uint32_t c = 0; c < columns; ++c) ASSERT_TRUE(grid.SetColumnWidth(c, kColumnWidth));
        ASSERT_GT(grid.GetRowHeight(), 8);
        ASSERT_GT(grid.GetHeaderHeight(), 8);
        grid.MoveWindow(10, 10, 300,
                        grid.GetHeaderHeight() + static_cast<int>(visible) * grid.GetRowHeight() + grid.GetRowHeight() / 2 +
                            (sideways ? GetSystemMetrics(SM_CYHSCROLL) : 0));
        grid.SetRowCount(rows);
        ASSERT_EQ(grid.GetCountPerPage(), visible);
        grid.SetFocus();
        ui::test::ProcessEvents();
    }
    SCROLLINFO Vertical() {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        grid.GetScrollInfo(SB_VERT, &info);
        return info;
    }
    void Scroll(UINT code) { grid.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0); }
    QPoint CentreOf(uint32_t row, uint32_t column) {
        CRect cell;
        grid.GetCellRect(row, column, &cell);
        return QPoint(static_cast<int>((static_cast<long long>(cell.left) + cell.right) / 2),
                      static_cast<int>((static_cast<long long>(cell.top) + cell.bottom) / 2));
    }
    void ClickCell(uint32_t row, uint32_t column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, keys, CentreOf(row, column));
    }
    void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier) { ui::test::KeyClick(grid, key, keys); }
    // The selected cells among the first rows and the grid's columns.
    std::set<Cell> Selected(uint32_t rows = 12) {
        std::set<Cell> cells;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < grid.GetColumnCount(); ++c)
                if (grid.IsCellSelected(r, c)) cells.insert({r, c});
        return cells;
    }
    static std::set<Cell> Block(uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2) {
        std::set<Cell> cells;
        for (uint32_t r = r1; r <= r2; ++r)
            for (uint32_t c = c1; c <= c2; ++c) cells.insert({r, c});
        return cells;
    }
    // The rows a paint asked for, in order, once each.
    std::vector<uint32_t> PaintedRows() {
        grid.asked.clear();
        ui::test::Render(grid);
        std::vector<uint32_t> rows;
        for (auto [row, column] : grid.asked)
            if (rows.empty() || rows.back() != row) rows.push_back(row);
        return rows;
    }
    std::string Copied() {
        grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
        return QApplication::clipboard()->text().toStdString();
    }

    // A new grid in place of the one made, for a table's next case.
    void Renew() {
        if (grid.m_hWnd) grid.DestroyWindow();
        owned_.emplace();
    }

    Host dialog;
    std::optional<TestGrid> owned_{std::in_place};
    TestGrid& grid = *owned_;
};

// ---- rows, scrolling and the header -----------------------------------------------------------

TEST_F(GridTest, TheVerticalBarAndTheRowsShownFollowTheRowCountAndTheScrollRequests) {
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
    const Step steps[] = {
        {0, SB_LINEDOWN, 1}, {0, SB_PAGEDOWN, 6},  {0, SB_PAGEDOWN, 7}, {0, SB_LINEDOWN, 7},  {0, SB_LINEUP, 6},
        {0, SB_TOP, 0},      {0, SB_LINEUP, 0},    {0, SB_BOTTOM, 7},   {0, 100 + 1, 6},     {0, 100 - 2, 7},
        {3, SB_TOP, 0},      {0, SB_PAGEDOWN, 0},  // everything fits
        {10'000'000, SB_PAGEDOWN, 5}, {0, SB_BOTTOM, 10'000'000 - 5 + 2}, {0, SB_PAGEUP, 10'000'000 - 10 + 2},
        {0xFFFFFFFFu, SB_TOP, 0},      {0, SB_LINEDOWN, 2},  // two rows per unit from 0x7FFFFFFF rows on
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.rows) + " / " + std::to_string(s.code));
        if (s.rows) grid.SetRowCount(s.rows);
        if (s.code >= 90)
            grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>((static_cast<int>(s.code) - 100) * WHEEL_DELTA)), 0);
        else
            Scroll(s.code);
        EXPECT_EQ(grid.GetTopIndex(), s.top);
    }

    // At the very end of the largest grid, painting asks for rows below the count only.
    Scroll(SB_BOTTOM);
    const std::vector<uint32_t> rows = PaintedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), grid.GetTopIndex());
    EXPECT_EQ(rows.back(), 0xFFFFFFFEu);
}

TEST_F(GridTest, PaintingAsksForTheVisibleCellsOnlyAndFixedRowsStayOnTop) {
    Make(10'000'000);
    Scroll(SB_PAGEDOWN);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(PaintedRows(), (std::vector<uint32_t>{10, 11, 12, 13, 14, 15}));  // five whole rows and a part
    for (auto [row, column] : grid.asked) EXPECT_LT(column, 4u);

    grid.SetFixedRowCount(2);
    EXPECT_EQ(PaintedRows(), (std::vector<uint32_t>{0, 1, 12, 13, 14, 15}));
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
    const Case cases[] = {{3, true, 0}, {20, true, 16}, {17, true, 16}, {5, true, 5}, {99, true, 95}, {100, false, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(grid.EnsureVisible(c.row), c.result);
        EXPECT_EQ(grid.SendMessage(Ctrl::LVM_ENSUREVISIBLE, c.row, 0) != 0, c.result);
        EXPECT_EQ(grid.GetTopIndex(), c.top);
    }
}

TEST_F(GridTest, TheHeaderNamesColumnsLikeASpreadsheetInTheirDisplayOrder) {
    Make(10, 0, 0, 30);
    QAbstractItemModel* model = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->model();
    auto name = [&](int item) { return model->headerData(item, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(); };
    const std::pair<int, const char*> names[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {29, "AD"}};
    for (auto [item, expected] : names) EXPECT_EQ(name(item), expected);

    // The grid draws the items: a raised frame around each.
    const QImage header = ui::test::Render(*grid.GetHeaderCtrl());
    EXPECT_EQ(ui::test::PixelAt(header, 0, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ui::test::PixelAt(header, kColumnWidth - 1, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ui::test::PixelAt(header, kColumnWidth, 5), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The names stay where they are shown when columns are moved.
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[static_cast<std::size_t>(i)] = i;
    std::swap(order[0], order[2]);
    ASSERT_TRUE(grid.SetColumnOrderArray(30, order.data()));
    EXPECT_EQ(name(2), "A");
    EXPECT_EQ(name(0), "C");

    // A short buffer takes what fits.
    char buffer[2] = {'x', 'x'};
    NMHDDISPINFOA info{{grid.GetHeaderCtrl()->m_hWnd, VirtualList::HEADER_ID, HDN_GETDISPINFOA}, 26, HDI_TEXT, buffer, 2, 0, 0};
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(buffer, "A");
}

TEST_F(GridTest, ColumnsSizeToTheirWidestTextAndNeverBelowTheMinimum) {
    grid.text = [](uint32_t row, uint32_t column) {
        return column == 1 && row == 3 ? std::string("a much longer text than the rest") : std::string("x");
    };
    Make(10);
    ASSERT_TRUE(grid.SetMinColumnWidth(40));
    EXPECT_FALSE(grid.SetMinColumnWidth(-1));
    EXPECT_FALSE(grid.SetColumnWidth(0, 39));
    EXPECT_FALSE(grid.SetColumnWidth(4, 80));
    EXPECT_EQ(grid.GetColumnWidth(4), -1);
    ui::test::Render(grid);  // painting measures the texts

    NMHEADERA divider{{grid.GetHeaderCtrl()->m_hWnd, VirtualList::HEADER_ID, HDN_DIVIDERDBLCLICK}, 1, 0, nullptr};
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&divider));
    CClientDC dc(&grid);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT)));
    CFont* previous = dc.SelectObject(font);
    const int textWidth = dc.GetTextExtent("a much longer text than the rest").cx;
    dc.SelectObject(previous);
    EXPECT_GE(grid.GetColumnWidth(1), textWidth + 8);
    EXPECT_LE(grid.GetColumnWidth(1), textWidth + 16);

    divider.iItem = 0;  // "x" needs less than the minimum
    grid.SendMessage(WM_NOTIFY, VirtualList::HEADER_ID, reinterpret_cast<LPARAM>(&divider));
    EXPECT_EQ(grid.GetColumnWidth(0), 40);
    EXPECT_TRUE(grid.SendMessage(Ctrl::LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(static_cast<WORD>(70), 0)));
    EXPECT_EQ(grid.GetColumnWidth(2), 70);

    // Dragging a divider below the minimum stops at the minimum.
    QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
    CRect first;
    grid.GetHeaderCtrl()->GetItemRect(0, &first);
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
    std::set<Cell> shiftBlock = Block(2, 5, 1, 3);
    std::set<Cell> withAdded = shiftBlock;
    withAdded.insert({7, 0});
    std::set<Cell> withoutOne = shiftBlock;
    withoutOne.erase({3, 2});
    const Click clicks[] = {
        {2, 1, Qt::NoModifier, {{2, 1}}, {2, 1}, {2, 1}},
        {5, 3, Qt::ShiftModifier, shiftBlock, {2, 1}, {5, 3}},       // the anchor stays
        {7, 0, Qt::ControlModifier, withAdded, {7, 0}, {7, 0}},      // added
        {7, 0, Qt::ControlModifier, shiftBlock, {7, 0}, {7, 0}},     // taken out again
        {3, 2, Qt::ControlModifier, withoutOne, {3, 2}, {3, 2}},     // only that cell goes
        {0, 0, Qt::NoModifier, {{0, 0}}, {0, 0}, {0, 0}},
    };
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
    ClickCell(4, 1);
    EXPECT_EQ(Selected(), (std::set<Cell>{{0, 0}}));
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CentreOf(1, 2));
    EXPECT_EQ(grid.doubleClicked, (std::vector<Cell>{{1, 2}}));

    // A click on the header selects the column.
    QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
    CRect item;
    grid.GetHeaderCtrl()->GetItemRect(2, &item);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(item.left + 10, item.top + 5));
    EXPECT_EQ(Selected(), Block(0, 2, 2, 2));
}

TEST_F(GridTest, SingleSelectionIgnoresShiftAndControlAndFullRowSelectsWholeRows) {
    Make(100, Ctrl::LVS_SINGLESEL, Ctrl::LVS_EX_FULLROWSELECT);
    ClickCell(2, 1);
    EXPECT_EQ(Selected(), Block(2, 2, 0, 3));
    ClickCell(4, 2, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Block(4, 4, 0, 3));
    ClickCell(6, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), Block(6, 6, 0, 3));
    EXPECT_EQ(grid.GetAnchorColumn(), NONE);
    bool selected = false, focused = false;
    grid.IsRowSelected(6, &selected, &focused);
    EXPECT_TRUE(selected && focused);
    // Right of the last column there is no cell to click in full-row mode.
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4 * kColumnWidth + 10, CentreOf(1, 0).y()));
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
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid.GetFocusColumn(), 3u);
    SCROLLINFO before{sizeof before, SIF_ALL, 0, 0, 0, 0, 0};
    grid.GetScrollInfo(SB_HORZ, &before);
    Key(Qt::Key_Right);
    SCROLLINFO after{sizeof after, SIF_ALL, 0, 0, 0, 0, 0};
    grid.GetScrollInfo(SB_HORZ, &after);
    EXPECT_EQ(grid.GetFocusColumn(), 3u);
    EXPECT_EQ(after.nPos, before.nPos + GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(GridTest, DownWithoutAFocusRowSelectsTheTopRowAndTabLeavesTheGrid) {
    Make(100, 0, Ctrl::LVS_EX_FULLROWSELECT);
    Scroll(SB_PAGEDOWN);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusRow(), 5u);
    EXPECT_EQ(Selected(20), Block(5, 5, 0, 3));

    Key(Qt::Key_Tab);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kBefore));  // the next tab stop, round to the first
    grid.SetFocus();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kAfter));
}

TEST_F(GridTest, SingleSelectionMovesForwardOnShiftTab) {
    Make(100, Ctrl::LVS_SINGLESEL);
    ClickCell(1, 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<Cell>{{2, 1}}));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kBefore));
}

// ---- copy --------------------------------------------------------------------------------------

// A folder of its own for temporary files while it lives (other test programs run at once).
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : previous_(qgetenv("TMPDIR")) { qputenv("TMPDIR", folder_.path().toUtf8()); }
    ~OwnTemporaryFolder() {
        if (previous_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }
    bool IsOwn() const {
        char path[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, path);
        return folder_.isValid() && QDir(QString::fromUtf8(path)) == QDir(folder_.path());
    }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

TEST_F(GridTest, CopyPutsTheSelectedCellsOnTheClipboardAsTabbedLinesAndLeavesNoFile) {
    const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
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
             grid.Select(true, 0, 0, 2, 2);
             grid.Select(true, 3, 4, 1, 1);
         },
         "a\tc\r\nr3c1\r\nr4c1\r\n"},
        {[&] { grid.ClearSelection(); }, ""},  // nothing selected: the clipboard stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QApplication::clipboard()->clear();
        c.select();
        EXPECT_EQ(Copied(), c.text);
    }
    grid.SetRowCount(2);
    grid.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    EXPECT_EQ(Cell(grid.GetAnchorRow(), grid.GetAnchorColumn()), Cell(0, 0));
    EXPECT_EQ(Cell(grid.GetFocusRow(), grid.GetFocusColumn()), Cell(1, 3));
    EXPECT_EQ(Copied(), "a\tb\tc\tr0c3\r\nd\te\tf\tr1c3\r\n");
    EXPECT_TRUE(temporary.Files().isEmpty()) << temporary.Files().join(' ').toStdString();

    Ctrl::MyDataSource source("x\ty\r\n");
    source.DelayRenderFileData(CF_TEXT);
    CMemFile file;
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    ASSERT_TRUE(source.OnRenderFileData(&text, &file));
    EXPECT_EQ(std::string(file.Data().begin(), file.Data().end()), "x\ty\r\n");
}

TEST_F(GridTest, FullRowCopyTakesEveryColumn) {
    Make(100, 0, Ctrl::LVS_EX_FULLROWSELECT, 3);
    ClickCell(2, 1);
    ClickCell(3, 0, Qt::ShiftModifier);
    EXPECT_EQ(Copied(), "r2c0\tr2c1\tr2c2\r\nr3c0\tr3c1\tr3c2\r\n");
}

// ---- tooltips ------------------------------------------------------------------------------------

TEST_F(GridTest, ACellTooltipIsCutTo79BytesWithoutSplittingACharacter) {
    Make(100, 0, Ctrl::LVS_EX_INFOTIP);
    std::string longTip(78, 'x');
    longTip += "\xC3\xA9\xC3\xA9";  // é é: the first would end at byte 80
    grid.tooltips[{1, 1}] = longTip;
    grid.text = [](uint32_t row, uint32_t column) { return row == 2 && column == 2 ? std::string("shown") : std::string(); };
    Scroll(SB_LINEDOWN);
    ui::test::Render(grid);  // painting registers the cells' tools

    auto tipAt = [&](uint32_t row, uint32_t column) -> std::string {
        const QPoint at = CentreOf(row, column);
        QHelpEvent help(QEvent::ToolTip, at, grid.GetWidget()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.GetWidget(), &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(tipAt(1, 1), std::string(78, 'x'));
    EXPECT_EQ(tipAt(2, 2), "shown");  // the cell's own text, with LVS_EX_INFOTIP
    QToolTip::hideText();
    ASSERT_TRUE(ui::test::WaitUntil([] { return !QToolTip::isVisible(); }));
    EXPECT_EQ(tipAt(3, 3), "");       // no text, no tip
    EXPECT_EQ(tipAt(0, 0), "");
    // One tool per cell with a tip: (1, 1) and (2, 2).
    EXPECT_EQ(grid.GetToolTips()->GetToolCount(), 2);
}

// ---- painting ------------------------------------------------------------------------------------

// System colours of their own while the painting tests run, each unlike the others, so that
// the colour of a pixel tells which state the grid painted.
constexpr COLORREF kWindow = RGB(240, 240, 200), kText = RGB(0, 0, 0), kHighlight = RGB(0, 0, 160),
                   kHighlightText = RGB(255, 255, 0), kFace = RGB(150, 200, 150), kLight = RGB(255, 255, 255),
                   kShadow = RGB(90, 90, 90);
// A cell with colours of its own.
constexpr COLORREF kOwnBack = RGB(230, 120, 120), kOwnText = RGB(0, 110, 0);
constexpr COLORREF kLines = RGB(255, 0, 0);
// A probe's column past the grid's last column (the row band's right part).
constexpr uint32_t kPastLast = 99;

int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

std::string Hex(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

class GridPaintTest : public GridTest {
protected:
    static void SetUpTestSuite() {
        saved_ = new QPalette(QApplication::palette());
        QPalette palette = *saved_;
        const std::pair<QPalette::ColorRole, COLORREF> roles[] = {
            {QPalette::Base, kWindow},   {QPalette::Text, kText},   {QPalette::Highlight, kHighlight},
            {QPalette::HighlightedText, kHighlightText},             {QPalette::Button, kFace},
            {QPalette::Light, kLight},   {QPalette::Mid, kShadow}};
        for (auto [role, colour] : roles)
            palette.setColor(role, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        QApplication::setPalette(palette);
    }
    static void TearDownTestSuite() {
        QApplication::setPalette(*saved_);
        delete saved_;
        saved_ = nullptr;
    }
    void Unfocus() {
        dialog.GetDlgItem(kBefore)->SetFocus();
        ui::test::ProcessEvents();
        ASSERT_NE(CWnd::GetFocus(), &grid);
    }
    QRect Area(uint32_t row, uint32_t column) {
        CRect cell;
        grid.GetCellRect(row, column, &cell);
        return QRect(cell.left, cell.top, cell.Width(), cell.Height());
    }
    // The fill of a cell: a pixel right of its text and inside its focus frame; past the last
    // column, a pixel of the row band there.
    COLORREF Fill(const QImage& image, uint32_t row, uint32_t column) {
        if (column == kPastLast) {
            const QRect last = Area(row, grid.GetColumnCount() - 1);
            return ui::test::PixelAt(image, last.right() + 10, last.center().y());
        }
        const QRect cell = Area(row, column);
        return ui::test::PixelAt(image, cell.right() - 4, cell.center().y());
    }
    // The pixels where a cell's text is, off its focus frame.
    std::vector<COLORREF> TextPixels(const QImage& image, uint32_t row, uint32_t column) {
        const QRect cell = Area(row, column);
        std::vector<COLORREF> pixels;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 2; x < cell.left() + 40; ++x) pixels.push_back(ui::test::PixelAt(image, x, y));
        return pixels;
    }
    // Whether the dotted focus frame runs through (x, y): the point or the next one along the
    // edge shows the fill inverted.
    static bool Dotted(const QImage& image, int x, int y, bool horizontal, COLORREF fill) {
        const COLORREF inverted = fill ^ 0xFFFFFF;
        return ui::test::PixelAt(image, x, y) == inverted ||
               ui::test::PixelAt(image, x + (horizontal ? 1 : 0), y + (horizontal ? 0 : 1)) == inverted;
    }
    // What is shown where: each probed cell's fill and the colour of its text (0xFFFFFFFF: not
    // looked at), checked on one rendering.
    struct Look {
        uint32_t row, column;
        COLORREF fill, ink = 0xFFFFFFFF;
    };
    void ExpectLooks(const std::vector<Look>& looks) {
        const QImage image = ui::test::Render(grid);
        for (const Look& look : looks) {
            SCOPED_TRACE("cell " + std::to_string(look.row) + "," + std::to_string(look.column));
            EXPECT_EQ(Hex(Fill(image, look.row, look.column)), Hex(look.fill));
            if (look.ink != 0xFFFFFFFF) {
                // The text's ink is the pixel least like the fill; round it there are only the
                // fill, the ink and their blends (no box of another colour).
                COLORREF ink = look.fill;
                int offBlend = 0;
                for (const COLORREF pixel : TextPixels(image, look.row, look.column)) {
                    if (Distance(pixel, look.fill) > Distance(ink, look.fill)) ink = pixel;
                    offBlend = std::max(offBlend, Distance(pixel, look.fill) + Distance(pixel, look.ink) -
                                                      Distance(look.fill, look.ink));
                }
                EXPECT_LE(Distance(ink, look.ink), 90) << Hex(ink) << " for " << Hex(look.ink);
                EXPECT_LE(offBlend, 40);
            }
        }
    }
    // The cells that look selected (filled with `fill`) among rows 0..rows-1.
    std::set<Cell> LookSelected(COLORREF fill = kHighlight, uint32_t rows = 4) {
        const QImage image = ui::test::Render(grid);
        std::set<Cell> cells;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < grid.GetColumnCount(); ++c)
                if (Fill(image, r, c) == fill) cells.insert({r, c});
        return cells;
    }
    void ClickHeader(uint32_t column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
        CRect item;
        grid.GetHeaderCtrl()->GetItemRect(static_cast<int>(column), &item);
        QTest::mouseClick(view, Qt::LeftButton, keys, QPoint(item.left + 10, item.top + 5));
    }
    void RightClickCell(uint32_t row, uint32_t column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(grid.GetWidget(), Qt::RightButton, keys, CentreOf(row, column));
    }

    static inline QPalette* saved_ = nullptr;
};

TEST_F(GridPaintTest, SelectedCellsTakeTheColoursOfTheGridsFocusAndStyle) {
    struct Case {
        const char* name;
        DWORD style, extended;
        int focusChanges;  // 0: focused throughout; 1: the focus left; 2: it left and came back
        std::vector<Look> looks;
    };
    // Rows 1-2 by columns 1-2 are selected; cell 0,1 and the selected 1,1 have colours of
    // their own; 3,3 calls itself selected.
    const Look plain{0, 0, kWindow, kText}, own{0, 1, kOwnBack, kOwnText};
    const Case cases[] = {
        {"focused", 0, 0, 0,
         {plain, own, {1, 1, kHighlight, kHighlightText}, {2, 2, kHighlight, kHighlightText}, {1, 0, kWindow, kText},
          {2, 3, kWindow, kText}, {3, 3, kHighlight, kHighlightText}}},
        {"without the focus the selection does not show", 0, 0, 1,
         {plain, own, {1, 1, kOwnBack, kOwnText}, {2, 2, kWindow, kText}, {3, 3, kWindow, kText}}},
        {"shown always, inactive colours without the focus", Ctrl::LVS_SHOWSELALWAYS, 0, 1,
         {plain, own, {1, 1, kFace, kText}, {2, 2, kFace, kText}, {1, 0, kWindow, kText}, {3, 3, kFace, kText}}},
        {"shown always, active colours with the focus back", Ctrl::LVS_SHOWSELALWAYS, 0, 2,
         {plain, {2, 2, kHighlight, kHighlightText}}},
        {"focus back", 0, 0, 2, {plain, {1, 1, kHighlight, kHighlightText}, {2, 2, kHighlight, kHighlightText}}},
        {"full rows", 0, Ctrl::LVS_EX_FULLROWSELECT, 0,
         {plain, own, {1, 0, kHighlight, kHighlightText}, {1, 1, kHighlight, kHighlightText},
          {2, 3, kHighlight, kHighlightText},
          {1, kPastLast, kHighlight}, {0, kPastLast, kWindow}, {3, 3, kWindow, kText}}},
        {"full rows without the focus", 0, Ctrl::LVS_EX_FULLROWSELECT, 1,
         {plain, {1, 0, kWindow, kText}, {1, 1, kOwnBack, kOwnText}, {1, kPastLast, kWindow}}},
        {"full rows shown always", Ctrl::LVS_SHOWSELALWAYS, Ctrl::LVS_EX_FULLROWSELECT, 1,
         {plain, {1, 0, kFace, kText}, {2, 3, kFace, kText}, {1, 1, kFace, kText}, {2, kPastLast, kFace}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        grid.colours = {{{0, 1}, {kOwnBack, kOwnText}}, {{1, 1}, {kOwnBack, kOwnText}}};
        grid.marked = {{3, 3}};
        Make(100, c.style, c.extended);
        ClickCell(1, 1);
        ClickCell(2, 2, Qt::ShiftModifier);
        ui::test::Render(grid);  // shown with the focus first
        if (c.focusChanges >= 1) Unfocus();
        if (c.focusChanges >= 2) {
            ui::test::Render(grid);
            grid.SetFocus();
            ui::test::ProcessEvents();
        }
        ExpectLooks(c.looks);
    }
}

TEST_F(GridPaintTest, TheFocusFrameSurroundsTheFocusCellOrWithFullRowsTheWholeRow) {
    for (const DWORD extended : {DWORD{0}, Ctrl::LVS_EX_FULLROWSELECT}) {
        const bool fullRow = extended != 0;
        SCOPED_TRACE(fullRow ? "full rows" : "cells");
        Renew();
        Make(100, 0, extended);
        ClickCell(1, 1);
        ClickCell(2, 2, Qt::ShiftModifier);  // the focus cell is 2,2
        if (fullRow) grid.SetFocusColumn(2);  // a column set by hand: still the row's frame only
        const QImage image = ui::test::Render(grid);
        const QRect focus = Area(2, 2), left = Area(2, 1), right = Area(2, 3), below = Area(3, 2);
        const COLORREF fill = kHighlight;
        CRect client;
        grid.GetClientRect(&client);
        struct Edge {
            const char* where;
            int x, y;
            bool horizontal, dotted;
            COLORREF fill;
        };
        const Edge edges[] = {
            {"focus cell's top", focus.center().x(), focus.top(), true, true, fill},
            {"focus cell's bottom", focus.center().x(), focus.bottom(), true, true, fill},
            {"focus cell's left", focus.left(), focus.center().y(), false, !fullRow, fill},
            {"focus cell's right", focus.right(), focus.center().y(), false, !fullRow, fill},
            {"left cell's top", left.center().x(), left.top(), true, fullRow, fill},
            {"right cell's top", right.center().x(), right.top(), true, fullRow, fullRow ? fill : kWindow},
            {"row's left end", 0, focus.center().y() - 1, false, fullRow, fullRow ? fill : kWindow},
            {"row's right end", client.right - 1, focus.center().y() - 1, false, fullRow, fullRow ? fill : kWindow},
            {"next row's top", below.center().x(), below.top(), true, false, kWindow},
        };
        for (const Edge& e : edges) {
            SCOPED_TRACE(e.where);
            EXPECT_EQ(Dotted(image, e.x, e.y, e.horizontal, e.fill), e.dotted);
        }
    }
}

TEST_F(GridPaintTest, GridLinesRunBetweenTheCellsAndMoveWithTheHorizontalScroll) {
    struct Case {
        const char* name;
        DWORD extended;
        COLORREF lines;  // 0xFFFFFFFF: the default colour
        UINT scroll;     // SB_LINERIGHT to scroll once, else 0xFFFF
        COLORREF expected;
    };
    const Case cases[] = {
        {"none", 0, kLines, 0xFFFF, kWindow},
        {"default colour", Ctrl::LVS_EX_GRIDLINES, 0xFFFFFFFF, 0xFFFF, kFace},
        {"own colour", Ctrl::LVS_EX_GRIDLINES, kLines, 0xFFFF, kLines},
        {"scrolled sideways", Ctrl::LVS_EX_GRIDLINES, kLines, SB_LINERIGHT, kLines},
    };
    int plainHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        Make(100, 0, c.extended, 6);
        if (!c.extended)
            plainHeight = grid.GetRowHeight();
        else
            EXPECT_EQ(grid.GetRowHeight(), plainHeight + 1);  // a row holds its line below the text
        if (c.lines != 0xFFFFFFFF) grid.SetGridLineColor(c.lines);
        ClickCell(1, 1);  // a selected cell keeps the lines around it
        if (c.scroll != 0xFFFF) grid.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(c.scroll), 0), 0);
        SCROLLINFO sideways{sizeof sideways, SIF_ALL, 0, 0, 0, 0, 0};
        grid.GetScrollInfo(SB_HORZ, &sideways);
        const int offset = sideways.nPos;
        EXPECT_EQ(offset != 0, c.scroll != 0xFFFF);
        const QImage image = ui::test::Render(grid);
        const int header = grid.GetHeaderHeight(), height = grid.GetRowHeight();
        // Lines: below each row and right of each column, whatever the cell beside them shows.
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const int y = header + height - 1 + (k == 0 ? 0 : k + 1) * height;  // not row 1's: its cell is selected
            EXPECT_EQ(Hex(ui::test::PixelAt(image, 30, y)), Hex(c.expected));
            EXPECT_EQ(Hex(ui::test::PixelAt(image, 90 - offset, y)), Hex(c.expected));
            const int x = (k + 1) * kColumnWidth - 1 - offset;
            EXPECT_EQ(Hex(ui::test::PixelAt(image, x, header + 3 * height + height / 2)), Hex(c.expected));
            EXPECT_EQ(Hex(ui::test::PixelAt(image, x, header + 4 * height + 2)), Hex(c.expected));
        }
        // The selected (and focus) cell fills its place up to the lines, off its focus frame; the
        // line right of it stays, and the next cell starts after it.
        const int middle = header + height + height / 2;
        EXPECT_EQ(Hex(ui::test::PixelAt(image, kColumnWidth + 2 - offset, middle)), Hex(kHighlight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, 2 * kColumnWidth - 4 - offset, middle)), Hex(kHighlight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, 2 * kColumnWidth - 8 - offset, header + 2 * height - 3)), Hex(kHighlight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, 2 * kColumnWidth + 2 - offset, middle)), Hex(kWindow));
        if (c.extended) {
            EXPECT_EQ(Hex(ui::test::PixelAt(image, 2 * kColumnWidth - 1 - offset, middle)), Hex(c.expected));
        }
    }
}

TEST_F(GridPaintTest, TheHeaderFollowsTheHorizontalScroll) {
    Make(100, 0, 0, 6);
    ClickCell(1, 1);
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    auto scroll = [this](UINT code) { grid.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0); };
    const Step steps[] = {
        {"right", [&] { scroll(SB_LINERIGHT); }},
        {"right again", [&] { scroll(SB_LINERIGHT); }},
        {"left", [&] { scroll(SB_LINELEFT); }},
        {"a column widened while scrolled", [&] { ASSERT_TRUE(grid.SetColumnWidth(5, 80)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        SCROLLINFO sideways{sizeof sideways, SIF_ALL, 0, 0, 0, 0, 0};
        grid.GetScrollInfo(SB_HORZ, &sideways);
        const int offset = sideways.nPos;
        ASSERT_GT(offset, 0);
        const QImage image = ui::test::Render(grid);
        // The header item of column B begins where the column does, in its raised frame.
        const int b = kColumnWidth - offset, c = 2 * kColumnWidth - offset;
        EXPECT_EQ(Hex(ui::test::PixelAt(image, b - 1, 2)), Hex(kShadow));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, b, 2)), Hex(kLight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, c, 2)), Hex(kLight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, b + 2, 1)), Hex(kFace));
        EXPECT_EQ(Hex(Fill(image, 1, 1)), Hex(kHighlight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, b + 1, grid.GetHeaderHeight() + grid.GetRowHeight() + 2)), Hex(kHighlight));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, b - 1, grid.GetHeaderHeight() + grid.GetRowHeight() + 2)), Hex(kWindow));
    }
}

TEST_F(GridPaintTest, AGrownGridPaintsItsWholeNewArea) {
    Make(100, 0, 0, 6);
    grid.Select(false, 7, 7, 5, 5);
    ui::test::Render(grid);  // painted once at the first size
    grid.MoveWindow(10, 10, 400, 300);
    ui::test::ProcessEvents();
    ASSERT_GT(grid.GetCountPerPage(), 8u);
    const QImage image = ui::test::Render(grid);
    ExpectLooks(
        {{7, 5, kHighlight, kHighlightText}, {7, 4, kWindow, kText}, {8, 5, kWindow, kText}, {0, 5, kWindow, kText}});
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(Hex(ui::test::PixelAt(image, client.right - 3, client.bottom - 3)), Hex(kWindow));

    // Smaller again, then back: the buffer follows each size.
    grid.MoveWindow(10, 10, 200, 120);
    ui::test::Render(grid);
    grid.MoveWindow(10, 10, 400, 300);
    ExpectLooks({{7, 5, kHighlight, kHighlightText}, {8, 5, kWindow, kText}});
}

TEST_F(GridPaintTest, HeaderItemsSinkWhilePressedAndShowTheSortDirection) {
    // Counts of the frame's colours in a strip of the header image.
    auto count = [](const QImage& image, int x0, int x1, int y0, int y1, COLORREF colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += ui::test::PixelAt(image, x, y) == colour;
        return n;
    };
    struct Case {
        const char* name;
        DWORD style;
        bool press;
        int sortColumn;
        bool ascending;
        COLORREF left, right;  // item B's left and right edges
    };
    const Case cases[] = {
        {"raised", 0, false, -1, false, kLight, kShadow},
        {"pressed", 0, true, -1, false, kShadow, kLight},
        {"pressed, not buttons", Ctrl::LVS_NOSORTHEADER, true, -1, false, kLight, kShadow},
        {"sorted up", 0, false, 1, true, kLight, kShadow},
        {"sorted down", 0, false, 1, false, kLight, kShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        Make(10, c.style);
        grid.GetHeaderCtrl()->m_sortColumn = c.sortColumn;
        grid.GetHeaderCtrl()->m_sortAscending = c.ascending;
        QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
        CRect item;
        grid.GetHeaderCtrl()->GetItemRect(1, &item);
        if (c.press) QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(item.left + 10, item.top + 5));
        const QImage image = ui::test::Render(*grid.GetHeaderCtrl());
        if (c.press) QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(item.left + 10, item.top + 5));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, item.left, item.Height() / 2)), Hex(c.left));
        EXPECT_EQ(Hex(ui::test::PixelAt(image, item.right - 1, item.Height() / 2)), Hex(c.right));
        // The arrow, right in the item: its base is the long line, in the light colour at the
        // bottom when ascending, in the shadow colour at the top when descending.
        const int x0 = item.left + item.Width() / 2, x1 = item.right - 3, top = 2, bottom = item.Height() - 3;
        const int half = item.Height() / 2;
        const int upperLight = count(image, x0, x1, top, half - 1, kLight),
                  lowerLight = count(image, x0, x1, half, bottom, kLight);
        const int upperShadow = count(image, x0, x1, top, half - 1, kShadow),
                  lowerShadow = count(image, x0, x1, half, bottom, kShadow);
        // Its tips: m is two spaces of the header's font.
        int m = 0;
        {
            CClientDC dc(grid.GetHeaderCtrl());
            CFont* previous = dc.SelectObject(grid.GetHeaderCtrl()->GetFont());
            m = 2 * dc.GetTextExtent(" ").cx;
            dc.SelectObject(previous);
        }
        ASSERT_GT(m, 2);
        const int r = item.right, b = item.Height();
        if (c.sortColumn >= 0 && c.ascending) {
            EXPECT_EQ(Hex(ui::test::PixelAt(image, r - 2 * m, m - 1)), Hex(kLight));
        }
        if (c.sortColumn >= 0 && !c.ascending) {
            EXPECT_EQ(Hex(ui::test::PixelAt(image, r - 2 * m - 1, b - m)), Hex(kShadow));
        }
        if (c.sortColumn < 0) {
            EXPECT_EQ(upperLight + lowerLight + upperShadow + lowerShadow, 0);
        } else if (c.ascending) {
            EXPECT_GT(lowerLight, upperLight);
            EXPECT_GT(lowerLight, lowerShadow);
        } else {
            EXPECT_GT(upperShadow, lowerShadow);
            EXPECT_GT(upperShadow, upperLight);
        }
    }
}

TEST_F(GridPaintTest, HeaderClicksSelectColumnsAndControlAddsThem) {
    Make(4);
    struct Click {
        uint32_t column;
        Qt::KeyboardModifiers keys;
        std::set<Cell> selected;
    };
    const Click clicks[] = {
        {1, Qt::NoModifier, Block(0, 3, 1, 1)},
        {3, Qt::ControlModifier, [] { auto both = Block(0, 3, 1, 1); both.merge(Block(0, 3, 3, 3)); return both; }()},
        {0, Qt::NoModifier, Block(0, 3, 0, 0)},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        ClickHeader(c.column, c.keys);
        EXPECT_EQ(LookSelected(), c.selected);
    }
    // The right button names the item to the grid.
    QWidget* view = static_cast<QHeaderView*>(grid.GetHeaderCtrl()->GetWidget())->viewport();
    for (const int item : {0, 2}) {
        CRect rect;
        grid.GetHeaderCtrl()->GetItemRect(item, &rect);
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(rect.left + 10, rect.top + 5));
    }
    EXPECT_EQ(grid.headerRightClicked, (std::vector<uint32_t>{0, 2}));

    // Full rows: a header click selects nothing.
    Renew();
    Make(4, 0, Ctrl::LVS_EX_FULLROWSELECT);
    ClickHeader(2);
    EXPECT_EQ(LookSelected(), std::set<Cell>{});
}

TEST_F(GridPaintTest, ControlWithShiftAddsTheBlockFromTheAnchorOverASelectedCell) {
    Make(100);
    ClickCell(1, 1);
    ClickCell(3, 2, Qt::ControlModifier);                        // the anchor is 3,2
    ClickCell(1, 2, Qt::ControlModifier | Qt::ShiftModifier);  // rows 1-3 of column C added
    std::set<Cell> expected = Block(1, 3, 2, 2);
    expected.insert({1, 1});
    EXPECT_EQ(LookSelected(), expected);
}

TEST_F(GridPaintTest, AutomaticWidthsComeFromTheTextsLastPaintedEvenWhenNarrow) {
    grid.text = [](uint32_t row, uint32_t column) { return column == 3 ? std::string("i") : "r" + std::to_string(row); };
    Make(10);
    ui::test::Render(grid);
    ASSERT_TRUE(grid.SetColumnWidth(3, Ctrl::LVSCW_AUTOSIZE));
    EXPECT_GT(grid.GetColumnWidth(3), 8);
    EXPECT_LT(grid.GetColumnWidth(3), 25);  // narrower than a column is made
}

TEST_F(GridPaintTest, TheRightButtonSelectsAnUnselectedCellAndKeepsASelectionItHits) {
    struct Case {
        const char* name;
        DWORD extended;
        std::function<void()> before;
        Cell clicked;
        std::set<Cell> selected;
    };
    const Case cases[] = {
        {"an unselected cell, the grid without the focus", 0, [this] { Unfocus(); }, {2, 2}, {{2, 2}}},
        {"a cell of the selection", 0, [this] {
             ClickCell(1, 0);
             ClickCell(2, 1, Qt::ShiftModifier);
         }, {2, 1}, Block(1, 2, 0, 1)},
        {"a cell beside the selection", 0, [this] {
             ClickCell(1, 0);
             ClickCell(2, 1, Qt::ShiftModifier);
         }, {2, 2}, {{2, 2}}},
        {"full rows", Ctrl::LVS_EX_FULLROWSELECT, [] {}, {3, 1}, Block(3, 3, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        Make(100, 0, c.extended);
        c.before();
        RightClickCell(c.clicked.first, c.clicked.second);
        EXPECT_EQ(CWnd::GetFocus(), &grid);
        EXPECT_EQ(LookSelected(), c.selected);
        EXPECT_EQ(grid.rightClicked, std::vector<Cell>{c.clicked});
    }
}

// ---- the networks list ---------------------------------------------------------------------------

class NetworksListTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        data.SetRows({{"Tallinor Net", "26201"}, {"Harbour", "26202"}, {"Northwind", "26203"}});
        data.Subscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksListTest::OnSelChange>(this));
    }
    void TearDown() override {
        data.Unsubscribe(typeid(Rc::Heap<NetworksSelChange>), Delegate::Make<&NetworksListTest::OnSelChange>(this));
        GridTest::TearDown();
    }
    void OnSelChange(const Rc::Pointer<Event>& event) {
        selections.push_back(dynamic_cast<const NetworksSelChange&>(*event).GetRow());
    }
    NetworksData data;
    std::vector<uint32_t> selections;
};

TEST_F(NetworksListTest, TheListShowsTheModelAndKeepsTheSelectedRowInStepBothWays) {
    NetworksList list(&data);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &dialog, 1500));
    list.SetColumnCount(2);
    EXPECT_EQ(list.GetRowCount(), 3u);  // the rows the model had before
    Ctrl::CellInfo cell;
    list.GetCellInfo(1, 1, &cell);
    EXPECT_EQ(cell.GetText(), "26202");
    list.GetCellInfo(1, 5, &cell);
    EXPECT_EQ(cell.GetText(), "");

    // A click selects the model's row, once.
    CRect rect;
    list.GetCellRect(2, 0, &rect);
    QTest::mouseClick(list.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left + 5, rect.top + 3));
    EXPECT_EQ(selections, std::vector<uint32_t>{2});
    EXPECT_EQ(data.GetSelection(), 2u);
    QTest::mouseClick(list.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left + 5, rect.top + 3));
    EXPECT_EQ(selections, std::vector<uint32_t>{2});

    // The model's choice becomes the grid's, without coming back.
    data.SetSelection(0);
    EXPECT_EQ(list.GetAnchorRow(), 0u);
    EXPECT_TRUE(list.IsCellSelected(0, 1));
    EXPECT_FALSE(list.IsCellSelected(2, 0));
    EXPECT_EQ(selections, (std::vector<uint32_t>{2, 0}));
    // The row's columns, not every column there could be.
    list.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Tallinor Net\t26201\r\n");
    Ctrl::IntervalSet selectedColumns;
    list.GetSelectedColumns(selectedColumns);
    EXPECT_EQ(selectedColumns, Ctrl::IntervalSet(Ctrl::Interval(0, 1)));

    data.AddRow({"Fourth", "26204"});
    EXPECT_EQ(list.GetRowCount(), 4u);
    data.MoveRowDown(0);
    EXPECT_EQ(list.GetAnchorRow(), 1u);
    EXPECT_TRUE(list.IsCellSelected(1, 0));

    // New rows take the selection away, in the grid too.
    data.SetRows({{"Only", "1"}});
    EXPECT_EQ(list.GetRowCount(), 1u);
    EXPECT_EQ(list.GetAnchorRow(), NONE);
    EXPECT_FALSE(list.IsCellSelected(0, 0));
    Ctrl::Interval rows;
    Ctrl::IntervalSet columns;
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
        data.SetRows({{"Tallinor Net", "26201"}, {"Harbour", "26202"}, {"Northwind", "26203"}, {"Fourth", "26204"}});
        NetworksList list(&data);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 300, 200), &dialog, 1500));
        list.SetColumnCount(2);
        list.SetFocus();
        data.SetSelection(2);
        ASSERT_EQ(list.GetFocusRow(), 2u);

        c.clear(data);
        EXPECT_EQ(list.GetAnchorRow(), NONE);
        EXPECT_EQ(list.GetFocusRow(), NONE);
        bool selected = true, focused = true;
        list.IsRowSelected(2, &selected, &focused);
        EXPECT_FALSE(selected);
        EXPECT_FALSE(focused);  // no focus rectangle on the old row

        // The keys start again from the top, not from the old row.
        ui::test::KeyClick(list, Qt::Key_Down);
        EXPECT_EQ(list.GetFocusRow(), 0u);
        list.IsRowSelected(0, &selected, &focused);
        EXPECT_TRUE(selected);
        EXPECT_TRUE(focused);
        EXPECT_EQ(data.GetSelection(), 0u);
        list.DestroyWindow();
    }
}

}  // namespace
