/*
 * Gives each hosted Qt widget a numeric HWND kept in a locked global table, and turns Qt events
 * into Windows messages sent to the attached CWnd's WindowProc. Each Dispatch pushes a
 * thread-local MessageFrame that carries the Qt default behaviour, so a handler decides whether
 * Qt's own processing runs. Posted messages and calls travel as events to one Dispatcher object on
 * the UI thread, and a handle is resolved only when its message is delivered. Painting nests
 * PaintSessions that share one lazily begun painter per widget. Destroy sends WM_DESTROY down the
 * tree and WM_NCDESTROY back up, retires the handle and releases the wrapper. PreTranslateInput
 * offers input to the wrapper chain first, and window dragging is handled here too.
 */
#include "platform/ui/WindowHost.h"

#include "platform/ThreadOrder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui::detail {

// ---- handles ---------------------------------------------------------------------------

namespace {

// Guards g_handles and g_nextHandle; every lookup takes it, since posting can reach the table from
// threads other than the UI one.
std::mutex g_handleLock;
std::unordered_map<HWND, WindowHost*> g_handles;
// Handles start at 0x10000 and step by 4 and only ever grow, so a retired handle is never handed
// to a later window and a stale one cannot resolve to it.
std::uintptr_t g_nextHandle = 0x10000;

HWND NewHandle(WindowHost* host) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    HWND hwnd = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    g_handles[hwnd] = host;
    return hwnd;
}

// Once erased, Find, IsLiveHandle and PostToWindow all fail for the handle, and queued messages
// addressed to it are dropped on delivery.
void RetireHandle(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    g_handles.erase(hwnd);
}

// The top of this thread's stack of messages being dispatched; Dispatch pushes a frame and its
// Restore guard pops it on every exit.
thread_local MessageFrame* g_frame = nullptr;

// Posted messages travel as events to one object of the UI thread; the handle is looked
// up when the message is delivered, so a message to a window destroyed meanwhile is
// dropped.
class PostedMessage : public QEvent {
public:
    // The event type is registered once, on the first call, and every later call returns that same
    // type.
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    PostedMessage(HWND h, UINT m, WPARAM wp, LPARAM lp) : QEvent(EventType()), hwnd(h), message(m), w(wp), l(lp) {}
    HWND hwnd;
    UINT message;
    WPARAM w;
    LPARAM l;
};

// A call the UI thread makes when it comes to it.
class PostedCall : public QEvent {
public:
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit PostedCall(std::function<void()> c) : QEvent(EventType()), call(std::move(c)) {}
    std::function<void()> call;
};

// Consumes both posted kinds itself; a message whose handle no longer resolves is swallowed, still
// returning true, rather than passed on.
class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == PostedMessage::EventType()) {
            auto* m = static_cast<PostedMessage*>(e);
            if (WindowHost* host = WindowHost::Find(m->hwnd)) host->Send(m->message, m->w, m->l);
            return true;
        }
        if (e->type() == PostedCall::EventType()) {
            static_cast<PostedCall*>(e)->call();
            return true;
        }
        return QObject::event(e);
    }
};

// Created once, on first use, and moved to the application's thread when an application exists at
// that moment, so events posted from any thread are handled there; the WindowHost constructor
// calls this to fix it early.
Dispatcher* TheDispatcher() {
    static Dispatcher* dispatcher = [] {
        auto* d = new Dispatcher;
        if (QCoreApplication::instance()) d->moveToThread(QCoreApplication::instance()->thread());
        return d;
    }();
    return dispatcher;
}

// Every post to the UI thread goes through here; Application::notify takes the event over
// (platform/ThreadOrder.h) before anything of it is read.
void Post(QEvent* e) {
    // HandOver runs first because, once postEvent returns, the event belongs to Qt and may already
    // have been delivered and deleted on the UI thread.
    platform::HandOver(e);
    QCoreApplication::postEvent(TheDispatcher(), e);
}

}  // namespace

// Fails without an application or for a handle not in the table; the check is only early, and the
// handle is looked up again when the message is delivered.
bool PostToWindow(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (!QCoreApplication::instance()) return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_handleLock);
        auto it = g_handles.find(hwnd);
        if (it == g_handles.end()) return FALSE;
    }
    Post(new PostedMessage(hwnd, message, w, l));
    return TRUE;
}

// The call runs later on the UI thread inside Dispatcher::event; without an application it is
// never run and false comes back.
bool PostToUiThread(std::function<void()> call) {
    if (!QCoreApplication::instance()) return false;
    Post(new PostedCall(std::move(call)));
    return true;
}

// An event of type None reaches QObject::event on the dispatcher and does nothing; its only effect
// is that a waiting event loop wakes and runs.
void WakeEventLoop() {
    if (QCoreApplication::instance()) Post(new QEvent(QEvent::None));
}

