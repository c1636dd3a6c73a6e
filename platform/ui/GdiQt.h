// The window layer's own view of GDI handles as Qt values. For the layer's files (device
// contexts, the imaging kits, windows); the program's code uses the Windows-shaped calls.
#pragma once

#include "platform/ui/Gdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <optional>

namespace ui {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QColor c) { return RGB(c.red(), c.green(), c.blue()); }
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// The image of a bitmap (premultiplied ARGB32), or null for a bad handle. The pointer
// stays valid until the bitmap is deleted.
QImage* BitmapImage(HBITMAP bitmap);
// A new bitmap holding the image (converted to premultiplied ARGB32).
HBITMAP CreateBitmapFromImage(const QImage& image);
// The image as ARGB32 with the pixels of the key colour (red, green and blue equal, alpha
// aside) made fully transparent: how key-colour transparency leaves pixels out.
QImage WithoutColour(const QImage& image, COLORREF key);

QRegion* RegionOf(HRGN region);
HRGN CreateRegion(const QRegion& region);

// The font of a handle; the default GUI font for a bad handle.
QFont FontOf(HFONT font);
// A new font handle describing the given Qt font (for a window's current font).
HFONT CreateFontFromQFont(const QFont& font);

struct PenData {
    int style;
    int width;
    COLORREF colour;
};
std::optional<PenData> PenOf(HPEN pen);
// The colour of a solid brush; none for a null brush or a bad handle.
std::optional<COLORREF> BrushColour(HBRUSH brush);

}  // namespace ui
