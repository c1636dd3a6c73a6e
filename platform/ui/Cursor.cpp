/*
 * Keeps cursors and icons as records addressed by handle and applies them to Qt widgets. A handle
 * is the address of a CursorRecord owned by g_live, and Find accepts only handles still there, so
 * a destroyed or foreign handle reads as none. Records loaded by id are cached in g_byName and
 * never freed; records made from an image stay until DestroyCursor or DestroyIcon. A count of
 * wait-cursor requests drives a single Qt override cursor. g_lock guards the two maps; the current
 * cursor and the wait count are kept outside it.
 */
#include "platform/ui/Cursor.h"

#include "platform/ui/App.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/WindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>
#include <mutex>

namespace {

// A cursor or icon: a standard shape, or a picture with a hot spot.
struct CursorRecord {
    Qt::CursorShape shape = Qt::ArrowCursor;
    QImage image;
    int hotX = 0;
    int hotY = 0;
    bool shared = false;  // loaded by name or id: never destroyed
};

std::mutex g_lock;
std::map<CursorRecord*, std::unique_ptr<CursorRecord>> g_live;  // owns every record
std::map<std::uintptr_t, CursorRecord*> g_byName;  // standard names and resource ids
HCURSOR g_current = nullptr;
int g_waitCount = 0;

CursorRecord* Find(HCURSOR handle) {
    auto* r = reinterpret_cast<CursorRecord*>(handle);
    std::lock_guard<std::mutex> lock(g_lock);
    return g_live.count(r) ? r : nullptr;
}

HCURSOR Register(std::unique_ptr<CursorRecord> r) {
    std::lock_guard<std::mutex> lock(g_lock);
    CursorRecord* raw = r.get();
    g_live[raw] = std::move(r);
    return reinterpret_cast<HCURSOR>(raw);
}

// Maps the ids this code knows to Qt shapes, and clears known for any other id.
Qt::CursorShape StandardShape(std::uintptr_t id, bool* known) {
    *known = true;
    switch (id) {
        case 32512: return Qt::ArrowCursor;
        case 32513: return Qt::IBeamCursor;
        case 32514: return Qt::WaitCursor;
        case 32515: return Qt::CrossCursor;
        case 32644: return Qt::SizeHorCursor;
        case 32649: return Qt::PointingHandCursor;
        default: *known = false; return Qt::ArrowCursor;
    }
}

HCURSOR LoadShared(std::uintptr_t key, bool icon) {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // Icons set bit 20 of the key, so the same id used as an icon and as a cursor is cached
        // separately: id 130 is keyed 130 as a cursor and 1048706 as an icon.
        auto it = g_byName.find(key | (icon ? (std::uintptr_t{1} << 20) : 0));
        if (it != g_byName.end()) return reinterpret_cast<HCURSOR>(it->second);
    }
    auto r = std::make_unique<CursorRecord>();
    r->shared = true;
    bool standard = false;
    r->shape = StandardShape(key, &standard);
    // A standard id loaded as a cursor needs no picture. Every icon, and every other cursor id,
    // must find a picture; otherwise null is returned and nothing is cached.
    if (!standard || icon) {
        if (icon) {
            r->image = ui::detail::ResourceImage(ui::ResourceKind::Icon, static_cast<int>(key));
        } else {
            r->image = ui::detail::ResourceImage(ui::ResourceKind::Cursor, static_cast<int>(key));
            ui::HotSpot hot = ui::detail::ResourceHotSpot(static_cast<int>(key));
            r->hotX = hot.x;
            r->hotY = hot.y;
        }
        if (r->image.isNull()) return nullptr;
    }
    CursorRecord* raw = r.get();
    Register(std::move(r));
    std::lock_guard<std::mutex> lock(g_lock);
    g_byName[key | (icon ? (std::uintptr_t{1} << 20) : 0)] = raw;
    return reinterpret_cast<HCURSOR>(raw);
}

void ApplyWaitCursor() {
    // Without a GUI application, as in a console run, there is nothing to show.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // At most one override is pushed while the count is above 0; at 0 every override on the stack
    // is popped. So going from 2 to 1 keeps the override, and going from 1 to 0 removes it.
    if (g_waitCount > 0) {
        if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    auto key = reinterpret_cast<std::uintptr_t>(name);
    // A value with any bit set above the low 16 is a string name, and is refused.
    if (key >> 16) return nullptr;  // only numeric names
    return LoadShared(key, false);
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    auto key = reinterpret_cast<std::uintptr_t>(name);
    if (key >> 16) return nullptr;
    return LoadShared(key, true);
}

BOOL DestroyIcon(HICON icon) {
    CursorRecord* r = Find(icon);
    if (!r) return FALSE;
    // Shared records stay alive because the cache still hands them out, yet the call reports
    // success.
    if (r->shared) return TRUE;
    std::lock_guard<std::mutex> lock(g_lock);
    g_live.erase(r);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = g_current;
    g_current = cursor;
    // The cursor goes to the current cursor target, else to the widget under the mouse, and a null
    // handle blanks it. The previous handle is returned even when no widget took the cursor.
    QWidget* target = ui::detail::CursorTarget::Current();
    if (!target && qobject_cast<QApplication*>(QCoreApplication::instance()))
        target = QApplication::widgetAt(QCursor::pos());
    if (target) {
        if (cursor)
            target->setCursor(ui::CursorOf(cursor));
        else
            target->setCursor(Qt::BlankCursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}

CWaitCursor::CWaitCursor() {
    // With an application object, the count goes through its BeginWaitCursor; without one, the
    // shared counter is raised directly.
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
    else {
        ++g_waitCount;
        ApplyWaitCursor();
    }
}

CWaitCursor::~CWaitCursor() {
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
    else {
        // The count never drops below 0, so an unbalanced end is harmless.
        if (g_waitCount > 0) --g_waitCount;
        ApplyWaitCursor();
    }
}

void CWaitCursor::Restore() {
    ApplyWaitCursor();
}

void CCmdTarget::BeginWaitCursor() {
    ++g_waitCount;
    ApplyWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    if (g_waitCount > 0) --g_waitCount;
    ApplyWaitCursor();
}

void CCmdTarget::RestoreWaitCursor() {
    ApplyWaitCursor();
}

namespace ui {

int WaitCursorCount() {
    return g_waitCount;
}

QCursor CursorOf(HCURSOR cursor) {
    CursorRecord* r = Find(cursor);
    // An unknown handle gives the arrow, and a record without a picture gives its shape.
    if (!r) return QCursor(Qt::ArrowCursor);
    if (r->image.isNull()) return QCursor(r->shape);
    return QCursor(QPixmap::fromImage(r->image), r->hotX, r->hotY);
}

QImage IconImage(HICON icon) {
    CursorRecord* r = Find(icon);
    // Unknown handles and records without a picture give an empty image.
    return r ? r->image : QImage();
}

HCURSOR CreateCursorFromImage(const QImage& image, int hotX, int hotY) {
    // The record is not shared, so DestroyCursor frees it; a null image gives no handle.
    if (image.isNull()) return nullptr;
    auto r = std::make_unique<CursorRecord>();
    r->image = image;
    r->hotX = hotX;
    r->hotY = hotY;
    return Register(std::move(r));
}

}  // namespace ui
