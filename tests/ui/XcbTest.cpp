// The window layer on a real display server: Qt's X11 platform under Xvfb (started by
// run-on-xvfb.sh), with pixels read back from the server and input from xdotool.
#include "platform/ui/Button.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"
#include "tests/ui/TestWindows.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kXcb = 9010;
constexpr COLORREF kPanel = RGB(20, 140, 220);

class Window : public CDialog {
public:
    Window() : CDialog(kXcb) {}
    SolidPanel panel{kPanel};
    int clicks = 0;
    int defaults = 0;
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 10, panel); }
    void OnGo() { ++clicks; }
    void OnOK() override { ++defaults; }
    void OnLButtonDown(UINT flags, CPoint point) {
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        CDialog::OnLButtonDown(flags, point);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Window, CDialog)
    ON_BN_CLICKED(20, &Window::OnGo)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

bool Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

class OnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ui::RegisterDialogTemplate({kXcb, "Xvfb", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8, 240,
                                    160, true,
                                    {
                                        {"STATIC", 10, "", WS_VISIBLE, 10, 10, 100, 60},
                                        {"BUTTON", 20, "Go", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 130, 20, 80, 30},
                                        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 130, 110, 80, 30},
                                    }});
        ASSERT_TRUE(window.Create(kXcb));
        window.ModifyStyle(WS_CAPTION, WS_MINIMIZEBOX, SWP_FRAMECHANGED);  // caption-less, as the main window
        window.GetWidget()->move(100, 100);
        window.ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget(), 10000));
    }
    void TearDown() override {
        window.DestroyWindow();
        ui::UnregisterDialogTemplate(kXcb);
    }
    QPoint Global(CWnd& wnd, QPoint at) { return wnd.GetWidget()->mapToGlobal(at); }
    Window window;
};

TEST_F(OnXvfb, ADialogIsDrawnOnTheServerAtItsTemplatesGeometry) {
    EXPECT_EQ(window.GetWidget()->size(), QSize(240, 160));
    CRect panel;
    window.panel.GetWindowRect(&panel);
    window.ScreenToClient(&panel);
    EXPECT_EQ(panel, CRect(10, 10, 110, 70));
    QImage shot;
    ASSERT_TRUE(ui::test::WaitUntil([&] {
        shot = window.GetWidget()->screen()->grabWindow(window.GetWidget()->winId()).toImage();
        return !shot.isNull() && ui::test::PixelAt(shot, 50, 40) == kPanel;
    }, 10000));
    EXPECT_NE(ui::test::PixelAt(shot, 5, 5), kPanel);
}

TEST_F(OnXvfb, TheServersInputReachesTheMessageMaps) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    CWnd* go = window.GetDlgItem(20);
    QPoint target = Global(*go, QPoint(40, 15));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.clicks == 1; }, 10000));

    window.GetWidget()->activateWindow();
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.GetWidget()->isActiveWindow(); }, 10000));
    window.GetDlgItem(IDOK)->SetFocus();
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.defaults == 1; }, 10000));
}

TEST_F(OnXvfb, WithoutAWindowManagerAPressOnTheClientAreaStillDragsTheWindow) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    const QPoint start = window.GetWidget()->pos();
    QPoint grab = Global(window, QPoint(60, 120));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(ui::test::WaitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 10000));
    ui::test::ProcessEvents();
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 40), QString::number(grab.y() + 30)}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.GetWidget()->pos() - start == QPoint(40, 30); }, 10000))
        << "moved by " << (window.GetWidget()->pos() - start).x() << "," << (window.GetWidget()->pos() - start).y();
}

}  // namespace
