#include "platform/ui/MessageBox.h"

#include "platform/ui/App.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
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

// A box as the program's boxes look and behave: a frame with a caption and a close
// button, wide enough for the whole caption beside the title bar's buttons, push buttons
// without the style's icons; owned by its owner window, which is active again after it.
class Box final : public QMessageBox {
public:
    Box(const MessageBoxRequest& r, QWidget* owner)
        : QMessageBox(IconFor(r.type), QString::fromStdString(r.caption), QString::fromStdString(r.text),
                      ButtonsFor(r.type), owner) {
        for (QAbstractButton* button : buttons()) button->setIcon(QIcon());
        // Room for the caption: the box sizes itself to its layout's least width each time
        // it lays itself out, so a strut of that width in the buttons' row keeps it wide
        // enough, and the box still finds its own height for that width.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(CaptionWidth(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                          grid->rowCount() - 1, 0, 1, grid->columnCount());
    }
    void setVisible(bool visible) override {
        const bool wasActive = !visible && isActiveWindow();
        QMessageBox::setVisible(visible);
        if (!visible) detail::HandBackActivation(this, wasActive);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (!e->spontaneous()) detail::PrepareTopLevelShow(this, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    }

private:
    // The width the title bar needs: the caption, which window managers draw in a bold
    // face of their own, often larger and wider than the dialog font (taken as half as
    // wide again), centred on the bar, so with room on either side for three buttons,
    // each a square as high as the bar, and a margin.
    int CaptionWidth() const {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int button = metrics.height() + 8;
        return metrics.horizontalAdvance(windowTitle()) * 3 / 2 + 2 * (3 * button + 8);
    }
};

QMessageBox* MakeBox(const MessageBoxRequest& r) {
    QWidget* owner = nullptr;
    if (detail::WindowHost* host = detail::WindowHost::Find(r.owner)) owner = host->Widget()->window();
    return new Box(r, owner);
}

// The owner of a box asked for on the UI thread: a box for the main window (or for no
// window) belongs to the window the user works in, the main window's last active popup.
HWND OwnerFor(HWND asked) {
    CWnd* main = AfxGetMainWnd();
    detail::WindowHost* mainHost = main ? detail::WindowHost::Find(main->m_hWnd) : nullptr;
    if (!mainHost || !mainHost->Widget()->isVisible()) return asked;
    if (asked) {
        detail::WindowHost* host = detail::WindowHost::Find(asked);
        if (!host || host->Widget()->window() != mainHost->Widget()) return asked;
    }
    detail::WindowHost* popup = detail::WindowHost::FromWidget(detail::LastActivePopup(mainHost->Widget()));
    return popup ? popup->Handle() : main->m_hWnd;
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
    if (OnUiThread()) {
        r.owner = OwnerFor(r.owner);
        return ShowOnUiThread(r, nullptr);
    }
    r.fromWorkerThread = true;
    r.owner = nullptr;
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_pending.insert(answer);
    }
    ui::detail::PostToUiThread([r, answer] { ShowOnUiThread(r, answer); });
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