// True while the handle is still in the table, whatever the host's destroyed flag says.
bool IsLiveHandle(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    return g_handles.count(hwnd) != 0;
}

MessageFrame* CurrentFrame() {
    return g_frame;
}

// ---- paint sessions --------------------------------------------------------------------

namespace {
// A stack of the live sessions linked through outer_; sessions nest, so they end in the reverse
// order of their creation.
PaintSession* g_innermostPaint = nullptr;
}

PaintSession::PaintSession(QWidget* widget, const QRegion& region)
    : widget_(widget), region_(region), outer_(g_innermostPaint) {
    g_innermostPaint = this;
}

PaintSession::~PaintSession() {
    EndPainter();
    g_innermostPaint = outer_;
}

// The painter begins on the first request; when begin fails the optional is cleared and null
// returned, so a later call tries again.
QPainter* PaintSession::Painter() {
    if (!painter_) {
        painter_.emplace();
        if (!painter_->begin(widget_)) {
            painter_.reset();
            return nullptr;
        }
    }
    return &*painter_;
}

// Qt allows one active painter per widget, so this must run before Qt's own paint code begins a
// painter of its own.
void PaintSession::EndPainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

// The search starts at the innermost session, so a nested session on the same widget wins over an
// outer one.
PaintSession* PaintSession::For(const QWidget* widget) {
    for (PaintSession* s = g_innermostPaint; s; s = s->outer_)
        if (s->widget_ == widget) return s;
    return nullptr;
}

// ---- the record --------------------------------------------------------------------------

WindowHost::WindowHost(QWidget* widget, WindowKind kind) : widget_(widget), kind_(kind) {
    // A running count fixes each host's rank, which All uses because the unordered_map keeps no
    // order.
    static int created = 0;
    creationOrder = ++created;
    handle_ = NewHandle(this);
    // Without mouse tracking Qt delivers moves only while a button is held; with it, WM_MOUSEMOVE
    // and hover tracking work with no button down.
    widget_->setMouseTracking(true);
    TheDispatcher();
}

// A widget deleted without an explicit Destroy still sends WM_DESTROY and WM_NCDESTROY from here;
// the cached font handle is freed last.
WindowHost::~WindowHost() {
    if (!destroyed_) WidgetGone();
    if (fontHandle_) ::DeleteObject(fontHandle_);
}

// Null for an unknown handle and for a host already marked destroyed, even while its handle is
// still in the table.
WindowHost* WindowHost::Find(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_handleLock);
    auto it = g_handles.find(hwnd);
    if (it == g_handles.end() || it->second->destroyed_) return nullptr;
    return it->second;
}

// The hosts are gathered under the lock and then sorted outside it, oldest first, which leaves out
// destroyed ones.
std::vector<WindowHost*> WindowHost::All() {
    std::vector<WindowHost*> all;
    {
        std::lock_guard<std::mutex> lock(g_handleLock);
        for (const auto& [hwnd, host] : g_handles)
            if (!host->destroyed_) all.push_back(host);
    }
    std::sort(all.begin(), all.end(), [](WindowHost* a, WindowHost* b) { return a->creationOrder < b->creationOrder; });
    return all;
}

// Non-null only for widgets whose complete object also derives from WindowHost.
WindowHost* WindowHost::FromWidget(const QWidget* widget) {
    return widget ? dynamic_cast<WindowHost*>(const_cast<QWidget*>(widget)) : nullptr;
}

// Checks the widget itself first, then each ancestor, and returns the nearest host found.
WindowHost* WindowHost::Enclosing(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (WindowHost* h = FromWidget(w)) return h;
    return nullptr;
}

// The old wrapper is unlinked before the new one takes the handle, and it is deleted last and only
// when this host owned it. Attaching the wrapper already attached keeps it and just updates the
// ownership flag.
void WindowHost::Attach(CWnd* wnd, bool owned) {
    CWnd* old = wnd_;
    bool oldOwned = ownedWrapper_;
    if (old && old != wnd) {
        old->m_hWnd = nullptr;
        old->host_ = nullptr;
    }
    wnd_ = wnd;
    ownedWrapper_ = owned;
    if (wnd) {
        wnd->m_hWnd = handle_;
        wnd->host_ = this;
    }
    if (old && old != wnd && oldOwned) delete old;
}

// Hands back the wrapper unlinked and never deletes it, whatever the ownership was; the caller
// then answers for it.
CWnd* WindowHost::Detach() {
    CWnd* old = wnd_;
    if (old) {
        old->m_hWnd = nullptr;
        old->host_ = nullptr;
    }
    wnd_ = nullptr;
    ownedWrapper_ = false;
    return old;
}

std::string WindowHost::Text() const {
    return widget_->windowTitle().toStdString();
}

void WindowHost::SetText(const std::string& text) {
    widget_->setWindowTitle(QString::fromStdString(text));
}

