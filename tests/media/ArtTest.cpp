// Properties of the artwork as the main window shows it: each picture over the
// background, the hover and pressed pictures stretched under a button's face.
#include <gtest/gtest.h>

#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"
#include "res/MainLayout.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

namespace L = MainLayout;

QImage Load(ui::ResourceKind kind, int id) {
    const ui::ResourceData data = ui::FindResourceData(kind, id);
    return ui::DecodePng(data.data, data.size);
}

QImage Png(int id) { return Load(ui::ResourceKind::Png, id); }

// What the window shows at `r`: the background, then the state picture stretched without
// smoothing, then the face.
QImage Shown(const L::Rect& r, int face, int state = 0) {
    QImage out = Load(ui::ResourceKind::Bitmap, Art::BACKGROUND).copy(r.x, r.y, r.w, r.h);
    QPainter p(&out);
    if (state) p.drawImage(QRect(0, 0, r.w, r.h), Png(state));
    p.drawImage(0, 0, Png(face));
    return out;
}

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c) { return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c)); }

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(ArtTest, WhiteCaptionIsReadableOnTheConnectFaceInEveryState) {
    // The caption is centred in the face minus its 24 leftmost pixels; a word like
    // "Disconnect" covers about 90 x 14 pixels there.
    const int centre = 24 + (L::Connect.w - 24) / 2;
    for (int state : {0, Art::BUTTON_HOVER, Art::BUTTON_PRESSED}) {
        SCOPED_TRACE(state);
        const QImage shown = Shown(L::Connect, Art::CONNECT, state);
        double brightest = 0;
        for (int y = L::Connect.h / 2 - 7; y <= L::Connect.h / 2 + 7; ++y)
            for (int x = centre - 45; x <= centre + 45; ++x) brightest = std::max(brightest, Luminance(shown.pixel(x, y)));
        EXPECT_GE(Contrast(1.0, brightest), 4.5);
    }
}

TEST(ArtTest, HoverAndPressedLooksDifferFromTheNormalLookOnEveryButton) {
    struct Button {
        L::Rect rect;
        int face;
    };
    const Button buttons[] = {{L::Close, Art::CLOSE},     {L::Minimise, Art::MINIMISE},        {L::Connect, Art::CONNECT},
                              {L::Pin, Art::PIN},         {L::Configuration, Art::CONFIGURATION}, {L::Information, Art::INFORMATION}};
    auto meanDifference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * a.width() * a.height());
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.face);
        const QImage normal = Shown(b.rect, b.face), hover = Shown(b.rect, b.face, Art::BUTTON_HOVER),
                     pressed = Shown(b.rect, b.face, Art::BUTTON_PRESSED);
        EXPECT_GT(meanDifference(normal, hover), 4.0);
        EXPECT_GT(meanDifference(normal, pressed), 8.0);
        EXPECT_GT(meanDifference(hover, pressed), 6.0);
    }
}

TEST(ArtTest, EachSignalLevelLightsOneMoreBarInClearContrast) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const QImage before = Shown(L::SignalBars, Art::SIGNAL_0 + level - 1);
        const QImage after = Shown(L::SignalBars, Art::SIGNAL_0 + level);
        int changed = 0, clear = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) == after.pixel(x, y)) continue;
                ++changed;
                if (Contrast(Luminance(after.pixel(x, y)), Luminance(before.pixel(x, y))) >= 3.0) ++clear;
            }
        EXPECT_GE(changed, 40);              // a bar's worth of pixels
        EXPECT_GE(clear, changed * 7 / 10);  // most of them (not the antialiased edge) in 3:1
    }
    EXPECT_NE(Png(Art::SIGNAL_NO_SERVICE), Png(Art::SIGNAL_0));
}

}  // namespace
