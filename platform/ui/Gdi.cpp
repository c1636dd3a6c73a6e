/*
 * A GDI handle is a pointer to a heap GdiRecord, and it is valid only while that record is in the
 * live set. Every lookup checks the set, under one mutex, and also checks the record's type. Stock
 * objects are created once and never deleted. FromHandle gives each record at most one wrapper
 * object, which the record owns. Deleting a record moves its wrapper to a retired list, which is
 * emptied at the next wrapper lookup. The ui:: functions give the Qt side the image, region, font,
 * pen and brush data behind the handles.
 */
#include "platform/ui/Gdi.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/GdiRecords.h"
#include "platform/ui/ResourceImages.h"

#include <QBitmap>
#include <QFontInfo>
#include <QPainter>

#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace ui::detail {

// Guards both the live set and the retired wrappers. Function-local statics are built on first
// use.
std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}
// The records not yet deleted; a handle counts only while its record is in here.
static std::unordered_set<GdiRecord*>& Live() {
    static std::unordered_set<GdiRecord*> live;
    return live;
}
// Wrappers of deleted objects, freed at the next lookup (a wrapper may be the caller).
static std::vector<std::unique_ptr<CGdiObject>>& Retired() {
    static std::vector<std::unique_ptr<CGdiObject>> retired;
    return retired;
}

// The type is fixed when the record is made, and the record goes into the live set under the lock.
GdiRecord* NewRecord(DWORD type) {
    auto* record = new GdiRecord;
    record->type = type;
    std::lock_guard<std::mutex> lock(TableLock());
    Live().insert(record);
    return record;
}

// A type of 0 accepts a record of any type. A handle that is not live, or has another type, gives
// null.
GdiRecord* FindRecord(HGDIOBJ handle, DWORD type) {
    if (!handle) return nullptr;
    auto* record = static_cast<GdiRecord*>(handle);
    std::lock_guard<std::mutex> lock(TableLock());
    if (!Live().count(record)) return nullptr;
    if (type != 0 && record->type != type) return nullptr;
    return record;
}

}  // namespace ui::detail

using ui::detail::FindRecord;
using ui::detail::GdiRecord;
using ui::detail::NewRecord;

// ---- handles ---------------------------------------------------------------------------

