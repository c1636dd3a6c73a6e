// The artwork generator: draws every picture of res/Art.h and writes it as
// <kind>-<id>-<name>.png into a folder (res/art in the repository). The committed PNGs are
// what the build embeds, so builds need no fonts; running this again with the same Qt and
// fonts (fonts-liberation2) writes the same files.
//
//   artgen <folder> [preview.png]
//
// With a second argument it also writes a preview: the main window as it will look, and
// each button in its normal, hover and pressed state, composed the way the image button
// composes them (the hover or pressed picture stretched into the button, the button's own
// picture over it).
//
// Style: a dark blue-grey window with one light card for the status row; light line icons
// (1.8 px strokes, round ends); one accent gradient, blue to cyan, for the Connect button,
// the logo and the radio badges; teal for live signal bars, amber for the PIN lock.
#include "controls/DisabledLook.h"
#include "res/Art.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

namespace L = MainLayout;

// ---- palette ------------------------------------------------------------------------
const QColor BG_TOP(0x1a, 0x23, 0x36);
const QColor BG_BOTTOM(0x0f, 0x15, 0x21);
const QColor INK(0xe2, 0xe9, 0xf3);       // icons and light text
const QColor INK_DIM(0x8d, 0x9b, 0xb0);   // secondary text
const QColor ACCENT_A(0x2f, 0x6f, 0xeb);  // accent gradient: blue ...
const QColor ACCENT_B(0x1e, 0xb8, 0xd8);  // ... to cyan
const QColor LIVE(0x3d, 0xe0, 0xa8);      // lit signal bars
const QColor AMBER_A(0xfc, 0xc6, 0x3d);
const QColor AMBER_B(0xf0, 0x95, 0x1a);
const QColor WARN(0xf8, 0x71, 0x71);
const QColor DISABLED_CAPTION = QColor::fromRgb(Ctrl::DISABLED_CAPTION_RGB);

QColor WithAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QImage NewImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage NewImage(const L::Rect& r) { return NewImage(r.w, r.h); }

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPen Stroke(const QColor& colour, double width = 1.8) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QFont Font(const char* family, int pixelSize, QFont::Weight weight, double spacing = 0) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QLinearGradient Accent(const QRectF& r, double alpha = 1.0) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, WithAlpha(ACCENT_A, alpha));
    g.setColorAt(1, WithAlpha(ACCENT_B, alpha));
    return g;
}

double SmoothStep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A soft superellipse filling the whole picture in its own proportions, so that it keeps
// its look when stretched into a button of any shape: `colour` at the centre, fading out
// between `inner` and 1 of the normalised radius.
void SoftPlate(QImage& image, const QColor& colour, double exponent, double inner) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double u = std::abs((x + 0.5) / w * 2 - 1), v = std::abs((y + 0.5) / h * 2 - 1);
            const double d = std::pow(std::pow(u, exponent) + std::pow(v, exponent), 1 / exponent);
            const double a = colour.alphaF() * (1 - SmoothStep(inner, 1.0, d));
            QColor c = colour;
            c.setAlphaF(static_cast<float>(a));
            row[x] = qPremultiply(c.rgba());
        }
    }
}

// ---- the pieces of the window ---------------------------------------------------------

