/*
 * Win32-style scroll bars for a WindowHost, backed by Qt. Each host keeps per-bar state in
 * scroll[SB_HORZ] and scroll[SB_VERT]: a SCROLLINFO, shown and disabled flags, an optional
 * thickness and a QScrollBar created on first use. SetScrollInfo and the CWnd wrappers edit the
 * SCROLLINFO, clamp the position, decide whether the bar is needed and call SetScrollBarShown.
 * That call pushes the state into the widget, toggles WS_VSCROLL/WS_HSCROLL and lays the bars out
 * again. User actions flow the other way: they become WM_VSCROLL/WM_HSCROLL messages sent to the
 * window, and the bar keeps the stored position until the program sets a new one.
 */
#include "platform/ui/ScrollBars.h"

#include "platform/ui/WindowHost.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

using ui::detail::WindowHost;

namespace ui::detail {

namespace {

// A bar's thickness is the width stored through FlatSB_SetScrollProp when it is positive. Zero or
// a negative width falls back to the style's scroll-bar extent, or to 16 when there is no style.
int Extent(const WindowHost::ScrollBarState& s) {
    if (s.extent > 0) return s.extent;
    return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

// The highest position a bar takes: max - (page - 1) when there is a page.
int Limit(const SCROLLINFO& i) {
    // For nMin 0, nMax 99 and nPage 10 the limit is 90. A page of 0 or 1 leaves nMax. A page
    // larger than the range, such as 200, gives 99 - 199, which is held at nMin.
    return std::max(i.nMin, i.nMax - std::max(static_cast<int>(i.nPage) - 1, 0));
}

// Copies the stored SCROLLINFO and the disabled flag into the bar. It does nothing until
// ScrollBarWidget has created the bar.
void Sync(WindowHost::ScrollBarState& s) {
    if (!s.bar) return;
    // Blocks the bar's signals while range and value are rewritten, so these programmatic changes
    // reach no listeners of the bar.
    QSignalBlocker block(s.bar);
    s.bar->setRange(s.info.nMin, Limit(s.info));
    // nPage may be 0, and the slider's page step is kept at 1 or more.
    s.bar->setPageStep(std::max<int>(static_cast<int>(s.info.nPage), 1));
    s.bar->setSingleStep(1);
    // nPos was already clamped to [nMin, Limit] by SetScrollInfo, so it fits the range set above.
    s.bar->setValue(s.info.nPos);
    s.bar->setEnabled(!s.disabled);
}

}  // namespace

// Returns the bar for SB_HORZ or SB_VERT, creating it hidden as a child of the host widget on
// first call. `which` must be one of those two indexes. Visibility is applied later by
// LayoutScrollBars.
QScrollBar* WindowHost::ScrollBarWidget(int which) {
    ScrollBarState& s = scroll[which];
    if (s.bar) return s.bar;
    s.bar = new QScrollBar(which == SB_VERT ? Qt::Vertical : Qt::Horizontal, widget_);
    s.bar->hide();
    const UINT message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    QScrollBar* bar = s.bar;
    // widget_ is the connection context, so the handler is dropped when the host widget is
    // destroyed. Each slider action is mapped to a scroll code and sent as a message.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, widget_, [this, which, message, bar](int action) {
        ScrollBarState& state = scroll[which];
        UINT code = SB_ENDSCROLL;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            // Any other action, such as SliderNoAction, sends nothing.
            default: return;
        }
        // While dragging, only nTrackPos follows the thumb; nPos changes only through
        // SetScrollInfo.
        if (code == SB_THUMBTRACK) {
            state.info.nTrackPos = bar->sliderPosition();
        } else {
            // The program moves the position when it handles the message.
            bar->setSliderPosition(state.info.nPos);
        }
        // The high word carries nTrackPos for every code, cut to 16 bits. A track position of
        // 70000 arrives as 4464.
        Send(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(state.info.nTrackPos)), 0);
    });
    // Ending a drag sends the final thumb position, then SB_ENDSCROLL, in that order.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, widget_, [this, which, message] {
        ScrollBarState& state = scroll[which];
        Send(message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state.info.nTrackPos)), 0);
        Send(message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
    // Without this initial sync, a new bar would show Qt's default range instead of the stored
    // SCROLLINFO.
    Sync(s);
    return s.bar;
}