HGDIOBJ GetStockObject(int which) {
    // One record per stock number, made on first request and kept after that.
    static GdiRecord* stock[DEFAULT_GUI_FONT + 1] = {};
    if (which < 0 || which > DEFAULT_GUI_FONT) return nullptr;
    if (stock[which]) return stock[which];
    GdiRecord* r = nullptr;
    switch (which) {
        case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: {
            // The colours are indexed by the stock number itself, so the five brush constants must
            // run 0 to 4 in this order.
            static const COLORREF colours[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                               RGB(64, 64, 64), RGB(0, 0, 0)};
            r = NewRecord(OBJ_BRUSH);
            r->brush = colours[which];
            break;
        }
        case NULL_BRUSH:
            r = NewRecord(OBJ_BRUSH);
            break;
        case WHITE_PEN:
        case BLACK_PEN:
        case NULL_PEN:
            r = NewRecord(OBJ_PEN);
            // White and black pens are solid and 1 pixel wide; NULL_PEN has style PS_NULL.
            r->pen = {which == NULL_PEN ? PS_NULL : PS_SOLID, 1, which == WHITE_PEN ? RGB(255, 255, 255) : 0};
            break;
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT: {
            r = NewRecord(OBJ_FONT);
            // DEFAULT_GUI_FONT is MS Shell Dlg at 8 points, a height of -11 pixels. SYSTEM_FONT
            // replaces that with a bold "System" face and a 16-pixel cell height.
            r->logFont = ui::DialogLogFont("MS Shell Dlg", 8);
            if (which == SYSTEM_FONT) {
                r->logFont.lfHeight = 16;
                r->logFont.lfWeight = FW_BOLD;
                std::strcpy(r->logFont.lfFaceName, "System");
            }
            r->font = ui::FontFromLogFont(r->logFont);
            break;
        }
        default:
            return nullptr;
    }
    // The stock mark makes DeleteObject refuse this record.
    r->stock = true;
    stock[which] = r;
    return r;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiRecord* r = FindRecord(object, 0);
    // Null, unknown, stock and currently selected objects are refused with FALSE.
    if (!r || r->stock || r->selectedCount > 0) return FALSE;
    {
        std::lock_guard<std::mutex> lock(ui::detail::TableLock());
        ui::detail::Live().erase(r);
        // The wrapper may be the object whose DeleteObject is running, so it is retired instead of
        // destroyed here. Clearing its handle stops its destructor from deleting the record a
        // second time.
        if (r->wrapper) {
            r->wrapper->m_hObject = nullptr;
            ui::detail::Retired().push_back(std::move(r->wrapper));
        }
    }
    // The record is freed after the lock is released, once no lookup can find it.
    delete r;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiRecord* r = FindRecord(object, 0);
    return r ? r->type : 0;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    GdiRecord* r = FindRecord(object, 0);
    if (!r || !out) return 0;
    // A bitmap always reports 1 plane and 32 bits per pixel. A buffer too small for the object's
    // structure, or any type other than bitmap and font, returns 0.
    if (r->type == OBJ_BITMAP && size >= static_cast<int>(sizeof(BITMAP))) {
        BITMAP bm{};
        bm.bmWidth = r->image.width();
        bm.bmHeight = r->image.height();
        bm.bmWidthBytes = r->image.bytesPerLine();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        std::memcpy(out, &bm, sizeof bm);
        return sizeof bm;
    }
    if (r->type == OBJ_FONT && size >= static_cast<int>(sizeof(LOGFONTA))) {
        std::memcpy(out, &r->logFont, sizeof(LOGFONTA));
        return sizeof(LOGFONTA);
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    GdiRecord* r = NewRecord(OBJ_PEN);
    // Only the low 24 bits, the red, green and blue, are kept.
    r->pen = {style, width, colour & 0xFFFFFF};
    return static_cast<HPEN>(static_cast<HGDIOBJ>(r));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiRecord* r = NewRecord(OBJ_BRUSH);
    r->brush = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(static_cast<HGDIOBJ>(r));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    GdiRecord* r = NewRecord(OBJ_FONT);
    r->logFont = *font;
    // The QFont is built once, at creation; the LOGFONT is kept as given, for GetObjectA.
    r->font = ui::FontFromLogFont(*font);
    return static_cast<HFONT>(static_cast<HGDIOBJ>(r));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The face is cut to LF_FACESIZE - 1 characters, so the last byte stays zero.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Negative sizes, and sizes of more than 1 << 28 pixels, are refused. A zero width or height
    // still gives a 1 x 1 image, filled opaque black.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1LL << 28)) return nullptr;
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return nullptr;
    image.fill(qRgb(0, 0, 0));
    return ui::CreateBitmapFromImage(image);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only one plane of 32 bits is taken. The bits are read row by row, width pixels to a row, and
    // each pixel is made opaque: 0x00112233 becomes 0xFF112233.
    if (planes != 1 || bitsPerPixel != 32) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    if (bitmap && bits) {
        QImage* image = ui::BitmapImage(bitmap);
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(x, y, 0xFF000000u | (pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu));
    }
    return bitmap;
}

// ---- regions ----------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The edges are put in order first, and right and bottom are exclusive: (0,0,10,5) covers 10 x
    // 5 pixels. Equal edges give an invalid rectangle and so an empty region.
    QRect rect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    return ui::CreateRegion(rect.isValid() ? QRegion(rect) : QRegion());
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return ui::CreateRegion(QRegion());
    // The rounded rectangle is painted without antialiasing into a one-bit mask at the origin. Its
    // set pixels make the region, which is then moved to left, top. The corner radii are half the
    // ellipse sizes.
    QBitmap mask(w, h);
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(QRect(0, 0, w, h), ellipseWidth / 2.0, ellipseHeight / 2.0);
    }
    return ui::CreateRegion(QRegion(mask).translated(left, top));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return ui::CreateRegion(QRegion());
    // The ellipse fills its bounding rectangle, right and bottom exclusive.
    return ui::CreateRegion(QRegion(QRect(left, top, w, h), QRegion::Ellipse));
}