// The logo: a mast sending waves to both sides, on the accent tile when `tile`.
void DrawLogo(QPainter& p, const QRectF& box, bool tile) {
    const double s = box.width();
    if (tile) {
        QPainterPath shape;
        shape.addRoundedRect(box, s * 0.26, s * 0.26);
        p.fillPath(shape, Accent(box));
        QLinearGradient sheen(box.topLeft(), box.bottomLeft());
        sheen.setColorAt(0, QColor(255, 255, 255, 60));
        sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.fillPath(shape, sheen);
    }
    const double line = std::max(1.5, s * 0.075);
    const QPointF top(box.center().x(), box.top() + s * 0.40);
    const double foot = box.top() + s * 0.80, spread = s * 0.13;
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(Qt::white, line));
    QPainterPath mast;
    mast.moveTo(top.x() - spread, foot);
    mast.lineTo(top);
    mast.lineTo(top.x() + spread, foot);
    p.drawPath(mast);
    for (double r : {0.19, 0.33}) {
        const QRectF arc(top.x() - s * r, top.y() - s * r, 2 * s * r, 2 * s * r);
        p.drawArc(arc, -38 * 16, 76 * 16);
        p.drawArc(arc, 142 * 16, 76 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(top, s * 0.085, s * 0.085);
}

QImage Background() {
    QImage image = NewImage(L::Width, L::Height);
    QPainter p(&image);
    Prepare(p);
    const QRectF all(0, 0, L::Width, L::Height);

    QLinearGradient base(0, 0, 0, L::Height);
    base.setColorAt(0, BG_TOP);
    base.setColorAt(1, BG_BOTTOM);
    p.fillRect(all, base);

    // Light from the top left, a hint of cyan at the bottom right.
    QRadialGradient glow(QPointF(40, -30), 300);
    glow.setColorAt(0, WithAlpha(ACCENT_A, 0.20));
    glow.setColorAt(1, WithAlpha(ACCENT_A, 0.0));
    p.fillRect(all, glow);
    QRadialGradient glow2(QPointF(L::Width + 20, L::Height + 40), 220);
    glow2.setColorAt(0, WithAlpha(ACCENT_B, 0.10));
    glow2.setColorAt(1, WithAlpha(ACCENT_B, 0.0));
    p.fillRect(all, glow2);

    // The status card.
    const QRectF card(16.5, 52.5, L::Width - 33, 76);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 12, 12);
    QLinearGradient cardFill(card.topLeft(), card.bottomLeft());
    cardFill.setColorAt(0, QColor(255, 255, 255, 16));
    cardFill.setColorAt(1, QColor(255, 255, 255, 8));
    p.fillPath(cardPath, cardFill);
    QLinearGradient cardEdge(card.topLeft(), card.bottomLeft());
    cardEdge.setColorAt(0, QColor(255, 255, 255, 34));
    cardEdge.setColorAt(1, QColor(255, 255, 255, 12));
    p.setPen(QPen(QBrush(cardEdge), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cardPath);

    // Hairline between the status row's pictures and the decoration.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    p.drawLine(QPointF(L::StatusPanel.x - 10.5, 66), QPointF(L::StatusPanel.x - 10.5, 114));

    // The window's edge, inside its rounded region (corner radius 6 from pixel 1).
    QPainterPath edge;
    edge.addRoundedRect(QRectF(1.5, 1.5, L::Width - 4, L::Height - 4), 5.5, 5.5);
    QLinearGradient edgeColour(0, 0, 0, L::Height);
    edgeColour.setColorAt(0, QColor(255, 255, 255, 40));
    edgeColour.setColorAt(1, QColor(255, 255, 255, 14));
    p.setPen(QPen(QBrush(edgeColour), 1));
    p.drawPath(edge);
    return image;
}

QImage TitlePanel() {
    QImage image = NewImage(L::Title);
    QPainter p(&image);
    Prepare(p);
    const double tile = 24;
    DrawLogo(p, QRectF(0, (L::Title.h - tile) / 2, tile, tile), true);
    p.setPen(INK);
    p.setFont(Font("Liberation Sans", 17, QFont::Bold, 0.4));
    p.drawText(QRectF(tile + 10, 0, L::Title.w - tile - 10, L::Title.h), Qt::AlignLeft | Qt::AlignVCenter, "Tallinor");
    return image;
}

// A small round plate under the window-control glyphs, so they read as buttons.
void ControlPlate(QPainter& p, const QRectF& box) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawEllipse(box.adjusted(2, 2, -2, -2));
}

QImage Close() {
    QImage image = NewImage(L::Close);
    QPainter p(&image);
    Prepare(p);
    const QRectF box(0, 0, L::Close.w, L::Close.h);
    ControlPlate(p, box);
    p.setPen(Stroke(INK, 1.7));
    const QPointF c = box.center();
    const double r = 4.2;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    return image;
}

