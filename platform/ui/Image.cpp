/*
 * Implements CxImage over a QImage. Decode and LoadResource turn PNG bytes into the picture, and
 * CreateFromHBITMAP flattens a bitmap's pixels onto black. Both Draw overloads pass the picture to
 * the device context's DrawImage. Every loader calls Destroy first, so a failed load leaves no
 * picture and no transparent colour, and error_ holds the reason for GetLastError.
 */
#include "platform/ui/Image.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/Png.h"

#include <QPainter>

// The format argument is ignored; the picture stays empty until a loader runs.
CxImage::CxImage(DWORD) {}

CxImage::~CxImage() = default;

void CxImage::Destroy() {
    image_ = QImage();
    transColour_ = CLR_NONE;
}

bool CxImage::LoadResource(HRSRC resource, DWORD imageType, HMODULE module) {
    if (!resource) {
        error_ = "no resource";
        Destroy();
        return false;
    }
    // The resource bytes are used in place. Decode's null and zero-size check also covers a lock
    // that yields nothing.
    const auto* bytes = static_cast<const BYTE*>(LockResource(::LoadResource(module, resource)));
    return Decode(bytes, SizeofResource(module, resource), imageType);
}

bool CxImage::Decode(const BYTE* buffer, DWORD size, DWORD imageType) {
    Destroy();
    // Destroy has already run, so asking for another format also drops any earlier picture.
    if (imageType != CXIMAGE_FORMAT_PNG) {
        error_ = "only PNG pictures are decoded";
        return false;
    }
    if (!buffer || size == 0) {
        error_ = "no data";
        return false;
    }
    image_ = ui::DecodePng(buffer, size, &error_);
    // Success is judged only by the decoded picture being non-null; DecodePng writes its own
    // reason into error_.
    return !image_.isNull();
}

bool CxImage::CreateFromHBITMAP(HBITMAP bitmap) {
    Destroy();
    const QImage* pixels = ui::BitmapImage(bitmap);
    if (!pixels) {
        error_ = "no bitmap";
        return false;
    }
    // The bitmap's pixels are premultiplied: over black they show their colour channels.
    QImage colours(pixels->size(), QImage::Format_RGB888);
    colours.fill(Qt::black);
    QPainter painter(&colours);
    painter.drawImage(0, 0, *pixels);
    painter.end();
    // RGB888 keeps no alpha channel, which is why GetBpp reports 24 for a picture taken from a
    // bitmap.
    image_ = colours;
    return true;
}

bool CxImage::Draw(HDC dc, const RECT& rect, RECT* clip, bool smooth, bool flipY) {
    CDC* target = CDC::FromHandle(dc);
    if (!target || image_.isNull()) return false;
    // Flipping and colour removal work on a copy, so image_ is unchanged and the transparent
    // colour is applied again on each draw.
    QImage picture = flipY ? image_.mirrored(false, true) : image_;
    if (IsTransparent()) picture = ui::WithoutColour(picture, transColour_);
    return target->DrawImage(rect, picture, smooth, clip);
}

bool CxImage::Draw(HDC dc, long x, long y, long cx, long cy, RECT* clip, bool smooth) {
    // A negative size means the picture's own size; Draw(dc, 10, 20) on a 32x16 picture draws into
    // {10, 20, 42, 36}.
    if (cx < 0) cx = image_.width();
    if (cy < 0) cy = image_.height();
    RECT rect{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx), static_cast<LONG>(y + cy)};
    return Draw(dc, rect, clip, smooth, false);
}
