// What a grid window is built from: a column header and its notifications, cell tooltips,
// image lists, scroll bars, and the clipboard with delayed rendering.
#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OleDataSource.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/testing/UiTesting.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Control ID the header is created with; every ON_NOTIFY entry in Grid's map matches only
// notifications from a child with this ID, so a header created with any other ID would reach none
// of Grid's handlers.
constexpr UINT kHeaderId = 0xE900;
// Smallest column width OnHeader lets through on HDN_ITEMCHANGING; a width of 10 set in code and a
// drag down to 20 are both expected to end at this value.
constexpr int kMinWidth = 30;

// Header that records the index of each item it owner-draws and paints that item solid blue, so a
// rendered image shows which column was drawn and where.
class OwnerHeader : public CHeaderCtrl {
public:
    std::vector<UINT> drawn;
    // Reached for items with HDF_OWNERDRAW; with column C shown first and 70 wide, the blue fill
    // covers x from 0 to 70, so the pixel at (35, 10) must be blue.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        drawn.push_back(item->itemID);
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, RGB(0, 0, 255));
    }
};

// A plain window, as the grid is, that hears its header, its tooltips and its scroll bars.
class Grid : public CWnd {
public:
    // Width is logged when the notification's item carries HDI_WIDTH, otherwise the item index;
    // right clicks log 0.
    std::vector<std::pair<UINT, int>> notes;  // (code, width or item)
    std::vector<std::pair<UINT, UINT>> scrolls;  // (message, code)
    // Client size reported by each WM_SIZE, checked against GetClientRect after a scroll bar
    // appears.
    std::vector<CSize> sizes;
    int dispInfo = 0;
    int tips = 0;

    // The clamp writes into the notification's own item, so the header applies the new width; the
    // following HDN_ITEMCHANGED then reports 30, not the 10 or 20 that was asked for.
    void OnHeader(NMHDR* header, LRESULT* result) {
        auto* n = reinterpret_cast<NMHEADERA*>(header);
        if (n->hdr.code == HDN_ITEMCHANGING && n->pitem && n->pitem->cxy < kMinWidth) n->pitem->cxy = kMinWidth;
        // pitem is tested before use because notifications such as HDN_ITEMCLICK log the item
        // index instead, for example {HDN_ITEMCLICK, 0} for a click on column A.
        notes.emplace_back(n->hdr.code, n->pitem && (n->pitem->mask & HDI_WIDTH) ? n->pitem->cxy : n->iItem);
        *result = 0;
    }
    // Supplies text for items inserted with LPSTR_TEXTCALLBACK; snprintf writes at most cchTextMax
    // bytes including the terminator, so a short buffer gets a truncated "Col n".
    void OnDispInfo(NMHDR* header, LRESULT* result) {
        auto* info = reinterpret_cast<NMHDDISPINFOA*>(header);
        ++dispInfo;
        std::snprintf(info->pszText, static_cast<std::size_t>(info->cchTextMax), "Col %d", info->iItem);
        *result = 0;
    }
    void OnRightClick(NMHDR*, LRESULT* result) {
        notes.emplace_back(NM_RCLICK, 0);
        *result = 0;
    }
    // ON_NOTIFY_EX_RANGE passes the tool's ID as id, so the tool added with ID 7 shows "cell 7";
    // returning TRUE marks the request as handled.
    BOOL OnToolText(UINT id, NMHDR* header, LRESULT* result) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        ++tips;
        std::snprintf(info->szText, sizeof info->szText, "cell %u", id);
        *result = 0;
        return TRUE;
    }
    // The scroll bar does not move itself: a line down adds one to the position, a thumb drag
    // copies the track position, and every other code is only logged.
    void OnVScroll(UINT code, UINT, CScrollBar*) {
        scrolls.emplace_back(WM_VSCROLL, code);
        if (code == SB_LINEDOWN) SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) + 1);
        if (code == SB_THUMBTRACK) {
            // The track position is not in the message's arguments; it is read back with
            // SIF_TRACKPOS and then made the real position.
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
            SetScrollPos(SB_VERT, info.nTrackPos);
        }
    }
    void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }

protected:
    DECLARE_MESSAGE_MAP()
};