QImage Minimise() {
    QImage image = NewImage(L::Minimise);
    QPainter p(&image);
    Prepare(p);
    const QRectF box(0, 0, L::Minimise.w, L::Minimise.h);
    ControlPlate(p, box);
    p.setPen(Stroke(INK, 1.7));
    const QPointF c = box.center();
    p.drawLine(c + QPointF(-4.8, 0), c + QPointF(4.8, 0));
    return image;
}

// The face of a round icon button: a faint plate and a line icon drawn by `glyph` in a
// 20 x 20 box at the centre.
QImage IconButton(const L::Rect& r, const std::function<void(QPainter&, const QRectF&)>& glyph) {
    QImage image = NewImage(r);
    QPainter p(&image);
    Prepare(p);
    const QRectF box(0, 0, r.w, r.h);
    QPainterPath plate;
    plate.addRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
    p.fillPath(plate, QColor(255, 255, 255, 13));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.drawPath(plate);
    const QPointF c = box.center();
    glyph(p, QRectF(c.x() - 10, c.y() - 10, 20, 20));
    return image;
}

void GearGlyph(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    const int teeth = 8;
    const double outer = 9.0, inner = 6.6, hole = 2.9;
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: rise, top, fall, valley; the top a little narrower than the valley.
        const double step = 2 * M_PI / teeth;
        const double base = i / 4 * step;
        const double offsets[4] = {-0.30, -0.17, 0.17, 0.30};
        const double radii[4] = {inner, outer, outer, inner};
        const double angle = base + offsets[i % 4] * step * 1.0;
        const QPointF point(c.x() + radii[i % 4] * std::cos(angle), c.y() + radii[i % 4] * std::sin(angle));
        if (i == 0) gear.moveTo(point);
        else gear.lineTo(point);
        if (i % 4 == 3) {
            // Valley to the next tooth along the inner circle.
            const double next = base + step + offsets[0] * step;
            const double from = angle;
            const int pieces = 4;
            for (int k = 1; k <= pieces; ++k) {
                const double a = from + (next - from) * k / pieces;
                gear.lineTo(c.x() + inner * std::cos(a), c.y() + inner * std::sin(a));
            }
        }
    }
    gear.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(INK, 1.7));
    p.drawPath(gear);
    p.drawEllipse(c, hole, hole);
}

void SimGlyph(QPainter& p, const QRectF& box) {
    // A SIM card with its corner cut, three PIN dots on it.
    const QRectF card(box.left() + 4, box.top() + 1, 12.5, 17.5);
    QPainterPath path;
    const double cut = 4.2, r = 1.8;
    path.moveTo(card.left() + r, card.top());
    path.lineTo(card.right() - cut, card.top());
    path.lineTo(card.right(), card.top() + cut);
    path.lineTo(card.right(), card.bottom() - r);
    path.quadTo(card.right(), card.bottom(), card.right() - r, card.bottom());
    path.lineTo(card.left() + r, card.bottom());
    path.quadTo(card.left(), card.bottom(), card.left(), card.bottom() - r);
    path.lineTo(card.left(), card.top() + r);
    path.quadTo(card.left(), card.top(), card.left() + r, card.top());
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(INK, 1.7));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    const double y = card.top() + card.height() * 0.62;
    for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(card.center().x() + i * 3.4, y), 1.25, 1.25);
}

void InfoGlyph(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(INK, 1.7));
    p.drawEllipse(c, 8.6, 8.6);
    p.setPen(Stroke(INK, 2.0));
    p.drawLine(c + QPointF(0, -0.6), c + QPointF(0, 4.6));
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    p.drawEllipse(c + QPointF(0, -4.3), 1.3, 1.3);
}

