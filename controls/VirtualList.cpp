/*
 * A virtual grid: it stores no cells but asks GetCellInfo for each visible cell while painting (by
 * default the text "Cell r,c"). A CVirtualHeaderCtrl child holds the columns, m_widths mirrors
 * their widths, and the header's order array gives the display order; header notifications keep
 * the two in step, and LayoutHorizontally sizes the horizontal bar and slides the header by
 * m_offset. Vertical scrolling uses the flat scroll bar at m_scale rows per unit, and m_topRow is
 * read back after every change; the first m_fixedRows rows stay at the top. InvalidateGrid sets
 * m_dirty so OnPaint re-renders m_backBuffer before copying the damaged area. Selection lives in a
 * SelectionMap made on the first Select.
 */
#include "controls/VirtualList.h"

#include "platform/ui/ScrollBars.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>

namespace Ctrl {

namespace {

// The grid's own size units in pixels, from its arithmetic's 64-bit values.
int ToInt(long long value)
{
    // Values beyond int saturate instead of wrapping: 3,000,000,000 becomes 2,147,483,647 and
    // -3,000,000,000 becomes INT_MIN.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A text measured for a row's height: digits, letters both ways and punctuation.
constexpr const char* ROW_SAMPLE = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,;:!?()[]{}";

// Header item formats: the grid draws every item.
constexpr int ITEM_FORMAT = HDF_STRING | HDF_OWNERDRAW;

// The width in pixels of columns added by SetColumnCount, and the starting content width in
// SetRowCount.
constexpr int DEFAULT_COLUMN_WIDTH = 25;

}  // namespace

// ---- CVirtualHeaderCtrl ---------------------------------------------------------------

void CVirtualHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc)
        return;
    // SaveDC and RestoreDC undo the clip, background mode and pen changes below in one step.
    const int saved = dc->SaveDC();
    const CRect whole = item->rcItem;
    dc->IntersectClipRect(&whole);
    dc->FillSolidRect(&whole, GetSysColor(COLOR_BTNFACE));
    // The margin m is twice the width of a space in the DC's font; it sets the text insets and the
    // arrow size. If a space is 3 pixels, m = 6: the text is inset 6 on each side, and a sorted
    // column gives up 18 more on the right.
    const int m = 2 * dc->GetTextExtent(" ").cx;

    char text[256] = {};
    HDITEMA header{};
    header.mask = HDI_TEXT | HDI_FORMAT;
    header.pszText = text;
    header.cchTextMax = sizeof text;
    // Columns from SetColumnCount are stored with LPSTR_TEXTCALLBACK; for those, GetItem yields
    // that marker instead of text.
    GetItem(static_cast<int>(item->itemID), &header);
    if (header.pszText == LPSTR_TEXTCALLBACK) {
        // The grid names the column.
        NMHDDISPINFOA info{};
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        info.hdr.code = HDN_GETDISPINFOA;
        info.iItem = static_cast<int>(item->itemID);
        info.mask = HDI_TEXT;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        // GetItem left the callback marker in pszText, so it is pointed back at the buffer.
        header.pszText = text;
    }
    // The last byte is forced to zero in case the filler wrote right up to the end.
    text[sizeof text - 1] = '\0';
    UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
    if (header.fmt & HDF_CENTER)
        format |= DT_CENTER;
    else if (header.fmt & HDF_RIGHT)
        format |= DT_RIGHT;

    COLORREF topLeft = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF bottomRight = GetSysColor(COLOR_BTNSHADOW);
    CRect textArea = whole;
    // Only an item whose state is exactly ODS_SELECTED (pressed) shifts its text one pixel right
    // and two down and swaps the bevel colours, so it looks pushed in.
    if (item->itemState == ODS_SELECTED) {
        textArea.OffsetRect(1, 2);
        std::swap(topLeft, bottomRight);
    }
    const bool sorted = static_cast<int>(item->itemID) == m_sortColumn;
    // The sorted column's text stops 3m before the right edge, leaving room for the arrow.
    if (sorted)
        textArea.right -= 3 * m;
    textArea.DeflateRect(m, 0);
    dc->Draw3dRect(&whole, topLeft, bottomRight);
    // A column too narrow for any text still gets its bevel.
    if (!textArea.IsRectEmpty()) {
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, -1, &textArea, format);
    }

    if (sorted) {
        const int r = whole.right, b = whole.bottom;
        CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen* previous = dc->SelectObject(&light);
        // Ascending draws a triangle pointing up in light and shadow strokes, placed from the
        // right edge r and bottom b. With m = 6 and r = 100, the apex is at (88, 5) and the base
        // runs from x = 83 to x = 91 at b - 6.
        if (m_sortAscending) {
            dc->MoveTo(r - 2 * m, m - 1);
            dc->LineTo(r - 3 * m / 2, b - m);
            dc->LineTo(r - 5 * m / 2 - 2, b - m);
            dc->MoveTo(r - 5 * m / 2 - 1, b - m - 1);
            dc->SelectObject(&shadow);
            dc->LineTo(r - 2 * m, m - 2);
        } else {
            dc->MoveTo(r - 3 * m / 2, m - 1);
            dc->LineTo(r - 2 * m - 1, b - m + 1);
            dc->MoveTo(r - 2 * m - 1, b - m);
            dc->SelectObject(&shadow);
            dc->LineTo(r - 5 * m / 2 - 1, m - 1);
            dc->LineTo(r - 3 * m / 2, m - 1);
        }
        dc->SelectObject(previous);
    }
    dc->RestoreDC(saved);
}

// ---- MyDataSource ---------------------------------------------------------------------

MyDataSource::MyDataSource(std::string text) : m_data(std::move(text)) {}

BOOL MyDataSource::OnRenderFileData(LPFORMATETC format, CFile* file)
{
    // Only CF_TEXT, or a call with no format, is rendered; with no file, nothing is written.
    if (!file || (format && format->cfFormat != CF_TEXT))
        return FALSE;
    constexpr std::size_t CHUNK = 4096;
    // The data goes out in 4096-byte writes: 10,000 bytes become 4096, 4096 and 1808. This
    // includes the terminating NUL that CopySelection appends.
    for (std::size_t at = 0; at < m_data.size(); at += CHUNK)
        file->Write(m_data.data() + at, static_cast<UINT>(std::min(CHUNK, m_data.size() - at)));
    return TRUE;
}

// ---- VirtualList: structure -----------------------------------------------------------

BEGIN_MESSAGE_MAP(VirtualList, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_SETFONT, &VirtualList::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &VirtualList::OnGetFont)
    ON_MESSAGE(LVM_ENSUREVISIBLE, &VirtualList::OnEnsureVisibleMessage)
    ON_MESSAGE(LVM_SETCOLUMNWIDTH, &VirtualList::OnSetColumnWidthMessage)
    ON_COMMAND(ID_EDIT_COPY, &VirtualList::OnCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &VirtualList::OnSelectAll)
    ON_NOTIFY(HDN_BEGINTRACK, VirtualList::HEADER_ID, &VirtualList::OnHeaderBeginTrack)
    ON_NOTIFY(HDN_TRACK, VirtualList::HEADER_ID, &VirtualList::OnHeaderTrack)
    ON_NOTIFY(HDN_ITEMCHANGING, VirtualList::HEADER_ID, &VirtualList::OnHeaderTrack)
    ON_NOTIFY(HDN_ENDTRACK, VirtualList::HEADER_ID, &VirtualList::OnHeaderEndTrack)
    ON_NOTIFY(HDN_ITEMCHANGED, VirtualList::HEADER_ID, &VirtualList::OnHeaderItemChanged)
    ON_NOTIFY(HDN_GETDISPINFO, VirtualList::HEADER_ID, &VirtualList::OnHeaderGetDispInfo)
    ON_NOTIFY(HDN_ENDDRAG, VirtualList::HEADER_ID, &VirtualList::OnHeaderEndDrag)
    ON_NOTIFY(HDN_DIVIDERDBLCLICK, VirtualList::HEADER_ID, &VirtualList::OnHeaderDividerDoubleClick)
    ON_NOTIFY(HDN_ITEMCLICK, VirtualList::HEADER_ID, &VirtualList::OnHeaderItemClick)
    ON_NOTIFY(NM_RCLICK, VirtualList::HEADER_ID, &VirtualList::OnHeaderRightClickNotify)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFFFFFFu, &VirtualList::OnToolTipText)
