/*
 * Draws GDI-style device-context calls with Qt: each CDC keeps its attributes (selected font, pen,
 * brush, colours, origins, clip, pen position) and targets one of three surfaces, a memory
 * bitmap's image, a window, or a QPainter it is given. Each drawing call builds a short-lived
 * DcPainter that finds the surface, applies the clip and the logical-to-device offset, and goes
 * away when the call ends. A window is drawn through its current paint session's painter, else
 * onto its host's overlay image, which is repainted when the context dies. An HDC is the CDC's own
 * address, checked against a locked registry of live contexts so the free handle functions can map
 * it back. Memory contexts keep their selected bitmap's selection count up to date, and blits read
 * source pixels through ReadDevice.
 */
#include "platform/ui/DC.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/GdiRecords.h"
#include "platform/ui/WindowHost.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

using ui::detail::PaintSession;
using ui::detail::WindowHost;

namespace ui::detail {

// The attributes SaveDC copies and RestoreDC brings back. A null handle here means nothing was
// selected, and callers fall back: the widget's or stock font, a solid one-pixel default pen,
// white fill.
struct DcState {
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    QPoint windowOrg;
    QPoint viewportOrg;
    QPoint brushOrg;
    QPoint position;
    // Unset means no clip at all, which is not the same as an empty region: an empty region clips
    // away every pixel.
    std::optional<QRegion> clip;  // device coordinates
};

}  // namespace ui::detail

namespace {

// Guards g_dcs, the set of live contexts that every constructor, destructor and FromHandle call
// touches.
std::mutex g_dcLock;
std::unordered_set<const CDC*> g_dcs;

// The 1 x 1 bitmap a memory context starts with.
HBITMAP DefaultBitmap() {
    // Made once and shared by every memory context, and flagged as stock in its record.
    static HBITMAP bitmap = [] {
        HBITMAP b = CreateCompatibleBitmap(nullptr, 1, 1);
        if (auto* r = ui::detail::FindRecord(b, OBJ_BITMAP)) r->stock = true;
        return b;
    }();
    return bitmap;
}

// Changes the selection count on the bitmap's record; a handle with no bitmap record is ignored,
// so a null bitmap is harmless. Each +1 on select is matched by a -1 on deselect, recreation,
// DeleteDC or destruction.
void Retain(HBITMAP bitmap, int delta) {
    if (auto* r = ui::detail::FindRecord(bitmap, OBJ_BITMAP)) r->selectedCount += delta;
}

// A window's pixels without its child windows, with what client contexts drew on it.
QImage RenderWindow(QWidget* widget) {
    // expandedTo keeps the image at least 1 x 1, so a zero-sized widget still gives a non-null
    // image for blits to crop.
    QImage image(widget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without DrawChildren the render leaves child windows out. It is skipped while the widget is
    // in a paint session, so then only the overlay is read back.
    if (!PaintSession::For(widget)) widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Whatever client contexts drew outside paint sessions lives on the host's overlay, so it goes
    // on top of the rendered pixels.
    if (WindowHost* host = WindowHost::FromWidget(widget); host && !host->overlay.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, host->overlay);
    }
    return image;
}

}  // namespace

// kind picks the surface: Memory uses bitmap, Window uses widget, Painter uses the painter it is
// given and does not own. widget is a QPointer, so it reads as null once the widget is destroyed.
// overlayDirty records that the overlay was drawn on, so the destructor can ask for a repaint.
struct CDC::Impl {
    enum class Kind { None, Memory, Window, Painter } kind = Kind::None;
    QPainter* painter = nullptr;
    HBITMAP bitmap = nullptr;
    QPointer<QWidget> widget;
    ui::detail::DcState state;
    std::vector<ui::detail::DcState> saved;
    bool overlayDirty = false;

