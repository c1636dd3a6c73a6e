#include "platform/ui/App.h"

#include "platform/ThreadOrder.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Events.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Thread.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHost.h"

#include <QMouseEvent>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
    int code = QCoreApplication::instance() ? QCoreApplication::exec() : 0;
    ExitInstance();
    return code;
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const {
    return ::LoadCursorA(nullptr, name);
}

HICON CWinApp::LoadIcon(UINT resourceId) const {
    return ::LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<int>(resourceId)));
}

HCURSOR CWinApp::LoadCursor(UINT resourceId) const {
    return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(static_cast<int>(resourceId)));
}

void CWinApp::DoWaitCursor(int step) {
    if (step > 0)
        BeginWaitCursor();
    else if (step < 0)
        EndWaitCursor();
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return nullptr;
}

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
    setFont(FontFromLogFont(DialogLogFont("MS Shell Dlg", 8)));
    StartPowerEvents();
}

Application::~Application() {
    ReleasePendingMessageBoxes();
    JoinWorkerThreads();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // An event posted from another thread is read from here on (detail::PostToWindow).
    platform::TakeOver(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            detail::g_lastPressGlobal = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            detail::g_lastMouseGlobal = detail::g_lastPressGlobal;
            ++detail::g_pressCount;
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            detail::g_lastMouseGlobal = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            [[fallthrough]];
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (receiver->isWidgetType() && detail::PreTranslateInput(static_cast<QWidget*>(receiver), event))
                return true;
            break;
        default:
            break;
    }
    return QApplication::notify(receiver, event);
}

std::string NoDisplayMessage(const std::string& reason, const std::string& category) {
    // Qt's text as one short line: its first line, up to the end of its first sentence.
    std::string said = reason.substr(0, reason.find('\n'));
    if (std::size_t stop = said.find(". "); stop != std::string::npos) said.resize(stop + 1);
    std::replace_if(said.begin(), said.end(), [](unsigned char c) { return c < ' '; }, ' ');
    const std::size_t first = said.find_first_not_of(' ');
    said = first == std::string::npos ? std::string() : said.substr(first, said.find_last_not_of(' ') - first + 1);
    if (!said.empty() && said.back() == '.') said.pop_back();
    constexpr std::size_t kMostShown = 160;
    if (said.size() > kMostShown) said = said.substr(0, kMostShown - 3) + "...";
    const std::string because = said.empty() ? std::string() : " (" + said + ")";
    // Qt's plugin loader complains when the plugin itself cannot be found or loaded; a
    // plugin that loaded and then could not reach its display complains under its own name.
    if (category == "qt.qpa.plugin")
        return "Tallinor: the platform plugin could not be loaded" + because +
               "; check the platform setting: QT_QPA_PLATFORM must name a plugin Qt has, such as xcb (X11, "
               "the default when unset) or offscreen (no display).";
    return "Tallinor: no display could be opened" + because +
           "; check that DISPLAY names a running X server, or run without one "
           "with QT_QPA_PLATFORM=offscreen or under xvfb-run.";
}

namespace {

bool g_openingDisplay = false;
QtMessageHandler g_previousHandler = nullptr;
// The first warning of Qt's platform layer while the display is being opened, and its
// category: the reason told when no platform can be started, and what it is about.
std::string g_platformComplaint;
std::string g_complaintCategory;

// While the display is being opened, Qt's platform messages are held back; a fatal one
// (no platform could be started) ends the program with the one line instead of an abort,
// naming what the platform layer complained of first, else what the fatal message says.
void OpeningHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const std::string reason =
            g_platformComplaint.empty() ? message.toLocal8Bit().toStdString() : g_platformComplaint;
        std::fprintf(stderr, "%s\n", NoDisplayMessage(reason, g_complaintCategory).c_str());
        std::fflush(stderr);
        _exit(2);
    }
    const char* category = context.category ? context.category : "";
    if (g_openingDisplay && std::string(category).rfind("qt.qpa", 0) == 0) {
        if (g_platformComplaint.empty() && (type == QtWarningMsg || type == QtCriticalMsg)) {
            g_platformComplaint = message.toLocal8Bit().toStdString();
            g_complaintCategory = category;
        }
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

Application* OpenDisplay(int& argc, char** argv) {
    g_openingDisplay = true;
    g_platformComplaint.clear();
    g_complaintCategory.clear();
    g_previousHandler = qInstallMessageHandler(OpeningHandler);
    auto* app = new Application(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    g_openingDisplay = false;
    return app;
}

std::string ApplicationName() {
    if (g_app && g_app->m_pszAppName) return g_app->m_pszAppName;
    if (QCoreApplication::instance()) return QCoreApplication::applicationName().toStdString();
    return "Tallinor";
}

}  // namespace ui

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    std::string text;
    if (!buffer || size <= 0 || !ui::LoadStringResource(static_cast<int>(id), text)) return 0;
    int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

int AfxWinMain(int argc, char** argv) {
    std::unique_ptr<ui::Application> app(ui::OpenDisplay(argc, argv));
    if (!app) return 2;
    CWinApp* winApp = AfxGetApp();
    if (!winApp) return 0;
    int code = 0;
    if (!winApp->InitInstance())
        code = winApp->ExitInstance();
    else
        code = winApp->Run();
    return code;
}
