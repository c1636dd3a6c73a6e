/*
 * Implements image lists as heap _IMAGELIST records whose handle is the record's address. Every
 * call first looks the handle up in a global set under a mutex, so an unknown or destroyed handle
 * returns the failure value instead of being dereferenced. Adding slices the source into cx-wide
 * tiles stored premultiplied and discards the cached strip bitmap that GetImageInfo builds lazily.
 * Drawing copies one tile, optionally fills it over a background colour and tints it, then hands
 * it to the device context. CImageList owns at most one handle and destroys it when it is
 * replaced, deleted or destructed.
 */
#include "platform/ui/ImageList.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/SysColors.h"

#include <QPainter>

#include <mutex>
#include <set>
#include <vector>

struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<QImage> pictures;
    // Owned by the list and freed by DropStrip. Any change to pictures must call DropStrip so
    // GetImageInfo rebuilds it.
    HBITMAP strip = nullptr;  // all pictures side by side, made for GetImageInfo
};

namespace {

// g_lock guards only membership of g_lists; the records themselves are read and changed outside
// it.
std::mutex g_lock;
std::set<_IMAGELIST*> g_lists;

_IMAGELIST* Find(HIMAGELIST list) {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_lists.count(list) ? list : nullptr;
}

void DropStrip(_IMAGELIST* l) {
    if (l->strip) ::DeleteObject(l->strip);
    l->strip = nullptr;
}

int AddPictures(_IMAGELIST* l, QImage image) {
    // ImageList_Create rejects a width of zero or less, so cx <= 0 only guards records made
    // another way.
    if (image.isNull() || l->cx <= 0) return -1;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int first = static_cast<int>(l->pictures.size());
    // Tiles are cut left to right. With cx 16 and a 40-pixel-wide source, tiles start at 0 and 16
    // and the last 8 columns are dropped. A source shorter than cy gets the missing rows filled
    // with zero, which is transparent.
    for (int x = 0; x + l->cx <= image.width(); x += l->cx) l->pictures.push_back(image.copy(x, 0, l->cx, l->cy));
    DropStrip(l);
    // Returns the first new index only when at least one tile fit; a source narrower than cx adds
    // nothing and gives -1.
    return static_cast<int>(l->pictures.size()) > first ? first : -1;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    // Non-positive sizes and sizes above 4096 give null, which CImageList::Create reports as FALSE
    // through Attach.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
    auto* l = new _IMAGELIST;
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    std::lock_guard<std::mutex> lock(g_lock);
    g_lists.insert(l);
    return l;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    _IMAGELIST* l = Find(list);
    if (!l) return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_lists.erase(l);
    }
    DropStrip(l);
    delete l;
    return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
    _IMAGELIST* l = Find(list);
    if (!l) return nullptr;
    // Only the pictures and background are copied; the copy builds its own strip when GetImageInfo
    // first asks.
    HIMAGELIST copy = ImageList_Create(l->cx, l->cy, l->flags, 0, 0);
    copy->background = l->background;
    copy->pictures = l->pictures;
    return copy;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    _IMAGELIST* l = Find(list);
    const QImage* picture = ui::BitmapImage(image);
    if (!l || !picture) return -1;
    QImage pixels = picture->convertToFormat(QImage::Format_ARGB32);
    // The mask is used only for lists created with ILC_MASK. Pixels whose mask grey is above 127
    // become zero, which is fully transparent. Where the mask is smaller than the picture, the
    // pixels outside it are kept.
    if ((l->flags & ILC_MASK) && mask)
        if (const QImage* m = ui::BitmapImage(mask)) {
            for (int y = 0; y < pixels.height() && y < m->height(); ++y)
                for (int x = 0; x < pixels.width() && x < m->width(); ++x)
                    if (qGray(m->pixel(x, y)) > 127) pixels.setPixel(x, y, 0);  // white in the mask: transparent
        }
    return AddPictures(l, pixels);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
    _IMAGELIST* l = Find(list);
    const QImage* picture = ui::BitmapImage(image);
    if (!l || !picture) return -1;
    QImage pixels = picture->convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, so the alpha of either value never matters. Unlike
    // ImageList_Add, this ignores whether the list has ILC_MASK.
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
    }
    return AddPictures(l, pixels);
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
    _IMAGELIST* l = Find(list);
    if (!l) return -1;
    QImage image = ui::IconImage(icon);
    if (image.isNull()) return -1;
    // The icon is scaled to exactly cx by cy, so it always adds a single tile.
    return AddPictures(l, image.scaled(l->cx, l->cy));
}