    // device = logical + viewportOrg - windowOrg; with windowOrg (10, 0) and viewportOrg (0, 0),
    // logical x 10 lands on device x 0.
    QPoint Offset() const { return state.viewportOrg - state.windowOrg; }
    QFont Font() const {
        // The font record is checked first, so a font deleted while still selected falls back
        // instead of being used.
        if (state.font && ui::detail::FindRecord(state.font, OBJ_FONT)) return ui::FontOf(state.font);
        if ((kind == Kind::Window || kind == Kind::Painter) && widget) return widget->font();
        return ui::FontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    // Device coordinates of the whole surface; empty for a context with no surface, which makes
    // clip arithmetic against it give empty regions.
    QRect DeviceRect() const {
        if (kind == Kind::Memory) {
            QImage* image = ui::BitmapImage(bitmap);
            return image ? image->rect() : QRect();
        }
        if (kind == Kind::Window && widget) return widget->rect();
        if (kind == Kind::Painter && painter && painter->device())
            return QRect(0, 0, painter->device()->width(), painter->device()->height());
        return QRect();
    }
};

// A painter on the context's surface, set up with its origin and clip, for one call.
class DcPainter {
public:
    // Memory kind opens its own painter on the bitmap image. A window in a paint session borrows
    // the session's painter, wrapped in save and restore. A window outside one gets its own
    // painter on the host overlay and marks it dirty. Painter kind borrows the painter it was
    // given. In any other case, or if begin fails, p_ stays null, and every caller checks operator
    // bool before drawing.
    explicit DcPainter(const CDC& dc) : dc_(const_cast<CDC&>(dc)) {
        CDC::Impl& d = *dc_.d;
        if (d.kind == CDC::Impl::Kind::Memory) {
            QImage* image = ui::BitmapImage(d.bitmap);
            if (!image || image->isNull()) return;
            own_.emplace();
            if (!own_->begin(image)) {
                own_.reset();
                return;
            }
            p_ = &*own_;
        } else if (d.kind == CDC::Impl::Kind::Window && d.widget) {
            if (PaintSession* session = PaintSession::For(d.widget)) {
                p_ = session->Painter();
                if (!p_) return;
                p_->save();
                restore_ = true;
            } else if (WindowHost* host = WindowHost::FromWidget(d.widget)) {
                own_.emplace();
                if (!own_->begin(&host->Overlay())) {
                    own_.reset();
                    return;
                }
                p_ = &*own_;
                d.overlayDirty = true;
            }
        } else if (d.kind == CDC::Impl::Kind::Painter && d.painter) {
            p_ = d.painter;
            p_->save();
            restore_ = true;
        }
        if (!p_) return;
        // Hints, composition mode and transform are reset on each call, so changes a call makes
        // (XOR in DrawFocusRect, raster ops in blits) never reach the next one.
        p_->setRenderHint(QPainter::Antialiasing, false);
        p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p_->setRenderHint(QPainter::TextAntialiasing, true);
        p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p_->resetTransform();
        // The clip is set before the translate, so it stays in device coordinates. A borrowed
        // painter with no context clip keeps the clip it already has, such as a paint session's
        // region. An owned painter with no context clip draws unclipped.
        if (d.state.clip)
            p_->setClipRegion(*d.state.clip);
        else if (!restore_)
            p_->setClipping(false);
        // After this, callers pass logical coordinates.
        p_->translate(d.Offset());
    }
    ~DcPainter() {
        // Only borrowed painters are restored; an owned painter finishes painting when own_ is
        // destroyed with this object.
        if (restore_ && p_) p_->restore();
    }
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;
    QPainter* operator->() { return p_; }
    QPainter* get() { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    CDC& dc_;
    // Holds the painter only when this object opened it on an image, so its lifetime is exactly
    // one drawing call.
    std::optional<QPainter> own_;
    QPainter* p_ = nullptr;
    bool restore_ = false;
};

// ---- life -----------------------------------------------------------------------------------

CDC::CDC() : d(std::make_unique<Impl>()) {
    // The handle is the object's address, which FromHandle accepts only while the object is in
    // g_dcs.
    m_hDC = reinterpret_cast<HDC>(this);
    m_hAttribDC = m_hDC;
    std::lock_guard<std::mutex> lock(g_dcLock);
    g_dcs.insert(this);
}

CDC::~CDC() {
    // Releases the bitmap selection, and schedules a repaint if overlay drawing happened, so that
    // RenderWindow and the screen show it.
    if (d->kind == Impl::Kind::Memory) Retain(d->bitmap, -1);
    if (d->overlayDirty && d->widget) d->widget->update();
    std::lock_guard<std::mutex> lock(g_dcLock);
    g_dcs.erase(this);
}

CDC* CDC::FromHandle(HDC dc) {
    // The candidate is only compared against the set and never dereferenced, so a stale or foreign
    // handle just yields null.
    auto* candidate = reinterpret_cast<CDC*>(dc);
    std::lock_guard<std::mutex> lock(g_dcLock);
    return g_dcs.count(candidate) ? candidate : nullptr;
}

// The argument is ignored. A previous memory bitmap is released first, so calling this twice keeps
// counts balanced. The shared 1 x 1 default is then selected and all attributes reset, though the
// SaveDC stack is kept.
BOOL CDC::CreateCompatibleDC(CDC*) {
    if (d->kind == Impl::Kind::Memory) Retain(d->bitmap, -1);
    d->kind = Impl::Kind::Memory;
    d->widget = nullptr;
    d->bitmap = DefaultBitmap();
    Retain(d->bitmap, +1);
    d->state = ui::detail::DcState{};
    return TRUE;
}

// Drops the surface but keeps the object registered and its attributes as they were; FALSE if
// there was no surface to drop.
BOOL CDC::DeleteDC() {
    if (d->kind == Impl::Kind::None) return FALSE;
    if (d->kind == Impl::Kind::Memory) Retain(d->bitmap, -1);
    d->kind = Impl::Kind::None;
    d->bitmap = nullptr;
    d->widget = nullptr;
    return TRUE;
}

// The painter is not owned and must outlive its use here. A widget is recorded only when the
// painter paints a widget, so Font can fall back to that widget's font.
void CDC::AttachPainter(QPainter* painter) {
    d->kind = Impl::Kind::Painter;
    d->painter = painter;
    d->widget = painter && painter->device() && painter->device()->devType() == QInternal::Widget
                    ? static_cast<QWidget*>(painter->device())
                    : nullptr;
}

void CDC::AttachWindow(CWnd* wnd) {
    d->kind = Impl::Kind::Window;
    // A null window leaves widget null, and DcPainter then draws nothing. The host's font handle
    // becomes the selected font.
    d->widget = wnd ? wnd->GetWidget() : nullptr;
    if (WindowHost* host = WindowHost::FromWidget(d->widget)) d->state.font = host->FontHandle();
}

CPaintDC::CPaintDC(CWnd* wnd) {
    AttachWindow(wnd);
    m_hWnd = wnd ? wnd->m_hWnd : nullptr;
    m_ps.hdc = m_hDC;
    m_ps.fErase = FALSE;
    QWidget* widget = wnd ? wnd->GetWidget() : nullptr;
    PaintSession* session = widget ? PaintSession::For(widget) : nullptr;
    // The update box is the paint session's region bounds, or the whole widget outside a session,
    // or empty for a null window.
    m_ps.rcPaint = session ? ui::ToRect(session->Region().boundingRect()) : widget ? ui::ToRect(widget->rect()) : RECT{};
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) {
    // Both CClientDC and CWindowDC attach to the same widget surface through AttachWindow.
    AttachWindow(wnd);
    m_hWnd = wnd ? wnd->m_hWnd : nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) {
    AttachWindow(wnd);
    m_hWnd = wnd ? wnd->m_hWnd : nullptr;
}

// ---- objects ----------------------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    // Dispatches on the record's type; a handle with no record returns null and changes nothing.
    auto* record = ui::detail::FindRecord(object, 0);
    if (!record) return nullptr;
    switch (record->type) {
        case OBJ_FONT: {
            HFONT previous = d->state.font;
            d->state.font = static_cast<HFONT>(object);
            // The first selection reports a stock object rather than null, so a caller that
            // reselects the returned handle always has something valid to select.
            return previous ? previous : GetStockObject(SYSTEM_FONT);
        }
        case OBJ_PEN: {
            HPEN previous = d->state.pen;
            d->state.pen = static_cast<HPEN>(object);
            return previous ? previous : GetStockObject(BLACK_PEN);
        }
        case OBJ_BRUSH: {
            HBRUSH previous = d->state.brush;
            d->state.brush = static_cast<HBRUSH>(object);
            return previous ? previous : GetStockObject(WHITE_BRUSH);
        }
        case OBJ_BITMAP: {
            // Bitmaps go only into memory contexts. The new one is counted before the old one is
            // released, so reselecting the same bitmap never drops its count to zero on the way.
            if (d->kind != Impl::Kind::Memory) return nullptr;
            HBITMAP previous = d->bitmap;
            Retain(static_cast<HBITMAP>(object), +1);
            Retain(previous, -1);
            d->bitmap = static_cast<HBITMAP>(object);
            return previous;
        }
        case OBJ_REGION: {
            QRegion* region = ui::RegionOf(static_cast<HRGN>(object));
            // The region is copied, so later changes to the HRGN leave this clip as it was. The
            // result is a region kind, not a handle, packed into the pointer.
            d->state.clip = *region;
            return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(region->rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION));
        }
        default:
            return nullptr;
    }
}