// The Connect face: a pill in the accent gradient, translucent enough that the hover and
// pressed pictures under it show through, with the logo at the left. The caption is drawn
// over it by the button, centred in the face minus its 24 leftmost pixels.
QImage ConnectFace() {
    QImage image = NewImage(L::Connect);
    QPainter p(&image);
    Prepare(p);
    const QRectF body = QRectF(0, 0, L::Connect.w, L::Connect.h).adjusted(2.5, 2.5, -2.5, -2.5);
    QPainterPath pill;
    pill.addRoundedRect(body, body.height() / 2, body.height() / 2);

    QLinearGradient fill(body.topLeft(), body.topRight());
    fill.setColorAt(0, WithAlpha(QColor(0x2b, 0x72, 0xf0), 0.74));
    fill.setColorAt(1, WithAlpha(QColor(0x45, 0x55, 0xe6), 0.72));
    p.fillPath(pill, fill);
    // Sheen on the upper half.
    QLinearGradient sheen(body.topLeft(), body.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 34));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.fillPath(pill, sheen);
    // Edge: brighter at the top.
    QLinearGradient edge(body.topLeft(), body.bottomLeft());
    edge.setColorAt(0, QColor(0xa9, 0xd8, 0xff, 200));
    edge.setColorAt(1, QColor(0x4f, 0x9b, 0xf0, 110));
    p.setPen(QPen(QBrush(edge), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pill);

    // The logo in a round well at the left.
    const double d = body.height() - 12;
    const QRectF well(body.left() + 6, body.top() + 6, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawEllipse(well);
    QImage mark = NewImage(static_cast<int>(d), static_cast<int>(d));
    {
        QPainter m(&mark);
        Prepare(m);
        DrawLogo(m, QRectF(d * 0.16, d * 0.12, d * 0.72, d * 0.72), false);
    }
    p.drawImage(well.topLeft(), mark);
    return image;
}

// The hover and pressed pictures: soft plates that light the button from under its face.
QImage Hover() {
    QImage image = NewImage(L::Connect);
    SoftPlate(image, QColor(0xa9, 0xc7, 0xff, 88), 4.0, 0.62);
    return image;
}

QImage Pressed() {
    QImage image = NewImage(L::Connect);
    SoftPlate(image, QColor(0x1a, 0x44, 0xd0, 240), 4.0, 0.62);
    return image;
}

// Four bars rising to the right; `lit` of them lit. `crossed` marks no service.
QImage Signal(int lit, bool crossed) {
    QImage image = NewImage(L::SignalBars);
    QPainter p(&image);
    Prepare(p);
    const double barWidth = 6.5, gap = 4, bottom = 35;
    const double heights[4] = {9, 15.5, 22, 28.5};
    const double left = (L::SignalBars.w - (4 * barWidth + 3 * gap)) / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF bar(left + i * (barWidth + gap), bottom - heights[i], barWidth, heights[i]);
        QPainterPath path;
        path.addRoundedRect(bar, 2, 2);
        if (i < lit) {
            QLinearGradient g(bar.topLeft(), bar.bottomLeft());
            g.setColorAt(0, LIVE.lighter(112));
            g.setColorAt(1, LIVE.darker(112));
            p.fillPath(path, g);
        } else {
            p.fillPath(path, QColor(255, 255, 255, crossed ? 26 : 40));
        }
    }
    if (crossed) {
        const QPointF c(left + 3.5, 9.5);
        p.setPen(Stroke(WARN, 2.0));
        p.drawLine(c + QPointF(-3.6, -3.6), c + QPointF(3.6, 3.6));
        p.drawLine(c + QPointF(-3.6, 3.6), c + QPointF(3.6, -3.6));
    }
    return image;
}

