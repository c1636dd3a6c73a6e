// The window layer on a real display server: Qt's X11 platform under Xvfb (started by
// run-on-xvfb.sh), with pixels read back from the server and input from xdotool.
#include "platform/ui/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"
#include "tests/ui/TestWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Template id shared by Window's constructor, the registration in SetUp and its removal in
// TearDown; the owned dialog's template takes the next id, kXcb + 1.
constexpr int kXcb = 9010;
// Colour the panel paints and the first test looks for in the grabbed image; the window's margin
// at 5,5 must show some other colour, or that test's last check fails.
constexpr COLORREF kPanel = RGB(20, 140, 220);

// Dialog driven through the X server: it counts what its message map delivers, so a test can poll
// the counters until input sent by xdotool has arrived.
class Window : public CDialog {
public:
    // The fixture constructs this member before SetUp registers the template, so only Create, not
    // construction, needs the template to exist.
    Window() : CDialog(kXcb) {}
    SolidPanel panel{kPanel};
    int clicks = 0;
    int defaults = 0;
    // Binds control 10, the template's static, to panel, so that static paints itself in kPanel.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 10, panel); }
    void OnGo() { ++clicks; }
    // Counts without calling CDialog::OnOK, so Return leaves the dialog open and TearDown is still
    // the one that destroys it.
    void OnOK() override { ++defaults; }
    void OnLButtonDown(UINT flags, CPoint point) {
        // A posted caption press turns a press on the bare client area into a title-bar drag,
        // which the drag test relies on because the window has no caption; MAKELPARAM keeps 16
        // bits of each coordinate.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        CDialog::OnLButtonDown(flags, point);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
// Button 20 reaches OnGo through ON_BN_CLICKED, and a left press on the dialog itself reaches
// OnLButtonDown.
BEGIN_MESSAGE_MAP(Window, CDialog)
    ON_BN_CLICKED(20, &Window::OnGo)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

bool Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Waits ten seconds at most; a timeout, a crash or a non-zero exit all return false, and every
    // caller wraps the call in ASSERT_TRUE.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// What xprop reads of a window's properties.
QString Xprop(const QWidget* window, const QStringList& properties) {
    QProcess tool;
    tool.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), QString::number(window->winId())} + properties);
    // On a timeout the text is empty, so each contains check made on it fails instead of passing.
    return tool.waitForFinished(10000) ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

// The X tools a test drives the server with: a missing one fails the test, which would
// otherwise check nothing.
::testing::AssertionResult Installed(std::initializer_list<const char*> tools) {
    // Stops at the first tool not found on PATH and names it in the failure.
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return ::testing::AssertionFailure() << tool << " is missing (bash tools/deps.sh installs it)";
    return ::testing::AssertionSuccess();
}

// Each test gets a freshly registered template and a caption-less dialog shown at 100,100,
// destroyed afterwards.
class OnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // Grabbing pixels from the server, xprop and xdotool only mean something on the X11
        // platform.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A 240 by 160 dialog with a static at 10,10 sized 100 by 60 and two 80 by 30 buttons at x
        // 130; the first test expects these numbers back as pixels.
        ui::RegisterDialogTemplate({kXcb, "Xvfb", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8, 240,
                                    160, true,
                                    {
                                        {"STATIC", 10, "", WS_VISIBLE, 10, 10, 100, 60},
                                        {"BUTTON", 20, "Go", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 130, 20, 80, 30},
                                        {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 130, 110, 80, 30},
                                    }});
        ASSERT_TRUE(window.Create(kXcb));
        window.ModifyStyle(WS_CAPTION, WS_MINIMIZEBOX, SWP_FRAMECHANGED);  // caption-less, as the main window
        // A fixed place on the screen before showing; the input tests turn widget points into
        // screen points for xdotool from wherever the window sits.
        window.GetWidget()->move(100, 100);
        window.ShowWindow(SW_SHOW);
        // Until the server has exposed the window, a grab or a synthetic click could miss it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget(), 10000));
    }
    void TearDown() override {
        // The window goes before its template is unregistered.
        window.DestroyWindow();
        ui::UnregisterDialogTemplate(kXcb);
    }
    // xdotool moves the pointer in screen coordinates, so a point inside a widget goes through
    // mapToGlobal first.
    QPoint Global(CWnd& wnd, QPoint at) { return wnd.GetWidget()->mapToGlobal(at); }
    Window window;
};