CPen* CDC::SelectObject(CPen* pen) {
    // Each overload turns the previous handle back into its wrapper through FromHandle; a null
    // wrapper gives null and selects nothing.
    return pen ? CPen::FromHandle(static_cast<HPEN>(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(static_cast<HFONT>(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(bitmap->m_hObject))) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int which) {
    return CGdiObject::FromHandle(SelectObject(GetStockObject(which)));
}

CFont* CDC::GetCurrentFont() const {
    // With nothing selected this reports DEFAULT_GUI_FONT, which is the same font that Font falls
    // back to.
    return CFont::FromHandle(d->state.font ? d->state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
    return d->kind == Impl::Kind::Memory ? CBitmap::FromHandle(d->bitmap) : nullptr;
}

// ---- attributes --------------------------------------------------------------------------------

int CDC::SetBkMode(int mode) {
    int previous = d->state.bkMode;
    d->state.bkMode = mode;
    return previous;
}
int CDC::GetBkMode() const { return d->state.bkMode; }
COLORREF CDC::SetBkColor(COLORREF colour) {
    COLORREF previous = d->state.bk;
    // Only the low 24 bits are kept, so 0x01FF0000 is stored and later returned as 0x00FF0000.
    d->state.bk = colour & 0xFFFFFF;
    return previous;
}
COLORREF CDC::GetBkColor() const { return d->state.bk; }
COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF previous = d->state.text;
    d->state.text = colour & 0xFFFFFF;
    return previous;
}
COLORREF CDC::GetTextColor() const { return d->state.text; }
int CDC::SetStretchBltMode(int mode) {
    int previous = d->state.stretchMode;
    d->state.stretchMode = mode;
    return previous;
}
int CDC::GetStretchBltMode() const { return d->state.stretchMode; }
CPoint CDC::SetBrushOrg(int x, int y) {
    QPoint previous = d->state.brushOrg;
    d->state.brushOrg = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}
// The two origins feed Offset, which every drawing, clipping and conversion call applies.
CPoint CDC::SetWindowOrg(int x, int y) {
    QPoint previous = d->state.windowOrg;
    d->state.windowOrg = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}
CPoint CDC::GetWindowOrg() const { return CPoint(d->state.windowOrg.x(), d->state.windowOrg.y()); }
CPoint CDC::SetViewportOrg(int x, int y) {
    QPoint previous = d->state.viewportOrg;
    d->state.viewportOrg = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}
CPoint CDC::GetViewportOrg() const { return CPoint(d->state.viewportOrg.x(), d->state.viewportOrg.y()); }

// Returns the new depth as a 1-based level: first save 1, second 2.
int CDC::SaveDC() {
    d->saved.push_back(d->state);
    return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    int count = static_cast<int>(d->saved.size());
    // A positive level n restores that save and drops it and every later one; a negative -k counts
    // back from the newest. With three saves, -1 gives index 2 (the newest, leaving two) and 1
    // gives index 0 (leaving none); 0 or out-of-range levels return FALSE and change nothing.
    int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count) return FALSE;
    d->state = d->saved[static_cast<std::size_t>(index)];
    d->saved.resize(static_cast<std::size_t>(index));
    return TRUE;
}

// Fixed answers apart from screen size, which comes from the primary screen, or 1024 x 768 when
// there is none. Any other index gives 0.
int CDC::GetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return ui::kLogPixels;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case HORZRES:
        case VERTRES: {
            QScreen* screen = QGuiApplication::primaryScreen();
            QSize size = screen ? screen->size() : QSize(1024, 768);
            return index == HORZRES ? size.width() : size.height();
        }
        default: return 0;
    }
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    // A null array is a no-op. With viewportOrg (5, 5) and windowOrg (0, 0), (1, 1) becomes (6,
    // 6); DPtoLP below undoes it.
    for (int i = 0; points && i < count; ++i) {
        points[i].x += d->Offset().x();
        points[i].y += d->Offset().y();
    }
}