// The widget rectangle minus the strip of each shown bar. For a 200x100 widget with a shown
// vertical bar 16 wide, setRight moves right from 199 to 183, giving width 184.
QRect WindowHost::ClientRect() const {
    QRect r = widget_->rect();
    if (scroll[SB_VERT].shown) r.setRight(r.right() - Extent(scroll[SB_VERT]));
    if (scroll[SB_HORZ].shown) r.setBottom(r.bottom() - Extent(scroll[SB_HORZ]));
    // A widget narrower than the bar would otherwise give a negative size.
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    return r;
}

// The vertical bar sits right of the client area at client height, and the horizontal one sits
// below it at client width. The bottom-right corner square stays empty. Bars not yet created are
// skipped.
void WindowHost::LayoutScrollBars() {
    const QRect client = ClientRect();
    if (ScrollBarState& v = scroll[SB_VERT]; v.bar) {
        v.bar->setGeometry(client.right() + 1, 0, Extent(v), client.height());
        v.bar->setVisible(v.shown);
    }
    if (ScrollBarState& h = scroll[SB_HORZ]; h.bar) {
        h.bar->setGeometry(0, client.bottom() + 1, client.width(), Extent(h));
        h.bar->setVisible(h.shown);
    }
}

// Stores the flags, creates the bar only when it is shown, and syncs it. The style bit, layout and
// SendSize run only when visibility flips, so the window sees its new client size once.
void WindowHost::SetScrollBarShown(int which, bool shown, bool disabled) {
    ScrollBarState& s = scroll[which];
    bool changed = s.shown != shown;
    s.shown = shown;
    s.disabled = disabled;
    // A hidden bar is never created here, but an existing one is still synced below.
    if (shown) ScrollBarWidget(which);
    Sync(s);
    if (changed) {
        DWORD flag = which == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        windowStyle = shown ? (windowStyle | flag) : (windowStyle & ~flag);
        LayoutScrollBars();
        SendSize();
    }
}

}  // namespace ui::detail

namespace {

// Only SB_HORZ and SB_VERT index scroll[]. Any other bar value, such as SB_BOTH, gives nullptr and
// makes the caller fail.
WindowHost* HostOf(HWND hwnd, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
    return WindowHost::Find(hwnd);
}

}  // namespace

// Applies the fields chosen by fMask, clamps the position and returns it. It returns 0 for an
// unknown window, an unsupported bar or null info. The redraw argument is not used.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
    WindowHost* host = HostOf(hwnd, bar);
    if (!host || !info) return 0;
    WindowHost::ScrollBarState& s = host->scroll[bar];
    SCROLLINFO& i = s.info;
    if (info->fMask & SIF_RANGE) {
        i.nMin = info->nMin;
        // A maximum below the minimum is raised to it, so the range is never inverted.
        i.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        i.nPage = static_cast<UINT>(std::min<long long>(info->nPage, static_cast<long long>(i.nMax) - i.nMin + 1));
    // No comment needed beyond the next line.
    if (info->fMask & SIF_POS) i.nPos = info->nPos;
    // The clamp runs on every call, even without SIF_POS, so shrinking the range or growing the
    // page pulls nPos back in.
    i.nPos = std::clamp(i.nPos, i.nMin, std::max(i.nMin, i.nMax - std::max(static_cast<int>(i.nPage) - 1, 0)));
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar is needed when the range exceeds the page. For 0..99, a page of 100 gives 100 <=
        // 99, which is false, so the bar is not needed; a page of 99 or 0 needs it.
        bool needed = i.nMax > i.nMin && static_cast<long long>(i.nPage) <= static_cast<long long>(i.nMax) - i.nMin;
        // When the bar is not needed, SIF_DISABLENOSCROLL keeps it visible but disabled; otherwise
        // it is hidden.
        if (needed)
            host->SetScrollBarShown(bar, true, false);
        else if (info->fMask & SIF_DISABLENOSCROLL)
            host->SetScrollBarShown(bar, true, true);
        else
            host->SetScrollBarShown(bar, false, false);
    } else {
        // A position-only update keeps the current visibility and just resyncs the widget.
        host->SetScrollBarShown(bar, s.shown, s.disabled);
    }
    return i.nPos;
}