END_MESSAGE_MAP()

VirtualList::VirtualList(bool autoDelete)
    : m_autoDelete(autoDelete),
      m_header(std::make_unique<CVirtualHeaderCtrl>()),
      m_tooltip(std::make_unique<CToolTipCtrl>()),
      m_gridColour(GetSysColor(COLOR_BTNFACE)),
      m_backgroundColour(GetSysColor(COLOR_WINDOW)),
      m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_selectedTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_selectedBackground(GetSysColor(COLOR_HIGHLIGHT)),
      m_inactiveSelectedText(GetSysColor(COLOR_WINDOWTEXT)),
      m_inactiveSelectedBackground(GetSysColor(COLOR_BTNFACE))
{
}

VirtualList::~VirtualList() = default;

BOOL VirtualList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("VirtualList", "", style, rect, parent, id);
}

int VirtualList::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;

    LOGFONTA font{};
    {
        CClientDC screen(this);
        // A negative lfHeight selects by character height: 8 points at 96 dpi is MulDiv(8, 96, 72)
        // = 11, so lfHeight is -11.
        font.lfHeight = -MulDiv(8, screen.GetDeviceCaps(LOGPIXELSY), 72);
    }
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, "Tahoma", LF_FACESIZE - 1);
    // The old fonts are deleted first so the font objects can be filled again.
    m_listFont.DeleteObject();
    m_listFont.CreateFontIndirect(&font);
    m_headerFont.DeleteObject();
    m_headerFont.CreateFontIndirect(&font);

    // The extended style is read only here, so LVS_EX_FLATSB and LVS_EX_HEADERDRAGDROP given to
    // SetExtendedStyle after creation do not change the bars or the header already made.
    if (m_extendedStyle & LVS_EX_FLATSB)
        InitializeFlatSB(m_hWnd);

    DWORD headerStyle = WS_CHILD | WS_VISIBLE | CCS_TOP | HDS_BUTTONS;
    if (m_extendedStyle & LVS_EX_HEADERDRAGDROP)
        headerStyle |= HDS_DRAGDROP;
    if (GetStyle() & LVS_NOCOLUMNHEADER)
        headerStyle |= HDS_HIDDEN;
    if (GetStyle() & LVS_NOSORTHEADER)
        headerStyle &= ~HDS_BUTTONS;
    // If the header cannot be made, creating the list fails too.
    if (!m_header->Create(headerStyle, CRect(0, 0, 0, 0), this, HEADER_ID))
        return -1;
    m_header->SetFont(&m_headerFont);

    // Row height comes before the bars and SetRowCount(0), which set the vertical page and range
    // from it. The top row is zeroed for the empty grid.
    ComputeRowHeight();
    SCROLLINFO empty{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    FlatSB_SetScrollInfo(m_hWnd, SB_HORZ, &empty, TRUE);
    FlatSB_SetScrollInfo(m_hWnd, SB_VERT, &empty, TRUE);
    SetRowCount(0);
    m_topRow = 0;

    m_tooltip->Create(this, TTS_NOPREFIX);

    CRect client;
    GetClientRect(&client);
    WINDOWPOS position{};
    HDLAYOUT layout{&client, &position};
    // HDLAYOUT asks the header where it belongs inside the client area; its height becomes
    // m_headerHeight, the offset of row 0 everywhere.
    m_header->Layout(&layout);
    m_headerHeight = position.cy;
    m_header->SetWindowPos(nullptr, position.x, position.y, position.cx, position.cy,
                           SWP_NOZORDER | SWP_NOREDRAW | SWP_SHOWWINDOW);
    InvalidateGrid();
    return 0;
}

void VirtualList::PostNcDestroy()
{
    // With autoDelete the object deletes itself after its window is destroyed, so it must then be
    // created with new.
    if (m_autoDelete)
        delete this;
}

void VirtualList::InvalidateGrid()
{
    // m_dirty makes the next OnPaint re-render the back buffer; FALSE skips erasing, which
    // OnEraseBkgnd suppresses anyway.
    m_dirty = true;
    Invalidate(FALSE);
}

bool VirtualList::ReadBar(int bar, detail::ScrollInfo& info) const
{
    SCROLLINFO raw{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // Before the window exists the read fails, and callers skip their scroll bar updates.
    if (!m_hWnd || !FlatSB_GetScrollInfo(m_hWnd, bar, &raw))
        return false;
    info = detail::ScrollInfo{raw.nMin, raw.nMax, raw.nPage, raw.nPos, raw.nTrackPos};
    return true;
}

void VirtualList::WriteBar(int bar, const detail::ScrollInfo& info, unsigned fields)
{
    // `fields` chooses which SCROLLINFO members the bar takes; the others are ignored.
    SCROLLINFO raw{sizeof(SCROLLINFO), fields, info.min, info.max, info.page, info.pos, info.trackPos};
    FlatSB_SetScrollInfo(m_hWnd, bar, &raw, TRUE);
}

void VirtualList::ReadTopRow()
{
    detail::ScrollInfo bar;
    // If the bar cannot be read, m_topRow keeps its old value.
    if (ReadBar(SB_VERT, bar))
        m_topRow = detail::TopRow(bar, m_scale);
}

void VirtualList::ComputeRowHeight()
{
    if (!m_hWnd)
        return;
    int height = 0;
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(&m_listFont);
        // The row height is the height of the sample text in the list font.
        height = dc.GetTextExtent(ROW_SAMPLE).cy;
        dc.SelectObject(previous);
    }
    IMAGEINFO image{};
    if (m_images.GetSafeHandle() && m_images.GetImageInfo(0, &image))
        height = std::max<int>(height, image.rcImage.bottom - image.rcImage.top) + 1;
    if (GridLines())
        height += 1;
    m_rowHeight = height;
    // A new row height changes how many rows fit, so the visible count follows.
    ComputeVisibleRows();
}