void CDC::DPtoLP(LPPOINT points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        points[i].x -= d->Offset().x();
        points[i].y -= d->Offset().y();
    }
}

// ---- clipping -----------------------------------------------------------------------------------

namespace {
// Empty regions are NULLREGION, a single rectangle SIMPLEREGION, anything else COMPLEXREGION.
int KindOf(const QRegion& r) {
    return r.isEmpty() ? NULLREGION : r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

// A null CRgn, or one with no region data, removes the clip entirely and reports SIMPLEREGION.
int CDC::SelectClipRgn(CRgn* region) {
    QRegion* r = region ? ui::RegionOf(*region) : nullptr;
    if (!r) {
        d->state.clip.reset();
        return SIMPLEREGION;
    }
    d->state.clip = *r;
    return KindOf(*r);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    // right and bottom are exclusive, so (0, 0, 10, 10) becomes a 10 x 10 QRect before being moved
    // into device coordinates. With no clip yet, the base is the whole device. A reversed or
    // zero-width rectangle is invalid and intersects to an empty clip.
    QRect rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(d->Offset());
    QRegion base = d->state.clip ? *d->state.clip : QRegion(d->DeviceRect());
    d->state.clip = base.intersected(rect.isValid() ? QRegion(rect) : QRegion());
    return KindOf(*d->state.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    // Same conversion as IntersectClipRect, but subtracting; an invalid rectangle removes nothing.
    QRect rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(d->Offset());
    QRegion base = d->state.clip ? *d->state.clip : QRegion(d->DeviceRect());
    d->state.clip = base.subtracted(rect.isValid() ? QRegion(rect) : QRegion());
    return KindOf(*d->state.clip);
}

int CDC::GetClipBox(LPRECT rect) const {
    if (!rect) return RGN_ERROR;
    QRegion area = d->state.clip ? *d->state.clip : QRegion(d->DeviceRect());
    // A window context with no clip of its own, inside a paint session, reports the session's
    // region, since that is what the borrowed painter is clipped to.
    if (!d->state.clip && d->kind == Impl::Kind::Window && d->widget)
        if (PaintSession* s = PaintSession::For(d->widget)) area = s->Region();
    *rect = area.isEmpty() ? RECT{0, 0, 0, 0} : ui::ToRect(area.boundingRect().translated(-d->Offset()));
    return KindOf(area);
}

// ---- drawing ------------------------------------------------------------------------------------

namespace {
// A negative extent moves the start to the other edge: (10, 0, -4, 2) becomes x 6, width 4.
// Draw3dRect relies on this for its -1 extents.
QRect Normalised(int x, int y, int cx, int cy) {
    if (cx < 0) {
        x += cx;
        cx = -cx;
    }
    if (cy < 0) {
        y += cy;
        cy = -cy;
    }
    return QRect(x, y, cx, cy);
}
}  // namespace

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    // The colour is left as the background colour, so later opaque text uses it as its background.
    SetBkColor(colour);
    DcPainter p(*this);
    if (p) p->fillRect(Normalised(x, y, cx, cy), ui::ToQColor(colour));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    if (rect) FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, colour);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush) return;
    // A brush with no plain colour draws nothing.
    std::optional<COLORREF> colour = ui::BrushColour(*brush);
    if (!colour) return;
    DcPainter p(*this);
    if (p) p->fillRect(ui::ToQRect(*rect), ui::ToQColor(*colour));
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush) return;
    std::optional<COLORREF> colour = ui::BrushColour(*brush);
    if (!colour) return;
    QRect r = ui::ToQRect(*rect);
    if (r.isEmpty()) return;
    DcPainter p(*this);
    if (!p) return;
    QColor c = ui::ToQColor(*colour);
    // Four one-pixel strips on the rectangle's own outer rows and columns, filled regardless of
    // the selected pen.
    p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // For x 0, y 0, cx 4, cy 3: topLeft covers row 0 at x 0 to 2 and column 0 at y 0 to 1.
    // bottomRight covers column 3 at y 0 to 2 (from x + cx with width -1) and row 2 at x 0 to 3,
    // so the bottom-right pixels win the corners. The last FillSolidRect leaves bottomRight as the
    // background colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!rect) return;
    QRect r = ui::ToQRect(*rect);
    // Empty or reversed rectangles draw nothing.
    if (r.width() <= 0 || r.height() <= 0) return;
    DcPainter p(*this);
    if (!p) return;
    // A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QColor(255, 255, 255));
    auto dot = [&](int x, int y) {
        // Pixels are picked by (x + y) parity in logical coordinates, so the same rectangle always
        // hits the same pixels and a second call cancels the first.
        if (((x + y) & 1) == 0) p->drawPoint(x, y);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        // A one-row or one-column rectangle is visited once per pixel; drawing a pixel twice would
        // XOR it back to the original.
        if (r.bottom() != r.top()) dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left()) dot(r.right(), y);
    }
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    // right and bottom are exclusive, and normalized accepts corners in either order.
    QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    DcPainter p(*this);
    if (!p) return FALSE;
    // No brush selected fills white; a brush with no plain colour leaves the inside untouched.
    std::optional<COLORREF> fill = d->state.brush ? ui::BrushColour(d->state.brush) : std::optional<COLORREF>(RGB(255, 255, 255));
    if (fill) p->fillRect(r, ui::ToQColor(*fill));
    std::optional<ui::PenData> pen = d->state.pen ? ui::PenOf(d->state.pen) : std::optional<ui::PenData>(ui::PenData{PS_SOLID, 1, 0});
    // Only the pen's colour is used; the outline is drawn as a one-pixel frame whatever the pen's
    // width or dash style.
    if (pen && pen->style != PS_NULL) {
        QColor c = ui::ToQColor(pen->colour);
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        p->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    }
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
    QPoint previous = d->state.position;
    d->state.position = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}