// Only bits that differ between oldStyle and windowStyle act, so a call with WS_VISIBLE unchanged
// never calls setVisible.
void WindowHost::ApplyStyle(DWORD oldStyle) {
    if ((windowStyle ^ oldStyle) & WS_DISABLED) widget_->setEnabled(!(windowStyle & WS_DISABLED));
    if ((windowStyle ^ oldStyle) & WS_VISIBLE) widget_->setVisible(windowStyle & WS_VISIBLE);
}

bool WindowHost::IsOwnerDraw() const {
    return kind_ == WindowKind::Button && (windowStyle & BS_TYPEMASK) == BS_OWNERDRAW;
}

bool WindowHost::IsTopLevel() const {
    return widget_->isWindow();
}

// With no Qt default, a message the wrapper leaves to default processing yields 0.
LRESULT WindowHost::Send(UINT message, WPARAM w, LPARAM l) {
    return Dispatch(message, w, l, nullptr);
}

// With no wrapper, or once destroyed, Qt's behaviour still runs directly, or 0 comes back.
// Otherwise the frame makes the message and its Qt default reachable through CurrentFrame() for
// code running inside WindowProc.
LRESULT WindowHost::Dispatch(UINT message, WPARAM w, LPARAM l, std::function<LRESULT()> qtDefault) {
    CWnd* wnd = wnd_;
    if (!wnd || destroyed_) return qtDefault ? qtDefault() : 0;
    MessageFrame frame;
    frame.wnd = wnd;
    // The time is left at 0 and the cursor point is empty in frames built here.
    frame.msg = MSG{handle_, message, w, l, 0, {}};
    frame.qtDefault = std::move(qtDefault);
    frame.outer = g_frame;
    g_frame = &frame;
    struct Restore {
        MessageFrame* outer;
        ~Restore() { g_frame = outer; }
    } restore{frame.outer};
    return wnd->WindowProc(message, w, l);
}

// Top-level windows, and controls with no hosted ancestor, notify nobody; notifications stop once
// the host is destroyed or has no wrapper.
void WindowHost::NotifyParent(UINT code) {
    if (destroyed_ || !wnd_ || IsTopLevel()) return;
    WindowHost* parent = Enclosing(widget_->parentWidget());
    if (!parent) return;
    HWND self = handle_;
    // The control id goes in the low word and the code in the high word, both cut to 16 bits, and
    // lParam carries the sender's handle.
    parent->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(self));
}

