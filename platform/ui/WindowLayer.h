#pragma once

// The window layer
// ================
//
// An MFC-shaped window layer on Qt 6 Widgets: windows, dialogs from templates, message
// maps, messages, timers, paint contexts, the standard controls and the kits the skinned
// windows are drawn with. This header brings in all of it.
//
// Writing a dialog class
// ----------------------
// A dialog is built from its template (res/Templates.cpp: controls by class, id, text,
// style and rectangle). Controls the class talks to are members bound by DDX_Control; the
// others are reached with GetDlgItem(id) (a CButton, CStatic, CEdit or CComboBox by their
// class). The message map lists the handlers; the first entry for an id wins.
//
//     // .h
//     class CDialconfigurationDlg : public CDialog {
//     public:
//         explicit CDialconfigurationDlg(CWnd* parent) : CDialog(219, parent) {}
//     protected:
//         void DoDataExchange(CDataExchange* dx) override {
//             CDialog::DoDataExchange(dx);
//             DDX_Control(dx, 1272, m_pdpType);               // CComboBox m_pdpType;
//             DDX_Control(dx, 1112, m_apply);                 // CButton m_apply;
//         }
//         BOOL OnInitDialog() override;                       // call CDialog::OnInitDialog() first
//         BOOL PreTranslateMessage(MSG* msg) override {       // Enter does nothing here
//             if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
//             return CDialog::PreTranslateMessage(msg);
//         }
//         void OnOK() override;                               // IDOK (Enter, the OK button)
//         void OnCancel() override;                           // IDCANCEL (Escape, close box); default ends it
//         void OnApply();
//         void OnChanged();
//         void OnShowWindow(BOOL show, UINT status);
//         DECLARE_MESSAGE_MAP()
//     };
//
//     // .cpp
//     BEGIN_MESSAGE_MAP(CDialconfigurationDlg, CDialog)
//         ON_BN_CLICKED(1112, &CDialconfigurationDlg::OnApply)
//         ON_EN_CHANGE(1293, &CDialconfigurationDlg::OnChanged)          // also for SetWindowText
//         ON_CBN_SELCHANGE(1272, &CDialconfigurationDlg::OnChanged)      // the user's choices only
//         ON_WM_SHOWWINDOW()
//     END_MESSAGE_MAP()
//
// Modal: `CDialconfigurationDlg dlg(this); dlg.DoModal();` (ends with EndDialog(result)).
// Modeless: `dlg->Create(220, this)` (hidden unless the template says WS_VISIBLE), then
// ShowWindow(SW_SHOW); ending a modeless dialog hides it; DestroyWindow and delete it
// when done. Lists start without a selection (GetCurSel -1); radio buttons start
// unchecked and may all be unchecked. Messages between windows: SendMessage (handled
// before it returns), PostMessage (later, from any thread; dropped if the window is gone
// by then); WM_USER + n for the program's own.
//
// A dialog made with a parent (or, without one, while the main window exists) is owned
// by that top-level window, and so is a message box: it stays with its owner, has no
// task-bar entry of its own, and its owner is active again when it goes. A box for the
// main window or for no window belongs to the dialog in use (MessageBox.h). The title
// bar has the buttons the template's style asks for: WS_SYSMENU the close button,
// WS_MINIMIZEBOX and WS_MAXIMIZEBOX (with WS_SYSMENU) the others.
//
// Writing a control subclass
// --------------------------
// Derive from the control's class, override the virtuals and map the messages; attach it
// with DDX_Control or SubclassDlgItem (PreSubclassWindow runs then), or create it with
// Create. Each handler's default (the CWnd handler of the same name, or Default()) lets
// the control's own behaviour run; a handler that does not call it replaces it.
//
//     class CvImgButton : public CButton {
//     public:
//         void PreSubclassWindow() override { ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED); }
//         void DrawItem(LPDRAWITEMSTRUCT item) override {     // owner draw
//             CDC* dc = CDC::FromHandle(item->hDC);
//             bool pressed = item->itemState & ODS_SELECTED;
//             ...
//         }
//         BOOL PreTranslateMessage(MSG* msg) override {       // a double click is a second press
//             if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
//             return CButton::PreTranslateMessage(msg);
//         }
//     protected:
//         HBRUSH CtlColor(CDC* dc, UINT ctlColor);             // before each paint (reflected)
//         BOOL OnClicked();                                    // FALSE: the parent sees the click too
//         BOOL OnEraseBkgnd(CDC*) { return TRUE; }
//         void OnMouseMove(UINT flags, CPoint point);          // arm TrackMouseEvent(TME_HOVER | TME_LEAVE)
//         void OnMouseHover(UINT flags, CPoint point);
//         void OnMouseLeave();
//         DECLARE_MESSAGE_MAP()
//     };
//
//     BEGIN_MESSAGE_MAP(CvImgButton, CButton)
//         ON_WM_CTLCOLOR_REFLECT()
//         ON_CONTROL_REFLECT_EX(BN_CLICKED, &CvImgButton::OnClicked)
//         ON_WM_ERASEBKGND()
//         ON_WM_MOUSEMOVE()
//         ON_WM_MOUSEHOVER()
//         ON_WM_MOUSELEAVE()
//     END_MESSAGE_MAP()
//
// A window of its own (the grid): CWnd::Create("VirtualList", ...) with WM_CREATE
// (OnCreate), WM_SIZE, WM_PAINT, the mouse and key messages, WM_NOTIFY from its children.
//
// Painting
// --------
// Each paint of a window sends WM_ERASEBKGND (OnEraseBkgnd(CDC*)), then, for a control,
// WM_CTLCOLOR to its parent (which hands it back to the control's CtlColor by
// default), then WM_PAINT (OnPaint with a CPaintDC) or, for an owner-drawn button,
// DrawItem. A window context draws on the screen only inside those; a CClientDC drawn on
// outside them keeps its pixels until the area is invalidated, and reading one (BitBlt
// from it) gives the window's pixels without its children. Memory contexts
// (CreateCompatibleDC + a CBitmap), CMemDC, CxImage::Draw (stretched, no smoothing,
// blended by alpha), CEnBitmap, fonts by the program's face names (Fonts.h maps them).
//
// Timers and waits
// ----------------
// SetTimer(id, ms) restarts a running id; KillTimer(id); the callback form calls the
// procedure instead of OnTimer. ui::PumpMessagesFor(ms) waits while handling messages
// (no CPU while idle) and runs its whole time whatever dialog opens or closes meanwhile,
// unless the program ends: once the main window run modally has ended (EndDialog, the
// close box) or PostQuitMessage was called, every wait returns, so the program's close is
// never held up by a wait.
//
// Testing headless
// ----------------
// Test programs take main() from platform/ui/testing/TestMain.cpp and link
// platform_ui_testing (see tests/ui/CMakeLists.txt); they run with
// QT_QPA_PLATFORM=offscreen.
//
//     ui::test::MessageBoxRecorder boxes;            // every box recorded and answered IDOK at once
//     ui::ManualClock clock;                         // timers and waits in virtual time:
//     ui::ScopedClock useIt(clock);                  //   clock.Advance(1500) fires what is due
//     ui::test::RunModal(dlg, [](CDialog& d) { ...; d.EndDialog(IDOK); });
//     ui::test::Click(button);  ui::test::KeyClick(edit, Qt::Key_Return);  ui::test::TypeText(edit, "1234");
//     ui::test::MoveMouse(button, CPoint(2, 2));  ui::test::LeaveMouse(button);   // hover, leave
//     QImage shot = ui::test::Render(dlg);  COLORREF c = ui::test::PixelAt(shot, x, y);
//     ui::test::WaitUntil([&] { return done; });  ui::test::ProcessEvents();
//     ui::RegisterDialogTemplate({...});             // a test dialog of its own
//
// The program
// -----------
// One global CWinApp-derived object, and `int main(int argc, char** argv) { return
// AfxWinMain(argc, argv); }`: without a display AfxWinMain prints one line and returns 2.
//
// What else is here
// -----------------
// App.h (CWinApp, AfxWinMain, LoadStringA), MessageBox.h (boxes, beep), Clock.h (the
// timers' clock), Cursor.h (cursors, icons, the wait cursor), HeaderCtrl.h and
// ToolTipCtrl.h (header with its HDN_ notifications, cell tooltips with TTN_GETDISPINFO),
// ImageList.h, ScrollBars.h (window and flat scroll bars), OleDataSource.h and File.h (the
// clipboard with delayed rendering, CFile, CMemFile), SystemInfo.h (the executable's path,
// temporary files, local time), Shell.h (ShellExecuteA; tests: ui::SetShellHandler),
// Events.h (device-interface arrivals from the device store, power broadcasts from logind;
// tests: ui::InjectDeviceInterfaceEvent, ui::InjectPowerEvent,
// ui::FailDeviceRegistrations), Thread.h (AfxBeginThread), SysColors.h, Version.h (the
// version block). Strings are std::string (UTF-8); there is no CString.

#include "platform/ui/App.h"
#include "platform/ui/BkDialogST.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EnBitmap.h"
#include "platform/ui/Events.h"
#include "platform/ui/File.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MemDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OleDataSource.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Static.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/Thread.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Version.h"
#include "platform/ui/Wnd.h"