BOOL CDC::LineTo(int x, int y) {
    // The position moves to the end point even when nothing is drawn: null pen, PS_NULL, or a
    // zero-length line, each of which returns TRUE.
    QPoint from = d->state.position;
    QPoint to(x, y);
    d->state.position = to;
    std::optional<ui::PenData> pen = d->state.pen ? ui::PenOf(d->state.pen) : std::optional<ui::PenData>(ui::PenData{PS_SOLID, 1, 0});
    if (!pen || pen->style == PS_NULL || from == to) return TRUE;
    DcPainter p(*this);
    if (!p) return FALSE;
    QColor c = ui::ToQColor(pen->colour);
    int width = std::max(pen->width, 1);
    // The last point is not drawn.
    if (from.y() == to.y() && width == 1) {
        // Horizontal one-pixel lines include the start and exclude the end: (2, 5) to (6, 5) fills
        // x 2 to 5, and (6, 5) to (2, 5) fills x 3 to 6.
        if (to.x() > from.x()) p->fillRect(QRect(from.x(), from.y(), to.x() - from.x(), 1), c);
        else p->fillRect(QRect(to.x() + 1, from.y(), from.x() - to.x(), 1), c);
        return TRUE;
    }
    if (from.x() == to.x() && width == 1) {
        if (to.y() > from.y()) p->fillRect(QRect(from.x(), from.y(), 1, to.y() - from.y()), c);
        else p->fillRect(QRect(from.x(), to.y() + 1, 1, from.y() - to.y()), c);
        return TRUE;
    }
    QPen qpen(c, width);
    if (pen->style == PS_DASH) qpen.setStyle(Qt::DashLine);
    if (pen->style == PS_DOT) qpen.setStyle(Qt::DotLine);
    p->setPen(qpen);
    QPointF delta = QPointF(to - from);
    double length = std::hypot(delta.x(), delta.y());
    // Other lines end one unit short along their direction to leave the last point out; length is
    // never zero here because from == to returned earlier.
    p->drawLine(QPointF(from), QPointF(to) - delta / length);
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    // Logical to device, then a 1 x 1 read; a context that cannot be read gives CLR_NONE.
    QPoint device = QPoint(x, y) + d->Offset();
    QImage pixel = ReadDevice(QRect(device, QSize(1, 1)));
    if (pixel.isNull()) return CLR_NONE;
    return ui::ToColorRef(QColor::fromRgba(pixel.pixel(0, 0)));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    DcPainter p(*this);
    if (!p) return CLR_NONE;
    p->fillRect(QRect(x, y, 1, 1), ui::ToQColor(colour));
    // Returns the colour asked for, not a colour read back from the surface.
    return colour;
}