void VirtualList::ComputeVisibleRows()
{
    // Returns until OnCreate has made the header.
    if (!m_header || !m_header->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_visibleRows = detail::VisibleRows(client.Height(), m_headerHeight, m_rowHeight);
    if (m_tooltip && m_tooltip->m_hWnd) {
        // Tool ids are column + columns × screen row (see UpdateCellTool), so ids from columns ×
        // visible rows upward belong to rows no longer shown. With 3 columns and 8 visible rows,
        // ids from 24 are removed.
        const uint64_t kept = uint64_t{GetColumnCount()} * m_visibleRows;
        for (uint64_t id = kept, count = static_cast<uint64_t>(std::max(m_tooltip->GetToolCount(), 0)); id < count; ++id) {
            TOOLINFOA tool{sizeof(TOOLINFOA), TTF_SUBCLASS, m_hWnd, static_cast<UINT_PTR>(id), {0, 0, 0, 0}, nullptr,
                           nullptr, 0};
            m_tooltip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    detail::ScrollInfo bar;
    if (ReadBar(SB_VERT, bar)) {
        // The page in bar units depends on the visible rows and m_scale. m_topRow is read again
        // because the bar may clamp its position to the new page.
        bar.page = detail::VerticalPage(m_visibleRows, m_scale);
        WriteBar(SB_VERT, bar, detail::SCROLL_PAGE);
        ReadTopRow();
    }
}

bool VirtualList::SetRowCount(uint32_t count)
{
    m_rowCount = count;
    // The scale depends on the row count, so it is recomputed before the range and page are
    // written.
    m_scale = detail::ScrollScale(count);
    detail::ScrollInfo bar;
    if (ReadBar(SB_VERT, bar)) {
        bar.page = detail::VerticalPage(m_visibleRows, m_scale);  // the scale may have changed
        detail::SetVerticalRowCount(bar, count, m_scale);
        WriteBar(SB_VERT, bar, detail::SCROLL_RANGE | detail::SCROLL_PAGE | detail::SCROLL_POS);
        ReadTopRow();
    }
    // Content widths are reset only when their count no longer matches the columns, and then
    // re-measured from the visible rows when there are any.
    if (m_contentWidths.size() != m_widths.size()) {
        m_contentWidths.assign(m_widths.size(), DEFAULT_COLUMN_WIDTH);
        if (count > 0 && count <= 0x7FFFFFF0u)
            MeasureContentWidths();
    }
    InvalidateGrid();
    return true;
}

void VirtualList::SetFixedRowCount(uint32_t count)
{
    m_fixedRows = count;
    InvalidateGrid();
}

void VirtualList::MeasureContentWidths()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_listFont);
    // Measured width = text + 8 + margin, with a margin of 16, or 17 with grid lines: text 60
    // pixels wide with grid lines gives 85. A column never shrinks below its earlier value here.
    const int margin = GridLines() ? 17 : 16;
    for (uint32_t screenRow = 0; screenRow < m_visibleRows; ++screenRow) {
        // Screen lines that map past the last row are skipped.
        const uint32_t row = detail::RowAtScreen(screenRow, m_fixedRows, m_topRow);
        if (row >= m_rowCount)
            continue;
        for (uint32_t column = 0; column < GetColumnCount(); ++column) {
            CellInfo cell;
            cell.SetBkColor(m_backgroundColour).SetTextColor(m_textColour);
            // The cell starts with the list's colours so GetCellInfo need set only what differs.
            GetCellInfo(row, column, &cell);
            if (cell.GetText().empty())
                continue;
            CRect measured(0, 0, 0, 0);
            dc.DrawText(cell.GetText(), &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            m_contentWidths[column] = std::max(m_contentWidths[column], measured.Width() + 8 + margin);
        }
    }
    dc.SelectObject(previous);
}

bool VirtualList::SetColumnCount(uint32_t count)
{
    // Columns are removed from the end; a failed delete stops with the columns deleted so far
    // gone.
    while (GetColumnCount() > count)
        if (!DeleteColumn(GetColumnCount() - 1))
            return false;
    while (GetColumnCount() < count) {
        HDITEMA item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        // New columns are at least DEFAULT_COLUMN_WIDTH and the minimum wide, and get their names
        // through the text callback.
        item.cxy = std::max(DEFAULT_COLUMN_WIDTH, m_minColumnWidth);
        item.pszText = LPSTR_TEXTCALLBACK;
        item.fmt = ITEM_FORMAT;
        if (InsertColumn(static_cast<int>(GetColumnCount()), &item) < 0)
            return false;
    }
    return true;
}

int VirtualList::InsertColumn(int index, const char* text)
{
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(text);
    item.fmt = ITEM_FORMAT;
    return InsertColumn(index, &item);
}

int VirtualList::InsertColumn(int index, HDITEMA* item)
{
    if (!item || !m_header->m_hWnd)
        return -1;
    HDITEMA inserted = *item;
    // A missing or too small width is raised to the minimum: the text overload passes cxy 0, so
    // its column starts at m_minColumnWidth.
    if (!(inserted.mask & HDI_WIDTH) || inserted.cxy < m_minColumnWidth) {
        inserted.mask |= HDI_WIDTH;
        inserted.cxy = std::max(inserted.cxy, m_minColumnWidth);
    }
    inserted.mask |= HDI_FORMAT;
    // Owner-draw is forced on every column so CVirtualHeaderCtrl::DrawItem paints them all.
    inserted.fmt |= ITEM_FORMAT;
    const int at = m_header->InsertItem(index, &inserted);
    if (at < 0)
        return at;
    // The header's returned index is used, capped at the current column count so the insert
    // position stays valid.
    const auto position = static_cast<std::size_t>(std::min<int>(at, static_cast<int>(m_widths.size())));
    m_widths.insert(m_widths.begin() + static_cast<std::ptrdiff_t>(position), inserted.cxy);
    // Content widths follow only when they were in step before; otherwise SetRowCount reassigns
    // them.
    if (m_contentWidths.size() + 1 == m_widths.size())
        m_contentWidths.insert(m_contentWidths.begin() + static_cast<std::ptrdiff_t>(position), inserted.cxy);
    // The first column gets an order array of just itself.
    if (GetColumnCount() == 1) {
        int order = at;
        m_header->SetOrderArray(1, &order);
    }
    LayoutHorizontally();
    InvalidateGrid();
    return at;
}

bool VirtualList::DeleteColumn(uint32_t column)
{
    // If the header refuses the delete, m_widths is left as it was.
    if (column >= GetColumnCount() || !m_header->DeleteItem(static_cast<int>(column)))
        return false;
    m_widths.erase(m_widths.begin() + column);
    if (column < m_contentWidths.size())
        m_contentWidths.erase(m_contentWidths.begin() + column);
    LayoutHorizontally();
    InvalidateGrid();
    return true;
}

int VirtualList::GetColumnWidth(uint32_t column) const
{
    return column < GetColumnCount() ? m_widths[column] : -1;
}

bool VirtualList::SetColumnWidth(uint32_t column, int width)
{
    if (column >= GetColumnCount())
        return false;
    // Both auto-size codes take the content width measured by the last RenderRows or
    // MeasureContentWidths; header text is not measured.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        if (column >= m_contentWidths.size())
            return false;
        width = std::max(m_contentWidths[column], m_minColumnWidth);
    } else if (width < 0 || width < m_minColumnWidth) {
        return false;
    }
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    // m_widths changes only after the header accepts the width, so the two stay equal.
    if (!m_header->SetItem(static_cast<int>(column), &item))
        return false;
    m_widths[column] = width;
    LayoutHorizontally();
    InvalidateGrid();
    return true;
}

bool VirtualList::SetMinColumnWidth(int width)
{
    // A new minimum leaves existing columns as they are; it applies to later inserts, width
    // changes and tracking.
    if (width < 0)
        return false;
    m_minColumnWidth = width;
    return true;
}

BOOL VirtualList::GetColumnOrderArray(LPINT order, int count) const
{
    return m_header->GetOrderArray(order, count);
}

BOOL VirtualList::SetColumnOrderArray(int count, LPINT order)
{
    // The order decides where cells are drawn, so the grid is re-rendered whether or not the
    // header accepted it.
    const BOOL done = m_header->SetOrderArray(count, order);
    InvalidateGrid();
    return done;
}

std::vector<int> VirtualList::DisplayOrder() const
{
    std::vector<int> order(m_widths.size());
    // Without a usable order array the columns run in index order, e.g. 0, 1, 2 for three columns.
    if (order.empty() || !m_header->m_hWnd ||
        !m_header->GetOrderArray(order.data(), static_cast<int>(order.size()))) {
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
    }
    return order;
}

void VirtualList::LayoutHorizontally()
{
    if (!m_hWnd || !m_header->m_hWnd)
        return;
    CRect header;
    m_header->GetWindowRect(&header);
    // The header height is read again on each layout, since the header may have been resized.
    m_headerHeight = header.Height();
    long long total = 0;
    for (int width : m_widths)
        total += width;
    CRect client;
    GetClientRect(&client);
    detail::ScrollInfo bar;
    if (ReadBar(SB_HORZ, bar)) {
        // The range covers the sum of the widths and the page is the client width. The position is
        // read back because the bar clamps it when the range shrinks.
        detail::SetHorizontalExtent(bar, ToInt(total), client.Width());
        WriteBar(SB_HORZ, bar, detail::SCROLL_RANGE | detail::SCROLL_PAGE);
        if (ReadBar(SB_HORZ, bar))
            m_offset = bar.pos;
    }
    GetClientRect(&client);  // a scroll bar that came or went changes it
    // The header moves to -m_offset so it scrolls with the cells. It is as wide as all columns, or
    // wide enough to reach the client's right edge: total 300, client 400 and offset 0 give 400.
    m_header->SetWindowPos(nullptr, -m_offset, 0, std::max(ToInt(total), ToInt(client.Width() + m_offset)), m_headerHeight,
                           SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
}

void VirtualList::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The back buffer is rebuilt at the new client size; its old contents are lost, so the grid is
    // re-rendered.
    m_backBuffer.DeleteObject();
    CRect client;
    GetClientRect(&client);
    {
        CClientDC dc(this);
        m_backBuffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    }
    LayoutHorizontally();
    ComputeVisibleRows();
    InvalidateGrid();
}

BOOL VirtualList::OnEraseBkgnd(CDC*)
{
    // No erase: OnPaint copies every damaged pixel below the header from the back buffer.
    return TRUE;
}

bool VirtualList::GetCellRect(uint32_t row, uint32_t column, LPRECT rect) const
{
    if (!rect || column >= GetColumnCount())
        return false;
    // Screen rows may lie off screen, so the maths is 64-bit and clamped by ToInt. With header 20
    // and row height 16, screen row 3 has top 68 and, with grid lines, bottom 83.
    const long long screenRow = detail::ScreenRowOf(row, m_fixedRows, m_topRow);
    const long long top = screenRow * m_rowHeight + m_headerHeight;
    // Left comes from the widths in display order less the horizontal offset.
    const int left = detail::ColumnLeft(m_widths, DisplayOrder(), column, m_offset);
    // With grid lines the cell stops one pixel short on the right and bottom, leaving that pixel
    // for the line.
    const int less = GridLines() ? 1 : 0;
    rect->left = left;
    rect->top = ToInt(top);
    rect->right = ToInt(static_cast<long long>(left) + m_widths[column] - less);
    rect->bottom = ToInt(top + m_rowHeight - less);
    return true;
}

bool VirtualList::GetRowRect(uint32_t row, LPRECT rect) const
{
    const uint32_t screenRow = detail::ScreenRowOf(row, m_fixedRows, m_topRow);
    if (!rect || screenRow > m_rowCount)
        return false;
    long long total = 0;
    for (int width : m_widths)
        total += width;
    const long long top = static_cast<long long>(screenRow) * m_rowHeight + m_headerHeight;
    // The row spans every column, shifted left by the horizontal offset.
    rect->left = -m_offset;
    rect->right = ToInt(total - m_offset);
    rect->top = ToInt(top);
    rect->bottom = ToInt(top + m_rowHeight - (GridLines() ? 1 : 0));
    return true;
}

bool VirtualList::EnsureVisible(uint32_t row)
{
    // Pinned rows are always on screen.
    if (row < m_fixedRows)
        return true;
    detail::ScrollInfo bar;
    if (!ReadBar(SB_VERT, bar))
        return false;
    int position = bar.pos;
    if (!detail::EnsureVisiblePosition(bar, m_scale, m_fixedRows, m_visibleRows, m_rowCount, row, position))
        return false;
    // A row already in view needs no scroll or redraw.
    if (position == bar.pos)
        return true;
    bar.pos = bar.trackPos = position;
    WriteBar(SB_VERT, bar, detail::SCROLL_POS | detail::SCROLL_TRACKPOS);
    ReadTopRow();
    InvalidateGrid();
    return true;
}

// ---- look -------------------------------------------------------------------------------

DWORD VirtualList::SetExtendedStyle(DWORD style)
{
    const DWORD previous = m_extendedStyle;
    m_extendedStyle = style;
    // Only switching grid lines changes the row height, by the one-pixel line.
    if ((previous ^ style) & LVS_EX_GRIDLINES)
        ComputeRowHeight();
    InvalidateGrid();
    return previous;
}

bool VirtualList::SetBkColor(COLORREF colour)
{
    m_backgroundColour = colour;
    InvalidateGrid();
    return true;
}

bool VirtualList::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    InvalidateGrid();
    return true;
}