// The base class handles no class messages; a false return leaves the message to the normal route.
bool WindowHost::ClassMessage(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

// The client size is packed as 16-bit words, so a width above 65535 would wrap.
void WindowHost::SendSize() {
    QRect client = ClientRect();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
}

// Each timer that has a clock is stopped through its token before the map is emptied.
void WindowHost::StopTimers() {
    for (auto& [id, timer] : timers)
        if (timer.clock) timer.clock->Stop(timer.token);
    timers.clear();
}

void WindowHost::Destroy(bool deleteWidget) {
    if (destroyed_) return;
    // WM_DESTROY goes to the window first, then its children; WM_NCDESTROY the other way.
    Send(WM_DESTROY, 0, 0);
    // The children are collected through QPointer before any of them is touched, because a
    // WM_DESTROY handler may already have deleted some; those are skipped.
    std::vector<QPointer<QWidget>> children;
    for (QObject* child : widget_->children())
        if (child->isWidgetType()) children.emplace_back(static_cast<QWidget*>(child));
    // Each child is destroyed without deleting its widget, because Qt deletes child widgets
    // together with their parent.
    for (const QPointer<QWidget>& child : children)
        if (child)
            if (WindowHost* h = FromWidget(child)) h->Destroy(false);
    StopTimers();
    // Clearing the tracking flags keeps any pending hover timer or a later Leave from posting to
    // the dying window.
    trackFlags = 0;
    Send(WM_NCDESTROY, 0, 0);
    // The flag is set only after WM_NCDESTROY, since Dispatch stops delivering once it is set.
    destroyed_ = true;
    RetireHandle(handle_);
    CWnd* wnd = wnd_;
    bool owned = ownedWrapper_;
    // The wrapper is unlinked before PostNcDestroy, so that call sees no window handle, and an
    // owned wrapper is deleted right after.
    Detach();
    if (wnd) {
        wnd->PostNcDestroy();
        if (owned) delete wnd;
    }
    if (deleteWidget) {
        widget_->hide();
        // Deletion waits for the event loop, so code still on the stack that uses the widget keeps
        // a valid object.
        widget_->deleteLater();
    }
}

void WindowHost::WidgetGone() {
    if (destroyed_) return;
    Destroy(false);
}

// Runs before Qt changes visibility and returns at once when the hidden state already matches the
// request. The style bit is updated before WM_SHOWWINDOW so the handler sees the new state.
void WindowHost::BeforeSetVisible(bool visible) {
    if (destroyed_ || !wnd_) return;
    if (widget_->isHidden() != visible) return;  // no change
    if (visible)
        windowStyle |= WS_VISIBLE;
    else
        windowStyle &= ~WS_VISIBLE;
    // Records whether a top-level window being hidden was the active one; the Hide routing reads
    // this and resets it.
    activeWhenHidden_ = !visible && IsTopLevel() && widget_->isActiveWindow();
    Send(WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

// The image follows the widget's size, at least 1x1. Old contents are copied to the top-left with
// Source mode, so area outside the new size is lost and new area starts transparent.
QImage& WindowHost::Overlay() {
    if (overlay.size() != widget_->size()) {
        QImage sized(widget_->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        sized.fill(Qt::transparent);
        if (!overlay.isNull()) {
            QPainter p(&sized);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, overlay);
        }
        overlay = sized;
    }
    return overlay;
}

void WindowHost::ClearOverlay(const QRect& area) {
    if (overlay.isNull()) return;
    QPainter p(&overlay);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // A null area clears the whole image.
    p.fillRect(area.isNull() ? overlay.rect() : area, Qt::transparent);
}

// Built from the widget's current font on first request and cached until FontChanged frees it.
HFONT WindowHost::FontHandle() {
    if (!fontHandle_) fontHandle_ = CreateFontFromQFont(widget_->font());
    return fontHandle_;
}

void WindowHost::FontChanged() {
    if (fontHandle_) {
        ::DeleteObject(fontHandle_);
        fontHandle_ = nullptr;
    }
}

// Each arming bumps the serial, so only the latest timer acts and earlier ones return. It fires
// once, clearing TME_HOVER, and the message is posted by handle so it is dropped if the window has
// gone. With the widget as context, the timer dies with it.
void WindowHost::ArmHover() {
    int serial = ++hoverSerial;
    HWND hwnd = handle_;
    QTimer::singleShot(static_cast<int>(hoverTime), widget_, [this, serial, hwnd] {
        if (serial != hoverSerial || !(trackFlags & TME_HOVER) || !mouseInside || destroyed_) return;
        trackFlags &= ~TME_HOVER;
        QPoint p = widget_->mapFromGlobal(QCursor::pos());
        // When the cursor has left the widget, the last position seen in a mouse event stands in
        // for it.
        if (!widget_->rect().contains(p)) p = lastMouse;
        PostToWindow(hwnd, WM_MOUSEHOVER, MouseKeyFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()),
                     MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
    });
}

// ---- routing -------------------------------------------------------------------------------

bool WindowHost::Route(QEvent* e, const std::function<bool(QEvent*)>& base) {
    // With no wrapper, or once destroyed, every event goes to Qt unchanged.
    if (destroyed_ || !wnd_) return base(e);
    switch (e->type()) {
        case QEvent::Paint:
            return RoutePaint(static_cast<QPaintEvent*>(e), base);
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return RouteMouse(static_cast<QMouseEvent*>(e), base);
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            QPoint g = we->globalPosition().toPoint();
            // The high word holds the signed vertical delta, 120 for one ordinary notch and -120
            // toward the user, and lParam holds screen coordinates, as for WM_MOUSEWHEEL in
            // Windows.
            WPARAM w = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(we->buttons(), we->modifiers())),
                                  static_cast<WORD>(static_cast<SHORT>(we->angleDelta().y())));
            bool ran = false;
            bool result = false;
            Dispatch(WM_MOUSEWHEEL, w, MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())), [&] {
                ran = true;
                result = base(e);
                return 0;
            });
            // When the handler never asked for the default, the event counts as handled and is
            // accepted, so Qt does not pass it to the parent.
            if (!ran) e->accept();
            return ran ? result : true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return RouteKey(static_cast<QKeyEvent*>(e), base);
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            bool in = e->type() == QEvent::FocusIn;
            bool result = false;
            QPointer<QWidget> guard(widget_);
            Dispatch(in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, [&] {
                result = base(e);
                return 0;
            });
            // The handler may have destroyed the window, and then nothing more is touched; the EN_
            // and CBN_ focus notices follow the focus message.
            if (!guard || destroyed_) return true;
            if (kind_ == WindowKind::Edit) NotifyParent(in ? EN_SETFOCUS : EN_KILLFOCUS);
            if (kind_ == WindowKind::ComboBox) NotifyParent(in ? CBN_SETFOCUS : CBN_KILLFOCUS);
            return result;
        }
        case QEvent::Resize: {
            // Qt lays out first, then the scroll bars are placed, and WM_SIZE comes last with the
            // new client size.
            bool result = base(e);
            LayoutScrollBars();
            SendSize();
            return result;
        }
        case QEvent::Enter:
            mouseInside = true;
            return base(e);
        case QEvent::Leave: {
            mouseInside = false;
            // Leave ends every kind of tracking, but WM_MOUSELEAVE is posted only when TME_LEAVE
            // was asked for.
            bool leave = trackFlags & TME_LEAVE;
            trackFlags = 0;
            if (leave) PostToWindow(handle_, WM_MOUSELEAVE, 0, 0);
            return base(e);
        }
        case QEvent::Close:
            // Qt is kept from closing the window; whether it closes is left to the WM_CLOSE
            // handler.
            e->ignore();
            Send(WM_CLOSE, 0, 0);
            return true;
        case QEvent::FontChange:
            FontChanged();
            return base(e);
        case QEvent::Show:
            // Only shows the program starts reach the preparation, not spontaneous ones from the
            // window system.
            if (!e->spontaneous() && IsTopLevel()) PrepareTopLevelShow(widget_, windowStyle);
            return base(e);
        case QEvent::Hide: {
            bool result = base(e);
            // The recorded activity is consumed and reset here, so it applies to one hide only.
            if (!e->spontaneous() && IsTopLevel()) HandBackActivation(widget_, std::exchange(activeWhenHidden_, false));
            return result;
        }
        case QEvent::WindowActivate:
            if (IsTopLevel()) NoteActivated(widget_);
            return base(e);
        case QEvent::ToolTip:
            // A tooltip tool that shows a tip takes the event; otherwise Qt shows its own.
            if (ShowToolTipFor(this, static_cast<QHelpEvent*>(e)->pos())) return true;
            return base(e);
        default:
            return base(e);
    }
}