// ---- blits --------------------------------------------------------------------------------------

QImage CDC::ReadDevice(const QRect& area) const {
    // The area is in device coordinates. A window renders itself fully and is then cropped.
    // Painter and None contexts give a null image, so they cannot serve as blit sources.
    if (d->kind == Impl::Kind::Memory) {
        QImage* image = ui::BitmapImage(d->bitmap);
        if (!image) return QImage();
        return image->copy(area);
    }
    if (d->kind == Impl::Kind::Window && d->widget) return RenderWindow(d->widget).copy(area);
    return QImage();
}

CSize CDC::DeviceSize() const {
    QRect r = d->DeviceRect();
    return CSize(r.width(), r.height());
}

namespace {
// Only the three listed raster ops combine with the destination; every other rop, SRCCOPY
// included, replaces destination pixels alpha and all.
QPainter::CompositionMode ModeFor(DWORD rop) {
    switch (rop) {
        case SRCAND: return QPainter::RasterOp_SourceAndDestination;
        case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
        case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
        default: return QPainter::CompositionMode_Source;
    }
}
}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
    // These rops ignore the source; they report FALSE only when there is no painter.
    if (rop == BLACKNESS || rop == WHITENESS) {
        DcPainter p(*this);
        if (p) p->fillRect(QRect(x, y, width, height), rop == BLACKNESS ? Qt::black : Qt::white);
        return p ? TRUE : FALSE;
    }
    if (rop == PATCOPY) {
        // No brush means white; a brush with no plain colour fills nothing yet still returns TRUE.
        std::optional<COLORREF> colour = d->state.brush ? ui::BrushColour(d->state.brush) : RGB(255, 255, 255);
        DcPainter p(*this);
        if (p && colour) p->fillRect(QRect(x, y, width, height), ui::ToQColor(*colour));
        return p ? TRUE : FALSE;
    }
    if (!source || width <= 0 || height <= 0) return FALSE;
    // The source rectangle gets the source's own offset here, while DcPainter applies this
    // context's offset to the destination.
    QImage pixels = source->ReadDevice(QRect(QPoint(sx, sy) + source->d->Offset(), QSize(width, height)));
    if (pixels.isNull()) return FALSE;
    DcPainter p(*this);
    if (!p) return FALSE;
    p->setCompositionMode(ModeFor(rop));
    p->drawImage(QPoint(x, y), pixels);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!source) return FALSE;
    // Negative extents are only normalised, so they pick the same pixels as the positive ones and
    // do not flip the picture.
    QRect from = Normalised(sx, sy, sw, sh).translated(source->d->Offset());
    QRect to = Normalised(x, y, width, height);
    if (from.isEmpty() || to.isEmpty()) return FALSE;
    QImage pixels = source->ReadDevice(from);
    if (pixels.isNull()) return FALSE;
    DcPainter p(*this);
    if (!p) return FALSE;
    p->setCompositionMode(ModeFor(rop));
    // Only HALFTONE turns on smooth scaling; every other mode scales by nearest pixel.
    p->setRenderHint(QPainter::SmoothPixmapTransform, d->state.stretchMode == HALFTONE);
    p->drawImage(to, pixels);
    return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                         UINT transparentColour) {
    if (!source) return FALSE;
    QRect from = Normalised(sx, sy, sw, sh).translated(source->d->Offset());
    QRect to = Normalised(x, y, width, height);
    if (from.isEmpty() || to.isEmpty()) return FALSE;
    QImage pixels = source->ReadDevice(from);
    if (pixels.isNull()) return FALSE;
    // The result is drawn with the SourceOver mode DcPainter set, so pixels that WithoutColour
    // makes transparent leave the destination untouched.
    pixels = ui::WithoutColour(pixels, transparentColour);
    DcPainter p(*this);
    if (!p) return FALSE;
    p->drawImage(to, pixels);
    return TRUE;
}