COLORREF VirtualList::SetGridLineColor(COLORREF colour)
{
    const COLORREF previous = m_gridColour;
    m_gridColour = colour;
    InvalidateGrid();
    return previous;
}

CToolTipCtrl* VirtualList::SetToolTips(CToolTipCtrl* tooltip)
{
    // A null tooltip is refused and the current one stays.
    if (!tooltip)
        return nullptr;
    // The old tooltip goes back to the caller; the list now owns the new one and deletes it with
    // itself.
    CToolTipCtrl* previous = m_tooltip.release();
    m_tooltip.reset(tooltip);
    return previous;
}

void VirtualList::SetImageList(CImageList* images)
{
    m_images.DeleteImageList();
    if (images)
        m_images.Create(images);
    // Image height counts toward row height, so it is recomputed.
    ComputeRowHeight();
    InvalidateGrid();
}

BOOL VirtualList::GetScrollInfo(int bar, LPSCROLLINFO info) const
{
    // These route CWnd's scroll calls through the flat scroll bar API, which the list uses for its
    // own bars.
    return FlatSB_GetScrollInfo(m_hWnd, bar, info);
}

BOOL VirtualList::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    return FlatSB_SetScrollInfo(m_hWnd, bar, info, redraw);
}

BOOL VirtualList::ShowScrollBar(int bar, BOOL show)
{
    return FlatSB_ShowScrollBar(m_hWnd, bar, show);
}

LRESULT VirtualList::OnSetFont(WPARAM font, LPARAM redraw)
{
    LOGFONTA description{};
    // A new list font is made from the given font's description, so the caller's handle is not
    // kept. The header font is unchanged.
    if (font && ::GetObjectA(reinterpret_cast<HGDIOBJ>(font), sizeof description, &description)) {
        m_listFont.DeleteObject();
        m_listFont.CreateFontIndirect(&description);
    }
    // With no font yet, the stock GUI font is used.
    if (!m_listFont.m_hObject)
        m_listFont.Attach(GetStockObject(DEFAULT_GUI_FONT));
    ComputeRowHeight();
    // WM_SETFONT's redraw flag is the low word of lParam.
    if (LOWORD(static_cast<DWORD_PTR>(redraw)))
        InvalidateGrid();
    return 0;
}

LRESULT VirtualList::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_listFont.m_hObject);
}

void VirtualList::OnSettingChange(UINT flags, LPCSTR section)
{
    CWnd::OnSettingChange(flags, section);
    // The flat bars take the new system sizes; only the last call redraws, so they repaint once.
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CXVSCROLL, GetSystemMetrics(SM_CXVSCROLL), FALSE);
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CXHSCROLL, GetSystemMetrics(SM_CXHSCROLL), FALSE);
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CYVSCROLL, GetSystemMetrics(SM_CYVSCROLL), FALSE);
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CYHSCROLL, GetSystemMetrics(SM_CYHSCROLL), FALSE);
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CXHTHUMB, GetSystemMetrics(SM_CXHTHUMB), FALSE);
    FlatSB_SetScrollProp(m_hWnd, WSB_PROP_CYVTHUMB, GetSystemMetrics(SM_CYVTHUMB), TRUE);
}

void VirtualList::OnSetFocus(CWnd* oldFocus)
{
    CWnd::OnSetFocus(oldFocus);
    // Selection colours depend on focus in RenderRows, so the grid is re-rendered.
    InvalidateGrid();
}

void VirtualList::OnKillFocus(CWnd* newFocus)
{
    CWnd::OnKillFocus(newFocus);
    InvalidateGrid();
}

LRESULT VirtualList::OnEnsureVisibleMessage(WPARAM row, LPARAM)
{
    return EnsureVisible(static_cast<uint32_t>(row));
}

LRESULT VirtualList::OnSetColumnWidthMessage(WPARAM column, LPARAM width)
{
    // The width is read as a signed 16-bit value so the auto-size codes survive: a low word of
    // 0xFFFF becomes -1, LVSCW_AUTOSIZE.
    const auto signedWidth = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(width)));
    return SetColumnWidth(static_cast<uint32_t>(column), signedWidth);
}

// ---- scrolling ----------------------------------------------------------------------------

void VirtualList::OnVScroll(UINT code, UINT, CScrollBar*)
{
    detail::ScrollInfo bar;
    // Vertical lines step one bar unit.
    if (ReadBar(SB_VERT, bar))
        ScrollVertically(detail::ScrollTarget(bar, static_cast<detail::ScrollCode>(code), 1, true));
}

BOOL VirtualList::OnMouseWheel(UINT, short delta, CPoint)
{
    detail::ScrollInfo bar;
    if (ReadBar(SB_VERT, bar))
        ScrollVertically(detail::WheelTarget(bar, delta));
    // The wheel is always reported as handled.
    return 1;
}