bool WindowHost::RoutePaint(QPaintEvent* e, const std::function<bool(QEvent*)>& base) {
    QPointer<QWidget> guard(widget_);
    // The order is erase background, colour query, owner draw or WM_PAINT, then the overlay on
    // top; the session makes one painter available to all of them.
    PaintSession session(widget_, e->region());
    {
        // The DC lives only for the erase message, so it is released before the colour step and
        // the paint begin.
        CDC dc;
        dc.AttachWindow(wnd_);
        Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    }
    if (!guard || destroyed_) return true;
    // Plain windows, dialogs and top-level windows are never asked for control colours.
    if (kind_ != WindowKind::Window && kind_ != WindowKind::Dialog && !IsTopLevel()) CtlColorBeforePaint(session);
    if (!guard || destroyed_) return true;
    bool result = true;
    if (IsOwnerDraw()) {
        OwnerDraw(session);
    } else {
        Dispatch(WM_PAINT, 0, 0, [&] {
            // The shared painter ends before Qt paints, since Qt begins its own; Qt's paint runs
            // only if the handler calls the default.
            session.EndPainter();
            result = base(e);
            return 0;
        });
    }
    if (guard && !destroyed_ && !overlay.isNull()) {
        // The overlay is drawn last, over whatever was painted, whenever it holds an image.
        if (QPainter* p = session.Painter()) p->drawImage(0, 0, overlay);
    }
    return result;
}

