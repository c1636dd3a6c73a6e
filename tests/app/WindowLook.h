#pragma once

// Checks of how the main window looks, on a picture of its client area (a headless
// rendering, or the part of a screenshot the window covers): the skin's background where
// nothing lies over it, the signal-bar and radio-interface pictures over the background,
// and the Connect button's caption, measured by the columns its white letters take.

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"
#include "res/MainLayout.h"

namespace look {

inline QImage Picture(ui::ResourceKind kind, int id)
{
    const ui::ResourceData data = ui::FindResourceData(kind, id);
    return data ? ui::DecodePng(data.data, data.size) : QImage();
}

inline QImage Background()
{
    return Picture(ui::ResourceKind::Bitmap, Art::BACKGROUND);
}

inline bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How `window` (the client area, at `origin` within `shot`) matches, at `area`, picture `id`
// drawn over the background (the background alone for a negative id): the share of
// pixels that differ by more than a little.
inline double Mismatch(const QImage& shot, QPoint origin, const MainLayout::Rect& area, int id)
{
    QImage expected = Background().copy(area.x, area.y, area.w, area.h).convertToFormat(QImage::Format_ARGB32);
    if (id >= 0) {
        QPainter painter(&expected);
        painter.drawImage(QRect(0, 0, area.w, area.h), Picture(ui::ResourceKind::Png, id));
    }
    int differing = 0;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (!Near(shot.pixel(origin.x() + area.x + x, origin.y() + area.y + y), expected.pixel(x, y), 24))
                ++differing;
    return static_cast<double>(differing) / (area.w * area.h);
}

// The columns of the Connect button's caption area (right of the face's antenna) that hold
// near-white pixels: the caption's width (0 for the dimmed caption of a disabled button).
inline int CaptionWidth(const QImage& shot, QPoint origin)
{
    const MainLayout::Rect& c = MainLayout::Connect;
    int first = -1, last = -1;
    for (int x = c.x + 48; x < c.x + c.w - 4; ++x)
        for (int y = c.y + c.h / 4; y < c.y + 3 * c.h / 4; ++y) {
            const QRgb p = shot.pixel(origin.x() + x, origin.y() + y);
            if (qRed(p) > 215 && qGreen(p) > 215 && qBlue(p) > 215) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

// Places where only the background shows (the status card's empty middle, the corner
// under the title): they must hold the background's own pixels.
inline bool BackgroundShows(const QImage& shot, QPoint origin, std::string* why = nullptr)
{
    const QImage background = Background();
    const QPoint places[] = {{210, 90}, {180, 130}, {20, 205}, {250, 46}};
    for (QPoint p : places) {
        const QRgb seen = shot.pixel(origin + p), wanted = background.pixel(p);
        if (!Near(seen, wanted, 8)) {
            if (why != nullptr) {
                std::ostringstream text;
                text << "background at " << p.x() << "," << p.y() << ": " << std::hex << seen << " instead of "
                     << wanted;
                *why = text.str();
            }
            return false;
        }
    }
    return true;
}

}  // namespace look