void VirtualList::ScrollVertically(int position)
{
    detail::ScrollInfo bar;
    if (!ReadBar(SB_VERT, bar) || position == bar.pos)
        return;
    const int old = bar.pos;
    bar.pos = position;
    WriteBar(SB_VERT, bar, detail::SCROLL_POS);
    // Read back because the bar clamps; if the position did not move (say, already at the end),
    // nothing is scrolled.
    if (!ReadBar(SB_VERT, bar) || bar.pos == old)
        return;
    ReadTopRow();
    CRect client;
    GetClientRect(&client);
    // The header and pinned rows stay put, so only the area below the last pinned row moves.
    const long long fixedBottom = m_headerHeight + static_cast<long long>(m_fixedRows) * m_rowHeight;
    CRect moving(0, ToInt(fixedBottom), client.right, client.bottom);
    // Pixels = bar units × rows per unit × row height: from 10 to 12 with scale 1 and height 16
    // gives -32, moving the contents up 32. The clamp keeps large jumps within one client height.
    const long long dy = static_cast<long long>(old - bar.pos) * m_scale * m_rowHeight;
    CRect update(0, 0, 0, 0);
    if (!moving.IsRectEmpty()) {
        CClientDC dc(this);
        // ScrollDC moves the pixels already on screen and returns the strip it exposed in
        // `update`.
        dc.ScrollDC(0, ToInt(std::clamp<long long>(dy, -client.Height(), client.Height())), &moving, &moving, nullptr,
                    &update);
    }
    update.bottom += 1;
    // The whole buffer is re-rendered at the new position, but only the exposed strip is copied to
    // the screen.
    m_dirty = true;
    InvalidateRect(&update, TRUE);
}

void VirtualList::OnHScroll(UINT code, UINT, CScrollBar*)
{
    detail::ScrollInfo bar;
    if (!ReadBar(SB_HORZ, bar))
        return;
    const int old = bar.pos;
    // Horizontal units are pixels (the position becomes m_offset), and a line step is the width of
    // a vertical scroll bar.
    const int position = detail::ScrollTarget(bar, static_cast<detail::ScrollCode>(code), GetSystemMetrics(SM_CXVSCROLL), false);
    if (position == old)
        return;
    bar.pos = position;
    WriteBar(SB_HORZ, bar, detail::SCROLL_POS);
    if (!ReadBar(SB_HORZ, bar) || bar.pos == old)
        return;
    m_offset = bar.pos;
    CRect client;
    GetClientRect(&client);
    CRect moving(0, m_headerHeight, client.right, client.bottom);
    CRect update(0, 0, 0, 0);
    if (!moving.IsRectEmpty()) {
        CClientDC dc(this);
        // dx = old - new: scrolling right by 17 moves the contents 17 to the left.
        dc.ScrollDC(std::clamp(old - bar.pos, -client.Width(), client.Width()), 0, &moving, &moving, nullptr, &update);
    }
    update.InflateRect(1, 0);
    // The header is moved, not resized, to -m_offset and redrawn at once so it lines up with the
    // cells.
    m_header->SetWindowPos(nullptr, -m_offset, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                               SWP_NOSENDCHANGING);
    m_dirty = true;
    InvalidateRect(&update, TRUE);
    m_header->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- header notifications -----------------------------------------------------------------

uint32_t VirtualList::NotifiedColumn(const NMHDR* header) const
{
    const auto* notice = reinterpret_cast<const NMHEADERA*>(header);
    // A negative or out-of-range item gives NONE.
    return notice->iItem >= 0 && static_cast<uint32_t>(notice->iItem) < GetColumnCount()
               ? static_cast<uint32_t>(notice->iItem)
               : NONE;
}

void VirtualList::StoreNotifiedWidth(const NMHDR* header, bool raiseToMinimum)
{
    auto* notice = reinterpret_cast<const NMHEADERA*>(header);
    const uint32_t column = NotifiedColumn(header);
    if (column == NONE || !notice->pitem || !(notice->pitem->mask & HDI_WIDTH))
        return;
    // While dragging, a width under the minimum is raised in the notification's item as well as in
    // m_widths.
    if (raiseToMinimum && notice->pitem->cxy < m_minColumnWidth)
        notice->pitem->cxy = m_minColumnWidth;
    m_widths[column] = notice->pitem->cxy;
}

int VirtualList::ColumnRightEdge(uint32_t column) const
{
    CRect cell;
    // Only x matters, so row 0's cell gives the column's right edge; -1 for an unknown column.
    return GetCellRect(0, column, &cell) ? cell.right : -1;
}

void VirtualList::DrawTrackLine(int x)
{
    // Stored even when -1, so RestoreTrackLine knows no line is on screen.
    m_trackX = x;
    if (x < 0)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    // The line goes straight to the screen with the DC's default pen, never into the back buffer.
    dc.MoveTo(x, m_headerHeight);
    dc.LineTo(x, client.bottom);
}

void VirtualList::RestoreTrackLine()
{
    // Because the buffer never holds the line, copying its one-pixel column back erases the line
    // exactly.
    if (m_trackX < 0 || !m_backBuffer.m_hObject)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CDC buffer;
    buffer.CreateCompatibleDC(&dc);
    CBitmap* previous = buffer.SelectObject(&m_backBuffer);
    dc.BitBlt(m_trackX, m_headerHeight, 1, client.bottom - m_headerHeight, &buffer, m_trackX, m_headerHeight, SRCCOPY);
    buffer.SelectObject(previous);
}

void VirtualList::OnHeaderBeginTrack(NMHDR* header, LRESULT* result)
{
    StoreNotifiedWidth(header, false);
    const uint32_t column = NotifiedColumn(header);
    if (column != NONE)
        DrawTrackLine(ColumnRightEdge(column));
    LayoutHorizontally();
    m_tracking = true;
    *result = 0;
}

void VirtualList::OnHeaderTrack(NMHDR* header, LRESULT* result)
{
    StoreNotifiedWidth(header, true);
    const uint32_t column = NotifiedColumn(header);
    if (m_tracking && column != NONE) {
        // Each step erases the old line and draws the new one; ColumnRightEdge reads m_widths,
        // which StoreNotifiedWidth has just updated.
        RestoreTrackLine();
        DrawTrackLine(ColumnRightEdge(column));
    }
    // Layout runs on every step so the bar range and header width follow the drag.
    LayoutHorizontally();
    *result = 0;
}

void VirtualList::OnHeaderEndTrack(NMHDR* header, LRESULT* result)
{
    StoreNotifiedWidth(header, false);
    m_tracking = false;
    *result = 0;
}

void VirtualList::OnHeaderItemChanged(NMHDR* header, LRESULT* result)
{
    StoreNotifiedWidth(header, false);
    LayoutHorizontally();
    InvalidateGrid();
    *result = 0;
}

void VirtualList::OnHeaderGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMHDDISPINFOA*>(header);
    *result = 0;
    // Text is given only when a real buffer with room was passed.
    if (!(info->mask & HDI_TEXT) || !info->pszText || info->pszText == LPSTR_TEXTCALLBACK || info->cchTextMax <= 0)
        return;
    // iItem is treated as a display position and mapped to a column index through the header's
    // order.
    const int column = m_header->OrderToIndex(info->iItem);
    std::string name;
    if (column < 0 || static_cast<uint32_t>(column) >= GetColumnCount() ||
        !GetColumnName(static_cast<uint32_t>(column), name))
        return;
    // Cut to cchTextMax - 1 bytes to leave room for the terminator: a 256-byte buffer gets at most
    // 255.
    const std::string cut = detail::CutText(name, static_cast<std::size_t>(info->cchTextMax - 1));
    std::memcpy(info->pszText, cut.data(), cut.size());
    info->pszText[cut.size()] = '\0';
}

void VirtualList::OnHeaderEndDrag(NMHDR*, LRESULT* result)
{
    InvalidateGrid();
    *result = 0;
}

void VirtualList::OnHeaderDividerDoubleClick(NMHDR* header, LRESULT* result)
{
    // The list takes focus, so selection shows in the focused colours.
    SetFocus();
    const uint32_t column = NotifiedColumn(header);
    // Auto-sizing needs a measured content width for the column.
    if (column != NONE && column < m_contentWidths.size())
        SetColumnWidth(column, LVSCW_AUTOSIZE);
    *result = 0;
}

void VirtualList::OnHeaderItemClick(NMHDR* header, LRESULT* result)
{
    SetFocus();
    const uint32_t column = NotifiedColumn(header);
    if (column != NONE)
        OnHeaderClick(column);
    *result = 0;
}

void VirtualList::OnHeaderRightClickNotify(NMHDR*, LRESULT* result)
{
    // GetMessagePos gives screen coordinates, unpacked with the signed macros so negative
    // positions on other monitors survive.
    const DWORD at = GetMessagePos();
    CPoint point(GET_X_LPARAM(static_cast<LPARAM>(at)), GET_Y_LPARAM(static_cast<LPARAM>(at)));
    m_header->ScreenToClient(&point);
    HDHITTESTINFO hit{point, 0, -1};
    const int item = m_header->HitTest(&hit);
    if (item >= 0 && static_cast<uint32_t>(item) < GetColumnCount())
        OnHeaderRightClick(static_cast<uint32_t>(item));
    *result = 0;
}