// All six header codes share OnHeader and are told apart by hdr.code; tooltip text requests are
// accepted for any tool ID from 0 to 0xFFFF.
BEGIN_MESSAGE_MAP(Grid, CWnd)
    ON_NOTIFY(HDN_ITEMCHANGING, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_ITEMCHANGED, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_BEGINTRACK, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_TRACK, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_ENDTRACK, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_ITEMCLICK, kHeaderId, &Grid::OnHeader)
    ON_NOTIFY(HDN_GETDISPINFO, kHeaderId, &Grid::OnDispInfo)
    ON_NOTIFY(NM_RCLICK, kHeaderId, &Grid::OnRightClick)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, &Grid::OnToolText)
    ON_WM_VSCROLL()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class GridSupport : public ::testing::Test {
protected:
    // Each test gets a fresh visible 300 by 200 popup at the origin, activated before the test
    // body runs.
    void SetUp() override {
        ASSERT_TRUE(grid.Create("VirtualList", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ui::test::Activate(grid);
    }
    // Events queued while the window is destroyed are handled here, before the next test creates
    // its own grid.
    void TearDown() override {
        grid.DestroyWindow();
        ui::test::ProcessEvents();
    }
    // Drops the logged values for checks that care only about the order of notification codes.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (auto [code, value] : grid.notes) codes.push_back(code);
        return codes;
    }
    Grid grid;
};

// pszText is cast to non-const only because HDITEMA declares it so; callers wanting callback text
// pass nullptr and set LPSTR_TEXTCALLBACK afterwards.
HDITEMA Item(const char* text, int width, int fmt) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(text);
    item.cxy = width;
    item.fmt = fmt;
    return item;
}

TEST_F(GridSupport, AHeaderKeepsItsItemsWidthsAndOrder) {
    OwnerHeader header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_DRAGDROP, CRect(0, 0, 300, 20), &grid, kHeaderId));
    HDITEMA a = Item("A", 50, HDF_LEFT | HDF_STRING);
    HDITEMA b = Item(nullptr, 60, HDF_CENTER | HDF_STRING);
    b.pszText = LPSTR_TEXTCALLBACK;
    HDITEMA c = Item("C", 70, HDF_OWNERDRAW);
    EXPECT_EQ(header.InsertItem(0, &a), 0);
    EXPECT_EQ(header.InsertItem(1, &b), 1);
    // An index past the end appends, so 99 becomes position 2.
    EXPECT_EQ(header.InsertItem(99, &c), 2);
    EXPECT_EQ(header.GetItemCount(), 3);

    char text[16] = {};
    HDITEMA got{};
    got.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    got.pszText = text;
    got.cchTextMax = sizeof text;
    ASSERT_TRUE(header.GetItem(0, &got));
    EXPECT_STREQ(text, "A");
    EXPECT_EQ(got.cxy, 50);
    // GetItem can replace pszText, as item 1 does with LPSTR_TEXTCALLBACK, so the buffer pointer
    // is restored before each query.
    got.pszText = text;
    ASSERT_TRUE(header.GetItem(1, &got));
    EXPECT_EQ(got.pszText, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(got.fmt, HDF_CENTER | HDF_STRING);

    // Layout takes the header's height from the top of the client rectangle: client.top moves down
    // by exactly position.cy, and the header spans the full 300 width.
    CRect client(0, 0, 300, 200);
    WINDOWPOS position{};
    HDLAYOUT layout{&client, &position};
    ASSERT_TRUE(header.Layout(&layout));
    EXPECT_GT(position.cy, 10);
    EXPECT_EQ(client.top, position.cy);
    EXPECT_EQ(position.cx, 300);

    // Order {2, 0, 1} shows item 2 (C, 70 wide) first, so OrderToIndex(0) is 2 and C's rectangle
    // starts at x 0.
    int order[] = {2, 0, 1};
    ASSERT_TRUE(header.SetOrderArray(3, order));
    int back[3] = {};
    ASSERT_TRUE(header.GetOrderArray(back, 3));
    EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(order, order + 3));
    EXPECT_EQ(header.OrderToIndex(0), 2);
    CRect first;
    header.GetItemRect(2, &first);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.Width(), 70);

    // A width the parent finds too small becomes its minimum; the change is reported.
    grid.notes.clear();
    // Only the width is set; it goes through the parent's HDN_ITEMCHANGING, which raises 10 to
    // kMinWidth.
    HDITEMA narrow{};
    narrow.mask = HDI_WIDTH;
    narrow.cxy = 10;
    ASSERT_TRUE(header.SetItem(0, &narrow));
    got.mask = HDI_WIDTH;
    header.GetItem(0, &got);
    EXPECT_EQ(got.cxy, kMinWidth);
    EXPECT_EQ(grid.notes, (std::vector<std::pair<UINT, int>>{{HDN_ITEMCHANGING, kMinWidth}, {HDN_ITEMCHANGED, kMinWidth}}));

    // Fields are point, flags and item; x = 5 lies inside C, while x = first.right (70) is C's
    // right edge, which counts as its divider.
    HDHITTESTINFO hit{{first.left + 5, 5}, 0, -1};
    EXPECT_EQ(header.HitTest(&hit), 2);
    EXPECT_EQ(hit.flags, HHT_ONHEADER);
    hit = HDHITTESTINFO{{first.right, 5}, 0, -1};
    EXPECT_EQ(header.HitTest(&hit), 2);
    EXPECT_EQ(hit.flags, HHT_ONDIVIDER);

    // Painting asks for the callback text and lets the owner draw its item.
    QImage shot = ui::test::Render(header);
    EXPECT_GT(grid.dispInfo, 0);
    EXPECT_FALSE(header.drawn.empty());
    EXPECT_EQ(header.drawn.back(), 2u);
    EXPECT_EQ(ui::test::PixelAt(shot, 35, 10), RGB(0, 0, 255));
    header.DestroyWindow();
}