BOOL CDC::DrawImage(const RECT& rect, const QImage& image, bool smooth, const RECT* clip) {
    QRect to = ui::ToQRect(rect).normalized();
    if (image.isNull() || to.isEmpty()) return FALSE;
    DcPainter p(*this);
    if (!p) return FALSE;
    // The extra clip is set after the translate, so it is in logical coordinates and is
    // intersected with the context clip.
    if (clip) p->setClipRect(ui::ToQRect(*clip), Qt::IntersectClip);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p->drawImage(to, image);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    QImage image = ui::IconImage(icon);
    if (image.isNull()) return FALSE;
    DcPainter p(*this);
    if (!p) return FALSE;
    // Every icon is drawn scaled into a 32 x 32 box.
    p->drawImage(QRect(x, y, 32, 32), image);
    return TRUE;
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT update) {
    QRect area = scrollRect ? ui::ToQRect(*scrollRect).translated(d->Offset()) : d->DeviceRect();
    if (clipRect) area &= ui::ToQRect(*clipRect).translated(d->Offset());
    QRegion uncovered(area);
    // The uncovered part is the area minus its shifted copy. An area of 0, 0, 100 x 100 scrolled
    // by dy 10 leaves rows 0 to 9 uncovered.
    uncovered -= QRegion(area.translated(dx, dy) & area);
    if (d->kind == Impl::Kind::Window && d->widget) {
        // Qt moves the widget's pixels and schedules the repaint of what was exposed.
        d->widget->scroll(dx, dy, area);
    } else if (d->kind == Impl::Kind::Memory) {
        QImage pixels = ReadDevice(area);
        DcPainter p(*this);
        if (p) {
            // The transform is dropped, because area and the read pixels are in device
            // coordinates. The clip is replaced by area so the shifted copy cannot spill past it.
            p->resetTransform();
            p->setClipRect(area);
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->drawImage(area.topLeft() + QPoint(dx, dy), pixels);
        }
    }
    // Painter contexts move no pixels but still report the uncovered part, converted back to
    // logical coordinates.
    QRect bound = uncovered.boundingRect().translated(-d->Offset());
    if (update) *update = uncovered.isEmpty() ? RECT{0, 0, 0, 0} : ui::ToRect(bound);
    if (updateRegion)
        if (QRegion* r = ui::RegionOf(*updateRegion)) *r = uncovered.translated(-d->Offset());
    return TRUE;
}

// ---- text ---------------------------------------------------------------------------------------

namespace {

int QtFlags(UINT format) {
    int flags = 0;
    // Horizontal choice by priority: centre, then right, then left.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment is honoured only for single-line text; multi-line text is always
    // top-aligned.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    // Without DT_NOPREFIX, an ampersand marks a mnemonic, as DT flags do.
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    if (format & DT_NOCLIP) flags |= Qt::TextDontClip;
    return flags;
}

}  // namespace

