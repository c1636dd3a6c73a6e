// The application object and start-up.
//
// The program defines one global CWinApp-derived object and calls AfxWinMain from
// main(). AfxWinMain opens the display (when none can be opened it prints one line
// saying so, and how to run without one, and returns a non-zero status instead of
// letting Qt abort), then runs InitInstance; when InitInstance returns FALSE the program
// ends without a message loop of its own, as the dialog-based program does.
#pragma once

#include "platform/ui/Wnd.h"

#include <QApplication>

#include <string>

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The message loop (used when InitInstance returns TRUE).
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;

    // Records the key; nothing is stored under it.
    void SetRegistryKey(LPCSTR key) { m_pszRegistryKey = key; }
    // Icons and cursors of the executable's resources, and the standard ones.
    HICON LoadIcon(UINT resourceId) const;
    HCURSOR LoadCursor(UINT resourceId) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;
    // F1's help command: nothing to show.
    void OnHelp() {}
    void DoWaitCursor(int step);

protected:
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// A string-table entry into `buffer` (cut to size - 1 characters); the characters
// copied, 0 when the table has no such id.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Runs the program: the display, then the application object's InitInstance.
int AfxWinMain(int argc, char** argv);

// Class-library and common-control set-up: nothing to do on this platform.
inline void InitCommonControls() {}
inline BOOL AfxEnableControlContainer() { return TRUE; }
inline BOOL AfxInitRichEdit() { return TRUE; }
inline BOOL AfxInitRichEdit2() { return TRUE; }

namespace ui {

// The Qt application of the window layer: input goes through the windows'
// PreTranslateMessage before it is delivered; the look (Fusion style, the default dialog
// font through the font table) is the same on every machine; closing the last window
// does not end the program by itself.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Opens the display: the application object, or null after printing one line when no
// display can be opened (see AfxWinMain).
Application* OpenDisplay(int& argc, char** argv);

// The line of a start-up without a display, with the reason Qt gave (its first line and
// sentence, shortened) and what to check: the platform setting when the complaint came from
// Qt's plugin loader (`category` "qt.qpa.plugin"), else the display.
std::string NoDisplayMessage(const std::string& reason, const std::string& category);

// The application's name: the CWinApp's, else the executable's file name.
std::string ApplicationName();

}  // namespace ui