// Two 80-wide columns: x 40 is inside A, and x 80 is A's right divider.
TEST_F(GridSupport, TheUserClicksAndDragsTheHeadersDividers) {
    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS, CRect(0, 0, 300, 20), &grid, kHeaderId));
    HDITEMA a = Item("A", 80, HDF_LEFT | HDF_STRING);
    HDITEMA b = Item("B", 80, HDF_LEFT | HDF_STRING);
    header.InsertItem(0, &a);
    header.InsertItem(1, &b);
    QWidget* view = static_cast<QHeaderView*>(header.GetWidget())->viewport();

    grid.notes.clear();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(grid.notes, (std::vector<std::pair<UINT, int>>{{HDN_ITEMCLICK, 0}}));

    grid.notes.clear();
    // Pressing on the divider and moving left asks for a width of 20; the expected order is begin
    // track, then the clamped width change, and finally end track followed by the change that
    // reports 30.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
    QTest::mouseMove(view, QPoint(60, 10));
    QTest::mouseMove(view, QPoint(20, 10));  // below the minimum the parent sets
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    std::vector<UINT> codes = Codes();
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(codes.front(), HDN_BEGINTRACK);
    EXPECT_EQ(codes[1], HDN_ITEMCHANGING);
    EXPECT_EQ(codes[codes.size() - 2], HDN_ENDTRACK);
    EXPECT_EQ(codes.back(), HDN_ITEMCHANGED);
    EXPECT_EQ(grid.notes.back().second, kMinWidth);
    HDITEMA got{};
    got.mask = HDI_WIDTH;
    header.GetItem(0, &got);
    EXPECT_EQ(got.cxy, kMinWidth);

    grid.notes.clear();
    // x 100 is inside column B; a right click logs only NM_RCLICK, with no item click before it.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_EQ(Codes(), std::vector<UINT>{NM_RCLICK});
}

// Sends the same help event the platform sends when the mouse rests at a point, with the global
// position taken from the widget, then reports whether a tooltip is showing.
bool ShowTipAt(CWnd& wnd, QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, wnd.GetWidget()->mapToGlobal(at));
    QCoreApplication::sendEvent(wnd.GetWidget(), &help);
    return QToolTip::isVisible();
}

