// The baseline of app_bench's whole-process figures: a bare Qt Widgets program that shows a
// window of the main window's size with the same background picture (decoded from the same
// embedded resource).
//   probe_bare first-paint   prints "first paint at <time>" (ProbeTime.h) as its first paint
//                            begins, and ends there;
//   probe_bare close         once its window has been painted, prints "close requested at
//                            <time>" and closes the window as a window manager's close does;
//                            the program ends when its last window has closed.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <unistd.h>

#include "bench/ProbeTime.h"
#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"

namespace {

class Window : public QWidget {
public:
    explicit Window(bool closing) : closing(closing)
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
        if (!closing)
            bench::PrintProbeTime("first paint");
        QPainter painter(this);
        painter.drawImage(rect(), background);
        if (!closing)
            _exit(0);
        if (!closeAsked) {
            closeAsked = true;
            QTimer::singleShot(0, this, [this] {
                bench::PrintProbeTime("close requested");
                close();
            });
        }
    }

private:
    QImage background;
    const bool closing;
    bool closeAsked = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool closing = argc > 1 && std::strcmp(argv[1], "close") == 0;
    QApplication app(argc, argv);
    Window window(closing);
    window.show();
    return app.exec();
}