void WindowHost::CtlColorBeforePaint(PaintSession& session) {
    UINT message = WM_CTLCOLORSTATIC;
    switch (kind_) {
        case WindowKind::Button:
            // Push buttons and owner-drawn buttons ask with WM_CTLCOLORBTN; check boxes, radio
            // buttons and group boxes ask with WM_CTLCOLORSTATIC.
            message = (windowStyle & BS_TYPEMASK) == BS_PUSHBUTTON || (windowStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON ||
                              IsOwnerDraw()
                          ? WM_CTLCOLORBTN
                          : WM_CTLCOLORSTATIC;
            break;
        case WindowKind::Edit: message = WM_CTLCOLOREDIT; break;
        case WindowKind::ComboBox: message = WM_CTLCOLORLISTBOX; break;
        case WindowKind::Static: message = WM_CTLCOLORSTATIC; break;
        case WindowKind::ScrollBar: message = WM_CTLCOLORSCROLLBAR; break;
        default: return;
    }
    WindowHost* parent = Enclosing(widget_->parentWidget());
    if (!parent) return;
    CDC dc;
    dc.AttachWindow(wnd_);
    COLORREF textBefore = dc.GetTextColor();
    HWND self = handle_;
    auto brush = reinterpret_cast<HBRUSH>(parent->Send(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                       reinterpret_cast<LPARAM>(self)));
    // An owner-drawn button gets the message but no fill or palette, since its owner paints all of
    // it.
    if (destroyed_ || IsOwnerDraw()) return;
    // A null brush, or one for which BrushColour yields no colour, leaves the background as Qt
    // paints it.
    if (std::optional<COLORREF> fill = brush ? BrushColour(brush) : std::nullopt) {
        if (QPainter* p = session.Painter()) p->fillRect(widget_->rect(), ToQColor(*fill));
        session.EndPainter();
    }
    COLORREF text = dc.GetTextColor();
    // A text colour the handler set on the DC becomes the widget palette; setPalette makes the
    // widget repaint, so it is set only when a colour differs.
    if (text != textBefore) {
        QPalette palette = widget_->palette();
        QColor c = ToQColor(text);
        if (palette.color(QPalette::WindowText) != c || palette.color(QPalette::Text) != c ||
            palette.color(QPalette::ButtonText) != c) {
            palette.setColor(QPalette::WindowText, c);
            palette.setColor(QPalette::Text, c);
            palette.setColor(QPalette::ButtonText, c);
            widget_->setPalette(palette);
        }
    }
}

// The record lives on the stack only while it is sent; a top-level button, or one with no hosted
// parent, goes to its own wrapper's DrawItem instead.
void WindowHost::OwnerDraw(PaintSession&) {
    CDC dc;
    dc.AttachWindow(wnd_);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    if (auto* button = qobject_cast<QAbstractButton*>(widget_); button && button->isDown()) item.itemState |= ODS_SELECTED;
    if (widget_->hasFocus()) item.itemState |= ODS_FOCUS;
    if (!widget_->isEnabled()) item.itemState |= ODS_DISABLED;
    item.hwndItem = handle_;
    item.hDC = dc.GetSafeHdc();
    item.rcItem = ToRect(widget_->rect());
    WindowHost* parent = Enclosing(widget_->parentWidget());
    if (parent && !IsTopLevel())
        parent->Send(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    else
        wnd_->DrawItem(&item);
}

bool WindowHost::RouteMouse(QMouseEvent* e, const std::function<bool(QEvent*)>& base) {
    UINT message = 0;
    Qt::MouseButton button = e->button();
    switch (e->type()) {
        case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
        case QEvent::MouseButtonPress:
            // Every button other than left and right, extra buttons included, maps to the
            // middle-button messages.
            message = button == Qt::LeftButton ? WM_LBUTTONDOWN : button == Qt::RightButton ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
            break;
        case QEvent::MouseButtonRelease:
            message = button == Qt::LeftButton ? WM_LBUTTONUP : button == Qt::RightButton ? WM_RBUTTONUP : WM_MBUTTONUP;
            break;
        // Only double clicks reach this branch.
        default:
            message = button == Qt::LeftButton    ? WM_LBUTTONDBLCLK
                      : button == Qt::RightButton ? WM_RBUTTONDBLCLK
                                                  : WM_MBUTTONDBLCLK;
            break;
    }
    QPoint p = e->position().toPoint();
    lastMouse = p;
    QPointer<QWidget> guard(widget_);
    if (message == WM_MOUSEMOVE) {
        // A move inside marks the mouse inside; a move outside, as while a button is held, leaves
        // the flag as it was until Leave.
        mouseInside = widget_->rect().contains(p) || mouseInside;
        // While the guard lives, a cursor set inside the WM_SETCURSOR handler applies to this
        // widget.
        CursorTarget target(widget_);
        Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (!guard || destroyed_) return true;
        if (trackFlags & TME_HOVER) ArmHover();
    }
    bool ran = false;
    bool result = false;
    // Coordinates are client-relative; negative ones during a drag wrap to 16 bits and come back
    // through GET_X_LPARAM.
    Dispatch(message, MouseKeyFlags(e->buttons(), e->modifiers()),
             MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())), [&] {
                 ran = true;
                 result = base(e);
                 return 0;
             });
    // A handler that did not ask for the default consumes the event, so Qt never sees it.
    if (!ran) {
        e->accept();
        return true;
    }
    return result;
}

bool WindowHost::RouteKey(QKeyEvent* e, const std::function<bool(QEvent*)>& base) {
    // Keys come to the window that has the focus; a key a child did not take travels up to
    // its parents without becoming their message.
    if (QApplication::focusWidget() && QApplication::focusWidget() != widget_) return base(e);
    bool press = e->type() == QEvent::KeyPress;
    UINT vk = VirtualKeyOf(e);
    // A repeat count of 1 sits in the low bits, bit 30 marks an auto-repeat, and a release sets
    // bits 30 and 31: a plain release is 0xC0000001.
    LPARAM l = 1 | (e->isAutoRepeat() ? (1 << 30) : 0) | (press ? 0 : static_cast<LPARAM>(0xC0000000u));
    QPointer<QWidget> guard(widget_);
    bool keyDefault = false;
    Dispatch(press ? WM_KEYDOWN : WM_KEYUP, vk, l, [&] {
        keyDefault = true;
        return 0;
    });
    if (!guard || destroyed_) return true;
    bool charDefault = true;
    // Only presses produce WM_CHAR, one per UTF-16 unit of the text; the Delete key and the DEL
    // character produce none.
    if (press && e->key() != Qt::Key_Delete) {
        const QString text = e->text();
        for (QChar c : text) {
            if (c.unicode() == 0x7F) continue;
            bool thisDefault = false;
            Dispatch(WM_CHAR, c.unicode(), l, [&] {
                thisDefault = true;
                return 0;
            });
            if (!guard || destroyed_) return true;
            charDefault = charDefault && thisDefault;
        }
    }
    // Qt handles the key only when WM_KEYDOWN and every WM_CHAR fell through to the default; a
    // press with empty text counts as defaulted.
    if (keyDefault && charDefault) return base(e);
    e->accept();
    return true;
}

