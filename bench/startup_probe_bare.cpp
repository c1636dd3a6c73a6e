// The baseline of the start-up benchmark: a bare Qt Widgets program that shows a window of
// the main window's size with the same background picture (decoded from the same embedded
// resource), prints the steady clock's time in nanoseconds at its first paint and ends.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"

namespace {

class Window : public QWidget {
public:
    Window()
    {
        const ui::ResourceData data = ui::FindResourceData(ui::ResourceKind::Bitmap, Art::BACKGROUND);
        background = ui::DecodePng(data.data, data.size);
        setWindowFlags(Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(MainLayout::Width, MainLayout::Height);
    }

protected:
    // The time is taken as the first paint begins, as the program's probe takes it.
    void paintEvent(QPaintEvent*) override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QPainter painter(this);
        painter.drawImage(rect(), background);
        _exit(0);
    }

private:
    QImage background;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.show();
    return app.exec();
}
