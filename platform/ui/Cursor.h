// Cursors and icons: the standard ones and those of the executable's resources.
//
// SetCursor applies to the window under the mouse while it handles WM_SETCURSOR (which
// the layer sends on every mouse move, to the window and then, through the default
// processing, to its parents), else to the window under the mouse. The wait cursor of
// BeginWaitCursor / CWaitCursor is counted and shows over every window while the count
// is above zero.
#pragma once

#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

class QCursor;
class QImage;

// Standard cursor names (MAKEINTRESOURCE values).
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(32512);
inline const LPCSTR IDC_IBEAM = reinterpret_cast<LPCSTR>(32513);
inline const LPCSTR IDC_WAIT = reinterpret_cast<LPCSTR>(32514);
inline const LPCSTR IDC_CROSS = reinterpret_cast<LPCSTR>(32515);
inline const LPCSTR IDC_SIZEWE = reinterpret_cast<LPCSTR>(32644);
inline const LPCSTR IDC_HAND = reinterpret_cast<LPCSTR>(32649);
inline const LPCSTR IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);

// instance null: a standard cursor by name, or a cursor resource by MAKEINTRESOURCEA(id).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadCursorA(instance, name); }
inline HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return LoadIconA(instance, name); }
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

namespace ui {

// The wait cursor's count (tests).
int WaitCursorCount();
// The Qt cursor of a handle (an arrow for a bad handle), the picture of an icon.
QCursor CursorOf(HCURSOR cursor);
QImage IconImage(HICON icon);
// A handle for a picture (the program's own cursors and icons), with a hot spot.
HCURSOR CreateCursorFromImage(const QImage& image, int hotX, int hotY);

}  // namespace ui