bool VirtualList::GetColumnName(uint32_t column, std::string& name)
{
    // The default name comes from detail::ColumnName and is always available.
    name = detail::ColumnName(column);
    return true;
}

void VirtualList::OnHeaderClick(uint32_t column)
{
    // In full-row mode a header click selects nothing.
    if (FullRow())
        return;
    // Selects the whole column over every row; with Ctrl held it is added to the selection.
    Select(GetKeyState(VK_CONTROL) < 0, 0, m_rowCount - 1, column, column);
    InvalidateGrid();
}

void VirtualList::OnHeaderRightClick(uint32_t) {}

// ---- painting -------------------------------------------------------------------------------

void VirtualList::OnPaint()
{
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // The buffer is made here if OnSize has not made it yet.
    if (!m_backBuffer.m_hObject)
        m_backBuffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* previous = memory.SelectObject(&m_backBuffer);
    // Without m_dirty the last render is reused, e.g. when a covering window moves away.
    if (m_dirty)
        RenderRows(&memory, client);
    // The header strip is left out; the header child paints it.
    clip.top = std::max<LONG>(clip.top, m_headerHeight);
    if (!clip.IsRectEmpty())
        dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    memory.SelectObject(previous);
}

void VirtualList::RenderBackBuffer()
{
    // Renders into the back buffer only, without touching the screen.
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    if (!m_backBuffer.m_hObject)
        m_backBuffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* previous = memory.SelectObject(&m_backBuffer);
    RenderRows(&memory, client);
    memory.SelectObject(previous);
}

bool VirtualList::CellTooltip(uint32_t row, uint32_t column, std::string& text)
{
    // A cell's own tooltip comes first. Otherwise, with LVS_EX_INFOTIP, the cell's text is used;
    // empty text gives no tip.
    if (GetCellTooltip(row, column, text))
        return true;
    if (!(m_extendedStyle & LVS_EX_INFOTIP))
        return false;
    CellInfo cell;
    cell.SetBkColor(m_backgroundColour).SetTextColor(m_textColour);
    GetCellInfo(row, column, &cell);
    text = cell.GetText();
    return !text.empty();
}

void VirtualList::UpdateCellTool(uint32_t row, uint32_t screenRow, uint32_t column, const CRect& cell)
{
    // Each visible cell's tool id is column + columns × screen row. With 4 columns, screen row 2,
    // column 1 gives 9, and OnToolTipText reverses it: 9 % 4 = 1, 9 / 4 = 2.
    if (!m_tooltip || !m_tooltip->m_hWnd)
        return;
    // The tool of a rectangle of the grid, whatever its id (0 included), its text asked for.
    TOOLINFOA tool{sizeof(TOOLINFOA), TTF_SUBCLASS, m_hWnd,
                   static_cast<UINT_PTR>(column + uint64_t{GetColumnCount()} * screenRow), cell, nullptr,
                   LPSTR_TEXTCALLBACK, 0};
    std::string text;
    // A cell with no tip loses its tool, so an old tip for that position stops showing.
    if (!CellTooltip(row, column, text)) {
        m_tooltip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TOOLINFOA known = tool;
    char buffer[80] = {};
    known.lpszText = buffer;
    // TTM_GETTOOLINFO succeeds only for a known tool; then just its rectangle is updated,
    // otherwise the tool is added.
    if (m_tooltip->SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&known)))
        m_tooltip->SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    else
        m_tooltip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    m_tooltip->Update();
}

void VirtualList::RenderRows(CDC* dc, const CRect& area)
{
    const bool gridLines = GridLines();
    const bool fullRow = FullRow();
    const int less = gridLines ? 1 : 0;
    // The whole buffer, header strip included, starts in the background colour.
    dc->FillSolidRect(&area, m_backgroundColour);
    // The band is the rectangle of screen row 0 less the grid-line pixel; it moves down one row
    // per loop.
    CRect band(0, m_headerHeight, area.right, m_headerHeight + m_rowHeight - less);
    const std::vector<int> order = DisplayOrder();

    if (gridLines) {
        CPen pen(PS_SOLID, 1, m_gridColour);
        CPen* previous = dc->SelectObject(&pen);
        for (uint32_t k = 0; k < m_visibleRows; ++k) {
            // Each row's line is on its last pixel: with header 20 and height 16, y = 35, 51, 67
            // and so on.
            const int y = ToInt(m_headerHeight + m_rowHeight - 1 + static_cast<long long>(k) * m_rowHeight);
            dc->MoveTo(area.left, y);
            dc->LineTo(area.right, y);
        }
        // Vertical lines fall on each column's last pixel in display order: widths 50 and 80 at
        // offset 0 give x = 49 and 129.
        long long x = -static_cast<long long>(m_offset) - 1;
        for (int column : order) {
            x += m_widths[static_cast<std::size_t>(column)];
            dc->MoveTo(ToInt(x), m_headerHeight);
            dc->LineTo(ToInt(x), area.bottom);
        }
        dc->SelectObject(previous);
    }
    // With no columns, only the background and row lines are drawn.
    if (m_widths.empty())
        return;  // painted again next time

    // Content widths are measured again on every render from the visible cells, starting at the
    // minimum, so auto-size fits only what was last shown.
    m_contentWidths.assign(m_widths.size(), m_minColumnWidth);
    const uint64_t below = m_rowCount > m_topRow ? m_rowCount - m_topRow : 0;
    // One extra row covers a partly shown last line, but no more than remain below the top: 100
    // rows, top 95 and 10 visible give 5.
    const auto rows = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_visibleRows} + 1, below));
    std::vector<uint32_t> columns;
    {
        long long left = -static_cast<long long>(m_offset);
        for (int column : order) {
            // Columns that start beyond the right edge are not drawn.
            if (left >= area.Width())
                break;
            columns.push_back(static_cast<uint32_t>(column));
            left += m_widths[static_cast<std::size_t>(column)];
        }
    }

    CFont* previousFont = dc->SelectObject(&m_listFont);
    const bool focused = GetFocus() == this;
    // The selection shows only with focus or LVS_SHOWSELALWAYS; without focus it uses the inactive
    // colours.
    const bool show = focused || (GetStyle() & LVS_SHOWSELALWAYS);
    const COLORREF selectedText = focused ? m_selectedTextColour : m_inactiveSelectedText;
    const COLORREF selectedBackground = focused ? m_selectedBackground : m_inactiveSelectedBackground;
    IMAGEINFO imageInfo{};
    const bool images = m_images.GetSafeHandle() && m_images.GetImageInfo(0, &imageInfo);

    for (uint32_t screenRow = 0; screenRow < rows; ++screenRow) {
        const uint32_t row = detail::RowAtScreen(screenRow, m_fixedRows, m_topRow);
        // NONE means the screen line is past the last row.
        if (row == NONE)
            break;
        bool rowSelected = false, rowFocused = false;
        IsRowSelected(row, &rowSelected, &rowFocused);
        if (fullRow && rowSelected && show)
            dc->FillSolidRect(&band, selectedBackground);
        long long x = -static_cast<long long>(m_offset);
        for (uint32_t column : columns) {
            CRect cell(ToInt(x), band.top, ToInt(x + m_widths[column] - less), std::min(band.bottom, area.bottom));
            // Every cell starts from the defaults and the selection map's flag before GetCellInfo
            // can change them.
            m_cell.SetBkColor(m_backgroundColour)
                .SetTextColor(m_textColour)
                .SetFormat(0)
                .SetImage(-1)
                .SetSelected(m_selection && m_selection->Contains(row, column));
            GetCellInfo(row, column, &m_cell);
            COLORREF background = m_cell.GetBkColor();
            COLORREF text = m_cell.GetTextColor();
            // Hidden selection: the cell's own background. A selected full row: the band is
            // already filled, so only the text colour changes. Unselected: the cell's own colours.
            // A selected cell in cell mode: the selected colours.
            if (!show) {
                dc->FillSolidRect(&cell, background);
            } else if (fullRow && rowSelected) {
                background = selectedBackground;
                text = selectedText;
            } else if (fullRow || !m_cell.IsSelected()) {
                dc->FillSolidRect(&cell, background);
            } else {
                dc->FillSolidRect(&cell, selectedBackground);
                background = selectedBackground;
                text = selectedText;
            }
            // Each render keeps the cell's tooltip rectangle in step with where it was drawn.
            UpdateCellTool(row, screenRow, column, cell);

            CRect textArea = cell;
            // The text is padded 4 pixels on each side.
            textArea.DeflateRect(4, 0);
            int imagePart = 0;
            if (images && m_cell.GetImage() >= 0) {
                IMAGEINFO picture{};
                if (m_images.GetImageInfo(m_cell.GetImage(), &picture)) {
                    const int width = picture.rcImage.right - picture.rcImage.left;
                    // An image taller than the row, less its grid line, is cut to fit.
                    const int height = std::min<int>(picture.rcImage.bottom - picture.rcImage.top, m_rowHeight - less);
                    // ILD_FOCUS marks the image when its cell or row shows as selected.
                    const bool blend = show && (m_cell.IsSelected() || (fullRow && rowSelected));
                    ImageList_DrawEx(m_images, m_cell.GetImage(), dc->GetSafeHdc(), textArea.left, textArea.top, width, height,
                                     CLR_NONE, CLR_NONE, ILD_TRANSPARENT | (blend ? ILD_FOCUS : 0));
                    // The text starts past the image plus a 4-pixel gap.
                    imagePart = width + 4;
                    textArea.left += imagePart;
                }
            }
            if (m_cell.GetText().empty()) {
                // An empty cell needs room for its image, 8 pixels and the grid line.
                m_contentWidths[column] = std::max(m_contentWidths[column], imagePart + 8 + less);
            } else {
                dc->SetBkColor(background);
                dc->SetTextColor(text);
                CRect drawn = textArea;
                dc->DrawText(m_cell.GetText(), &drawn,
                             m_cell.GetFormat() | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE);
                CRect measured = textArea;
                // Drawn with an ellipsis, but measured whole with DT_CALCRECT: 70 pixels of text,
                // no image and grid lines give 70 + 4 + 5 = 79.
                dc->DrawText(m_cell.GetText(), &measured, m_cell.GetFormat() | DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
                m_contentWidths[column] =
                    std::max(m_contentWidths[column], measured.Width() + imagePart + 4 + (gridLines ? 5 : 4));
            }
            // In cell mode the focus cell gets a focus rectangle.
            if (!fullRow && row == GetFocusRow() && column == GetFocusColumn())
                dc->DrawFocusRect(&cell);
            // The next cell starts after the grid-line pixel.
            if (gridLines)
                cell.right += 1;
            x = cell.right;
        }
        // In full-row mode the focus rectangle surrounds the whole band.
        if (fullRow && rowFocused)
            dc->DrawFocusRect(&band);
        band.OffsetRect(0, m_rowHeight);
    }
    dc->SelectObject(previousFont);
    // Cleared only after a full render, so later paints just copy the buffer.
    m_dirty = false;
}