// ---- input translation ---------------------------------------------------------------------

UINT VirtualKeyOf(const QKeyEvent* e) {
    int key = e->key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        default: break;
    }
    // Qt numbers F1 to F24 contiguously, as the virtual keys do, so Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    // Qt's codes for digits and letters are the ASCII digits and capitals, the same values as
    // their virtual keys.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<UINT>(key);
    // A digit key of another script's layout (Persian, Arabic, Devanagari) is still the digit key.
    if (key > 0x7F && key <= 0x10FFFF)
        if (const QChar digit = AsciiDigitOf(static_cast<char32_t>(key)); !digit.isNull()) return digit.unicode();
    // Punctuation is the key of the US layout that types it: a digit key for the shifted
    // digits, else one of the OEM keys (never the ASCII code, which would read as another
    // key: '.' as VK_DELETE, '(' as VK_DOWN).
    static constexpr struct {
        const char* characters;
        UINT vk;
    } punctuation[] = {
        {")", '0'}, {"!", '1'}, {"@", '2'}, {"#", '3'}, {"$", '4'}, {"%", '5'}, {"^", '6'}, {"&", '7'}, {"*", '8'},
        {"(", '9'}, {";:", 0xBA}, {"=+", 0xBB}, {",<", 0xBC}, {"-_", 0xBD}, {".>", 0xBE}, {"/?", 0xBF},
        {"`~", 0xC0}, {"[{", 0xDB}, {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE},
    };
    // Only printable ASCII from 0x21 to 0x7E is searched; space is mapped above.
    if (key > 0x20 && key < 0x7F)
        for (const auto& entry : punctuation)
            for (const char* c = entry.characters; *c; ++c)
                if (*c == key) return entry.vk;
    return 0;
}

// Any Unicode decimal digit gives its ASCII digit, so U+0663 gives '3'; superscript two has a
// digit value but is not a decimal digit, so it gives a null QChar.
QChar AsciiDigitOf(char32_t c) {
    const int value = QChar::digitValue(c);
    return QChar::isDigit(c) && value >= 0 && value <= 9 ? QChar(u'0' + value) : QChar();
}

// Alt has no flag, so it never appears in the result.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

namespace {

// Builds the message offered to PreTranslateMessage. Keys carry only the repeat count, without
// RouteKey's transition bits, mouse positions are mapped into the host widget, and the wheel
// carries screen coordinates; any other event returns false.
bool InputMessage(QWidget* receiver, WindowHost* host, QEvent* e, MSG& msg) {
    msg.hwnd = host->Handle();
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            msg.message = e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
            msg.wParam = VirtualKeyOf(ke);
            msg.lParam = 1;
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            Qt::MouseButton b = me->button();
            int column = b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : 2;
            static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
            static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
            static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
            msg.message = e->type() == QEvent::MouseMove            ? WM_MOUSEMOVE
                          : e->type() == QEvent::MouseButtonPress   ? down[column]
                          : e->type() == QEvent::MouseButtonRelease ? up[column]
                                                                    : dbl[column];
            QPoint p = receiver->mapTo(host->Widget(), me->position().toPoint());
            msg.wParam = MouseKeyFlags(me->buttons(), me->modifiers());
            msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
            QPoint g = me->globalPosition().toPoint();
            msg.pt = POINT{g.x(), g.y()};
            return true;
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            msg.message = WM_MOUSEWHEEL;
            msg.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(we->buttons(), we->modifiers())),
                                    static_cast<WORD>(static_cast<SHORT>(we->angleDelta().y())));
            QPoint g = we->globalPosition().toPoint();
            msg.lParam = MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y()));
            msg.pt = POINT{g.x(), g.y()};
            return true;
        }
        default:
            return false;
    }
}

// Set only while PreTranslateInput sends a rewritten event of its own, so that event is not
// filtered a second time.
bool g_rewriting = false;

}  // namespace