// Copies only the fields named in fMask and leaves the others as the caller set them. cbSize is
// not checked.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    WindowHost* host = HostOf(hwnd, bar);
    if (!host || !info) return FALSE;
    const SCROLLINFO& i = host->scroll[bar].info;
    if (info->fMask & SIF_RANGE) {
        info->nMin = i.nMin;
        info->nMax = i.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = i.nPage;
    if (info->fMask & SIF_POS) info->nPos = i.nPos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = i.nTrackPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    // SB_BOTH becomes two calls. Because of &&, a failed horizontal call skips the vertical one.
    if (bar == SB_BOTH) return ShowScrollBar(hwnd, SB_HORZ, show) && ShowScrollBar(hwnd, SB_VERT, show);
    WindowHost* host = HostOf(hwnd, bar);
    if (!host) return FALSE;
    // Showing through this call always enables the bar.
    host->SetScrollBarShown(bar, show, false);
    return TRUE;
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    // ::SetScrollInfo returns the new position, so a successful call that leaves the position at 0
    // also yields 0. The nPos check lets that case count as TRUE.
    return ::SetScrollInfo(m_hWnd, bar, info, redraw) || (info && info->nPos == 0);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
    if (!info) return FALSE;
    // The mask argument replaces whatever fMask the caller had set.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::GetScrollPos(int bar) const {
    // The zero fill means 0 is returned when the window or bar is unknown.
    SCROLLINFO i{sizeof i, SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &i);
    return i.nPos;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    // Reads the old position first, because the new one is clamped by SetScrollInfo.
    int previous = GetScrollPos(bar);
    SCROLLINFO i{sizeof i, SIF_POS, 0, 0, 0, pos, 0};
    ::SetScrollInfo(m_hWnd, bar, &i, redraw);
    return previous;
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
    SCROLLINFO i{sizeof i, SIF_RANGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &i);
    // Either output pointer may be null.
    if (minPos) *minPos = i.nMin;
    if (maxPos) *maxPos = i.nMax;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
    // Only the range is sent. SetScrollInfo still clamps the position and may show or hide the
    // bar.
    SCROLLINFO i{sizeof i, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    ::SetScrollInfo(m_hWnd, bar, &i, redraw);
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

int CWnd::GetScrollLimit(int bar) const {
    SCROLLINFO i{sizeof i, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &i);
    // Same limit as Limit() above, computed from the values read back.
    return std::max(i.nMin, i.nMax - std::max(static_cast<int>(i.nPage) - 1, 0));
}

BOOL InitializeFlatSB(HWND hwnd) {
    // The flat bars are the ordinary ones, so no setup is needed. The result only reports whether
    // the handle is a window.
    return IsWindow(hwnd);
}

LONG UninitializeFlatSB(HWND) {
    return 0;
}

BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    return GetScrollInfo(hwnd, bar, info);
}

int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info, BOOL redraw) {
    return SetScrollInfo(hwnd, bar, info, redraw);
}

BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    return ShowScrollBar(hwnd, bar, show);
}

int FlatSB_GetScrollPos(HWND hwnd, int bar) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->GetScrollPos(bar) : 0;
}

int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->SetScrollPos(bar, pos, redraw) : 0;
}

BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL) {
    WindowHost* host = WindowHost::Find(hwnd);
    if (!host) return FALSE;
    // Only the vertical width and horizontal height are stored. Other indexes are ignored, yet the
    // call still returns TRUE. A value of 0 restores the style's extent, as Extent shows.
    if (index == WSB_PROP_CXVSCROLL) host->scroll[SB_VERT].extent = static_cast<int>(value);
    if (index == WSB_PROP_CYHSCROLL) host->scroll[SB_HORZ].extent = static_cast<int>(value);
    // Relayout puts the bars at their new thickness. ClientRect uses the same extent, so the
    // client area shrinks or grows with it.
    host->LayoutScrollBars();
    return TRUE;
}

BOOL FlatSB_GetScrollProp(HWND hwnd, int index, LPINT value) {
    WindowHost* host = WindowHost::Find(hwnd);
    if (!host || !value) return FALSE;
    // Unknown indexes report 0. A stored 0 also means the style default is in use.
    if (index == WSB_PROP_CXVSCROLL) *value = host->scroll[SB_VERT].extent;
    else if (index == WSB_PROP_CYHSCROLL) *value = host->scroll[SB_HORZ].extent;
    else *value = 0;
    return TRUE;
}