QImage Radio(const char* text, bool live) {
    QImage image = NewImage(L::RadioInterface);
    QPainter p(&image);
    Prepare(p);
    const QRectF badge = QRectF(0, 0, L::RadioInterface.w, L::RadioInterface.h).adjusted(1.5, 2.5, -1.5, -2.5);
    QPainterPath path;
    path.addRoundedRect(badge, 7, 7);
    if (live) {
        p.fillPath(path, Accent(badge, 0.22));
        p.setPen(QPen(QBrush(Accent(badge, 0.95)), 1.3));
    } else {
        p.fillPath(path, QColor(255, 255, 255, 10));
        p.setPen(QPen(QColor(255, 255, 255, 60), 1.2, Qt::DashLine));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(live ? QColor(0xea, 0xf6, 0xff) : INK_DIM);
    p.setFont(Font("Liberation Sans", 13, QFont::Bold, 1.2));
    p.drawText(badge.adjusted(1.2, 0, 0, 0), Qt::AlignCenter, text);  // spacing trails the last letter
    return image;
}

QImage PinLock() {
    QImage image = NewImage(L::PinLock);
    QPainter p(&image);
    Prepare(p);
    const double w = L::PinLock.w, h = L::PinLock.h;
    const QRectF body(3.5, h / 2 - 1, w - 7, h / 2 - 3);
    // Shackle.
    const double sw = 3.2, shackleWidth = body.width() - 9;
    const QRectF shackle((w - shackleWidth) / 2, 4, shackleWidth, shackleWidth + 2);
    p.setPen(Stroke(QColor(0xd8, 0xdf, 0xea), sw));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(shackle.left(), body.top() + 1);
    arc.lineTo(shackle.left(), shackle.center().y());
    arc.arcTo(shackle, 180, -180);
    arc.lineTo(shackle.right(), body.top() + 1);
    p.drawPath(arc);
    // Body.
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(body, 4, 4);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, AMBER_A);
    g.setColorAt(1, AMBER_B);
    p.fillPath(bodyPath, g);
    QLinearGradient sheen(body.topLeft(), body.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 90));
    sheen.setColorAt(0.35, QColor(255, 255, 255, 0));
    p.fillPath(bodyPath, sheen);
    // Keyhole.
    const QPointF k(body.center().x(), body.center().y() - 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x33, 0x05));
    p.drawEllipse(k, 2.4, 2.4);
    QPainterPath slot;
    slot.addRoundedRect(QRectF(k.x() - 1.1, k.y(), 2.2, 5.2), 1, 1);
    p.drawPath(slot);
    return image;
}

// The status card's decoration: the module, a USB stick, sending its signal.
QImage StatusPanel() {
    QImage image = NewImage(L::StatusPanel);
    QPainter p(&image);
    Prepare(p);
    const double cx = L::StatusPanel.w / 2.0 + 6, cy = L::StatusPanel.h / 2.0 + 6;
    const QRectF stick(cx - 26, cy - 8, 40, 16);
    const QRectF plug(stick.right(), cy - 5.5, 9, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(WithAlpha(INK, 0.55), 1.5));
    QPainterPath body;
    body.addRoundedRect(stick, 5, 5);
    p.fillPath(body, QColor(255, 255, 255, 12));
    p.drawPath(body);
    p.drawRect(plug.adjusted(0, 0, 0, 0));
    p.setPen(Stroke(WithAlpha(INK, 0.40), 1.2));
    p.drawLine(QPointF(plug.left() + 3, plug.top() + 3.5), QPointF(plug.left() + 6, plug.top() + 3.5));
    p.drawLine(QPointF(plug.left() + 3, plug.bottom() - 3.5), QPointF(plug.left() + 6, plug.bottom() - 3.5));
    // Its light.
    QRadialGradient led(QPointF(stick.left() + 9, cy), 6);
    led.setColorAt(0, WithAlpha(ACCENT_B, 0.9));
    led.setColorAt(0.35, WithAlpha(ACCENT_B, 0.6));
    led.setColorAt(1, WithAlpha(ACCENT_B, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(led);
    p.drawEllipse(QPointF(stick.left() + 9, cy), 6, 6);
    // Waves above its tip.
    const QPointF source(stick.left() + 6, stick.top() - 4);
    int k = 0;
    for (double r : {7.0, 13.0, 19.0}) {
        p.setPen(Stroke(WithAlpha(ACCENT_B, 0.75 - 0.2 * k++), 1.6));
        p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    return image;
}

QImage AppIcon() {
    QImage image = NewImage(64, 64);
    QPainter p(&image);
    Prepare(p);
    DrawLogo(p, QRectF(4, 4, 56, 56), true);
    return image;
}

// Cursors: white with a dark outline and a soft shadow, readable on any background.
QImage CursorFrom(const QPainterPath& shape) {
    QImage image = NewImage(32, 32);
    QPainter p(&image);
    Prepare(p);
    for (int i = 3; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, 22), i * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawPath(shape.translated(0.6, 1.2));
    }
    p.setPen(QPen(QColor(0x0b, 0x12, 0x20), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    return image;
}

QImage ArrowCursor() {
    const QPointF tip(3.5, 2.5);  // the hot spot's pixel centre
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, 18));
    arrow.lineTo(tip + QPointF(4.3, 14.1));
    arrow.lineTo(tip + QPointF(7.4, 21.0));
    arrow.lineTo(tip + QPointF(10.4, 19.7));
    arrow.lineTo(tip + QPointF(7.4, 13.0));
    arrow.lineTo(tip + QPointF(13.0, 13.0));
    arrow.closeSubpath();
    return CursorFrom(arrow);
}

QImage HandCursor() {
    // A pointing hand: the index finger up, the fist below it. The finger's tip is the hot spot.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(9.5, 2.5, 4.6, 15), 2.3, 2.3);                         // index finger
    hand.addRoundedRect(QRectF(14.1, 9.8, 4.2, 9), 2.1, 2.1);                         // middle
    hand.addRoundedRect(QRectF(18.3, 10.8, 4.0, 8.5), 2.0, 2.0);                      // ring
    hand.addRoundedRect(QRectF(22.3, 12.2, 3.8, 7.5), 1.9, 1.9);                      // little
    QPainterPath thumb;
    thumb.moveTo(9.8, 20);
    thumb.cubicTo(7.5, 18.0, 5.2, 14.8, 3.6, 16.4);
    thumb.cubicTo(2.2, 17.8, 4.6, 21.5, 8.0, 25.5);
    thumb.lineTo(10.5, 25.5);
    thumb.closeSubpath();
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8.6, 14.5, 17.5, 14.5), 5.5, 5.5);
    const QPainterPath shape = hand.united(thumb).united(palm).simplified();
    QImage image = CursorFrom(shape);
    // The creases between the folded fingers.
    QPainter p(&image);
    Prepare(p);
    p.setPen(Stroke(QColor(0x0b, 0x12, 0x20), 1.1));
    for (const auto& [x, top] : {std::pair{14.1, 10.6}, {18.3, 11.6}, {22.3, 13.0}}) p.drawLine(QPointF(x, top + 1), QPointF(x, top + 4.2));
    return image;
}

