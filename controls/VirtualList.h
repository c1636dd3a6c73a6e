// Ctrl::VirtualList: an owner-drawn grid that holds no cells. It knows its row count, its
// columns and their widths; each paint asks GetCellInfo for the cells it shows, so a grid of
// ten million rows paints as fast as one of a hundred. Rows scroll vertically by rows (the
// first rows may stay fixed at the top), columns horizontally by pixels. Cells are selected
// with the mouse and the keys in the manner of a list view, in blocks kept in a
// Ctrl::SelectionMap, and ID_EDIT_COPY puts the selection on the clipboard as text, a tab
// between cells and CR LF after each row. Window and extended styles use the list view's
// bits (LVS_ and LVS_EX_ below), and the grid answers LVM_ENSUREVISIBLE and
// LVM_SETCOLUMNWIDTH, so it can stand in for a list view.
//
//     class Prices : public Ctrl::VirtualList {
//         bool GetCellInfo(uint32_t row, uint32_t column, Ctrl::CellInfo* cell) override {
//             cell->SetText(Text(row, column));
//             return true;
//         }
//     };
//     Prices grid;
//     grid.SetExtendedStyle(Ctrl::LVS_EX_GRIDLINES | Ctrl::LVS_EX_FULLROWSELECT);
//     grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, 1400);
//     grid.SetColumnCount(3);            // headed A, B, C unless GetColumnName says otherwise
//     grid.SetRowCount(10'000'000);
//
// UI thread only.
#pragma once

#include "controls/SelectionMap.h"
#include "controls/VirtualListLogic.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OleDataSource.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/WindowLayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ctrl {

// Window styles the grid reads (the list view's values).
inline constexpr DWORD LVS_SINGLESEL = 0x4;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x10;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
inline constexpr DWORD LVS_EX_FLATSB = 0x100;
inline constexpr DWORD LVS_EX_INFOTIP = 0x400;
// The list-view messages the grid answers.
inline constexpr UINT LVM_ENSUREVISIBLE = 0x1000 + 19;
inline constexpr UINT LVM_SETCOLUMNWIDTH = 0x1000 + 30;
// SetColumnWidth's automatic widths: the widest text painted last time.
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// What GetCellInfo tells about one cell. The grid sets the colours, the format, the image
// and the selected flag before each call; the text stays from the previous cell unless the
// callee sets it. Colours keep their low 24 bits.
class CellInfo {
public:
    CellInfo& SetText(std::string text)
    {
        m_text = std::move(text);
        return *this;
    }
    CellInfo& SetBkColor(COLORREF colour)
    {
        m_background = colour & 0xFFFFFF;
        return *this;
    }
    CellInfo& SetTextColor(COLORREF colour)
    {
        m_textColour = colour & 0xFFFFFF;
        return *this;
    }
    // Extra DrawText alignment flags (DT_RIGHT, DT_CENTER).
    CellInfo& SetFormat(UINT format)
    {
        m_format = format;
        return *this;
    }
    // Index in the grid's image list, -1 for none.
    CellInfo& SetImage(int image)
    {
        m_image = image;
        return *this;
    }
    CellInfo& SetSelected(bool selected)
    {
        m_selected = selected;
        return *this;
    }
    const std::string& GetText() const { return m_text; }
    COLORREF GetBkColor() const { return m_background; }
    COLORREF GetTextColor() const { return m_textColour; }
    UINT GetFormat() const { return m_format; }
    int GetImage() const { return m_image; }
    bool IsSelected() const { return m_selected; }

private:
    std::string m_text;
    COLORREF m_background = 0;
    COLORREF m_textColour = 0;
    UINT m_format = 0;
    int m_image = -1;
    bool m_selected = false;
};

// The grid's column header: items drawn by the grid, with a sort arrow on the sort column.
class CVirtualHeaderCtrl : public CHeaderCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int m_sortColumn = -1;        // -1: no sort arrow
    bool m_sortAscending = false;
};

// The clipboard's copy of a selection: the CF_TEXT bytes (the text and a zero byte), kept in
// memory and handed over when somebody pastes.
class MyDataSource : public COleDataSource {
public:
    explicit MyDataSource(std::string text);
    BOOL OnRenderFileData(LPFORMATETC format, CFile* file) override;
    const std::string& GetData() const { return m_data; }

private:
    std::string m_data;
};

class VirtualList : public CWnd {
public:
    static constexpr UINT HEADER_ID = 0xE900;
    static constexpr uint32_t NONE = detail::NONE;
    // As the last column of a selection: every column.
    static constexpr uint32_t ALL_COLUMNS = 0xFFFFFFFEu;