TEST_F(GridSupport, ToolsShowTheirTextOrAskTheirWindowForIt) {
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&grid, TTS_NOPREFIX));
    // The two rectangles split x at 50, so the points 10 and 60 each select exactly one tool.
    CRect fixed(0, 0, 50, 50), asked(50, 0, 100, 50);
    ASSERT_TRUE(tips.AddTool(&grid, "&Fixed", &fixed, 1));
    // The callback tool asks the grid for its text at each showing; tips being 1 after both tips
    // shows the fixed tool never asks.
    ASSERT_TRUE(tips.AddTool(&grid, LPSTR_TEXTCALLBACK, &asked, 7));
    EXPECT_EQ(tips.GetToolCount(), 2);

    ASSERT_TRUE(ShowTipAt(grid, QPoint(10, 10)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("&Fixed"));  // TTS_NOPREFIX keeps the "&"
    ASSERT_TRUE(ShowTipAt(grid, QPoint(60, 10)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("cell 7"));
    EXPECT_EQ(grid.tips, 1);

    tips.UpdateTipText("Now", &grid, 1);
    ASSERT_TRUE(ShowTipAt(grid, QPoint(10, 10)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Now"));

    CToolInfo info;
    EXPECT_TRUE(tips.GetToolInfo(info, &grid, 7));
    tips.DelTool(&grid, 7);
    EXPECT_FALSE(tips.GetToolInfo(info, &grid, 7));
    EXPECT_EQ(tips.GetToolCount(), 1);

    // Hiding is waited for, not checked at once; after Activate(FALSE) a tooltip event over a tool
    // shows nothing.
    tips.Pop();
    ASSERT_TRUE(ui::test::WaitUntil([] { return !QToolTip::isVisible(); }));
    tips.Activate(FALSE);
    EXPECT_FALSE(ShowTipAt(grid, QPoint(10, 10)));
    tips.DestroyWindow();
}

TEST_F(GridSupport, ImageListsCutDrawAndTintTheirPictures) {
    // An 8 by 4 picture: left half red, right half green, and one magenta key pixel at (0, 0); it
    // is cut into two 4 by 4 images.
    QImage strip(8, 4, QImage::Format_ARGB32);
    strip.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) strip.setPixel(x, y, qRgb(0, 255, 0));
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    CBitmap bitmap;
    bitmap.Attach(ui::CreateBitmapFromImage(strip));

    CImageList images;
    // Arguments are image width, height, flags, initial count and growth step.
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 1));
    // Add returns the index of the first new image; the 8-wide bitmap yields two images, and
    // magenta becomes the mask colour.
    EXPECT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    IMAGEINFO info{};
    ASSERT_TRUE(images.GetImageInfo(1, &info));
    // rcImage gives image 1's place in the list's own bitmap, the right half from x 4 to 8.
    EXPECT_EQ(CRect(info.rcImage), CRect(4, 0, 8, 4));

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    // 12 by 4 blue surface, so any pixel left undrawn reads back as blue.
    surface.CreateCompatibleBitmap(&dc, 12, 4);
    CBitmap* old = dc.SelectObject(&surface);
    dc.FillSolidRect(0, 0, 12, 4, RGB(0, 0, 255));
    ASSERT_TRUE(images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));  // the key colour is left out
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
    // Image 1 is drawn at x 4 with width 2 and height 0, meaning full height; with ILD_FOCUS the
    // white foreground tints the green pixels, so red rises to about 64 and green stays 255.
    ASSERT_TRUE(ImageList_DrawEx(images, 1, dc.GetSafeHdc(), 4, 0, 2, 0, CLR_NONE, RGB(255, 255, 255),
                                 ILD_TRANSPARENT | ILD_FOCUS));
    COLORREF tinted = dc.GetPixel(4, 1);
    EXPECT_NEAR(GetRValue(tinted), 64, 2);
    EXPECT_NEAR(GetGValue(tinted), 255, 1);
    EXPECT_EQ(dc.GetPixel(6, 1), RGB(0, 0, 255));  // only two columns drawn
    dc.SelectObject(old);

    // Builds a second list from the first; both images are expected to be there.
    CImageList copy;
    ASSERT_TRUE(copy.Create(&images));
    EXPECT_EQ(copy.GetImageCount(), 2);
}