BOOL VirtualList::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    *result = 0;
    const uint32_t columns = GetColumnCount();
    // With no columns no cell can be decoded, and the tip stays empty.
    if (columns == 0)
        return TRUE;
    const UINT_PTR tool = header->idFrom;
    const auto column = static_cast<uint32_t>(tool % columns);
    // Ids too large for a screen row become NONE, and RowAtScreen then finds no row.
    const auto screenRow = static_cast<uint32_t>(std::min<UINT_PTR>(tool / columns, NONE));
    const uint32_t row = detail::RowAtScreen(screenRow, m_fixedRows, m_topRow);
    // Rows past the end get no text.
    if (row >= m_rowCount)
        return TRUE;
    std::string text;
    // The shaped text goes into the notification's own szText buffer, and lpszText points at it.
    const std::string shown = CellTooltip(row, column, text) ? detail::TooltipText(text) : std::string();
    std::memcpy(info->szText, shown.data(), shown.size());
    info->szText[shown.size()] = '\0';
    info->lpszText = info->szText;
    return TRUE;
}

// ---- selection ------------------------------------------------------------------------------

namespace {

// Stores a row or column number, NONE for one at or past `count`; returns the previous one.
uint32_t Store(uint32_t& field, uint32_t value, uint32_t count)
{
    const uint32_t previous = field;
    field = value < count ? value : VirtualList::NONE;
    return previous;
}

}  // namespace

uint32_t VirtualList::SetAnchorRow(uint32_t row)
{
    return Store(m_anchorRow, row, m_rowCount);
}

uint32_t VirtualList::SetAnchorColumn(uint32_t column)
{
    return Store(m_anchorColumn, column, GetColumnCount());
}

uint32_t VirtualList::SetFocusRow(uint32_t row)
{
    return Store(m_focusRow, row, m_rowCount);
}

uint32_t VirtualList::SetFocusColumn(uint32_t column)
{
    return Store(m_focusColumn, column, GetColumnCount());
}

void VirtualList::ClearSelection()
{
    if (m_selection)
        m_selection->Clear();
    InvalidateGrid();
}

void VirtualList::Select(bool add, uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2)
{
    // The selection map is made on the first selection.
    if (!m_selection)
        m_selection = std::make_unique<SelectionMap>();
    // A NONE start, as in a Shift-click with no anchor, selects just row r2.
    if (r1 == NONE)
        r1 = r2;
    // Anchor and focus are kept in the caller's order before the range is sorted; rows past the
    // count become NONE.
    SetAnchorRow(r1);
    SetFocusRow(r2);
    if (r1 > r2)
        std::swap(r1, r2);
    // In full-row mode every column is covered and the column anchor and focus are cleared.
    if (FullRow()) {
        c1 = 0;
        c2 = GetColumnCount() - 1;
        m_anchorColumn = NONE;
        m_focusColumn = NONE;
    } else if (c2 == ALL_COLUMNS) {
        // A whole row asked for outside full-row mode: the grid's columns, not 2^32 - 2.
        c1 = 0;
        c2 = GetColumnCount() - 1;
        SetAnchorColumn(c1);
        SetFocusColumn(c2);
    } else {
        if (c1 == NONE)
            c1 = c2;
        SetAnchorColumn(c1);
        SetFocusColumn(c2);
        if (c1 > c2)
            std::swap(c1, c2);
    }
    // A plain select replaces everything. A one-row Ctrl select whose end cell is already selected
    // removes the block; anything else adds it.
    if (!add) {
        m_selection->Clear();
        m_selection->AddBlock(r1, r2, c1, c2);
    } else if (r1 == r2 && m_selection->Contains(r2, c2)) {
        m_selection->RemoveBlock(r1, r2, c1, c2);  // a second Ctrl-click takes the cell out
    } else {
        m_selection->AddBlock(r1, r2, c1, c2);
    }
}

bool VirtualList::IsRowSelected(uint32_t row, bool* selected, bool* focused)
{
    if (selected)
        *selected = m_selection && m_selection->Contains(row, SelectionMap::ANY_COLUMN);
    if (focused)
        *focused = row == GetFocusRow();
    return true;
}

bool VirtualList::IsCellSelected(uint32_t row, uint32_t column)
{
    // In full-row mode any selected column selects the cell.
    if (m_selection && m_selection->Contains(row, FullRow() ? SelectionMap::ANY_COLUMN : column))
        return true;
    if (FullRow()) {
        bool selected = false, focused = false;
        IsRowSelected(row, &selected, &focused);
        if (selected)
            return true;
    }
    // NONE names no cell to ask about.
    if (column == NONE)
        return false;
    CellInfo cell;
    // Last, the cell's own selection flag from GetCellInfo is used, starting from false.
    cell.SetBkColor(m_backgroundColour).SetTextColor(m_textColour).SetSelected(false);
    GetCellInfo(row, column, &cell);
    return cell.IsSelected();
}

bool VirtualList::GetCellInfo(uint32_t row, uint32_t column, CellInfo* cell)
{
    if (!cell)
        return false;
    // The built-in content: row 3, column 2 gives "Cell 3,2", right-aligned.
    cell->SetText("Cell " + std::to_string(row) + "," + std::to_string(column));
    if (column == 2)
        cell->SetFormat(DT_RIGHT);
    return true;
}

