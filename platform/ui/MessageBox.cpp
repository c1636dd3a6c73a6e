#include "platform/ui/MessageBox.h"

#include "platform/ui/App.h"
#include "platform/ui/WindowHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <future>
#include <memory>
#include <mutex>
#include <set>

namespace ui {

namespace {

std::mutex g_lock;
MessageBoxHandler g_handler;
BeepHandler g_beep;

// Answers of boxes asked for by other threads, until given.
std::set<std::shared_ptr<std::promise<int>>> g_pending;

QMessageBox::StandardButtons ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
        case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
        default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

int ResultFor(int button) {
    switch (button) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Abort: return IDABORT;
        case QMessageBox::Retry: return IDRETRY;
        case QMessageBox::Ignore: return IDIGNORE;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDCANCEL;
    }
}

QMessageBox* MakeBox(const MessageBoxRequest& r) {
    QWidget* owner = nullptr;
    if (detail::WindowHost* host = detail::WindowHost::Find(r.owner)) owner = host->Widget()->window();
    auto* box = new QMessageBox(IconFor(r.type), QString::fromStdString(r.caption), QString::fromStdString(r.text),
                                ButtonsFor(r.type), owner);
    return box;
}

// Shows a box on the UI thread; `answer` receives the result when it closes.
int ShowOnUiThread(const MessageBoxRequest& r, std::shared_ptr<std::promise<int>> answer) {
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        handler = g_handler;
    }
    if (handler) {
        int result = handler(r);
        if (answer) {
            std::lock_guard<std::mutex> lock(g_lock);
            if (g_pending.erase(answer)) answer->set_value(result);
        }
        return result;
    }
    QMessageBox* box = MakeBox(r);
    if (!answer) {
        QPointer<QMessageBox> guard(box);
        int button = box->exec();
        if (guard) delete box;
        return ResultFor(button);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [answer](int button) {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_pending.erase(answer)) answer->set_value(ResultFor(button));
    });
    QObject::connect(box, &QObject::destroyed, [answer] {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_pending.erase(answer)) answer->set_value(IDCANCEL);
    });
    box->open();
    return 0;
}

bool OnUiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

int Show(MessageBoxRequest r) {
    if (!QCoreApplication::instance()) return 0;
    if (OnUiThread()) return ShowOnUiThread(r, nullptr);
    r.fromWorkerThread = true;
    r.owner = nullptr;
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_pending.insert(answer);
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [r, answer] { ShowOnUiThread(r, answer); },
                              Qt::QueuedConnection);
    return result.get();
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_handler, handler);
    return handler;
}

BeepHandler SetBeepHandler(BeepHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_beep, handler);
    return handler;
}

void ReleasePendingMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto& answer : g_pending) answer->set_value(IDCANCEL);
    g_pending.clear();
}

QWidget* MakeMessageBoxForTesting(const MessageBoxRequest& request) {
    MessageBoxRequest unowned = request;
    unowned.owner = nullptr;
    return MakeBox(unowned);
}

}  // namespace ui

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    ui::MessageBoxRequest r;
    r.text = text ? text : "";
    r.caption = ui::ApplicationName();
    r.type = type;
    if (CWnd* main = AfxGetMainWnd(); main && main->IsWindowVisible()) r.owner = main->m_hWnd;
    return ui::Show(r);
}

int AfxMessageBox(const std::string& text, UINT type, UINT helpId) {
    return AfxMessageBox(text.c_str(), type, helpId);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    ui::MessageBoxRequest r;
    r.owner = owner;
    r.text = text ? text : "";
    r.caption = caption ? caption : "Error";
    r.type = type;
    return ui::Show(r);
}

BOOL MessageBeep(UINT type) {
    ui::BeepHandler beep;
    {
        std::lock_guard<std::mutex> lock(ui::g_lock);
        beep = ui::g_beep;
    }
    if (beep)
        beep(type);
    else if (QCoreApplication::instance() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return TRUE;
}