TEST_F(OnXvfb, ADialogIsDrawnOnTheServerAtItsTemplatesGeometry) {
    EXPECT_EQ(window.GetWidget()->size(), QSize(240, 160));
    CRect panel;
    // GetWindowRect gives screen coordinates; ScreenToClient brings them back into the dialog's
    // client area, where the template's numbers apply.
    window.panel.GetWindowRect(&panel);
    window.ScreenToClient(&panel);
    // The template's 10,10 plus 100 by 60 gives right and bottom edges of 110 and 70.
    EXPECT_EQ(panel, CRect(10, 10, 110, 70));
    QImage shot;
    // Drawing reaches the server only after the event loop has run, so the grab is retried until
    // pixel 50,40, inside the panel's 10..110 by 10..70, shows kPanel.
    ASSERT_TRUE(ui::test::WaitUntil([&] {
        shot = window.GetWidget()->screen()->grabWindow(window.GetWidget()->winId()).toImage();
        return !shot.isNull() && ui::test::PixelAt(shot, 50, 40) == kPanel;
    }, 10000));
    // 5,5 lies in the margin above and left of the panel, so the panel has not filled the whole
    // window.
    EXPECT_NE(ui::test::PixelAt(shot, 5, 5), kPanel);
}

TEST_F(OnXvfb, TheServersInputReachesTheMessageMaps) {
    ASSERT_TRUE(Installed({"xdotool"}));
    CWnd* go = window.GetDlgItem(20);
    // The centre of the 80 by 30 Go button, in the button's own coordinates.
    QPoint target = Global(*go, QPoint(40, 15));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    // Button 1 is the left button; the click counts only if it reached OnGo through the entry for
    // id 20.
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.clicks == 1; }, 10000));

    // Keys from xdotool go to the window holding the server's focus, and with no window manager
    // nothing gives it that, so the test activates the window and waits until Qt agrees.
    window.GetWidget()->activateWindow();
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.GetWidget()->isActiveWindow(); }, 10000));
    window.GetDlgItem(IDOK)->SetFocus();
    // Return with OK focused ends in the overridden OnOK.
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.defaults == 1; }, 10000));
}

TEST_F(OnXvfb, WithoutAWindowManagerAPressOnTheClientAreaStillDragsTheWindow) {
    ASSERT_TRUE(Installed({"xdotool"}));
    const QPoint start = window.GetWidget()->pos();
    // 60,120 is below the panel and left of both buttons, so the press lands on the dialog itself
    // and reaches its OnLButtonDown.
    QPoint grab = Global(window, QPoint(60, 120));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1")}));
    // The move must not go out before Qt has seen the press, or it would be a plain hover.
    ASSERT_TRUE(ui::test::WaitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 10000));
    // Dispatches the posted WM_NCLBUTTONDOWN so the drag has begun before the pointer moves.
    ui::test::ProcessEvents();
    // 40 right and 30 down while the button is still held.
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 40), QString::number(grab.y() + 30)}));
    ASSERT_TRUE(Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // The window follows the pointer's offset of 40,30 exactly; the text after the assert prints
    // the offset it did move by.
    ASSERT_TRUE(ui::test::WaitUntil([&] { return window.GetWidget()->pos() - start == QPoint(40, 30); }, 10000))
        << "moved by " << (window.GetWidget()->pos() - start).x() << "," << (window.GetWidget()->pos() - start).y();
}

