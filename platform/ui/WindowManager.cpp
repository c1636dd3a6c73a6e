#include "platform/ui/WindowManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#ifdef TALLINOR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace ui::detail {

std::optional<MotifHints> MotifHintsFor(DWORD style) {
    if ((style & WS_CAPTION) != WS_CAPTION) return std::nullopt;
    MotifHints hints;
    hints.flags = MotifHints::kFunctions | MotifHints::kDecorations;
    hints.functions = MotifHints::kFuncMove;
    hints.decorations = MotifHints::kDecorBorder | MotifHints::kDecorTitle;
    if (style & WS_SYSMENU) {
        hints.functions |= MotifHints::kFuncClose;
        hints.decorations |= MotifHints::kDecorMenu;
        // The boxes are on the caption only beside the system menu.
        if (style & WS_MINIMIZEBOX) {
            hints.functions |= MotifHints::kFuncMinimize;
            hints.decorations |= MotifHints::kDecorMinimize;
        }
        if (style & WS_MAXIMIZEBOX) {
            hints.functions |= MotifHints::kFuncMaximize;
            hints.decorations |= MotifHints::kDecorMaximize;
        }
    }
    if (style & WS_THICKFRAME) {
        hints.functions |= MotifHints::kFuncResize;
        hints.decorations |= MotifHints::kDecorResizeHandle;
    }
    return hints;
}

#ifdef TALLINOR_HAVE_XCB
namespace {

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Adds a state to the _NET_WM_STATE of a window that is not mapped (the window manager
// reads it when the window is mapped; Qt merges its own states into what is there).
void AddNetWmState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t state) {
    const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
    if (property == XCB_ATOM_NONE || state == XCB_ATOM_NONE) return;
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        states.assign(values, values + count);
    }
    std::free(reply);
    for (xcb_atom_t s : states)
        if (s == state) return;
    states.push_back(state);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

void SetMotifHints(xcb_connection_t* c, xcb_window_t window, const MotifHints& hints) {
    const xcb_atom_t property = Atom(c, "_MOTIF_WM_HINTS");
    if (property == XCB_ATOM_NONE) return;
    const std::uint32_t data[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, property, 32, 5, data);
}

}  // namespace
#endif

void PrepareTopLevelShow(QWidget* window, DWORD style) {
#ifdef TALLINOR_HAVE_XCB
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->isWindow()) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Qt writes the frame hints from the window flags when it creates the window; the
    // style says more (no resizing of a fixed frame).
    if (std::optional<MotifHints> hints = MotifHintsFor(style)) SetMotifHints(c, id, *hints);
    // Transient for its owner (Qt says so), and out of the task bar, which some task
    // bars only do when asked.
    if (window->parentWidget()) AddNetWmState(c, id, Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"));
#else
    (void)window;
    (void)style;
#endif
}

void HandBackActivation(QWidget* window, bool wasActive) {
    if (!wasActive || !window || !window->parentWidget()) return;
    QWidget* owner = window->parentWidget()->window();
    if (owner->isVisible() && !owner->isActiveWindow()) owner->activateWindow();
}

namespace {
QPointer<QWidget> g_lastActive;
}

void NoteActivated(QWidget* window) {
    if (window && window->isWindow()) g_lastActive = window;
}

QWidget* LastActivePopup(QWidget* owner) {
    QWidget* popup = g_lastActive;
    if (!owner || !popup || popup == owner || !popup->isVisible()) return owner;
    for (QWidget* o = popup->parentWidget(); o; o = o->window()->parentWidget()) {
        if (o->window() == owner) return popup;
    }
    return owner;
}

}  // namespace ui::detail