TEST_F(GridSupport, ScrollBarsShowWhenTheRangeExceedsThePageAndReportTheUsersActions) {
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300);
    // Range 0 to 11 holds 12 positions against a page of 5, so the bar must appear; it narrows the
    // client area, and the grid gets a WM_SIZE with the new size.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 11, 5, 0, 0};
    grid.sizes.clear();
    FlatSB_SetScrollInfo(grid.m_hWnd, SB_VERT, &info, TRUE);
    grid.GetClientRect(&client);
    EXPECT_LT(client.Width(), 300);
    ASSERT_FALSE(grid.sizes.empty());
    EXPECT_EQ(grid.sizes.back(), CSize(client.Width(), client.Height()));
    // SetScrollPos returns the old position, 0; 100 is clamped to the last page start, 11 - 5 + 1
    // = 7.
    EXPECT_EQ(grid.SetScrollPos(SB_VERT, 100), 0);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 7);  // the last page starts at 11 - 5 + 1

    // The user's actions reach the window; the window moves the position.
    grid.SetScrollPos(SB_VERT, 2);
    QScrollBar* bar = grid.GetWidget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // A single step arrives as SB_LINEDOWN; OnVScroll moves 2 to 3, and the bar's value follows.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.scrolls.back(), (std::pair<UINT, UINT>{WM_VSCROLL, SB_LINEDOWN}));
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 3);
    EXPECT_EQ(bar->value(), 3);
    // Dragging the slider arrives as SB_THUMBTRACK, and OnVScroll copies the track position 6.
    bar->setSliderPosition(6);
    EXPECT_EQ(grid.scrolls.back(), (std::pair<UINT, UINT>{WM_VSCROLL, SB_THUMBTRACK}));
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 6);

    // A range of 4 positions is smaller than the page of 5, so the bar hides, the width returns to
    // 300, and the position drops to 0.
    info = SCROLLINFO{sizeof info, SIF_RANGE | SIF_PAGE, 0, 3, 5, 0, 0};  // everything fits
    FlatSB_SetScrollInfo(grid.m_hWnd, SB_VERT, &info, TRUE);
    grid.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
}

// The grid's copy: the text is written to a temporary file and handed over only when
// somebody pastes.
class FileSource : public COleDataSource {
public:
    // The counter and flag are written through raw pointers, so they must outlive the source.
    explicit FileSource(std::string path, int* renders, bool* deleted) : path_(std::move(path)), renders_(renders), deleted_(deleted) {}
    ~FileSource() override { *deleted_ = true; }
    // Any format other than CF_TEXT is refused; text is copied from the temporary file into the
    // given file in 4096-byte chunks until Read returns 0.
    BOOL OnRenderFileData(LPFORMATETC format, CFile* file) override {
        ++*renders_;
        if (format->cfFormat != CF_TEXT) return FALSE;
        CFile source;
        if (!source.Open(path_.c_str(), CFile::modeRead)) return FALSE;
        char buffer[4096];
        for (UINT n; (n = source.Read(buffer, sizeof buffer)) > 0;) file->Write(buffer, n);
        return TRUE;
    }

private:
    std::string path_;
    int* renders_;
    bool* deleted_;
};

TEST_F(GridSupport, TheClipboardRendersDelayedTextWhenItIsPasted) {
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    char name[MAX_PATH] = {};
    // A unique value of 0 makes the call pick and create a new file; the test checks only its
    // folder-plus-"tmp" start and ".tmp" end.
    ASSERT_NE(GetTempFileNameA(folder, "tmp", 0, name), 0u);
    std::string file = name;
    EXPECT_EQ(file.rfind(std::string(folder) + "tmp", 0), 0u);
    EXPECT_EQ(file.substr(file.size() - 4), ".tmp");
    {
        CFile out;
        ASSERT_TRUE(out.Open(name, CFile::modeWrite | CFile::modeCreate));
        // After the seek the file holds "a\tb\r\n" plus a terminating zero byte, the text the
        // paste must return.
        out.Write("a\tb\t", 4);
        out.Seek(-1, CFile::current);
        out.Write("\r\n", 2);  // the row's last tab becomes the line end
        out.Write("", 1);
    }
    int renders = 0;
    bool deleted = false;
    // Not deleted by the test: putting other text on the clipboard is expected to destroy it,
    // which sets deleted.
    auto* source = new FileSource(file, &renders, &deleted);
    source->DelayRenderFileData(CF_TEXT);
    source->SetClipboard();
    // Nothing is rendered until the clipboard text is read.
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\r\n"));
    EXPECT_GE(renders, 1);
    QApplication::clipboard()->setText(QStringLiteral("other"));
    EXPECT_TRUE(deleted);
    std::remove(name);
}

}  // namespace