namespace {
// Empty gives NULLREGION, a single rectangle gives SIMPLEREGION, and anything else gives
// COMPLEXREGION.
int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CombineRgn(HRGN target, HRGN a, HRGN b, int mode) {
    QRegion* t = ui::RegionOf(target);
    QRegion* ra = ui::RegionOf(a);
    if (!t || !ra) return RGN_ERROR;
    // RGN_COPY reads only a, so b may be null there; every other mode needs a valid b.
    if (mode == RGN_COPY) {
        *t = *ra;
        return RegionKind(*t);
    }
    QRegion* rb = ui::RegionOf(b);
    if (!rb) return RGN_ERROR;
    switch (mode) {
        case RGN_AND: *t = ra->intersected(*rb); break;
        case RGN_OR: *t = ra->united(*rb); break;
        case RGN_XOR: *t = ra->xored(*rb); break;
        case RGN_DIFF: *t = ra->subtracted(*rb); break;
        default: return RGN_ERROR;
    }
    return RegionKind(*t);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    QRegion* r = ui::RegionOf(region);
    return r && r->contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, LPRECT box) {
    QRegion* r = ui::RegionOf(region);
    if (!r || !box) return RGN_ERROR;
    *box = r->isEmpty() ? RECT{0, 0, 0, 0} : ui::ToRect(r->boundingRect());
    return RegionKind(*r);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    QRegion* r = ui::RegionOf(region);
    if (!r) return RGN_ERROR;
    r->translate(dx, dy);
    return RegionKind(*r);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    QRegion* r = ui::RegionOf(region);
    if (!r) return FALSE;
    // Unlike CreateRectRgn, the edges are not put in order, so reversed edges give an empty
    // region.
    QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    *r = rect.isValid() ? QRegion(rect) : QRegion();
    return TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    QRegion* ra = ui::RegionOf(a);
    QRegion* rb = ui::RegionOf(b);
    return ra && rb && *ra == *rb;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is taken in 64 bits so it cannot overflow. With both values positive, the result
    // is rounded to nearest, halves up: MulDiv(8, 96, 72) = (768 + 36) / 72 = 11. A zero
    // denominator, or a result outside int, gives -1.
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator > 0 ? denominator : -denominator) / 2;
    long long result = (product >= 0) == (denominator > 0) ? (product + (product >= 0 ? half : -half)) / denominator
                                                           : (product - (product >= 0 ? half : -half)) / denominator;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

// ---- Qt views -------------------------------------------------------------------------------

namespace ui {

// The pointer leads into the record and stays valid only until the bitmap is deleted.
QImage* BitmapImage(HBITMAP bitmap) {
    GdiRecord* r = FindRecord(bitmap, OBJ_BITMAP);
    return r ? &r->image : nullptr;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    GdiRecord* r = NewRecord(OBJ_BITMAP);
    // Whatever the input format, the bitmap keeps premultiplied ARGB32.
    r->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return static_cast<HBITMAP>(static_cast<HGDIOBJ>(r));
}

// Pixels whose red, green and blue equal the key exactly become fully transparent, whatever their
// alpha.
QImage WithoutColour(const QImage& image, COLORREF key) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb colour = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int row = 0; row < pixels.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(row));
        for (int col = 0; col < pixels.width(); ++col)
            if ((line[col] & 0xFFFFFF) == (colour & 0xFFFFFF)) line[col] = 0;
    }
    return pixels;
}

QRegion* RegionOf(HRGN region) {
    GdiRecord* r = FindRecord(region, OBJ_REGION);
    return r ? &r->region : nullptr;
}

HRGN CreateRegion(const QRegion& region) {
    GdiRecord* r = NewRecord(OBJ_REGION);
    r->region = region;
    return static_cast<HRGN>(static_cast<HGDIOBJ>(r));
}

QFont FontOf(HFONT font) {
    GdiRecord* r = FindRecord(font, OBJ_FONT);
    // A null or non-font handle falls back to the stock DEFAULT_GUI_FONT.
    if (!r) r = FindRecord(GetStockObject(DEFAULT_GUI_FONT), OBJ_FONT);
    return r->font;
}

HFONT CreateFontFromQFont(const QFont& font) {
    GdiRecord* r = NewRecord(OBJ_FONT);
    r->font = font;
    LOGFONTA& lf = r->logFont;
    lf = {};
    // A font sized in points is rounded to whole points and turned into pixels at 96 per inch: 9
    // points gives -MulDiv(9, 96, 72) = -12.
    lf.lfHeight = -(font.pixelSize() > 0 ? font.pixelSize() : MulDiv(static_cast<int>(font.pointSizeF() + 0.5), kLogPixels, 72));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic();
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
    lf.lfCharSet = DEFAULT_CHARSET;
    // The face stored is the family Qt actually matched, which can differ from the one asked for.
    std::strncpy(lf.lfFaceName, QFontInfo(font).family().toStdString().c_str(), LF_FACESIZE - 1);
    return static_cast<HFONT>(static_cast<HGDIOBJ>(r));
}