// An owned dialog and its message box, without a window manager: each is transient for its
// owner, asks to stay out of the task bar and for a frame with a close button only, and
// when it goes the keyboard is its owner's again.
TEST_F(OnXvfb, OwnedWindowsStayWithTheirOwnerAndGiveTheKeyboardBack) {
    ASSERT_TRUE(Installed({"xprop", "xdotool"}));
    // A second template, removed again at the end of this test.
    constexpr int kOwned = kXcb + 1;
    // 160 by 80 with a modal frame and no controls.
    ui::RegisterDialogTemplate({kOwned, "Owned", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                "MS Shell Dlg", 8, 160, 80, true, {}});
    // The fixture's dialog becomes the main window, which is where the keyboard is expected to go
    // once the owned dialog hides.
    CWinApp app("Owned windows");
    app.m_pMainWnd = &window;
    class Owned : public CDialog {} owned;
    // Passing &window makes the fixture's dialog the owner that the transient-for check below
    // looks for.
    ASSERT_TRUE(owned.Create(kOwned, &window));
    owned.ShowWindow(SW_SHOW);
    // Without a window manager nothing activates a new window, so the test does it and waits.
    owned.GetWidget()->activateWindow();
    ASSERT_TRUE(ui::test::WaitUntil([&] { return owned.GetWidget()->isActiveWindow(); }, 10000));

    const auto transientFor = [](const QWidget* owner) {
        // The line xprop prints for the owner, with the owner's X id in hex after 0x.
        return QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # 0x%1").arg(owner->winId(), 0, 16);
    };
    const QStringList properties{QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_STATE"),
                                 QStringLiteral("_MOTIF_WM_HINTS")};
    // Checks one window against its expected owner; used for the dialog now and for the message
    // box later.
    const auto expectOwned = [&](const QWidget* w, const QWidget* owner) {
        const QString props = Xprop(w, properties);
        EXPECT_TRUE(props.contains(transientFor(owner))) << props.toStdString();
        EXPECT_TRUE(props.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << props.toStdString();
        // The trailing comma limits the comparison to the first three fields.
        EXPECT_TRUE(props.contains(QStringLiteral("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a,")))
            << props.toStdString();
    };
    expectOwned(owned.GetWidget(), window.GetWidget());
    // The main window has no owner and stays in the task bar.
    EXPECT_FALSE(Xprop(window.GetWidget(), properties).contains(QStringLiteral("SKIP_TASKBAR")));

    // A box for no window, while the dialog is in use: the dialog's.
    bool seen = false;
    // AfxMessageBox below blocks in the box's own loop, so this zero timer fires inside that loop
    // while the box is up; an ASSERT here only leaves the lambda, and seen then stays false for
    // the check after the box.
    QTimer::singleShot(0, [&] {
        // Found as the active modal widget, since AfxMessageBox has not returned yet.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ui::test::WaitUntil([&] { return box->isVisible() && box->isActiveWindow(); }, 10000));
        expectOwned(box, owned.GetWidget());
        seen = true;
        // Return accepts the box, ending its loop so AfxMessageBox can return IDOK.
        ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    });
    // No owner is passed; the box is expected to be owned by the dialog that is active, which the
    // timer checked.
    EXPECT_EQ(AfxMessageBox("Verify Pin successfully!"), IDOK);
    // False if the timer never ran or one of its asserts stopped it early.
    EXPECT_TRUE(seen);
    // Once the box closes, the keyboard is expected back on the owned dialog.
    ASSERT_TRUE(ui::test::WaitUntil([&] { return owned.GetWidget()->isActiveWindow(); }, 10000));

    // Escape reaches the dialog, which hides and gives the keyboard to the main window.
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    // Hidden only; the dialog is destroyed explicitly below.
    ASSERT_TRUE(ui::test::WaitUntil([&] { return !owned.IsWindowVisible(); }, 10000));
    EXPECT_TRUE(ui::test::WaitUntil([&] { return window.GetWidget()->isActiveWindow(); }, 10000));
    // Clean-up in reverse order: the dialog, then the main-window pointer, which would otherwise
    // still refer to the fixture's dialog, then the template.
    owned.DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui::UnregisterDialogTemplate(kOwned);
}

}  // namespace
