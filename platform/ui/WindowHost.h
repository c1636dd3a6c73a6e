// The window side of a CWnd (the window layer's own files only): every widget the layer
// creates is a Hosted<QtClass>, whose events are turned into window messages for the
// CWnd attached to it. The record outlives CWnd objects that subclass or unsubclass the
// window; its handle dies with the window and is never handed out again.
#pragma once

#include "platform/ui/Wnd.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QPaintEvent;
class QScrollBar;
class QMouseEvent;
class QKeyEvent;

namespace ui {
class Clock;
}

namespace ui::detail {

enum class WindowKind { Window, Dialog, Button, Static, Edit, ComboBox, Progress, Header, ToolTip, ScrollBar };

// One paint of one widget: WM_ERASEBKGND, WM_CTLCOLOR, WM_PAINT or the owner draw, and
// the layer's own painting, share its painter.
class PaintSession {
public:
    PaintSession(QWidget* widget, const QRegion& region);
    ~PaintSession();
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;
    QPainter* Painter();
    void EndPainter();
    QWidget* Widget() const { return widget_; }
    const QRegion& Region() const { return region_; }
    // The innermost paint of the widget running now, or null.
    static PaintSession* For(const QWidget* widget);

private:
    QWidget* widget_;
    QRegion region_;
    std::optional<QPainter> painter_;
    PaintSession* outer_;
};

struct TimerEntry {
    int token = 0;
    Clock* clock = nullptr;  // the clock the timer runs on
    TIMERPROC proc = nullptr;
};

class WindowHost {
public:
    WindowHost(QWidget* widget, WindowKind kind);
    virtual ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    QWidget* Widget() const { return widget_; }
    HWND Handle() const { return handle_; }
    CWnd* Wnd() const { return wnd_; }
    WindowKind Kind() const { return kind_; }
    bool Destroyed() const { return destroyed_; }
    static WindowHost* Find(HWND hwnd);           // live windows only (UI thread)
    static std::vector<WindowHost*> All();         // live windows in creation order (UI thread)
    static WindowHost* FromWidget(const QWidget* widget);  // the widget's own record, or null
    static WindowHost* Enclosing(const QWidget* widget);   // the widget's or its nearest ancestor's

    // The CWnd that gets the window's messages; `owned` marks the layer's own wrapper,
    // deleted when replaced or when the window goes.
    void Attach(CWnd* wnd, bool owned);
    CWnd* Detach();
    bool WrapperOwned() const { return ownedWrapper_; }

    DWORD windowStyle = 0;
    DWORD windowExStyle = 0;
    int id = 0;
    std::string className;
    int creationOrder = 0;  // order of creation (radio button groups follow it)

    // The window class's own processing of a message (header and tooltip messages...):
    // true when the class took it, with its result in *result.
    virtual bool ClassMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result);

    // The window's scroll bars (SB_HORZ, SB_VERT): Windows-style ranges over Qt scroll
    // bars along the right and bottom edges, outside the client area.
    struct ScrollBarState {
        SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
        QScrollBar* bar = nullptr;
        bool shown = false;
        bool disabled = false;
        int extent = 0;  // 0: the style's width
    };
    ScrollBarState scroll[2];
    // The client area: the widget less its scroll bars.
    QRect ClientRect() const;
    void LayoutScrollBars();
    // Shows or hides a bar; a change of the client area sends WM_SIZE.
    void SetScrollBarShown(int bar, bool shown, bool disabled);
    QScrollBar* ScrollBarWidget(int bar);

    // Window text, as the program set it.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // Applies a style change (visibility, enabling, and what the kind makes of its bits).
    virtual void ApplyStyle(DWORD oldStyle);
    bool IsOwnerDraw() const;
    bool IsTopLevel() const;

    // Messages.
    LRESULT Send(UINT message, WPARAM w, LPARAM l);
    // Sends a control notification to the parent (WM_COMMAND with this control's id).
    void NotifyParent(UINT code);

    // The WM_DESTROY / WM_NCDESTROY sequence for this window and its children; the
    // widget is deleted afterwards when `deleteWidget`.
    void Destroy(bool deleteWidget);

    // Timers.
    std::map<UINT_PTR, TimerEntry> timers;
    void StopTimers();
    // Hover and leave tracking (TrackMouseEvent).
    DWORD trackFlags = 0;
    DWORD hoverTime = 400;
    bool mouseInside = false;
    QPoint lastMouse;
    int hoverSerial = 0;
    void ArmHover();
    // Client-area drawing outside a paint, kept until the area is invalidated.
    QImage overlay;
    QImage& Overlay();
    void ClearOverlay(const QRect& area);
    // Icons of a top-level window.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // The window's font as a handle (WM_GETFONT), made on demand.
    HFONT FontHandle();
    void FontChanged();