std::optional<PenData> PenOf(HPEN pen) {
    GdiRecord* r = FindRecord(pen, OBJ_PEN);
    // A handle that is not a live pen gives nullopt.
    if (!r) return std::nullopt;
    return r->pen;
}

std::optional<COLORREF> BrushColour(HBRUSH brush) {
    GdiRecord* r = FindRecord(brush, OBJ_BRUSH);
    if (!r) return std::nullopt;
    return r->brush;
}

}  // namespace ui

// ---- classes ------------------------------------------------------------------------------

CGdiObject::~CGdiObject() {
    // DeleteObject refuses stock and selected objects, so those outlive the wrapper.
    if (m_hObject) ::DeleteObject(m_hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A null handle is refused, and the handle already held is kept.
    if (!object) return FALSE;
    // Otherwise the object held before is deleted, and the wrapper owns the new handle.
    if (m_hObject) ::DeleteObject(m_hObject);
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    // Ownership passes to the caller, and nothing is deleted.
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detaching first leaves this object without a handle, whether or not the delete succeeds.
    return ::DeleteObject(Detach());
}

namespace {
// Gives one wrapper per record, created on the first request and owned by the record, so each call
// returns the same pointer. The handle is set directly, not through Attach, so nothing is deleted.
// Retired wrappers are freed here, outside any wrapper's own DeleteObject.
template <class T>
T* Wrapper(HGDIOBJ object, DWORD type) {
    GdiRecord* r = FindRecord(object, type);
    if (!r) return nullptr;
    {
        std::lock_guard<std::mutex> lock(ui::detail::TableLock());
        ui::detail::Retired().clear();
    }
    if (!r->wrapper) {
        r->wrapper = std::make_unique<T>();
        r->wrapper->m_hObject = object;
    }
    return dynamic_cast<T*>(r->wrapper.get());
}
}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    GdiRecord* r = FindRecord(object, 0);
    if (!r) return nullptr;
    // The record's own type decides which wrapper class is made.
    switch (r->type) {
        case OBJ_PEN: return Wrapper<CPen>(object, OBJ_PEN);
        case OBJ_BRUSH: return Wrapper<CBrush>(object, OBJ_BRUSH);
        case OBJ_FONT: return Wrapper<CFont>(object, OBJ_FONT);
        case OBJ_BITMAP: return Wrapper<CBitmap>(object, OBJ_BITMAP);
        case OBJ_REGION: return Wrapper<CRgn>(object, OBJ_REGION);
        default: return nullptr;
    }
}
CPen* CPen::FromHandle(HPEN pen) { return Wrapper<CPen>(pen, OBJ_PEN); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Wrapper<CBrush>(brush, OBJ_BRUSH); }
CFont* CFont::FromHandle(HFONT font) { return Wrapper<CFont>(font, OBJ_FONT); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return Wrapper<CBitmap>(bitmap, OBJ_BITMAP); }
CRgn* CRgn::FromHandle(HRGN region) { return Wrapper<CRgn>(region, OBJ_REGION); }

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC*) {
    LOGFONTA lf = ui::DialogLogFont(face ? face : "", 0);
    // The size is in tenths of a point: 90 gives -MulDiv(90, 96, 720) = -12 pixels. The zero-point
    // height from DialogLogFont is replaced here.
    lf.lfHeight = -MulDiv(pointSize, ui::kLogPixels, 720);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    QImage image = ui::detail::ResourceImage(ui::ResourceKind::Bitmap, static_cast<int>(resourceId));
    // A missing resource returns FALSE and keeps the bitmap held.
    return !image.isNull() && Attach(ui::CreateBitmapFromImage(image));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    return Attach(::CreateCompatibleBitmap(nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
    QImage* image = ui::BitmapImage(*this);
    return image ? CSize(image->width(), image->height()) : CSize();
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    // A CRgn with no handle gets an empty region to receive the result.
    if (!m_hObject) Attach(::CreateRectRgn(0, 0, 0, 0));
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