bool PreTranslateInput(QWidget* receiver, QEvent* e) {
    if (g_rewriting) return false;
    WindowHost* host = WindowHost::Enclosing(receiver);
    if (!host || host->Destroyed() || !host->Wnd()) return false;
    // Input to a separate window a control opened, such as a popup, is not offered to the wrapper
    // chain.
    if (receiver->window() != host->Widget()->window()) return false;  // popups of a control
    MSG msg{};
    if (!InputMessage(receiver, host, e, msg)) return false;
    const UINT original = msg.message;
    HWND origin = host->Handle();
    for (CWnd* wnd = host->Wnd(); wnd;) {
        // Each wrapper from the control up its parents may take the message; a true return
        // consumes the Qt event.
        if (wnd->PreTranslateMessage(&msg)) return true;
        // A handler may have destroyed the window, and then the event counts as consumed.
        if (!IsLiveHandle(origin)) return true;
        wnd = wnd->GetParent();
    }
    // A filter that changed a press into another press or double click gets a Qt event of the new
    // type with the same positions and button. A WM_LBUTTONDBLCLK turned into WM_LBUTTONDOWN is
    // sent as MouseButtonPress.
    if (msg.message != original && (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonPress)) {
        auto* me = static_cast<QMouseEvent*>(e);
        QEvent::Type type = QEvent::None;
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)
            type = QEvent::MouseButtonPress;
        else if (msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK)
            type = QEvent::MouseButtonDblClick;
        if (type != QEvent::None) {
            QMouseEvent rewritten(type, me->position(), me->scenePosition(), me->globalPosition(), me->button(),
                                  me->buttons(), me->modifiers());
            g_rewriting = true;
            QCoreApplication::sendEvent(receiver, &rewritten);
            g_rewriting = false;
            return true;
        }
    }
    return false;
}

// ---- dragging a window by its client area ---------------------------------------------------

namespace {

// Used when the window system cannot move the window itself: an application-wide filter moves the
// window by the cursor's offset from the press, takes the moves, and ends on release or on a move
// with the left button up.
class DragFollower : public QObject {
public:
    DragFollower(QWidget* window, QPoint startGlobal) : window_(window), start_(startGlobal), origin_(window->pos()) {}
    // At most one drag runs at a time; StartWindowDrag refuses a new one while this is set.
    static DragFollower* active;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (!(me->buttons() & Qt::LeftButton)) {
                Finish();
                return false;
            }
            if (window_) window_->move(origin_ + (me->globalPosition().toPoint() - start_));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            Finish();
            return true;
        }
        return false;
    }

private:
    // Deletion is deferred because this runs inside the follower's own eventFilter.
    void Finish() {
        qApp->removeEventFilter(this);
        active = nullptr;
        deleteLater();
    }
    QPointer<QWidget> window_;
    QPoint start_;
    QPoint origin_;
};

DragFollower* DragFollower::active = nullptr;

}  // namespace

// StartWindowDrag anchors a drag at the last press position and uses the press count to tell
// presses apart.
QPoint g_lastPressGlobal;
int g_pressCount = 0;
QPoint g_lastMouseGlobal;

// Turns WS_ styles into Qt frame flags; a caption needs every bit of WS_CAPTION. For example,
// WS_CAPTION | WS_SYSMENU without WS_MINIMIZEBOX gives a title and a close button only.
void ApplyFrameFlags(QWidget* window, DWORD style) {
    bool visible = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags() & ~(Qt::FramelessWindowHint | Qt::WindowTitleHint |
                                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                                                       Qt::WindowContextHelpButtonHint);
    flags |= Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
        // The buttons are there only with the system menu, the close button always with it.
        if (style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
            if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
        }
    } else {
        // No caption, so no buttons on it (Qt would bring the caption back for them); the
        // window still minimises (ShowWindow).
        flags |= Qt::FramelessWindowHint;
    }
    // setWindowFlags hides the widget, so unchanged flags return early, and a window that was
    // visible is shown again.
    if (flags == window->windowFlags()) return;
    window->setWindowFlags(flags);
    if (visible) window->show();
}

namespace {
QWidget* g_cursorTarget = nullptr;
}

// Guards nest: each one restores the target that was current when it was made.
CursorTarget::CursorTarget(QWidget* widget) : previous_(g_cursorTarget) {
    g_cursorTarget = widget;
}

CursorTarget::~CursorTarget() {
    g_cursorTarget = previous_;
}

QWidget* CursorTarget::Current() {
    return g_cursorTarget;
}

void StartWindowDrag(WindowHost* host) {
    // One drag per press (several handlers may ask for it), and only while the button is down.
    static int startedFor = -1;
    // A drag starts only while the left button is down, with no drag running, and once per press
    // count.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || DragFollower::active || startedFor == g_pressCount) return;
    startedFor = g_pressCount;
    QWidget* window = host->Widget()->window();
    // The window system's own move is tried first; the follower is the fallback, anchored at the
    // last press position.
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) return;
    DragFollower::active = new DragFollower(window, g_lastPressGlobal);
    qApp->installEventFilter(DragFollower::active);
}

}  // namespace ui::detail