    // autoDelete: the object deletes itself once its window is destroyed.
    explicit VirtualList(bool autoDelete = false);
    ~VirtualList() override;

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // ---- rows and columns ----
    bool SetRowCount(uint32_t count);
    uint32_t GetRowCount() const { return m_rowCount; }
    uint32_t GetColumnCount() const { return static_cast<uint32_t>(m_widths.size()); }
    bool SetColumnCount(uint32_t count);
    int InsertColumn(int index, const char* text);
    int InsertColumn(int index, HDITEMA* item);
    bool DeleteColumn(uint32_t column);
    int GetColumnWidth(uint32_t column) const;
    bool SetColumnWidth(uint32_t column, int width);
    int GetMinColumnWidth() const { return m_minColumnWidth; }
    bool SetMinColumnWidth(int width);
    BOOL GetColumnOrderArray(LPINT order, int count) const;
    BOOL SetColumnOrderArray(int count, LPINT order);

    // ---- layout ----
    bool EnsureVisible(uint32_t row);
    bool GetCellRect(uint32_t row, uint32_t column, LPRECT rect) const;
    bool GetRowRect(uint32_t row, LPRECT rect) const;
    uint32_t GetTopIndex() const { return m_topRow; }
    uint32_t GetCountPerPage() const { return m_visibleRows; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetHeaderHeight() const { return m_headerHeight; }
    CVirtualHeaderCtrl* GetHeaderCtrl() { return m_header.get(); }

    // ---- look ----
    DWORD GetExtendedStyle() const { return m_extendedStyle; }
    DWORD SetExtendedStyle(DWORD style);
    COLORREF GetBkColor() const { return m_backgroundColour; }
    bool SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    bool SetTextColor(COLORREF colour);
    COLORREF GetGridLineColor() const { return m_gridColour; }
    COLORREF SetGridLineColor(COLORREF colour);
    CToolTipCtrl* GetToolTips() { return m_tooltip.get(); }
    // Ignores null; returns the previous control (whose ownership passes to the caller).
    CToolTipCtrl* SetToolTips(CToolTipCtrl* tooltip);
    void SetImageList(CImageList* images);

    // ---- scroll bars (flat scroll-bar calls) ----
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL ShowScrollBar(int bar, BOOL show = TRUE);

    // ---- what subclasses supply ----
    virtual bool GetColumnName(uint32_t column, std::string& name);
    virtual void OnHeaderClick(uint32_t column);
    virtual void OnHeaderRightClick(uint32_t column);
    virtual bool IsRowSelected(uint32_t row, bool* selected, bool* focused);
    virtual bool GetCellInfo(uint32_t row, uint32_t column, CellInfo* cell);
    virtual bool GetCellTooltip(uint32_t row, uint32_t column, std::string& text);
    virtual uint32_t GetAnchorRow() const { return m_anchorRow; }
    virtual uint32_t GetAnchorColumn() const { return m_anchorColumn; }
    virtual uint32_t SetAnchorRow(uint32_t row);
    virtual uint32_t SetAnchorColumn(uint32_t column);
    virtual uint32_t GetFocusRow() const { return m_focusRow; }
    virtual uint32_t GetFocusColumn() const { return m_focusColumn; }
    virtual uint32_t SetFocusRow(uint32_t row);
    virtual uint32_t SetFocusColumn(uint32_t column);
    virtual void ClearSelection();
    // Selects rows r1..r2 by columns c1..c2 (r1 or c1 NONE: the same as the last; c2
    // ALL_COLUMNS, or full-row mode: all columns), replacing the selection or, with `add`, adding to it; an
    // added single cell that is selected already is taken out instead.
    virtual void Select(bool add, uint32_t r1, uint32_t r2, uint32_t c1, uint32_t c2);
    virtual bool IsCellSelected(uint32_t row, uint32_t column);
    virtual void OnCellDoubleClick(uint32_t row, uint32_t column, int x, int y, UINT keys);
    virtual void OnCellRightClick(uint32_t row, uint32_t column, int x, int y, UINT keys);
    virtual bool GetFirstSelectedBlock(Interval& rows, IntervalSet& columns) const;
    virtual bool GetNextSelectedBlock(Interval& rows, IntervalSet& columns) const;
    virtual void GetSelectedRows(IntervalSet& rows) const;
    virtual void GetSelectedColumns(IntervalSet& columns) const;

    // Renders every visible row into the back buffer, dirty or not, as a paint does before
    // it copies the buffer to the screen.
    void RenderBackBuffer();

protected:
    // Rows 0 to count - 1 stay at the top while the others scroll.
    void SetFixedRowCount(uint32_t count);

    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnSettingChange(UINT flags, LPCSTR section);
    void OnSetFocus(CWnd* oldFocus);
    void OnKillFocus(CWnd* newFocus);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void PostNcDestroy() override;
    LRESULT OnSetFont(WPARAM font, LPARAM redraw);
    LRESULT OnGetFont(WPARAM, LPARAM);
    LRESULT OnEnsureVisibleMessage(WPARAM row, LPARAM);
    LRESULT OnSetColumnWidthMessage(WPARAM column, LPARAM width);
    void OnCopy();
    void OnSelectAll();
    void OnHeaderBeginTrack(NMHDR* header, LRESULT* result);
    void OnHeaderTrack(NMHDR* header, LRESULT* result);
    void OnHeaderEndTrack(NMHDR* header, LRESULT* result);
    void OnHeaderItemChanged(NMHDR* header, LRESULT* result);
    void OnHeaderGetDispInfo(NMHDR* header, LRESULT* result);
    void OnHeaderEndDrag(NMHDR* header, LRESULT* result);
    void OnHeaderDividerDoubleClick(NMHDR* header, LRESULT* result);
    void OnHeaderItemClick(NMHDR* header, LRESULT* result);
    void OnHeaderRightClickNotify(NMHDR* header, LRESULT* result);
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // Sets the dirty flag and invalidates the client area (no erase).
    void InvalidateGrid();

private:
    bool FullRow() const { return (m_extendedStyle & LVS_EX_FULLROWSELECT) != 0; }
    bool GridLines() const { return (m_extendedStyle & LVS_EX_GRIDLINES) != 0; }
    // The bar's state; false when it cannot be read.
    bool ReadBar(int bar, detail::ScrollInfo& info) const;
    void WriteBar(int bar, const detail::ScrollInfo& info, unsigned fields);
    void ReadTopRow();
    void ComputeRowHeight();
    void ComputeVisibleRows();
    void LayoutHorizontally();
    void MeasureContentWidths();
    std::vector<int> DisplayOrder() const;
    // A header notification's column, or NONE when it names no column of the grid.
    uint32_t NotifiedColumn(const NMHDR* header) const;
    void StoreNotifiedWidth(const NMHDR* header, bool raiseToMinimum);
    int ColumnRightEdge(uint32_t column) const;
    void DrawTrackLine(int x);
    void RestoreTrackLine();
    void ScrollVertically(int position);
    void RenderRows(CDC* dc, const CRect& area);
    void UpdateCellTool(uint32_t row, uint32_t screenRow, uint32_t column, const CRect& cell);
    // The cell's tooltip: GetCellTooltip's, else with LVS_EX_INFOTIP the cell's text.
    bool CellTooltip(uint32_t row, uint32_t column, std::string& text);
    uint32_t HitRow(CPoint point) const;
    uint32_t HitColumn(CPoint point) const;
    void CopySelection();

    bool m_autoDelete;
    std::vector<int> m_widths;
    std::vector<int> m_contentWidths;
    int m_headerHeight = 0;
    std::unique_ptr<CVirtualHeaderCtrl> m_header;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    CImageList m_images;
    CBitmap m_backBuffer;
    DWORD m_extendedStyle = 0;
    bool m_dirty = true;
    bool m_tracking = false;
    int m_trackX = -1;
    CFont m_listFont;
    CFont m_headerFont;
    COLORREF m_gridColour;
    COLORREF m_backgroundColour;
    COLORREF m_textColour;
    COLORREF m_selectedTextColour;
    COLORREF m_selectedBackground;
    COLORREF m_inactiveSelectedText;
    COLORREF m_inactiveSelectedBackground;
    int m_minColumnWidth = 0;
    uint32_t m_rowCount = 0;
    uint32_t m_fixedRows = 0;
    int m_rowHeight = 0;
    uint32_t m_visibleRows = 0;
    uint32_t m_topRow = 0;
    uint32_t m_scale = 1;
    int m_offset = 0;
    uint32_t m_focusRow = NONE;
    uint32_t m_focusColumn = NONE;
    uint32_t m_anchorRow = NONE;
    uint32_t m_anchorColumn = NONE;
    std::unique_ptr<SelectionMap> m_selection;
    CellInfo m_cell;  // one record for every cell of a paint
};

}  // namespace Ctrl
