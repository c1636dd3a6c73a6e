/*
 * Test helpers for the window layer. The recorders swap in their own message box and beep handlers
 * for their lifetime and put the previous ones back when destroyed. The event helpers pump Qt's
 * loop. The input helpers drive a CWnd's Qt widget through QTest, so the layer turns those events
 * into messages as it would for real input. Render and PixelAt read back what was painted.
 */
#include "platform/ui/testing/UiTesting.h"

#include "platform/ui/GdiQt.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui::test {

// Every box is recorded and answered with `answer`. The previous handler is kept so the destructor
// can restore it.
MessageBoxRecorder::MessageBoxRecorder(int answer) {
    previous_ = SetMessageBoxHandler([this, answer](const MessageBoxRequest& r) {
        std::lock_guard<std::mutex> lock(lock_);
        boxes_.push_back(r);
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHandler(previous_);
}

// Boxes are kept under a mutex, so they can be read or counted while requests are being recorded.
std::vector<MessageBoxRequest> MessageBoxRecorder::Boxes() const {
    std::lock_guard<std::mutex> lock(lock_);
    return boxes_;
}

std::size_t MessageBoxRecorder::Count() const {
    std::lock_guard<std::mutex> lock(lock_);
    return boxes_.size();
}

void MessageBoxRecorder::Clear() {
    std::lock_guard<std::mutex> lock(lock_);
    boxes_.clear();
}

// Events are pumped while waiting, so a box raised from a posted message or a timer gets its
// chance to appear. Returns false after `ms` milliseconds.
bool MessageBoxRecorder::WaitForCount(std::size_t count, int ms) const {
    return WaitUntil([&] { return Count() >= count; }, ms);
}

BeepCounter::BeepCounter() {
    previous_ = SetBeepHandler([this](UINT) { ++count_; });
}

BeepCounter::~BeepCounter() {
    SetBeepHandler(previous_);
}

// Deferred deletes are sent before and after the pass, so widgets deleted with deleteLater,
// including during the pass, are gone when this returns.
void ProcessEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each pass waits at most 20 ms for an event, so the condition is rechecked at least that often
// even when nothing arrives.
bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void ForgetQuit() {
    // Qt forgets its quit when the application's loop starts anew, and again once it ends.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ui::detail::ForgetQuit();
}

// The zero-delay callback runs once the modal loop is running, then cancels the dialog if it is
// still shown so DoModal returns. If DoModal returned first, ProcessEvents lets the pending
// callback, which refers to this frame's locals, run before they go away.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& whileOpen) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        if (whileOpen) whileOpen(dialog);
        if (dialog.m_hWnd && dialog.IsWindowVisible()) dialog.EndDialog(IDCANCEL);
    });
    INT_PTR result = dialog.DoModal();
    if (!ran) ProcessEvents();
    return result;
}

namespace {

// A negative coordinate on either axis means the widget's centre; for example, (-1, 5) gives the
// centre.
QPoint Where(CWnd& wnd, CPoint at) {
    QWidget* w = wnd.GetWidget();
    if (at.x < 0 || at.y < 0) return w->rect().center();
    return QPoint(at.x, at.y);
}

}  // namespace

void Click(CWnd& wnd, CPoint at) {
    QTest::mouseClick(wnd.GetWidget(), Qt::LeftButton, Qt::NoModifier, Where(wnd, at));
}

// The layer gets the same press, release, double-click, release sequence a real double click
// produces.
void DoubleClick(CWnd& wnd, CPoint at) {
    QWidget* w = wnd.GetWidget();
    QPoint p = Where(wnd, at);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);  // the second press, as a double click
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

void Press(CWnd& wnd, CPoint at) {
    QTest::mousePress(wnd.GetWidget(), Qt::LeftButton, Qt::NoModifier, Where(wnd, at));
}

void Release(CWnd& wnd, CPoint at) {
    QTest::mouseRelease(wnd.GetWidget(), Qt::LeftButton, Qt::NoModifier, Where(wnd, at));
}

// The enter event goes first so the widget sees the pointer arrive before it moves. `to` is used
// as given, with no centre default.
void MoveMouse(CWnd& wnd, CPoint to) {
    QWidget* w = wnd.GetWidget();
    QPoint p(to.x, to.y);
    QEnterEvent enter(p, w->mapTo(w->window(), p), w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &enter);
    QTest::mouseMove(w, p);
}

void LeaveMouse(CWnd& wnd) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(wnd.GetWidget(), &leave);
}

void KeyClick(CWnd& wnd, int qtKey, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(wnd.GetWidget(), static_cast<Qt::Key>(qtKey), modifiers);
}

void TypeText(CWnd& wnd, const std::string& text) {
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        if (c < 0x80)
            QTest::keyClick(wnd.GetWidget(), static_cast<char>(c));
        else  // the key is the character's capital, as Qt's keyboard gives a key of another layout
            QTest::sendKeyEvent(QTest::Click, wnd.GetWidget(), static_cast<Qt::Key>(QChar::toUpper(c)),
                                QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// Emitting activated stands for a user's choice, which setCurrentIndex alone does not signal.
// Returns false when the widget is not a combo box or has no such text.
bool ChooseItem(CWnd& comboBox, const std::string& item) {
    auto* combo = qobject_cast<QComboBox*>(comboBox.GetWidget());
    const int index = combo != nullptr ? combo->findText(QString::fromStdString(item)) : -1;
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

// Waits up to 2 s for activation; the result is ignored.
void Activate(CWnd& wnd) {
    QWidget* top = wnd.GetWidget()->window();
    if (!top->isVisible()) top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    (void)QTest::qWaitForWindowActive(top, 2000);
}

// Converted to ARGB32 so PixelAt always reads one format.
QImage Render(CWnd& wnd) {
    return wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

COLORREF PixelAt(const QImage& image, int x, int y) {
    return ToColorRef(QColor::fromRgb(image.pixel(x, y)));
}

}  // namespace ui::test
