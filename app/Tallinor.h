// The application object and the start-up helpers the main window uses.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/App.h"

// The OS kinds of the Windows versions the program tells apart; only 6 and 7 change
// behaviour (the power resume of the main window).
int32_t OsKindOf(DWORD platformId, DWORD major, DWORD minor, WORD servicePackMajor);

class Tallinor : public CWinApp {
public:
    Tallinor();

    // Runs the main window modally; always FALSE, so the program ends when the window does.
    BOOL InitInstance() override;

    int32_t GetOsKind() const { return m_osKind; }
    int32_t GetAdmin() const { return m_admin; }

    // The version class and the Administrators test of InitInstance (steps before the
    // window); false when the version cannot be read.
    bool ClassifySystem();

protected:
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_osKind = 2;
    int32_t m_admin = 0;
};

// The application object, or null when the process has none of this class (tests).
Tallinor* TheApp();

// Whether the process belongs to the built-in Administrators group.
bool IsUserAdmin();

// Waits about `milliseconds` while handling the window messages of the UI thread
// (notices, timers and input included); uses no processor time while idle.
void PumpMessagesFor(DWORD milliseconds);