int CDC::DrawText(const std::string& text, LPRECT rect, UINT format) {
    if (!rect) return 0;
    QString s = QString::fromStdString(text);
    // CRLF becomes LF so Qt counts one line break per pair.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFont font = d->Font();
    const QFontMetrics metrics(font);
    const int flags = QtFlags(format);
    QRect r = ui::ToQRect(*rect);
    // Eliding applies only to single-line text, to the rectangle's width, with negative widths
    // treated as 0.
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        s = metrics.elidedText(s, Qt::ElideRight, std::max(r.width(), 0), flags & Qt::TextShowMnemonic);
    // Lines are a line height apart (the font's height, as Windows spaces them).
    auto linesOf = [&](const QRect& bound) {
        if (format & DT_SINGLELINE) return 1;
        // Word-wrapped lines are estimated from Qt's bound height, rounded to the nearest line
        // spacing: a height of 45 with spacing 16 gives (45 + 8) / 16 = 3 lines.
        if (format & DT_WORDBREAK) return std::max(1, (bound.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
        return static_cast<int>(s.count(QLatin1Char('\n'))) + 1;
    };
    if (format & DT_CALCRECT) {
        const int wide = 0x3FFFFFF;
        // Without word break, the width is effectively unlimited so every line is measured whole;
        // alignment flags are dropped so the bound starts at the rectangle's top left.
        QRect measure(r.left(), r.top(), (format & DT_WORDBREAK) ? std::max(r.width(), 1) : wide, wide);
        QRect bound = metrics.boundingRect(measure, flags & ~(Qt::AlignVCenter | Qt::AlignBottom | Qt::AlignHCenter | Qt::AlignRight), s);
        int height = linesOf(bound) * metrics.height();
        // Only right and bottom change; an empty string measures 0 wide but keeps one line's
        // height, and nothing is drawn.
        rect->right = rect->left + (s.isEmpty() ? 0 : bound.width());
        rect->bottom = rect->top + height;
        return height;
    }
    QRect bound = metrics.boundingRect(r, flags, s);
    // Single-line text centred or bottom-aligned reports the distance from the rectangle's top to
    // the text's bottom; otherwise lines times font height.
    int result = (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? bound.bottom() + 1 - r.top()
                                                                                 : linesOf(bound) * metrics.height();
    DcPainter p(*this);
    if (!p) return result;
    if (d->state.bkMode == OPAQUE && !s.isEmpty())
        p->fillRect((format & DT_NOCLIP) ? bound : bound & r, ui::ToQColor(d->state.bk));
    p->setFont(font);
    p->setPen(ui::ToQColor(d->state.text));
    p->drawText(r, flags, s);
    return result;
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!text) return 0;
    // A negative count takes the whole string. A larger count stops at the terminator: "abc" with
    // count 10 gives "abc".
    std::string s = count < 0 ? std::string(text) : std::string(text, std::min<std::size_t>(static_cast<std::size_t>(count), std::strlen(text)));
    return DrawText(s, rect, format);
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    DcPainter p(*this);
    if (!p) return FALSE;
    const QFont font = d->Font();
    const QFontMetrics metrics(font);
    QString s = QString::fromStdString(text);
    if (d->state.bkMode == OPAQUE)
        p->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), ui::ToQColor(d->state.bk));
    p->setFont(font);
    p->setPen(ui::ToQColor(d->state.text));
    // y is the top of the text cell, so the baseline sits at y plus the ascent; the opaque box is
    // one advance wide and one font height tall.
    p->drawText(QPoint(x, y + metrics.ascent()), s);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    if (!text) return FALSE;
    // A negative count takes the whole string; otherwise exactly count bytes are taken.
    return TextOut(x, y, count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count)));
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const QFontMetrics metrics(d->Font());
    return CSize(metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height());
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    if (!text) return CSize();
    return GetTextExtent(count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count)));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const {
    if (!metrics) return FALSE;
    const QFont font = d->Font();
    const QFontMetrics m(font);
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = m.height();
    metrics->tmAscent = m.ascent();
    metrics->tmDescent = m.descent();
    // Leading counts only when the font is set in pixels: height 16 with pixel size 13 gives 3;
    // point-sized fonts give 0.
    metrics->tmInternalLeading = std::max(0, m.height() - (font.pixelSize() > 0 ? font.pixelSize() : m.height()));
    metrics->tmExternalLeading = m.leading();
    metrics->tmAveCharWidth = m.averageCharWidth();
    metrics->tmMaxCharWidth = m.maxWidth();
    metrics->tmWeight = font.weight();
    return TRUE;
}

// ---- handle functions ----------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc) {
    // The context is heap-allocated and lives until the handle function DeleteDC deletes it.
    auto* memory = new CDC;
    memory->CreateCompatibleDC(CDC::FromHandle(dc));
    return memory->GetSafeHdc();
}

BOOL DeleteDC(HDC dc) {
    // The object behind the handle is deleted, so only handles of heap contexts, like those
    // CreateCompatibleDC returns, may be passed here.
    CDC* c = CDC::FromHandle(dc);
    if (!c) return FALSE;
    delete c;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    // Each handle function maps an unknown handle to a neutral result (null, 0, CLR_NONE, FALSE or
    // RGN_ERROR) without touching anything.
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SelectObject(object) : nullptr;
}

int SetBkMode(HDC dc, int mode) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SetBkMode(mode) : 0;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SetTextColor(colour) : CLR_NONE;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SetBkColor(colour) : CLR_NONE;
}

int GetDeviceCaps(HDC dc, int index) {
    CDC* c = CDC::FromHandle(dc);
    if (c) return c->GetDeviceCaps(index);
    // An unknown handle is answered by a temporary context, because these answers do not depend on
    // the context.
    CDC screen;
    return screen.GetDeviceCaps(index);
}

int FillRect(HDC dc, LPCRECT rect, HBRUSH brush) {
    CDC* c = CDC::FromHandle(dc);
    if (!c) return 0;
    c->FillRect(rect, CBrush::FromHandle(brush));
    // Returns 1 whenever the context exists, even when nothing was drawn.
    return 1;
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->DrawText(text, count, rect, format) : 0;
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->BitBlt(x, y, width, height, CDC::FromHandle(source), sx, sy, rop) : FALSE;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->StretchBlt(x, y, width, height, CDC::FromHandle(source), sx, sy, sw, sh, rop) : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->DrawIcon(x, y, icon) : FALSE;
}

int SelectClipRgn(HDC dc, HRGN region) {
    CDC* c = CDC::FromHandle(dc);
    return c ? c->SelectClipRgn(CRgn::FromHandle(region)) : RGN_ERROR;
}
