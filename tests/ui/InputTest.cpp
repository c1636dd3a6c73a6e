// Mouse and keyboard as the windows see them: hover and leave tracking, messages changed
// before they are handled, dragging a window by its client area, cursors, and the
// message boxes that stand in for real ones in tests.
#include "platform/ui/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/UiTesting.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ID of the dialog template registered in SetUp; the dialog is built from it and it is
// unregistered in TearDown.
constexpr int kInput = 9004;

// Button that logs its mouse messages and asks for hover and leave notices on the first move after
// each leave.
class Tracker : public CButton {
public:
    std::vector<std::string> log;
    bool tracking = false;
    // The rewrite happens before dispatch, so OnLButtonDblClk is never reached; a double click
    // logs "down" twice and clicks the button twice.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;  // a double click is a second press
        return CButton::PreTranslateMessage(msg);
    }
    void OnMouseMove(UINT flags, CPoint point) {
        if (!tracking) {
            // Hover time 1 keeps the hover test short; tracking keeps the result, so no new
            // request is made until a leave resets it.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 1};
            tracking = TrackMouseEvent(&track);
        }
        CButton::OnMouseMove(flags, point);
    }
    void OnMouseHover(UINT, CPoint) { log.push_back("hover"); }
    // A leave ends tracking, so the next move must ask again.
    void OnMouseLeave() {
        tracking = false;
        log.push_back("leave");
    }
    void OnLButtonDown(UINT flags, CPoint point) {
        log.push_back("down");
        CButton::OnLButtonDown(flags, point);
    }
    void OnLButtonDblClk(UINT flags, CPoint point) {
        log.push_back("double");
        CButton::OnLButtonDblClk(flags, point);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Tracker, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

class Window : public CDialog {
public:
    Window() : CDialog(kInput) {}
    Tracker tracker;
    int clicks = 0;
    bool waitCursorOverButton = false;
    // Binds template control 10 to tracker, so its message map receives the button's messages.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 10, tracker); }
    void OnClicked() { ++clicks; }
    // The caption press is posted, not sent, so it is handled after this press; the window then
    // treats the press as a caption press and moves with the mouse.
    void OnLButtonDown(UINT flags, CPoint point) {
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        CDialog::OnLButtonDown(flags, point);
    }
    // Returning TRUE with the wait cursor set over the button keeps the child's own cursor from
    // replacing it; in every other case the default handling runs.
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
        if (wnd == &tracker && waitCursorOverButton) {
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        return CDialog::OnSetCursor(wnd, hit, message);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Window, CDialog)
    ON_BN_CLICKED(10, &Window::OnClicked)
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 200 by 120 popup with one visible push button, ID 10, at (20, 20), 60 by 30; it must
        // be registered before Create.
        ui::RegisterDialogTemplate({kInput, "Input", WS_POPUP, "MS Shell Dlg", 8, 200, 120, true,
                                    {{"BUTTON", 10, "Go", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 20, 20, 60, 30}}});
        ASSERT_TRUE(window.Create(kInput));
        window.ShowWindow(SW_SHOW);
        ui::test::Activate(window);
    }
    void TearDown() override {
        window.DestroyWindow();
        ui::UnregisterDialogTemplate(kInput);
    }
    Window window;
};

TEST_F(InputTest, TrackedHoverAndLeaveArriveAsMessages) {
    // Tracking starts on the first move, but the hover notice comes later, so the test waits for
    // it.
    ui::test::MoveMouse(window.tracker, CPoint(5, 5));
    ASSERT_TRUE(window.tracker.tracking);
    ASSERT_TRUE(ui::test::WaitUntil([&] { return !window.tracker.log.empty(); }));
    EXPECT_EQ(window.tracker.log, std::vector<std::string>{"hover"});
    ui::test::LeaveMouse(window.tracker);
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.tracker.log.size() == 2; }));
    EXPECT_EQ(window.tracker.log.back(), "leave");
    EXPECT_FALSE(window.tracker.tracking);
}

TEST_F(InputTest, AMessageChangedBeforeItIsHandledArrivesChanged) {
    ui::test::DoubleClick(window.tracker);
    EXPECT_EQ(window.tracker.log, (std::vector<std::string>{"down", "down"}));
    EXPECT_EQ(window.clicks, 2);
}

TEST_F(InputTest, APressOnTheClientAreaDragsTheWindowWithTheMouse) {
    QWidget* w = window.GetWidget();
    const QPoint start = w->pos();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    ui::test::ProcessEvents();  // the posted caption press starts the drag while the button is down
    QTest::mouseMove(w, QPoint(180, 100));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(180, 100));
    // The window moves by the same 30 by 20 as the mouse moved between press and release.
    EXPECT_EQ(w->pos() - start, QPoint(30, 20));
    // Released: moving the mouse again moves nothing.
    const QPoint after = w->pos();
    QTest::mouseMove(w, QPoint(20, 20));
    EXPECT_EQ(w->pos(), after);
}

TEST_F(InputTest, TheCursorIsWhatTheParentSetsWhileTheMouseMovesOverAChild) {
    window.waitCursorOverButton = true;
    ui::test::MoveMouse(window.tracker, CPoint(10, 10));
    EXPECT_EQ(window.tracker.GetWidget()->cursor().shape(), Qt::WaitCursor);
}

// Begins and ends are counted: two begins and three ends leave 0, not -1; the override cursor is
// removed at 0, and a CWaitCursor counts one for its scope.
TEST(WaitCursor, IsCountedAndNeverGoesBelowZero) {
    CCmdTarget target;
    target.BeginWaitCursor();
    target.BeginWaitCursor();
    EXPECT_EQ(ui::WaitCursorCount(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    target.EndWaitCursor();
    target.EndWaitCursor();
    target.EndWaitCursor();
    EXPECT_EQ(ui::WaitCursorCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor wait;
        EXPECT_EQ(ui::WaitCursorCount(), 1);
    }
    EXPECT_EQ(ui::WaitCursorCount(), 0);
}

TEST_F(InputTest, MessageBoxesGoToTheReplaceableService) {
    // Message boxes go to the recorder, which answers IDYES and keeps each box's owner, text,
    // caption, type and thread.
    ui::test::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(window.MessageBox("Error: it failed.", "Error", MB_ICONERROR), IDYES);
    EXPECT_EQ(AfxMessageBox("Connect button has invalid text."), IDYES);
    ASSERT_EQ(boxes.Count(), 2u);
    auto list = boxes.Boxes();
    EXPECT_EQ(list[0].owner, window.m_hWnd);
    EXPECT_EQ(list[0].caption, "Error");
    EXPECT_EQ(list[0].type, MB_ICONERROR);
    EXPECT_FALSE(list[0].fromWorkerThread);
    EXPECT_EQ(list[1].text, "Connect button has invalid text.");
    // Without an owner or caption, AfxMessageBox uses the application name and MB_OK.
    EXPECT_EQ(list[1].caption, ui::ApplicationName());
    EXPECT_EQ(list[1].type, MB_OK);
}

}  // namespace