using Drawer = std::function<QImage()>;

std::map<int, Drawer> Drawers(ui::ResourceKind kind) {
    switch (kind) {
    case ui::ResourceKind::Png:
        return {
            {Art::RADIO_GSM, [] { return Radio("GSM", true); }},
            {Art::RADIO_UMTS, [] { return Radio("UMTS", true); }},
            {Art::RADIO_NONE, [] { return Radio("\u2013 \u2013", false); }},
            {Art::SIGNAL_NO_SERVICE, [] { return Signal(0, true); }},
            {Art::SIGNAL_0, [] { return Signal(0, false); }},
            {Art::SIGNAL_1, [] { return Signal(1, false); }},
            {Art::SIGNAL_2, [] { return Signal(2, false); }},
            {Art::SIGNAL_3, [] { return Signal(3, false); }},
            {Art::SIGNAL_4, [] { return Signal(4, false); }},
            {Art::PIN_LOCK, PinLock},
            {Art::TITLE_PANEL, TitlePanel},
            {Art::BUTTON_HOVER, Hover},
            {Art::BUTTON_PRESSED, Pressed},
            {Art::CONNECT, ConnectFace},
            {Art::CONFIGURATION, [] { return IconButton(L::Configuration, GearGlyph); }},
            {Art::PIN, [] { return IconButton(L::Pin, SimGlyph); }},
            {Art::INFORMATION, [] { return IconButton(L::Information, InfoGlyph); }},
            {Art::STATUS_PANEL, StatusPanel},
            {Art::CLOSE, Close},
            {Art::MINIMISE, Minimise},
        };
    case ui::ResourceKind::Bitmap: return {{Art::BACKGROUND, Background}};
    case ui::ResourceKind::Icon: return {{Art::APP_ICON, AppIcon}};
    case ui::ResourceKind::Cursor:
        return {{Art::CURSOR_MAIN, ArrowCursor}, {Art::CURSOR_BUTTON, HandCursor}, {Art::CURSOR_SKIN_BUTTON, HandCursor}};
    }
    return {};
}