    // Routes a Qt event to the window's messages; `base` runs the widget's own handling.
    bool Route(QEvent* event, const std::function<bool(QEvent*)>& base);
    // Called by Hosted::setVisible before the widget changes visibility.
    void BeforeSetVisible(bool visible);
    // Called by Hosted's destructor: the window goes with its widget.
    void WidgetGone();

protected:
    bool RoutePaint(QPaintEvent* event, const std::function<bool(QEvent*)>& base);
    bool RouteMouse(QMouseEvent* event, const std::function<bool(QEvent*)>& base);
    bool RouteKey(QKeyEvent* event, const std::function<bool(QEvent*)>& base);
    void CtlColorBeforePaint(PaintSession& session);
    void SendSize();
    void OwnerDraw(PaintSession& session);
    LRESULT Dispatch(UINT message, WPARAM w, LPARAM l, std::function<LRESULT()> qtDefault);

    QWidget* widget_;
    WindowKind kind_;
    HWND handle_ = nullptr;
    CWnd* wnd_ = nullptr;
    bool ownedWrapper_ = false;
    bool destroyed_ = false;
    HFONT fontHandle_ = nullptr;
    bool activeWhenHidden_ = false;  // the window was active as it was hidden
};

template <class Base>
class Hosted : public Base, public WindowHost {
public:
    template <class... Args>
    explicit Hosted(WindowKind kind, Args&&... args) : Base(std::forward<Args>(args)...), WindowHost(this, kind) {}
    ~Hosted() override { WidgetGone(); }
    void setVisible(bool visible) override {
        BeforeSetVisible(visible);
        Base::setVisible(visible);
    }

protected:
    bool event(QEvent* e) override {
        return Route(e, [this](QEvent* ev) { return Base::event(ev); });
    }
};

// The current message of a window (Default() and GetCurrentMessage()).
struct MessageFrame {
    CWnd* wnd = nullptr;
    MSG msg{};
    std::function<LRESULT()> qtDefault;
    bool defaultDone = false;
    MessageFrame* outer = nullptr;
};
MessageFrame* CurrentFrame();

// Creates a window of a class name (see CWnd::Create); `rect` in pixels of the parent's
// client area (screen pixels for a top-level window).
WindowHost* CreateWindowHost(const std::string& className, const std::string& text, DWORD style, DWORD exStyle,
                             const QRect& rect, WindowHost* parent, int id);

// Makes the next event loop to run deliver the posted events already queued (Qt's loop
// otherwise only looks at its queue when something new is posted; a wait or a modal
// dialog started by a posted message must still see the messages posted before it).
void WakeEventLoop();

// Posting and handle checks, from any thread. PostToUiThread has the UI thread make the
// call when its event loop comes to it; false without an application.
bool PostToWindow(HWND hwnd, UINT message, WPARAM w, LPARAM l);
bool PostToUiThread(std::function<void()> call);
bool IsLiveHandle(HWND hwnd);

// The widget ::SetCursor applies to while WM_SETCURSOR is handled.
class CursorTarget {
public:
    explicit CursorTarget(QWidget* widget);
    ~CursorTarget();
    CursorTarget(const CursorTarget&) = delete;
    CursorTarget& operator=(const CursorTarget&) = delete;
    static QWidget* Current();

private:
    QWidget* previous_;
};

// Where the last mouse press happened (screen coordinates) and how many presses there
// were; the application notes them.
extern QPoint g_lastPressGlobal;
extern int g_pressCount;
// Where the mouse was at the last mouse message (GetMessagePos).
extern QPoint g_lastMouseGlobal;

// Key and mouse translation.
UINT VirtualKeyOf(const QKeyEvent* event);
// The ASCII digit of a decimal digit of any script (a Persian or an Arabic keyboard's, the
// full-width ones of an input method, Adlam's and the others beyond the first plane), given as
// a whole code point; a null QChar for anything else (superscripts, circled digits, fractions
// and Roman numerals are not decimal digits).
QChar AsciiDigitOf(char32_t c);
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Runs PreTranslateMessage for an input event going to `receiver`; true swallows it.
bool PreTranslateInput(QWidget* receiver, QEvent* event);

// Sets a top-level window's frame (caption, system menu, minimise and maximise boxes,
// or none) from its style.
void ApplyFrameFlags(QWidget* window, DWORD style);

// Starts dragging the top-level window of `host` by the mouse (the HTCAPTION press):
// the window manager's move when it offers one, else following the mouse ourselves.
void StartWindowDrag(WindowHost* host);

}  // namespace ui::detail
