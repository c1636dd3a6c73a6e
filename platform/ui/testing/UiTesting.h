// Helpers for tests of windows, headless (QT_QPA_PLATFORM=offscreen): recorders that
// stand in for message boxes, beeps and the shell, input that reaches windows as the
// user's would, rendering a window to sampled pixels, and waiting for what the code
// guarantees. Test programs take their main() from TestMain.cpp (it makes the
// ui::Application the windows need).
#pragma once

#include "platform/ui/Clock.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"

#include <QImage>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ui::test {

// Records every message box and answers it at once with `answer`.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    std::vector<MessageBoxRequest> Boxes() const;
    std::size_t Count() const;
    void Clear();
    // Handles window messages until `count` boxes were asked for (true), or `ms` passed.
    bool WaitForCount(std::size_t count, int ms = 5000) const;

private:
    mutable std::mutex lock_;
    std::vector<MessageBoxRequest> boxes_;
    MessageBoxHandler previous_;
};

// Counts MessageBeep calls.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
    BeepHandler previous_;
};

// Handles the queued window messages (posted messages, timers due, deferred deletes).
void ProcessEvents();
// Handles window messages until `condition` holds (true) or `ms` passed (false).
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000);

// After PostQuitMessage (or QCoreApplication::exit): forgets the request to end, Qt's and
// the window layer's, so that the test program's loops and waits run again. Call it
// outside every event loop, once the loops the request ended have returned.
void ForgetQuit();

// Runs a modal dialog; `whileOpen` runs once it is shown (inside its modal loop). A
// dialog still open afterwards is ended with IDCANCEL. Returns DoModal's result.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& whileOpen);

// Input as the user gives it (through PreTranslateMessage and the message maps).
void Click(CWnd& wnd, CPoint at = CPoint(-1, -1));  // the centre by default
void DoubleClick(CWnd& wnd, CPoint at = CPoint(-1, -1));
void Press(CWnd& wnd, CPoint at = CPoint(-1, -1));
void Release(CWnd& wnd, CPoint at = CPoint(-1, -1));
void MoveMouse(CWnd& wnd, CPoint to);
// Sends the pointer's leave: offscreen there is no real pointer to leave.
void LeaveMouse(CWnd& wnd);
void KeyClick(CWnd& wnd, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types UTF-8 text; a character beyond ASCII comes as the text of a key event without a
// key code, as a compose key gives it.
void TypeText(CWnd& wnd, const std::string& text);
// The user's choice of a combo box's item by its text, as the list reports it; false when
// the window is no combo box or has no such item.
bool ChooseItem(CWnd& comboBox, const std::string& item);
// Makes the window's top-level window active, so that focus works offscreen.
void Activate(CWnd& wnd);

// The window as it looks (children included), at its own size.
QImage Render(CWnd& wnd);
COLORREF PixelAt(const QImage& image, int x, int y);

}  // namespace ui::test
