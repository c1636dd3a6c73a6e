// CCmdTarget and CWnd: a window of the layer is a Qt widget; the CWnd attached to it
// receives its messages through the class's message map (MessageMap.h). Qt events
// become the messages of the same meaning (a paint event WM_ERASEBKGND then WM_PAINT, a
// mouse press WM_LBUTTONDOWN, a key press WM_KEYDOWN and WM_CHAR, ...), and a handler
// that calls Default() (or the CWnd handler it overrides) lets the widget's own Qt
// behaviour run. Everything runs on the UI thread, except PostMessage, which any thread
// may call.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

#include <string>

class CDC;
class CFont;
class CRgn;
class CScrollBar;
class QWidget;

namespace ui::detail {
class WindowHost;
}

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The counted wait cursor of the application (BeginWaitCursor shows it, the matching
    // EndWaitCursor takes it away; the count never goes below zero).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Runs the first WM_COMMAND entry of the map for (id, code); TRUE when one took it.
    virtual BOOL OnCmdMsg(UINT id, int code, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    static const ui::MessageMap* GetThisMessageMap();
    virtual const ui::MessageMap* GetMessageMap() const;
    friend class CWnd;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The CWnd attached to a window (the layer's own wrapper for controls nobody
    // subclassed), or null for a handle that is not a live window.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd) { return FromHandle(hwnd); }
    // The Qt widget of the window (for tests and the layer), or null.
    QWidget* GetWidget() const;

    // ---- creation and destruction ---------------------------------------------------------
    // A child (WS_CHILD) or top-level window of a registered class name ("BUTTON",
    // "STATIC", "EDIT", "COMBOBOX", "msctls_progress32", "SysHeader32"; any other name
    // is a plain window). Sends WM_CREATE; -1 from OnCreate destroys it and fails.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    // Sends WM_DESTROY (then to the children), stops the timers, and WM_NCDESTROY; from
    // then on the handle is dead: messages posted to it are dropped, never delivered.
    virtual BOOL DestroyWindow();
    // Attaches this object to an existing window (a dialog's control), replacing the
    // layer's wrapper; calls PreSubclassWindow. FALSE when the window is already
    // attached to another object of the program or the handle is dead.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}
    // Called after WM_NCDESTROY, when the window is gone (objects that delete
    // themselves do it here).
    virtual void PostNcDestroy() {}

    // ---- messages ---------------------------------------------------------------------
    // Called for the keyboard and mouse messages of this window and its children before
    // they are handled (from the window under the input up to its top-level window); TRUE
    // swallows the message. A handler may change *msg (for example turn a double click
    // into a press).
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default processing of a message (the Qt widget's own behaviour for a message
    // that came from a Qt event, and the Windows default otherwise).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled.
    LRESULT Default();
    const MSG* GetCurrentMessage() const;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's notification handed back to it by its parent (reflection): TRUE when the
    // control took it, with the result in *result.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Owner draw, reached through the reflected WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    // Synchronous: handled before it returns (re-entrant on the UI thread).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued: handled later on the UI thread, in the order posted. From any thread.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    // ---- state ----------------------------------------------------------------------
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void SetWindowText(LPCSTR text);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(std::string& text) const;
    std::string GetWindowTextString() const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Style changes take effect (caption, minimise box, visibility, enabling, owner draw,
    // password and number edits); `flags` are SetWindowPos flags and may be 0.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);

    // ---- family ----------------------------------------------------------------------
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, std::string& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetWindow(UINT command) const;

    // ---- geometry --------------------------------------------------------------------
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Centres the window over its owner (or the alternate owner), else over the screen.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // The window's shape (window coordinates); the window owns a copy, null removes it.
    int SetWindowRgn(HRGN region, BOOL redraw);
    int GetWindowRgn(HRGN region) const;

    // ---- painting --------------------------------------------------------------------
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT) {}
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void ScrollWindow(int dx, int dy, LPCRECT scrollRect = nullptr, LPCRECT clipRect = nullptr);
    // A device context on the client area (release it with ReleaseDC).
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CFont* GetFont() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;

    // ---- input -----------------------------------------------------------------------
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();

    // ---- scroll bars (SB_HORZ, SB_VERT) ---------------------------------------------------
    // A bar shows when its range exceeds its page (or always, disabled, with
    // SIF_DISABLENOSCROLL); using the bar sends WM_HSCROLL / WM_VSCROLL, and the program
    // moves the position (SB_THUMBTRACK carries the track position).
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    int GetScrollLimit(int bar) const;

    // ---- timers ----------------------------------------------------------------------
    // Starts the timer `id` (restarting it when it runs): WM_TIMER every `elapse` ms, or
    // proc(hwnd, WM_TIMER, id, tick) when a callback is given. Periods under 10 ms count
    // as 10 ms. The clock is replaceable by tests (Clock.h).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // A message box owned by this window (MessageBox.h).
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // ---- default handlers (each lets the window's default processing run) ----------------------
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* oldFocus);
    void OnKillFocus(CWnd* newFocus);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnShowWindow(BOOL show, UINT status);
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
    // Default: hands the colour message back to the control (ON_WM_CTLCOLOR_REFLECT).
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // Default: hands the draw request back to the control (its DrawItem).
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnSettingChange(UINT flags, LPCSTR section);
    BOOL OnDeviceChange(UINT event, DWORD_PTR data);
    UINT OnPowerBroadcast(UINT event, LPARAM data);

    // The layer's window record (layer use only).
    ui::detail::WindowHost* Host() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend class ui::detail::WindowHost;
    ui::detail::WindowHost* host_ = nullptr;
};

// ---- handle functions ------------------------------------------------------------------
BOOL IsWindow(HWND hwnd);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE (and nothing queued) for a dead handle; from any thread.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hwnd, message, wParam, lParam);
}
inline BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(hwnd, message, wParam, lParam);
}
HWND GetDlgItem(HWND dialog, int id);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
// Ends a capture of the mouse (CWnd::SetCapture).
BOOL ReleaseCapture();
// 0x8000 set (a negative value) while the key is down: VK_SHIFT, VK_CONTROL, VK_MENU,
// VK_LBUTTON, VK_RBUTTON.
SHORT GetKeyState(int key);
SHORT GetAsyncKeyState(int key);
BOOL GetCursorPos(LPPOINT point);
DWORD GetMessagePos();
// The message loop's quit request: leaves every waiting loop, the message-pumping waits
// too, and ends every wait started afterwards at once (Clock.h).
void PostQuitMessage(int exitCode);
