// The program as it starts, up to its main window's first paint: the same start as
// app/main.cpp (the simulated module, the display, the application object), which prints
// the steady clock's time in nanoseconds at the first paint of the window titled
// "Tallinor" and ends there. app_bench starts it and takes the time from its own start.
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/Tallinor.h"
#include "sim/DefaultModule.h"

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow() && widget->windowTitle() == QStringLiteral("Tallinor")) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                _exit(0);
            }
        }
        return false;
    }
};

class ProbeApp : public Tallinor {
public:
    BOOL InitInstance() override
    {
        qApp->installEventFilter(new FirstPaint);
        return Tallinor::InitInstance();
    }
};

ProbeApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    sim::DefaultModule module;
    return AfxWinMain(argc, argv);
}
