/*
 * Binds CWnd objects to WindowHost records that run Qt widgets, and implements the message path
 * for them. A call such as SendMessage goes through the global SendMessageA, which reaches the
 * host on the UI thread; WindowProc then tries the message maps through OnWndMsg and otherwise
 * falls back to DefWindowProc. DefWindowProc first runs the Qt default held in the current message
 * frame, then the host's class handling, then the built-in cases here. Commands and notifications
 * go to the sending control first (reflection), then to this window's maps, then to the
 * application. Default and GetCurrentMessage read the stack of message frames, so they are only
 * meaningful while a message for this window is being dispatched.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/App.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHost.h"

#include "platform/Kernel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <future>
#include <vector>

using ui::detail::WindowHost;

namespace {

// With no application object this reports false, so SendMessageA takes the cross-thread posting
// path.
bool OnUiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QRect ToQ(const RECT& r) {
    return ui::ToQRect(r);
}

}  // namespace

// ---- CCmdTarget -----------------------------------------------------------------------------

const ui::MessageMap* CCmdTarget::GetThisMessageMap() {
    // The root map has no base and no entries, so every walk along a Base() chain ends here.
    static const ui::MessageMap map(nullptr, {});
    return &map;
}

const ui::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Walks the maps from the most derived class to its bases. An entry matches on WM_COMMAND, the
// same notification code and an id inside [idFirst, idLast], so an entry for 100..105 takes id
// 103. A plain entry claims the command once called; an `ex` entry claims it only when it returns
// nonzero, and otherwise the search goes on to later entries and base maps.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam) {
    for (const ui::MessageMap* map = GetMessageMap(); map; map = map->Base())
        for (const ui::MessageMapEntry& e : map->Entries()) {
            if (e.message != WM_COMMAND || e.code != static_cast<UINT>(code) || id < e.idFirst || id > e.idLast)
                continue;
            LRESULT handled = e.call(*this, WM_COMMAND, wParam, lParam, nullptr);
            if (!e.ex || handled) return TRUE;
        }
    return FALSE;
}

// ---- CWnd: message maps ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace ui::map {

// Turns a WPARAM that carries a device-context handle into its CDC wrapper.
CDC* DcFromParam(WPARAM w) {
    return CDC::FromHandle(reinterpret_cast<HDC>(w));
}

CWnd* WndFromParam(WPARAM w) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(w));
}

}  // namespace ui::map

// ---- CWnd -------------------------------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (host_) {
        WindowHost* host = host_;
        if (host->WrapperOwned()) {
            host->Detach();
        } else {
            // The window goes with the object that runs it.
            host->Detach();
            host->Destroy(true);
        }
    }
}

// Gives null for an unknown handle and for a host that has no wrapper.
CWnd* CWnd::FromHandle(HWND hwnd) {
    WindowHost* host = WindowHost::Find(hwnd);
    return host ? host->Wnd() : nullptr;
}

QWidget* CWnd::GetWidget() const {
    return host_ ? host_->Widget() : nullptr;
}

ui::detail::WindowHost* CWnd::Host() const {
    return host_;
}

// Same as CreateEx with no extended style; the trailing parameter is ignored, so no create
// parameter reaches WM_CREATE.
BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
    return CreateEx(0, className, windowName, style, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    // A wrapper that is already bound to a window cannot create a second one, and a WS_CHILD
    // window needs a parent that has a host.
    if (m_hWnd) return FALSE;
    WindowHost* parentHost = parent ? parent->host_ : nullptr;
    if ((style & WS_CHILD) && !parentHost) return FALSE;
    WindowHost* host = ui::detail::CreateWindowHost(className ? className : "", windowName ? windowName : "",
                                                     style, exStyle, ToQ(rect), parentHost, static_cast<int>(id));
    // Attaching comes before WM_CREATE so the handler already runs on a bound object with a valid
    // handle.
    host->Attach(this, false);
    PreSubclassWindow();
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hwndParent = parent ? parent->m_hWnd : nullptr;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.x = rect.left;
    create.y = rect.top;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A WM_CREATE handler that returns -1 vetoes the window: it is destroyed and creation fails.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // host_ is checked again because the WM_CREATE handler may have destroyed the window.
    if (host_) {
        QRect client = host_->ClientRect();
        // The client size is cut to 16 bits per half: 800x600 gives 800 in the low word and 600 in
        // the high word.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    }
    // Only visible top-level windows are shown here.
    if (host_ && !(style & WS_CHILD) && (style & WS_VISIBLE)) host_->Widget()->show();
    // Reports failure if any handler during creation destroyed the window.
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!host_) return FALSE;
    host_->Destroy(true);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (m_hWnd) return FALSE;
    WindowHost* host = WindowHost::Find(hwnd);
    if (!host || (host->Wnd() && !host->WrapperOwned())) return FALSE;
    host->Attach(this, false);
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    CWnd* item = parent->GetDlgItem(static_cast<int>(id));
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

// Hands the window to a new host-owned CWnd, so it keeps a wrapper for FromHandle and for
// messages, while this object goes free. The handle is read before Detach, which unbinds this
// object.
HWND CWnd::UnsubclassWindow() {
    if (!host_) return nullptr;
    HWND hwnd = m_hWnd;
    WindowHost* host = host_;
    host->Detach();
    CWnd* wrapper = new CWnd;
    host->Attach(wrapper, true);
    return hwnd;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A message that no map entry takes gets the default handling.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // WM_COMMAND and WM_NOTIFY use their own routing; a handled command always yields 1, and a
    // notification yields what its handler stored.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *result = r;
        return TRUE;
    }
    // Range entries cover message..messageLast. Command, notify and reflected entries
    // (WM_REFLECT_BASE and above) are left out here because only OnCommand, OnNotify and
    // ReflectChildNotify may dispatch them.
    const ui::MessageMapEntry* entry = GetMessageMap()->Find([message](const ui::MessageMapEntry& e) {
        return message >= e.message && message <= e.messageLast && e.message != WM_COMMAND && e.message != WM_NOTIFY &&
               e.message < WM_REFLECT_BASE;
    });
    if (!entry) return FALSE;
    *result = entry->call(*this, message, wParam, lParam, nullptr);
    return TRUE;
}

LRESULT CWnd::Default() {
    // Frames nest when a handler sends another message. The innermost frame that belongs to this
    // window is replayed, and 0 comes back when no message of this window is in flight.
    for (ui::detail::MessageFrame* f = ui::detail::CurrentFrame(); f; f = f->outer)
        if (f->wnd == this) return DefWindowProc(f->msg.message, f->msg.wParam, f->msg.lParam);
    return 0;
}

const MSG* CWnd::GetCurrentMessage() const {
    for (ui::detail::MessageFrame* f = ui::detail::CurrentFrame(); f; f = f->outer)
        if (f->wnd == this) return &f->msg;
    return nullptr;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ui::detail::MessageFrame* frame = ui::detail::CurrentFrame();
    // The Qt default of the innermost frame runs only if that frame is for this window and this
    // message, and at most once, so a handler that calls Default twice does not run it again.
    if (frame && frame->wnd == this && frame->msg.message == message && frame->qtDefault && !frame->defaultDone) {
        frame->defaultDone = true;
        return frame->qtDefault();
    }
    if (!host_) return 0;
    LRESULT classResult = 0;
    // Handling specific to the window class takes precedence over the general cases below.
    if (host_->ClassMessage(message, wParam, lParam, &classResult)) return classResult;
    switch (message) {
        case WM_CLOSE:
            // Closing a dialog acts as a click on its Cancel button, with the button's handle or
            // null if there is none; any other window is destroyed.
            if (host_->Kind() == ui::detail::WindowKind::Dialog) {
                CWnd* cancel = GetDlgItem(IDCANCEL);
                SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
            } else {
                DestroyWindow();
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system-command code are reserved, so they are masked off
            // before the match.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(WM_CLOSE); break;
                case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
                case SC_MAXIMIZE: ShowWindow(SW_MAXIMIZE); break;
                case SC_RESTORE: ShowWindow(SW_RESTORE); break;
                case SC_MOVE: ui::detail::StartWindowDrag(host_); break;
                default: break;
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            if (wParam == static_cast<WPARAM>(HTCAPTION)) ui::detail::StartWindowDrag(host_);
            return 0;
        case WM_SETCURSOR:
            // A child lets its parent choose the cursor first; a top-level window reports that it
            // set none.
            if (!host_->IsTopLevel())
                if (CWnd* parent = GetParent())
                    if (parent->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
            return FALSE;
        case WM_MOUSEWHEEL:
            // A child passes the wheel to its parent and returns the parent's answer.
            if (!host_->IsTopLevel())
                if (CWnd* parent = GetParent()) return parent->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, so nothing more is erased by default.
            return 1;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(host_->FontHandle());
        case WM_SETFONT:
            host_->Widget()->setFont(ui::FontOf(reinterpret_cast<HFONT>(wParam)));
            host_->FontChanged();
            // A nonzero lParam asks for a redraw after the font change.
            if (lParam) host_->Widget()->update();
            return 0;
        case WM_DEVICECHANGE:
        case WM_POWERBROADCAST:
            // Device and power broadcasts are always accepted.
            return TRUE;
        default:
            return 0;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (auto control = reinterpret_cast<HWND>(lParam)) {
        CWnd* child = FromHandle(control);
        LRESULT r = 0;
        // The sending control gets the first chance through reflection. The child != this test
        // keeps a window from reflecting its own commands back to itself.
        if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    }
    if (OnCmdMsg(id, code, wParam, lParam)) return TRUE;
    // Commands no window takes reach the application object.
    if (host_ && host_->IsTopLevel())
        if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(id, code, wParam, lParam);
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A notification without a header is never handled.
    if (!header) return FALSE;
    if (header->hwndFrom) {
        CWnd* child = FromHandle(header->hwndFrom);
        if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    }
    for (const ui::MessageMap* map = GetMessageMap(); map; map = map->Base())
        for (const ui::MessageMapEntry& e : map->Entries()) {
            if (e.message != WM_NOTIFY || e.code != header->code || header->idFrom < e.idFirst ||
                header->idFrom > e.idLast)
                continue;
            // The handler gets idFrom as its wParam and writes its answer into `result`.
            LRESULT handled = e.call(*this, WM_NOTIFY, header->idFrom, lParam, result);
            if (!e.ex || handled) return TRUE;
        }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Handles a message that the parent forwarded to this control. WM_DRAWITEM always goes to DrawItem
// and counts as handled. Any other message is looked up as WM_REFLECT_BASE plus its number, and
// command and notify entries must also match the notification code.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT scratch = 0;
    if (!result) result = &scratch;
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    UINT code = 0;
    UINT reflected = WM_REFLECT_BASE + message;
    bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    if (message == WM_COMMAND) code = HIWORD(wParam);
    if (message == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
    // All the control-colour messages fold into one reflected WM_CTLCOLOR entry.
    if (ctlColor) reflected = WM_REFLECT_BASE + WM_CTLCOLOR;
    for (const ui::MessageMap* map = GetMessageMap(); map; map = map->Base())
        for (const ui::MessageMapEntry& e : map->Entries()) {
            if (e.message != reflected) continue;
            if ((message == WM_COMMAND || message == WM_NOTIFY) && e.code != code) continue;
            if (ctlColor) {
                // The lParam becomes the colour kind, message - WM_CTLCOLORMSGBOX, which is 0 for
                // WM_CTLCOLORMSGBOX itself. A null brush means the control leaves colouring to its
                // parent.
                LRESULT brush = e.call(*this, reflected, wParam, message - WM_CTLCOLORMSGBOX, result);
                if (!brush) return FALSE;
                *result = brush;
                return TRUE;
            }
            LRESULT r = e.call(*this, reflected, wParam, lParam, result);
            // A reflected command or notify counts as handled for plain entries, or for `ex`
            // entries when they return nonzero.
            if (message == WM_COMMAND || message == WM_NOTIFY) return e.ex ? r != 0 : TRUE;
            *result = r;
            return TRUE;
        }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes through the global SendMessageA, so calls from other threads are marshalled onto the UI
    // thread.
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    if (!host_) return;
    // Handles are collected first, and each one is looked up again before use, because a handler
    // may create or destroy children while the loop runs. Owned top-level windows among the
    // children are skipped.
    std::vector<HWND> children;
    for (QObject* child : host_->Widget()->children())
        if (WindowHost* h = child->isWidgetType() ? WindowHost::FromWidget(static_cast<QWidget*>(child)) : nullptr)
            if (!h->Widget()->isWindow()) children.push_back(h->Handle());
    for (HWND hwnd : children)
        if (CWnd* child = FromHandle(hwnd)) {
            child->SendMessage(message, wParam, lParam);
            if (deep)
                if (CWnd* again = FromHandle(hwnd)) again->SendMessageToDescendants(message, wParam, lParam, deep);
        }
}

// ---- state -----------------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int command) {
    if (!host_) return FALSE;
    QWidget* w = host_->Widget();
    // The return value is the earlier visibility of the widget itself (not hidden), whatever the
    // state of its ancestors.
    BOOL wasVisible = !w->isHidden();
    switch (command) {
        case SW_HIDE: w->hide(); break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            // Minimising, maximising and restoring apply only to top-level windows; a child is
            // just shown.
            if (w->isWindow())
                w->showMinimized();
            else
                w->show();
            break;
        case SW_SHOWMAXIMIZED:
            if (w->isWindow())
                w->showMaximized();
            else
                w->show();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (w->isWindow())
                w->showNormal();
            else
                w->show();
            break;
        default:
            w->show();
            // Every other command shows the window, and only SW_SHOW also activates a top-level
            // window.
            if (w->isWindow() && command == SW_SHOW) w->activateWindow();
            break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return host_ && host_->Widget()->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!host_) return FALSE;
    // Returns the earlier disabled state, and keeps the stored WS_DISABLED bit in step with the
    // widget.
    BOOL wasDisabled = !host_->Widget()->isEnabled();
    host_->Widget()->setEnabled(enable);
    if (enable)
        host_->windowStyle &= ~WS_DISABLED;
    else
        host_->windowStyle |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return host_ && host_->Widget()->isEnabled();
}

BOOL CWnd::IsIconic() const {
    return host_ && host_->Widget()->isWindow() && host_->Widget()->isMinimized();
}

BOOL CWnd::IsZoomed() const {
    return host_ && host_->Widget()->isWindow() && host_->Widget()->isMaximized();
}

void CWnd::SetWindowText(LPCSTR text) {
    if (host_) host_->SetText(text ? text : "");
}

int CWnd::GetWindowText(LPSTR buffer, int size) const {
    // Copies at most size-1 bytes and always ends with a terminator: "Hello" into a 4-byte buffer
    // gives "Hel" and returns 3. A null buffer or a size of zero or less writes nothing.
    if (!buffer || size <= 0) return 0;
    std::string text = GetWindowTextString();
    int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

void CWnd::GetWindowText(std::string& text) const {
    text = GetWindowTextString();
}

std::string CWnd::GetWindowTextString() const {
    return host_ ? host_->Text() : std::string();
}

int CWnd::GetWindowTextLength() const {
    // The length is in bytes of the stored text.
    return static_cast<int>(GetWindowTextString().size());
}

DWORD CWnd::GetStyle() const {
    if (!host_) return 0;
    // WS_VISIBLE and WS_DISABLED come from the live widget, not from the stored style, so these
    // two bits are always current.
    DWORD style = host_->windowStyle & ~(WS_VISIBLE | WS_DISABLED);
    if (!host_->Widget()->isHidden()) style |= WS_VISIBLE;
    if (!host_->Widget()->isEnabled()) style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const {
    return host_ ? host_->windowExStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    if (!host_) return FALSE;
    DWORD old = GetStyle();
    // The change is measured against the live style. An unchanged result returns FALSE and touches
    // nothing, and the trailing flags argument is ignored.
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    host_->windowStyle = style;
    QWidget* w = host_->Widget();
    // The frame flags are rebuilt only for a top-level window whose caption, system-menu or box
    // bits changed; ApplyStyle gets the old style so it can compare.
    if (w->isWindow() && ((style ^ old) & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        ui::detail::ApplyFrameFlags(w, style);
    host_->ApplyStyle(old);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    if (!host_) return FALSE;
    DWORD old = host_->windowExStyle;
    // Extended styles are only stored here; the return value says whether they changed.
    host_->windowExStyle = (old & ~remove) | add;
    return old != host_->windowExStyle;
}

int CWnd::GetDlgCtrlID() const {
    return host_ ? host_->id : 0;
}

int CWnd::SetDlgCtrlID(int id) {
    if (!host_) return 0;
    int old = host_->id;
    host_->id = id;
    return old;
}

// ---- family ----------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const {
    if (!host_) return nullptr;
    // For an owned top-level window the parent widget is its owner, so that owner comes back. A
    // parent that is being destroyed gives null.
    WindowHost* parent = WindowHost::Enclosing(host_->Widget()->parentWidget());
    return parent && !parent->Destroyed() ? parent->Wnd() : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    if (!host_) return nullptr;
    // For a top-level window this is the window itself.
    WindowHost* top = WindowHost::FromWidget(host_->Widget()->window());
    return top ? top->Wnd() : nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!host_) return nullptr;
    std::vector<WindowHost*> matches;
    // Only direct, live, non-top-level children count. Among duplicate ids the earliest created
    // one wins: of two controls with id 1001 created fifth and ninth, the fifth is returned.
    for (QObject* child : host_->Widget()->children())
        if (WindowHost* h = child->isWidgetType() ? WindowHost::FromWidget(static_cast<QWidget*>(child)) : nullptr)
            if (!h->Destroyed() && !h->Widget()->isWindow() && h->id == id) matches.push_back(h);
    if (matches.empty()) return nullptr;
    WindowHost* first = *std::min_element(matches.begin(), matches.end(),
                                          [](WindowHost* a, WindowHost* b) { return a->creationOrder < b->creationOrder; });
    return first->Wnd();
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
    CWnd* item = GetDlgItem(id);
    text = item ? item->GetWindowTextString() : std::string();
    return static_cast<int>(text.size());
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (CWnd* item = GetDlgItem(id))
        if (auto* button = qobject_cast<QAbstractButton*>(item->GetWidget())) button->setChecked(check == BST_CHECKED);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    if (CWnd* item = GetDlgItem(id))
        if (auto* button = qobject_cast<QAbstractButton*>(item->GetWidget()))
            return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    // A missing or non-button item reads as unchecked, and an indeterminate state is never
    // reported.
    return BST_UNCHECKED;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    if (!host_ || !wnd || !wnd->host_) return FALSE;
    // The walk starts at the parent of `wnd`, so a window is not its own child, and it stops at
    // the first top-level widget, so owned windows are not children of their owner.
    for (QWidget* w = wnd->host_->Widget()->parentWidget(); w; w = w->parentWidget()) {
        if (w == host_->Widget()) return TRUE;
        if (w->isWindow()) break;
    }
    return FALSE;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    if (!host_) return nullptr;
    std::vector<WindowHost*> items;
    for (QObject* child : host_->Widget()->children())
        if (WindowHost* h = child->isWidgetType() ? WindowHost::FromWidget(static_cast<QWidget*>(child)) : nullptr)
            if (!h->Destroyed() && !h->Widget()->isWindow()) items.push_back(h);
    // Creation order stands for tab order.
    std::sort(items.begin(), items.end(), [](WindowHost* a, WindowHost* b) { return a->creationOrder < b->creationOrder; });
    auto eligible = [](WindowHost* h) {
        // Visibility is checked against the parent, so the items of a dialog that is not shown yet
        // still count.
        return (h->windowStyle & WS_TABSTOP) && h->Widget()->isVisibleTo(h->Widget()->parentWidget()) && h->Widget()->isEnabled();
    };
    if (items.empty()) return nullptr;
    auto at = std::find_if(items.begin(), items.end(), [control](WindowHost* h) { return control && h->Wnd() == control; });
    // With an unknown or null control, a forward search starts at the last index so its first step
    // wraps to index 0, and a backward search starts at 0 so its first step lands on the last
    // item.
    std::size_t start = at == items.end() ? (previous ? 0 : items.size() - 1) : static_cast<std::size_t>(at - items.begin());
    // Each item is tried at most once, and the control itself comes last. Example: four items,
    // control at 1, searching back, tries 2? no: tries 0, 3, 2 and then 1, so a lone eligible
    // control returns itself.
    for (std::size_t step = 1; step <= items.size(); ++step) {
        std::size_t i = previous ? (start + items.size() - step) % items.size() : (start + step) % items.size();
        if (eligible(items[i])) return items[i]->Wnd();
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT) const {
    // No relation lookup is done; it always gives null.
    return nullptr;
}

// ---- geometry --------------------------------------------------------------------------------

void CWnd::GetClientRect(LPRECT rect) const {
    if (!rect) return;
    *rect = host_ ? ui::ToRect(host_->ClientRect()) : RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!rect) return;
    if (!host_) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    QWidget* w = host_->Widget();
    // A top-level window reports its frame, decorations included; a child reports its screen
    // origin with its own size.
    if (w->isWindow()) {
        *rect = ui::ToRect(w->frameGeometry());
        return;
    }
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    *rect = ui::ToRect(QRect(origin, w->size()));
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (!point || !host_) return;
    QPoint g = host_->Widget()->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{g.x(), g.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const {
    if (!rect) return;
    // Only the two corners are mapped; each one moves through ClientToScreen.
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (!point || !host_) return;
    QPoint c = host_->Widget()->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{c.x(), c.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const {
    if (!rect) return;
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    // A null `to` leaves the rectangle in screen coordinates.
    ClientToScreen(rect);
    if (to) to->ScreenToClient(rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    if (!host_) return;
    QWidget* w = host_->Widget();
    // For a top-level window Qt's move places the frame while resize sets the client size, so x
    // and y include the frame and width and height do not. The repaint flag is ignored.
    if (w->isWindow()) {
        w->move(x, y);
        w->resize(width, height);
    } else {
        w->setGeometry(x, y, width, height);
    }
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!host_) return FALSE;
    QWidget* w = host_->Widget();
    if (!(flags & SWP_NOMOVE)) w->move(x, y);
    if (!(flags & SWP_NOSIZE)) w->resize(cx, cy);
    // Only a null insertAfter changes the z-order, by raising the window; any other value is
    // ignored.
    if (!(flags & SWP_NOZORDER) && insertAfter == nullptr) w->raise();
    if (flags & SWP_SHOWWINDOW) w->show();
    // Hiding is applied after showing, so a call with both flags leaves the window hidden.
    if (flags & SWP_HIDEWINDOW) w->hide();
    return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!host_) return;
    QWidget* w = host_->Widget();
    QRect area;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    // The window centres on its owner while the owner is visible, and otherwise on the available
    // area of its screen or of the primary screen.
    if (owner && owner->host_ && owner->host_->Widget()->isVisible()) {
        QWidget* o = owner->host_->Widget();
        area = o->isWindow() ? o->frameGeometry() : QRect(o->mapToGlobal(QPoint(0, 0)), o->size());
    } else if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
    // QRect::center rounds down because the right edge is inclusive, and the +1 evens that out: on
    // 1920x1080 the centre is (959, 539), so a 400x300 window goes to (760, 390).
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2) + QPoint(1, 1);
    if (w->isWindow())
        w->move(topLeft);
    else
        w->move(w->parentWidget()->mapFromGlobal(topLeft));
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
    if (!host_) return 0;
    QRegion* r = ui::RegionOf(region);
    // A null or unknown region clears the mask, and the call then still returns 1.
    if (r)
        host_->Widget()->setMask(*r);
    else
        host_->Widget()->clearMask();
    if (redraw) host_->Widget()->update();
    return 1;
}

int CWnd::GetWindowRgn(HRGN region) const {
    QRegion* r = ui::RegionOf(region);
    if (!host_ || !r || host_->Widget()->mask().isEmpty()) return 0;  // ERROR: no region
    *r = host_->Widget()->mask();
    // Returns 2 for a mask that is one rectangle and 3 for a more complex one.
    return r->rectCount() == 1 ? 2 : 3;
}

// ---- painting --------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL) {
    if (!host_) return;
    // The overlay is cleared with an empty rectangle before the whole widget is scheduled for a
    // repaint; the erase flag is ignored.
    host_->ClearOverlay(QRect());
    host_->Widget()->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    if (!host_) return;
    if (!rect) {
        Invalidate(erase);
        return;
    }
    host_->ClearOverlay(ToQ(*rect));
    host_->Widget()->update(ToQ(*rect));
}

void CWnd::UpdateWindow() {
    // Painting at once is skipped for a hidden widget and while a paint session for the widget is
    // open.
    if (host_ && host_->Widget()->isVisible() && !ui::detail::PaintSession::For(host_->Widget()))
        host_->Widget()->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    if (!host_) return FALSE;
    QWidget* w = host_->Widget();
    // A usable region takes precedence, then the rectangle, then the whole widget.
    QRegion area = region && ui::RegionOf(*region) ? *ui::RegionOf(*region) : rect ? QRegion(ToQ(*rect)) : QRegion(w->rect());
    if (flags & RDW_INVALIDATE) {
        for (const QRect& r : area) host_->ClearOverlay(r);
        w->update(area);
    }
    // The immediate repaint follows the same rule as UpdateWindow.
    if ((flags & RDW_UPDATENOW) && w->isVisible() && !ui::detail::PaintSession::For(w)) w->repaint(area);
    return TRUE;
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT) {
    if (!host_) return;
    // The clip rectangle is ignored.
    if (scrollRect)
        host_->Widget()->scroll(dx, dy, ToQ(*scrollRect));
    else
        host_->Widget()->scroll(dx, dy);
}

CDC* CWnd::GetDC() {
    if (!host_) return nullptr;
    // Every call allocates a new client DC, which ReleaseDC deletes, so each GetDC needs a
    // matching ReleaseDC. GetWindowDC hands out the same kind.
    return new CClientDC(this);
}

CDC* CWnd::GetWindowDC() {
    return GetDC();
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    delete dc;
    return 1;
}

CFont* CWnd::GetFont() const {
    if (!host_) return nullptr;
    return CFont::FromHandle(host_->FontHandle());
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    if (!host_ || !font) return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), redraw);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    if (!host_) return nullptr;
    // The handle goes into its slot, and the Qt icon is rebuilt from both slots, skipping any
    // without an image. The earlier handle of that slot is returned.
    HICON& slot = bigIcon ? host_->bigIcon : host_->smallIcon;
    HICON previous = slot;
    slot = icon;
    QIcon qicon;
    for (HICON h : {host_->bigIcon, host_->smallIcon}) {
        QImage image = ui::IconImage(h);
        if (!image.isNull()) qicon.addPixmap(QPixmap::fromImage(image));
    }
    host_->Widget()->setWindowIcon(qicon);
    return previous;
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    return host_ ? (bigIcon ? host_->bigIcon : host_->smallIcon) : nullptr;
}

// ---- input -----------------------------------------------------------------------------------

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (host_) host_->Widget()->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    // Without a QApplication there is no focus widget to ask, so this is null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    WindowHost* host = WindowHost::Enclosing(QApplication::focusWidget());
    return host && !host->Destroyed() ? host->Wnd() : nullptr;
}

CWnd* CWnd::SetCapture() {
    CWnd* previous = GetCapture();
    if (host_) host_->Widget()->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture() {
    WindowHost* host = WindowHost::Enclosing(QWidget::mouseGrabber());
    return host && !host->Destroyed() ? host->Wnd() : nullptr;
}

CWnd* CWnd::GetActiveWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    WindowHost* host = WindowHost::FromWidget(QApplication::activeWindow());
    return host && !host->Destroyed() ? host->Wnd() : nullptr;
}

// ---- timers ----------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (!host_) return 0;
    // A new timer with the same id replaces the old one.
    KillTimer(id);
    HWND hwnd = m_hWnd;
    ui::Clock& clock = ui::CurrentClock();
    // The interval is at least 10 ms, so 0 becomes 10. The callback captures the handle and id
    // rather than this object, and looks both up on every tick, so a tick after the window is
    // destroyed or the timer is killed does nothing.
    int token = clock.Start(std::max<UINT>(elapse, 10), [hwnd, id] {
        WindowHost* host = WindowHost::Find(hwnd);
        if (!host) return;
        auto it = host->timers.find(id);
        if (it == host->timers.end()) return;
        if (it->second.proc)
            it->second.proc(hwnd, WM_TIMER, id, GetTickCount());
        else
            host->Send(WM_TIMER, id, 0);
    });
    // The clock is stored with the token so that KillTimer stops the timer on the clock that
    // started it.
    host_->timers[id] = ui::detail::TimerEntry{token, &clock, proc};
    return id ? id : 1;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!host_) return FALSE;
    auto it = host_->timers.find(id);
    if (it == host_->timers.end()) return FALSE;
    it->second.clock->Stop(it->second.token);
    host_->timers.erase(it);
    return TRUE;
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // Without a caption the application name is used.
    std::string title = caption ? caption : ui::ApplicationName();
    return ::MessageBoxA(m_hWnd, text, title.c_str(), type);
}

// ---- default handlers ----------------------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The default handlers replay the current message through Default, so a handler that calls the
// base class gets the standard behaviour of that message.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) { return static_cast<UINT>(Default()); }

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // The control gets the first chance to colour itself, and its colour kind is turned back into
    // the matching WM_CTLCOLOR* message. A control that gives no brush falls back to Default.
    if (wnd && wnd != this) {
        LRESULT result = 0;
        if (wnd->OnChildNotify(WM_CTLCOLORMSGBOX + ctlColor, reinterpret_cast<WPARAM>(dc ? dc->GetSafeHdc() : nullptr),
                               reinterpret_cast<LPARAM>(wnd->m_hWnd), &result))
            return reinterpret_cast<HBRUSH>(result);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (item)
        if (CWnd* child = FromHandle(item->hwndItem); child && child != this) {
            LRESULT result = 0;
            child->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item), &result);
            return;
        }
    Default();
}

// ---- handle functions ----------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) {
    return ui::detail::IsLiveHandle(hwnd);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Off the UI thread the call is posted as a closure, and the caller blocks on a future until
    // the UI thread answers. A dead handle or a failed post gives 0 at once.
    if (!OnUiThread()) {
        // Another thread waits for the UI thread to handle it.
        if (!ui::detail::IsLiveHandle(hwnd)) return 0;
        auto answer = std::make_shared<std::promise<LRESULT>>();
        std::future<LRESULT> result = answer->get_future();
        if (!ui::detail::PostToUiThread([=] {
                // The host is looked up again on the UI thread, because the window may be gone by
                // the time the closure runs.
                WindowHost* host = WindowHost::Find(hwnd);
                answer->set_value(host ? host->Send(message, wParam, lParam) : 0);
            }))
            return 0;
        return result.get();
    }
    WindowHost* host = WindowHost::Find(hwnd);
    return host ? host->Send(message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::detail::PostToWindow(hwnd, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id) {
    CWnd* wnd = CWnd::FromHandle(dialog);
    CWnd* item = wnd ? wnd->GetDlgItem(id) : nullptr;
    return item ? item->m_hWnd : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    // A structure whose cbSize is wrong is refused.
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    WindowHost* host = WindowHost::Find(track->hwndTrack);
    if (!host) return FALSE;
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = host->trackFlags;
        track->dwHoverTime = host->hoverTime;
        return TRUE;
    }
    DWORD flags = track->dwFlags & (TME_HOVER | TME_LEAVE);
    // Cancelling clears only the hover and leave bits named in the request.
    if (track->dwFlags & TME_CANCEL) {
        host->trackFlags &= ~flags;
        return TRUE;
    }
    // While the mouse is outside, nothing is armed, hover requests included.
    if (!host->mouseInside) {
        // The mouse is not over the window: a leave request is answered at once.
        if (flags & TME_LEAVE) PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    host->trackFlags |= flags;
    if (flags & TME_HOVER) {
        // HOVER_DEFAULT becomes 400 ms, and 0 becomes 1 ms.
        host->hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : std::max<DWORD>(track->dwHoverTime, 1);
        host->ArmHover();
    }
    return TRUE;
}

BOOL ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return TRUE;
}

SHORT GetKeyState(int key) {
    Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (key) {
        case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
        case VK_CONTROL: down = mods & Qt::ControlModifier; break;
        case VK_MENU: down = mods & Qt::AltModifier; break;
        case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
        case VK_RBUTTON: down = buttons & Qt::RightButton; break;
        default: break;
    }
    // Only the high "down" bit is ever set, and only for Shift, Control, Alt and the left and
    // right buttons; toggle state is never reported, and every other key reads as up.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int key) {
    // Reads the same Qt state snapshot as GetKeyState.
    return GetKeyState(key);
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

DWORD GetMessagePos() {
    QPoint p = ui::detail::g_lastMouseGlobal;
    // Each coordinate is cut to 16 bits, so a negative x of -10 is stored as 0xFFF6.
    return MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}

void PostQuitMessage(int exitCode) {
    // The quit request is noted before the event loop is told to exit with the code.
    ui::detail::AskQuit();
    QCoreApplication::exit(exitCode);
}