const char* KindName(ui::ResourceKind kind) {
    switch (kind) {
    case ui::ResourceKind::Png: return "png";
    case ui::ResourceKind::Bitmap: return "bitmap";
    case ui::ResourceKind::Icon: return "icon";
    case ui::ResourceKind::Cursor: return "cursor";
    }
    return "?";
}

// ---- preview ----------------------------------------------------------------------------

QRect ToQRect(const L::Rect& r) { return QRect(r.x, r.y, r.w, r.h); }

// A button as the image button shows it: the background under it, the state picture
// stretched (no smoothing), the face over it, the caption in white.
void DrawButton(QPainter& p, const QRect& at, const QImage& face, const QImage* state, const QString& caption,
                const QColor& captionColour = Qt::white) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (state) p.drawImage(at, *state);
    p.drawImage(at, face);
    if (!caption.isEmpty()) {
        // Arial of height 16 and width 8, as the button asks, on its metric twin.
        QFont font("Liberation Sans");
        font.setPixelSize(14);
        font.setStretch(118);
        p.setFont(font);
        p.setPen(captionColour);
        p.drawText(at.adjusted(24, 0, 0, 0), Qt::AlignCenter, caption);
    }
    p.restore();
}

QImage Preview(const std::map<int, QImage>& png, const QImage& background, const QImage& icon,
               const std::map<int, QImage>& cursors) {
    const int scale = 2;
    const int margin = 24, gap = 18;
    const int rowH = 64;
    const int canvasW = 2 * L::Width + 3 * margin;
    const int canvasH = margin + L::Height + gap + 4 * rowH + margin;
    QImage canvas(canvasW, canvasH, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0x4a, 0x50, 0x5a));
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The window, clipped to its rounded region.
    auto window = [&](int ox, int oy, int signal, int radio, bool lock, const char* caption, bool enabled) {
        QImage w = background.copy();
        QPainter wp(&w);
        wp.setRenderHint(QPainter::TextAntialiasing);
        auto put = [&](const L::Rect& r, int id) { wp.drawImage(ToQRect(r), png.at(id)); };
        put(L::Title, Art::TITLE_PANEL);
        put(L::StatusPanel, Art::STATUS_PANEL);
        if (signal) put(L::SignalBars, signal);
        if (radio) put(L::RadioInterface, radio);
        if (lock) put(L::PinLock, Art::PIN_LOCK);
        put(L::Close, Art::CLOSE);
        put(L::Minimise, Art::MINIMISE);
        put(L::Configuration, Art::CONFIGURATION);
        put(L::Pin, Art::PIN);
        put(L::Information, Art::INFORMATION);
        // A disabled button dims its face and caption (controls/DisabledLook.h).
        const QImage& face = png.at(Art::CONNECT);
        DrawButton(wp, ToQRect(L::Connect), enabled ? face : Ctrl::DimmedPicture(face), nullptr, caption,
                   enabled ? QColor(Qt::white) : DISABLED_CAPTION);
        wp.end();
        QPainterPath region;
        region.addRoundedRect(QRectF(1, 1, L::Width - 2, L::Height - 2), 6, 6);
        p.save();
        p.translate(ox, oy);
        p.fillPath(region.translated(0, 3), QColor(0, 0, 0, 50));
        p.setClipPath(region);
        p.drawImage(0, 0, w);
        p.restore();
    };
    // Connected with three bars on UMTS, the SIM locked; and with no device.
    window(margin, margin, Art::SIGNAL_3, Art::RADIO_UMTS, true, "Disconnect", true);
    window(2 * margin + L::Width, margin, 0, 0, false, "Connect", false);

    // Below: every button in normal, hover and pressed, on its patch of background.
    int y = margin + L::Height + gap;
    int x = margin;
    auto patch = [&](const L::Rect& r, int face, const char* caption) {
        for (const QImage* state : {static_cast<const QImage*>(nullptr), &png.at(Art::BUTTON_HOVER), &png.at(Art::BUTTON_PRESSED)}) {
            const QRect source = ToQRect(r).adjusted(-6, -6, 6, 6);
            p.drawImage(QPoint(x, y), background.copy(source));
            DrawButton(p, QRect(x + 6, y + 6, r.w, r.h), png.at(face), state, caption);
            x += source.width() + 6;
        }
        x += 10;
    };
    patch(L::Connect, Art::CONNECT, "Connect");
    y += rowH;
    x = margin;
    patch(L::Configuration, Art::CONFIGURATION, "");
    patch(L::Pin, Art::PIN, "");
    patch(L::Information, Art::INFORMATION, "");
    patch(L::Minimise, Art::MINIMISE, "");
    patch(L::Close, Art::CLOSE, "");
    y += rowH;
    x = margin;
    // The status pictures, each on the card's background.
    for (int id : {Art::SIGNAL_NO_SERVICE, Art::SIGNAL_0, Art::SIGNAL_1, Art::SIGNAL_2, Art::SIGNAL_3, Art::SIGNAL_4}) {
        p.drawImage(QPoint(x, y), background.copy(ToQRect(L::SignalBars)));
        p.drawImage(QPoint(x, y), png.at(id));
        x += L::SignalBars.w + 4;
    }
    x += 6;
    for (int id : {Art::RADIO_GSM, Art::RADIO_UMTS, Art::RADIO_NONE}) {
        p.drawImage(QPoint(x, y + 6), background.copy(ToQRect(L::RadioInterface)));
        p.drawImage(QPoint(x, y + 6), png.at(id));
        x += L::RadioInterface.w + 4;
    }
    x += 6;
    p.drawImage(QPoint(x, y + 2), background.copy(ToQRect(L::PinLock)));
    p.drawImage(QPoint(x, y + 2), png.at(Art::PIN_LOCK));
    y += rowH;
    x = margin;
    p.drawImage(QPoint(x, y - 10), icon);
    x += 72;
    for (const auto& [id, cursor] : cursors) {
        p.drawImage(QPoint(x, y), background.copy(QRect(40, 60, 32, 32)));
        p.drawImage(QPoint(x, y), cursor);
        p.fillRect(QRect(x + 36, y, 32, 32), QColor(0xf0, 0xf0, 0xf0));
        p.drawImage(QPoint(x + 36, y), cursor);
        x += 80;
    }
    p.end();
    return canvas.scaled(canvas.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <output folder> [preview.png]\n");
        return 2;
    }
    if (QFontDatabase::families().indexOf("Liberation Sans") < 0) {
        std::fprintf(stderr, "artgen: the Liberation Sans font is missing (Debian: fonts-liberation2)\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    std::map<int, QImage> png, cursors;
    QImage background, icon;
    for (const Art::Picture& picture : Art::PICTURES) {
        const std::map<int, Drawer> drawers = Drawers(picture.kind);
        const auto drawer = drawers.find(picture.id);
        if (drawer == drawers.end()) {
            std::fprintf(stderr, "artgen: no drawing for %s %d\n", KindName(picture.kind), picture.id);
            return 1;
        }
        QImage image = drawer->second();
        // The background is opaque: stored without an alpha channel.
        if (picture.kind == ui::ResourceKind::Bitmap) image = image.convertToFormat(QImage::Format_RGB32);
        if (image.size() != QSize(picture.width, picture.height)) {
            std::fprintf(stderr, "artgen: %s %d drawn at the wrong size\n", KindName(picture.kind), picture.id);
            return 1;
        }
        const QString name = QString("%1-%2-%3.png").arg(KindName(picture.kind)).arg(picture.id).arg(picture.name);
        if (!image.save(out.filePath(name))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        switch (picture.kind) {
        case ui::ResourceKind::Png: png[picture.id] = image; break;
        case ui::ResourceKind::Bitmap: background = image; break;
        case ui::ResourceKind::Icon: icon = image; break;
        case ui::ResourceKind::Cursor: cursors[picture.id] = image; break;
        }
    }
    if (argc > 2 && !Preview(png, background, icon, cursors).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "artgen: cannot write the preview\n");
        return 1;
    }
    return 0;
}