int ImageList_GetImageCount(HIMAGELIST list) {
    _IMAGELIST* l = Find(list);
    return l ? static_cast<int>(l->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    _IMAGELIST* l = Find(list);
    if (!l || !cx || !cy) return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
    _IMAGELIST* l = Find(list);
    if (!l || !info || index < 0 || index >= static_cast<int>(l->pictures.size())) return FALSE;
    if (!l->strip) {
        // The strip is built once and reused until DropStrip. Three 16x16 pictures give a 48x16
        // strip, and index 2 maps to rcImage {32, 0, 48, 16}.
        QImage strip(l->cx * static_cast<int>(l->pictures.size()), l->cy, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        for (std::size_t i = 0; i < l->pictures.size(); ++i) p.drawImage(static_cast<int>(i) * l->cx, 0, l->pictures[i]);
        p.end();
        l->strip = ui::CreateBitmapFromImage(strip);
    }
    // The handle stays owned by the list; it is deleted on the next add or on destroy, so callers
    // must not keep it past those.
    info->hbmImage = l->strip;
    info->hbmMask = nullptr;
    info->rcImage = RECT{index * l->cx, 0, (index + 1) * l->cx, l->cy};
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
    _IMAGELIST* l = Find(list);
    if (!l) return CLR_NONE;
    COLORREF previous = l->background;
    l->background = colour;
    return previous;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
    _IMAGELIST* l = Find(list);
    CDC* target = CDC::FromHandle(dc);
    if (!l || !target || index < 0 || index >= static_cast<int>(l->pictures.size())) return FALSE;
    // dx and dy can only shrink the drawn area. With cx 16, dx 8 draws the left 8 columns, while
    // dx 20 or 0 draws all 16.
    const int w = dx > 0 ? std::min(dx, l->cx) : l->cx;
    const int h = dy > 0 ? std::min(dy, l->cy) : l->cy;
    QImage picture = l->pictures[static_cast<std::size_t>(index)].copy(0, 0, w, h);
    // CLR_DEFAULT takes the list's background, which stays CLR_NONE until SetBkColor sets one.
    if (background == CLR_DEFAULT) background = l->background;
    // With ILD_TRANSPARENT or no background colour, the tile keeps its alpha and blends over what
    // the context holds.
    if (!(style & ILD_TRANSPARENT) && background != CLR_NONE) {
        QImage filled(picture.size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(ui::ToQColor(background));
        QPainter p(&filled);
        p.drawImage(0, 0, picture);
        p.end();
        picture = filled;
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        if (foreground == CLR_DEFAULT) foreground = GetSysColor(COLOR_HIGHLIGHT);
        if (foreground != CLR_NONE) {
            QPainter p(&picture);
            // SourceAtop tints only where the tile has coverage, so transparent pixels stay clear.
            // ILD_BLEND50 wins over ILD_BLEND25 when both bits are set.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QColor tint = ui::ToQColor(foreground);
            tint.setAlphaF((style & ILD_BLEND50) ? 0.5 : 0.25);
            p.fillRect(picture.rect(), tint);
        }
    }
    RECT rect{x, y, x + w, y + h};
    // Drawn at w by h, the tile's own size, so nothing is stretched.
    return target->DrawImage(rect, picture, false);
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    // The whole picture, with the list background and the highlight tint as defaults.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(CImageList* source) {
    return source ? Attach(ImageList_Duplicate(source->m_hImageList)) : FALSE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detach clears the member before destruction, so the destructor's second call returns FALSE
    // and does nothing.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Attach(HIMAGELIST list) {
    if (!list) return FALSE;
    // Any current list is destroyed first; a null handle leaves the current list in place and
    // returns FALSE.
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    // A null mask passes no mask, so the bitmap is added with all its pixels.
    return image ? ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}

int CImageList::Add(CBitmap* image, COLORREF key) {
    return image ? ImageList_AddMasked(m_hImageList, *image, key) : -1;
}

int CImageList::Add(HICON icon) {
    return ImageList_AddIcon(m_hImageList, icon);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) {
    return dc ? ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), at.x, at.y, style) : FALSE;
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT at, SIZE size, COLORREF background, COLORREF foreground, UINT style) {
    return dc ? ImageList_DrawEx(m_hImageList, index, dc->GetSafeHdc(), at.x, at.y, size.cx, size.cy, background,
                                 foreground, style)
              : FALSE;
}
