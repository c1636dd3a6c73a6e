// The program, started as app/main.cpp starts it (the simulated module, the display, the
// application object; TALLINOR_SIM_CONTROL as the environment gives it), watched for
// app_bench, which takes the times it prints (ProbeTime.h):
//   probe_app first-paint  prints "first paint at <time>" at the first paint of the window
//                          titled "Tallinor", and ends there;
//   probe_app idle         once the main window is ready, prints "close requested at <time>"
//                          and closes the main window as a window manager's close (the ×
//                          of a title bar, Alt+F4) does; the program then ends as it always
//                          does;
//   probe_app connected    the same once a press of Connect has brought a data session up;
//   probe_app unplugged    once the main window is ready, pulls the module out through the
//                          module's control pipe (TALLINOR_SIM_CONTROL) and closes the main
//                          window while it waits for the module to come back (in an event
//                          loop nested in its own), or once it shows the module gone.
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "app/Tallinor.h"
#include "app/TallinorDlg.h"
#include "bench/ProbeTime.h"
#include "sim/DefaultModule.h"

namespace {

enum class Watch { FirstPaint, Idle, Connected, Unplugged };
Watch g_watch = Watch::FirstPaint;

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow() && widget->windowTitle() == QStringLiteral("Tallinor")) {
                bench::PrintProbeTime("first paint");
                _exit(0);
            }
        }
        return false;
    }
};

// Writes one line to the module's control pipe.
void ControlModule(const char* line)
{
    const char* path = std::getenv("TALLINOR_SIM_CONTROL");
    const int pipe = path != nullptr ? ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (pipe < 0)
        return;
    const std::string text = std::string(line) + "\n";
    if (::write(pipe, text.data(), text.size()) < 0)
        std::perror("control pipe");
    ::close(pipe);
}

// Looks at the main window between the window's own messages (the probe is not part of the
// program: it sees what the window shows) and acts once it shows what it waits for.
void Look(QTimer* watch)
{
    static bool acted = false;  // Connect pressed, or the module pulled out
    static int readyLevel = 0;  // the depth of event loops where the ready window runs
    auto* dlg = dynamic_cast<TallinorDlg*>(AfxGetMainWnd());
    if (dlg == nullptr)
        return;
    const bool ready = dlg->GetUiState() == UIS_READY;
    bool closeNow = false;
    switch (g_watch) {
    case Watch::Idle:
        closeNow = ready;
        break;
    case Watch::Connected:
        if (ready && !dlg->IsSessionUp() && !acted) {
            acted = true;
            CWnd* connect = dlg->GetDlgItem(1277);
            dlg->PostMessage(WM_COMMAND, MAKEWPARAM(1277, BN_CLICKED),
                             reinterpret_cast<LPARAM>(connect != nullptr ? connect->m_hWnd : nullptr));
        }
        closeNow = ready && dlg->IsSessionUp();
        break;
    case Watch::Unplugged: {
        const int level = QThread::currentThread()->loopLevel();
        if (ready && !acted) {
            acted = true;
            readyLevel = level;
            ControlModule("unplug");
        }
        closeNow = acted && !ready && (level > readyLevel || dlg->GetUiState() == UIS_OFFLINE);
        break;
    }
    case Watch::FirstPaint:
        break;
    }
    if (!closeNow)
        return;
    watch->stop();
    bench::PrintProbeTime("close requested");
    dlg->GetWidget()->close();
}

class ProbeApp : public Tallinor {
public:
    BOOL InitInstance() override
    {
        if (g_watch == Watch::FirstPaint) {
            qApp->installEventFilter(new FirstPaint);
            return Tallinor::InitInstance();
        }
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&watch] { Look(&watch); });
        watch.start(10);
        return Tallinor::InitInstance();
    }
};

ProbeApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    const char* watch = argc > 1 ? argv[1] : "first-paint";
    if (std::strcmp(watch, "idle") == 0)
        g_watch = Watch::Idle;
    else if (std::strcmp(watch, "connected") == 0)
        g_watch = Watch::Connected;
    else if (std::strcmp(watch, "unplugged") == 0)
        g_watch = Watch::Unplugged;
    sim::DefaultModule module;
    return AfxWinMain(argc, argv);
}
