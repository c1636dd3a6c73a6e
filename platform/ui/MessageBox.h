// Message boxes and the beep, each replaceable by tests.
//
// A box asked for on the UI thread is modal (a nested event loop) and returns the button
// pressed. Its owner is the window asked for, except that a box for the main window or
// for no window, while the main window is shown, belongs to the main window's last
// active popup (the dialog the user works in, else the main window itself); the owner
// is active again when the box closes. A box asked for on another thread is shown by
// the UI thread, without an owner and without blocking the UI thread; the asking thread
// waits for its answer.
//
// Tests set a handler (ui::SetMessageBoxHandler, or ui::test::MessageBoxRecorder) that
// receives every request on the UI thread and answers at once.
#pragma once

#include "platform/ui/Messages.h"

#include <functional>
#include <string>

class QWidget;

namespace ui {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    bool fromWorkerThread = false;
};

// Returns the button pressed (IDOK, IDCANCEL, IDYES, ...). Runs on the UI thread.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
// Sets the handler (an empty one restores the real boxes); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// MessageBeep's sound; tests may count beeps.
using BeepHandler = std::function<void(UINT type)>;
BeepHandler SetBeepHandler(BeepHandler handler);

// Boxes asked for by other threads and not answered yet are answered IDCANCEL, so the
// asking threads can end (the application does this when it closes).
void ReleasePendingMessageBoxes();

// The box the request would show, made without an owner and not shown: for tests that
// compare a screenshot of the program with it. The caller deletes it.
QWidget* MakeMessageBoxForTesting(const MessageBoxRequest& request);

}  // namespace ui

// Caption: the application's name. Owner: as for no window (above).
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);
