// Draws every picture of res/Art.h into a folder as <kind>-<id>-<name>.png (placeholder
// drawings for now).
#include "res/Art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

const char* KindName(ui::ResourceKind kind) {
    switch (kind) {
    case ui::ResourceKind::Png: return "png";
    case ui::ResourceKind::Bitmap: return "bitmap";
    case ui::ResourceKind::Icon: return "icon";
    case ui::ResourceKind::Cursor: return "cursor";
    }
    return "?";
}

QImage Draw(const Art::Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(60, 120, 200, 160));
    p.setPen(QPen(Qt::white, 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, picture.width - 1, picture.height - 1), 4, 4);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <output folder> [preview.png]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Art::Picture& picture : Art::PICTURES) {
        const QString name = QString("%1-%2-%3.png").arg(KindName(picture.kind)).arg(picture.id).arg(picture.name);
        if (!Draw(picture).save(out.filePath(name))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
    }
    return 0;
}