bool VirtualList::GetCellTooltip(uint32_t, uint32_t, std::string&)
{
    // By default no cell has a tooltip of its own, so only LVS_EX_INFOTIP shows tips.
    return false;
}

void VirtualList::OnCellDoubleClick(uint32_t, uint32_t, int, int, UINT) {}

void VirtualList::OnCellRightClick(uint32_t, uint32_t, int, int, UINT) {}

bool VirtualList::GetFirstSelectedBlock(Interval& rows, IntervalSet& columns) const
{
    // Block walking is delegated, with full-row mode and the column count, so a block can stand
    // for whole rows.
    return detail::FirstSelectedBlock(m_selection.get(), FullRow(), GetColumnCount(), rows, columns);
}

bool VirtualList::GetNextSelectedBlock(Interval& rows, IntervalSet& columns) const
{
    return detail::NextSelectedBlock(m_selection.get(), FullRow(), GetColumnCount(), rows, columns);
}

void VirtualList::GetSelectedRows(IntervalSet& rows) const
{
    if (m_selection)
        m_selection->GetRows(rows);
}

void VirtualList::GetSelectedColumns(IntervalSet& columns) const
{
    if (m_selection)
        m_selection->GetColumns(columns);
}

void VirtualList::OnSelectAll()
{
    // Select all is one block over every row and column.
    Select(false, 0, m_rowCount - 1, 0, GetColumnCount() - 1);
    InvalidateGrid();
}

// ---- mouse and keys -------------------------------------------------------------------------

uint32_t VirtualList::HitRow(CPoint point) const
{
    // NONE for the header, the space below the last row, or no rows.
    return detail::HitRow(point.y, m_headerHeight, m_rowHeight, m_fixedRows, m_topRow, m_rowCount);
}

uint32_t VirtualList::HitColumn(CPoint point) const
{
    return detail::HitColumn(point.x, m_widths, DisplayOrder(), m_offset, GridLines());
}

void VirtualList::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    const uint32_t row = HitRow(point);
    if (row == NONE)
        return;
    const uint32_t column = HitColumn(point);
    const bool fullRow = FullRow();
    // In full-row mode clicks right of the last column are ignored.
    if (fullRow && column == NONE)
        return;
    // Single selection selects just the clicked cell, or row. Otherwise Shift extends from the
    // anchor and Ctrl adds, or removes a cell already selected.
    if (GetStyle() & LVS_SINGLESEL) {
        if (fullRow)
            Select(false, row, row, 0, ALL_COLUMNS);
        else
            Select(false, row, row, column, column);
    } else {
        const bool add = (flags & MK_CONTROL) != 0;
        if (flags & MK_SHIFT)
            Select(add, GetAnchorRow(), row, fullRow ? 0 : GetAnchorColumn(), column);
        else
            Select(add, row, row, column, column);
    }
    InvalidateGrid();
}

void VirtualList::OnLButtonDblClk(UINT flags, CPoint point)
{
    const uint32_t row = HitRow(point);
    const uint32_t column = HitColumn(point);
    if (row == NONE || (FullRow() && column == NONE))
        return;
    OnCellDoubleClick(row, column, point.x, point.y, flags);
}

void VirtualList::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    const uint32_t row = HitRow(point);
    const uint32_t column = HitColumn(point);
    // An existing selection that holds the clicked cell is kept; otherwise only the clicked cell
    // or row is selected.
    if (row != NONE && !(FullRow() && column == NONE) && !IsCellSelected(row, column)) {
        if (FullRow() && (GetStyle() & LVS_SINGLESEL))
            Select(false, row, row, 0, ALL_COLUMNS);
        else
            Select(false, row, row, column, column);
        InvalidateGrid();
    }
    CWnd::OnRButtonDown(flags, point);
}

void VirtualList::OnRButtonUp(UINT flags, CPoint point)
{
    const uint32_t row = HitRow(point);
    const uint32_t column = HitColumn(point);
    if (row != NONE && !(FullRow() && column == NONE))
        OnCellRightClick(row, column, point.x, point.y, flags);
    CWnd::OnRButtonUp(flags, point);
}

void VirtualList::OnKeyDown(UINT key, UINT, UINT)
{
    const bool fullRow = FullRow();
    const uint32_t anchor = GetAnchorRow();
    const uint32_t focus = GetFocusRow();
    const uint32_t anchorColumn = GetAnchorColumn();
    const uint32_t focusColumn = GetFocusColumn();
    // Shift extends only with an anchor set and without LVS_SINGLESEL.
    const bool extend = GetKeyState(VK_SHIFT) < 0 && anchor != NONE && !(GetStyle() & LVS_SINGLESEL);

    detail::RowKey rowKey{};
    switch (key) {
    case VK_DOWN: rowKey = detail::RowKey::Down; break;
    case VK_UP: rowKey = detail::RowKey::Up; break;
    case VK_NEXT: rowKey = detail::RowKey::PageDown; break;
    case VK_PRIOR: rowKey = detail::RowKey::PageUp; break;
    case VK_HOME: rowKey = detail::RowKey::Home; break;
    case VK_END: rowKey = detail::RowKey::End; break;
    case VK_RIGHT:
    case VK_LEFT: {
        const bool right = key == VK_RIGHT;
        const uint32_t target = detail::ColumnKeyTarget(right, fullRow, GetColumnCount(), focusColumn);
        // With no column to move to, the key scrolls one line sideways instead.
        if (target == NONE) {
            SendMessage(WM_HSCROLL, right ? SB_LINERIGHT : SB_LINELEFT, 0);
            return;
        }
        // The focus column moves within the focus row; with Shift the anchor cell stays.
        Select(false, extend ? anchor : focus, focus, extend ? anchorColumn : target, target);
        EnsureVisible(focus);
        InvalidateGrid();
        return;
    }
    case VK_TAB:
        if (CWnd* parent = GetParent())
            if (CWnd* next = parent->GetNextDlgTabItem(this, extend))
                next->SetFocus();
        return;
    default:
        return;
    }
    // Row keys do nothing in an empty grid.
    if (m_rowCount == 0)
        return;
    // The new focus row comes from the key, the current focus, the top row and the visible count.
    const uint32_t target = detail::RowKeyTarget(rowKey, m_rowCount, focus, m_topRow, m_visibleRows);
    // With Shift the block runs from the anchor; in full-row mode it covers every column, and in
    // cell mode it ends at the focus column.
    Select(false, (focus != NONE && extend) ? anchor : target, target, fullRow ? 0 : (extend ? anchorColumn : focusColumn),
           fullRow ? ALL_COLUMNS : focusColumn);
    EnsureVisible(target);
    InvalidateGrid();
}

// ---- clipboard ------------------------------------------------------------------------------

void VirtualList::OnCopy()
{
    CopySelection();
}

void VirtualList::CopySelection()
{
    Interval rows;
    IntervalSet columns;
    // No selection, or an empty first block, copies nothing.
    if (!GetFirstSelectedBlock(rows, columns) || !rows.IsValid() || rows.IsEmpty())
        return;
    // The wait cursor stays up while the text is built.
    CWaitCursor wait;
    std::ostringstream text;
    CellInfo cell;
    // WriteCopyText walks the blocks through the two callbacks and asks for each cell's text; the
    // cell is reset before every question.
    const bool written = detail::WriteCopyText(
        text, [this](Interval& r, IntervalSet& c) { return GetFirstSelectedBlock(r, c); },
        [this](Interval& r, IntervalSet& c) { return GetNextSelectedBlock(r, c); },
        [this, &cell](uint32_t row, uint32_t column) {
            cell.SetText(std::string())
                .SetBkColor(m_backgroundColour)
                .SetTextColor(m_textColour)
                .SetFormat(0)
                .SetImage(-1)
                .SetSelected(true);
            GetCellInfo(row, column, &cell);
            return cell.GetText();
        });
    if (!written)
        return;
    std::string data = text.str();
    // CF_TEXT is NUL-terminated, so the NUL goes into the rendered bytes.
    data.push_back('\0');
    // Made with new because SetClipboard hands the object to the clipboard.
    auto* source = new MyDataSource(std::move(data));
    // Delayed rendering: the text is written through OnRenderFileData only when it is pasted.
    FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    source->DelayRenderFileData(CF_TEXT, &format);
    source->SetClipboard();  // the clipboard owns it from now on
}

}  // namespace Ctrl
