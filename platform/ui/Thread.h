// Worker threads of the class library's kind: AfxBeginThread runs a function on a new
// thread. The application waits for the ones still running when it ends (after
// answering the message boxes they may wait for).
#pragma once

#include "platform/ui/WinUser.h"

using AFX_THREADPROC = UINT (*)(LPVOID);
inline constexpr int THREAD_PRIORITY_NORMAL = 0;

class CWinThread {
public:
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;  // the object goes when the thread ends
};

// Starts `proc(param)` on a new thread; null when the thread cannot start. With auto
// delete (the default) the returned object is valid only until the thread ends.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPVOID security = nullptr);

namespace ui {
// Waits for every thread AfxBeginThread started that has not ended yet.
void JoinWorkerThreads();
}  // namespace ui
