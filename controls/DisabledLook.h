// How a disabled image button looks: its face grey by luminance at under half its opacity,
// so the background shows through, and its caption in a light grey with the skin's blue
// cast instead of white. CvImgButton draws it; the artwork preview shows it the same way.
#pragma once

#include <QImage>

namespace Ctrl {

// 0xRRGGBB.
inline constexpr unsigned DISABLED_CAPTION_RGB = 0x9AA6B8;

inline QImage DimmedPicture(const QImage& picture)
{
    QImage dimmed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < dimmed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(dimmed.scanLine(y));
        for (int x = 0; x < dimmed.width(); ++x) {
            const QRgb c = line[x];
            const int grey = (qRed(c) * 54 + qGreen(c) * 183 + qBlue(c) * 19) >> 8;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 45 / 100);
        }
    }
    return dimmed;
}

}  // namespace Ctrl
