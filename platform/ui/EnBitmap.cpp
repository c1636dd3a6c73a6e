/*
 * Every bitmap's pixels live as a QImage in the GDI record behind the handle, and ImageOf reaches
 * that image through ui::BitmapImage. Each loader builds a new bitmap handle and passes it to
 * Attach, which deletes the bitmap held before. The drawing calls select this bitmap into a
 * temporary memory DC, blit it from there, and then restore the DC's previous bitmap.
 */
#include "platform/ui/EnBitmap.h"

#include "platform/ui/GdiQt.h"
#include "platform/ui/ResourceImages.h"

#include <QBitmap>
#include <QImage>

#include <cstdlib>

namespace {
// Null when the bitmap holds no handle, or when the handle is not a live bitmap.
const QImage* ImageOf(const CBitmap& bitmap) {
    return ui::BitmapImage(static_cast<HBITMAP>(bitmap.m_hObject));
}
}  // namespace

BOOL CEnBitmap::LoadImage(LPCSTR path) {
    QImage image;
    // A null path or an unreadable file returns FALSE and keeps the bitmap held.
    if (!path || !image.load(QString::fromUtf8(path))) return FALSE;
    return Attach(ui::CreateBitmapFromImage(image));
}

BOOL CEnBitmap::LoadImage(UINT resourceId) {
    QImage image = ui::detail::ResourceImage(ui::ResourceKind::Bitmap, static_cast<int>(resourceId));
    if (image.isNull()) return FALSE;
    return Attach(ui::CreateBitmapFromImage(image));
}

BOOL CEnBitmap::CopyImage(HBITMAP bitmap) {
    const QImage* image = ui::BitmapImage(bitmap);
    if (!image) return FALSE;
    // The new bitmap gets its own copy of the pixels, so the two bitmaps stay independent.
    return Attach(ui::CreateBitmapFromImage(image->copy()));
}

int CEnBitmap::GetWidth() const {
    const QImage* image = ImageOf(*this);
    return image ? image->width() : 0;
}

int CEnBitmap::GetHeight() const {
    const QImage* image = ImageOf(*this);
    return image ? image->height() : 0;
}

BOOL CEnBitmap::CopyCell(int column, int row, int columns, int rows, CBitmap& target) const {
    const QImage* image = ImageOf(*this);
    // Columns and rows are counted from 1, so the valid cells of a 4 x 2 grid are column 1..4 and
    // row 1..2.
    if (!image || columns <= 0 || rows <= 0 || column < 1 || row < 1 || column > columns || row > rows) return FALSE;
    // Cell sizes use integer division, so leftover pixels are dropped. A 100-pixel-wide image in 3
    // columns gives cells 33 wide; column 3 starts at 66, and pixel column 99 is in no cell.
    const int w = image->width() / columns;
    const int h = image->height() / rows;
    if (w <= 0 || h <= 0) return FALSE;
    return target.Attach(ui::CreateBitmapFromImage(image->copy((column - 1) * w, (row - 1) * h, w, h)));
}

HRGN CEnBitmap::CreateRegion(COLORREF key, COLORREF tolerance) const {
    const QImage* image = ImageOf(*this);
    if (!image) return nullptr;
    // Converting to ARGB32 lets each scan line be read as an array of QRgb.
    QImage argb = image->convertToFormat(QImage::Format_ARGB32);
    // A one-bit mask: black (set) for the pixels the region holds.
    QImage bits(argb.size(), QImage::Format_Mono);
    // Colour index 1 (black) marks the pixels the region holds. fill(0) starts with no pixel
    // included.
    bits.setColorCount(2);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    bits.fill(0);
    // Each channel is compared on its own, bounds included, and alpha is ignored. With key
    // RGB(255,0,255) and tolerance RGB(10,10,10), the pixel (250,5,250) counts as key and is left
    // out.
    auto near = [](int a, int b, int t) { return std::abs(a - b) <= t; };
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            QRgb p = line[x];
            bool isKey = near(qRed(p), GetRValue(key), GetRValue(tolerance)) &&
                         near(qGreen(p), GetGValue(key), GetGValue(tolerance)) &&
                         near(qBlue(p), GetBValue(key), GetBValue(tolerance));
            if (!isKey) bits.setPixel(x, y, 1);
        }
    }
    // The returned region handle belongs to the caller.
    return ui::CreateRegion(QRegion(QBitmap::fromImage(bits)));
}

BOOL CEnBitmap::Draw(CDC* dc, LPCRECT rect) const {
    if (!dc || !rect || !ImageOf(*this)) return FALSE;
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* old = source.SelectObject(const_cast<CEnBitmap*>(this));
    // The whole bitmap is stretched to the rectangle's width and height, measured from its left
    // and top edges.
    BOOL ok = dc->StretchBlt(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, &source, 0, 0,
                             GetWidth(), GetHeight(), SRCCOPY);
    // Selecting the old bitmap back keeps this bitmap from staying selected in the temporary DC.
    source.SelectObject(old);
    return ok;
}

BOOL CEnBitmap::TransparentStretch(CDC* dc, LPCRECT rect, COLORREF key) const {
    if (!dc || !rect || !ImageOf(*this)) return FALSE;
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* old = source.SelectObject(const_cast<CEnBitmap*>(this));
    // TransparentBlt drops the pixels of the key colour while it stretches the bitmap.
    BOOL ok = dc->TransparentBlt(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, &source, 0,
                                 0, GetWidth(), GetHeight(), key);
    source.SelectObject(old);
    return ok;
}
