// Dialogs from templates: the program's templates, modal and modeless runs, data
// exchange, and the keys a dialog answers.
#include "platform/ui/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"

#include "res/MainLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// ---- the program's templates -----------------------------------------------------------

struct Expected {
    // Template id of the dialog that holds the control; the test looks its rows up by this value.
    int dialog;
    // Control id within that dialog, passed to GetDlgItem.
    int id;
    const char* text;  // null: not checked
    // Compared with the widget's own hidden flag, not with the dialog's visibility.
    bool visible;
    // Compared with IsWindowEnabled after conversion to bool.
    bool enabled;
};

// Rows are matched by dialog id on every pass, so their order does not matter. A row whose dialog
// id is not in the test's list of six is never checked.
const Expected kExpected[] = {
    {100, 1058, "Product Name", true, true},
    {100, 1059, "Version", true, true},
    {100, IDOK, "OK", true, true},
    {102, 1113, "", true, true},
    {102, 1277, "ddd", true, true},
    {102, 1114, "", true, true},
    {102, 1281, "", true, true},
    {102, 1282, "", true, true},
    {102, 1283, "", true, true},
    {102, 1284, nullptr, true, true},
    {102, 1292, nullptr, true, true},
    {102, 1293, nullptr, true, true},
    {102, 1295, nullptr, true, true},
    {102, 1297, nullptr, true, true},
    {102, 1303, "Reset", false, true},
    {102, 1304, "Rev", false, true},
    {102, 1305, "Auto", false, true},
    {219, IDOK, "OK", true, true},
    {219, IDCANCEL, "Cancel", true, true},
    {219, 1293, "", true, true},
    {219, 1294, "", true, true},
    {219, 1295, "", true, true},
    {219, 1271, "AutoConnect", true, true},
    {219, 1272, "", true, true},
    {219, 1273, "", true, false},
    {219, 1274, "", true, true},
    {219, 1275, "", false, true},
    {219, 1304, "", false, true},
    {219, 1112, "Apply", true, true},
    {219, 1276, "Debug Open", true, true},
    {220, 1224, "PIN1", true, true},
    {220, 1218, "Status:", true, true},
    {220, 1220, "Verify Retries Left:", true, true},
    {220, 1221, "Unblock Retries Left:", true, true},
    {220, 1225, "PIN2", true, true},
    {220, 1219, "Status:", true, true},
    {220, 1222, "Verify Retries Left:", true, true},
    {220, 1223, "Unblock Retries Left:", true, true},
    {220, 1298, "", true, true},
    {220, 1272, "", true, true},
    {220, 1306, "Disable", true, true},
    {220, 1307, "Enable", true, true},
    {220, 1274, "Puk Value:", true, true},
    {220, 1296, "", true, true},
    {220, 1299, "New Pin:", true, true},
    {220, 1297, "", true, true},
    {220, 1112, "Submit", true, true},
    {220, 1215, "Button2", false, true},
    {222, 1288, "---", true, true},
    {222, 1286, "---", true, true},
    {222, 1301, "", true, true},
    {222, IDOK, "OK", true, true},
    {223, 1257, "", true, true},
    {223, 1112, "OK", true, true},
    {223, 1113, "Cancel", true, true},
    {223, 1305, "---", true, true},
};

// A dialog with nothing overridden. Created modeless from a template id, it stays unshown, so
// tests can inspect controls without a window on screen.
class Hidden : public CDialog {};

// For each of the six templates, every row of kExpected for that dialog must name an existing
// control with the given text, visibility and enabled state.
TEST(ProgramTemplates, HoldTheControlsTextsAndStatesTheWindowsUse) {
    for (int id : {100, 102, 219, 220, 222, 223}) {
        Hidden dialog;
        // No parent window; the id is streamed so a failure names the template.
        ASSERT_TRUE(dialog.Create(static_cast<UINT>(id), nullptr)) << id;
        EXPECT_FALSE(dialog.IsWindowVisible()) << id;
        for (const Expected& e : kExpected) {
            if (e.dialog != id) continue;
            CWnd* item = dialog.GetDlgItem(e.id);
            // ASSERT rather than EXPECT, because the following lines dereference the item.
            ASSERT_NE(item, nullptr) << id << "/" << e.id;
            if (e.text) {
                EXPECT_EQ(item->GetWindowTextString(), e.text) << id << "/" << e.id;
            }
            // QWidget::isHidden reads only the control's own state, so a control marked visible in
            // its template passes while the dialog itself is still hidden.
            EXPECT_EQ(!item->GetWidget()->isHidden(), e.visible) << id << "/" << e.id;
            EXPECT_EQ(item->IsWindowEnabled() != FALSE, e.enabled) << id << "/" << e.id;
        }
        // Each dialog is destroyed before the next template's is created.
        dialog.DestroyWindow();
    }
}

// Template styles must show up as widget behaviour: a password style becomes QLineEdit::Password
// echo, a number style stays in the style bits, combo boxes start with no selection, and buttons
// keep their type.
TEST(ProgramTemplates, StylesBecomeTheWindowsBehaviours) {
    Hidden config, pin, entry, about, main;
    ASSERT_TRUE(config.Create(219));
    ASSERT_TRUE(pin.Create(220));
    ASSERT_TRUE(entry.Create(223));
    ASSERT_TRUE(about.Create(100));
    ASSERT_TRUE(main.Create(102));
    // qobject_cast yields null if the control's widget is not a QLineEdit.
    auto edit = [](CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)->GetWidget()); };
    EXPECT_EQ(edit(config, 1295)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit(config, 1293)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edit(pin, 1296)->echoMode(), QLineEdit::Password);
    // The number style is checked on the window's style bits, since QLineEdit has no matching
    // property.
    EXPECT_TRUE(pin.GetDlgItem(1296)->GetStyle() & ES_NUMBER);
    EXPECT_TRUE(pin.GetDlgItem(1297)->GetStyle() & ES_NUMBER);
    EXPECT_EQ(edit(entry, 1257)->echoMode(), QLineEdit::Password);
    // The config dialog's combo boxes are expected to start with no selection (-1).
    for (int id : {1272, 1273, 1274, 1275})
        EXPECT_EQ(static_cast<CComboBox*>(config.GetDlgItem(id))->GetCurSel(), -1) << id;
    for (int id : {1306, 1307}) {
        auto* radio = static_cast<CButton*>(pin.GetDlgItem(id));
        EXPECT_EQ(radio->GetCheck(), BST_UNCHECKED);
        // BS_TYPEMASK keeps only the button-type bits, so other style flags on the button do not
        // disturb the comparison.
        EXPECT_EQ(radio->GetButtonStyle() & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    }
    EXPECT_EQ(static_cast<CButton*>(config.GetDlgItem(1271))->GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    // GetDefID carries the default id in its low word; masking with 0xFFFF drops the high-word
    // flag.
    EXPECT_EQ(config.GetDefID() & 0xFFFF, static_cast<DWORD>(IDOK));
    EXPECT_EQ(pin.GetDefID() & 0xFFFF, 1112u);
    EXPECT_EQ(entry.GetDefID() & 0xFFFF, static_cast<DWORD>(IDOK));  // no default button: Enter means IDOK
    // With SS_NOPREFIX, an "&" in this static's text is shown as written.
    EXPECT_TRUE(about.GetDlgItem(1058)->GetStyle() & SS_NOPREFIX);
    // These ids must not exist in the main dialog, so GetDlgItem returns nullptr for each.
    for (int id : {1275, 1276, 1279}) {
        EXPECT_EQ(main.GetDlgItem(id), nullptr) << id;
    }
    // All five dialogs are destroyed together once every check has run.
    for (CDialog* d : {&config, &pin, &entry, &about, &main}) d->DestroyWindow();
}

// The layout looks right at the dialogs' fonts: every control inside its dialog, texts
// that fit their controls, visible controls apart (group boxes frame others).
TEST(ProgramTemplates, TextsFitAndControlsStayApartInsideTheirDialogs) {
    // Walks every program template, not only the six checked above.
    for (const ui::DialogTemplate& t : ui::ProgramDialogTemplates()) {
        Hidden dialog;
        ASSERT_TRUE(dialog.Create(static_cast<UINT>(t.id)));
        QWidget* window = dialog.GetWidget();
        // The created window must match the client size computed from the template exactly.
        const QSize client = ui::DialogClientSize(t);
        EXPECT_EQ(window->size(), client) << t.id;
        std::vector<QWidget*> shown;
        // Only direct children are examined; child objects that are top-level windows are skipped.
        for (QObject* o : window->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            // The bounds check covers hidden controls and group boxes too; only the text and
            // overlap checks skip them.
            EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(w->geometry())) << t.id << " " << w->metaObject()->className();
            if (w->isHidden() || qobject_cast<QGroupBox*>(w)) continue;
            shown.push_back(w);
            QString text;
            int margin = 0;
            if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                text = button->text();
                // Room beside the text: 8 px for a push button, 20 px for other buttons, which
                // also draw an indicator. A check box whose text is 60 px wide needs 80 px.
                margin = qobject_cast<QPushButton*>(w) ? 8 : 20;
            }
            // Measured in the widget's own font. Labels add no margin, and other widget kinds keep
            // an empty text, so they skip the fit check.
            int needed = QFontMetrics(w->font()).horizontalAdvance(text) + margin;
            if (!text.isEmpty()) {
                EXPECT_LE(needed, w->width()) << t.id << " \"" << text.toStdString() << "\"";
            }
        }
        // Every unordered pair of shown controls is checked once: n controls give n(n-1)/2 pairs.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Only in dialog 102 may one control wholly contain another. For example, a 100×50
                // rect at (0,0) may hold a 10×10 one at (10,10). In other dialogs any intersection
                // fails.
                bool panel = t.id == 102 && (shown[i]->geometry().contains(shown[j]->geometry()) ||
                                             shown[j]->geometry().contains(shown[i]->geometry()));
                if (!panel) {
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << t.id << ": " << shown[i]->metaObject()->className() << " and "
                        << shown[j]->metaObject()->className();
                }
            }
        // Destroyed before the next template's dialog is created.
        dialog.DestroyWindow();
    }
}

// The main dialog's size and control rects must equal MainLayout's constants.
TEST(ProgramTemplates, TheMainWindowTakesItsGeometryFromTheLayout) {
    Hidden main;
    ASSERT_TRUE(main.Create(102));
    EXPECT_EQ(main.GetWidget()->size(), QSize(MainLayout::Width, MainLayout::Height));
    struct Place {
        int id;
        MainLayout::Rect rect;
    };
    // Pairs each main-window control id with its MainLayout rect.
    const Place places[] = {{1113, MainLayout::Close},         {1114, MainLayout::Minimise},
                            {1295, MainLayout::Title},         {1297, MainLayout::StatusPanel},
                            {1284, MainLayout::SignalBars},    {1292, MainLayout::RadioInterface},
                            {1293, MainLayout::PinLock},       {1277, MainLayout::Connect},
                            {1281, MainLayout::Configuration}, {1282, MainLayout::Pin},
                            {1283, MainLayout::Information}};
    for (const Place& p : places) {
        CRect r;
        // GetWindowRect gives screen coordinates; ScreenToClient turns them into the dialog's
        // client coordinates, which the layout uses.
        main.GetDlgItem(p.id)->GetWindowRect(&r);
        main.ScreenToClient(&r);
        // The layout stores x, y, width and height, so right = x + w. For example, x 10 and w 20
        // give left 10 and right 30.
        EXPECT_EQ(r, CRect(p.rect.x, p.rect.y, p.rect.x + p.rect.w, p.rect.y + p.rect.h)) << p.id;
    }
    main.DestroyWindow();
}

// The main window's frame: caption-less, rounded, with its icon, centred, minimised.
TEST(ProgramTemplates, TheMainWindowLosesItsCaptionTakesItsShapeIconAndPlace) {
    Hidden main;
    ASSERT_TRUE(main.Create(102));
    QWidget* w = main.GetWidget();
    // The template has a caption, so the frameless hint starts off.
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    // Dropping WS_CAPTION is what makes the widget frameless; WS_MINIMIZEBOX is added at the same
    // time.
    main.ModifyStyle(WS_CAPTION, WS_MINIMIZEBOX, SWP_FRAMECHANGED);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(main.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(main.GetStyle() & WS_MINIMIZEBOX);
    main.SetWindowText("Tallinor");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tallinor"));

    // Loaded by resource id through MAKEINTRESOURCEA, with no module handle.
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_NE(icon, nullptr);
    // TRUE sets the big icon and FALSE the small one; GetIcon(TRUE) must return the big one.
    main.SetIcon(icon, TRUE);
    main.SetIcon(icon, FALSE);
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(main.GetIcon(TRUE), icon);

    main.CenterWindow();
    QRect screen = w->screen()->availableGeometry();
    // Only the horizontal centre is checked, with 2 px allowed for rounding.
    EXPECT_LE(std::abs(w->geometry().center().x() - screen.center().x()), 2);

    CRect client;
    main.GetClientRect(&client);
    CRgn round;
    // The region is inset by 1 px on each side, with 12×12 corner ellipses. The point (1,1) falls
    // in a cut-off corner, while the middle of the top edge at y 1 stays inside.
    round.CreateRoundRectRgn(1, 1, client.Width() - 1, client.Height() - 1, 12, 12);
    main.SetWindowRgn(round, TRUE);
    EXPECT_FALSE(w->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(w->mask().contains(QPoint(client.Width() / 2, 1)));

    // Shown before being minimised, then checked with IsIconic.
    main.ShowWindow(SW_SHOW);
    main.ShowWindow(SW_SHOWMINIMIZED);
    EXPECT_TRUE(main.IsIconic());
    main.DestroyWindow();
}

// ---- running dialogs ----------------------------------------------------------------------

constexpr int kTestDialog = 9001;

// Registers the test template before each test and removes it afterwards. The template has an edit
// (100), a push button (200), a default button (300) and Cancel, but no IDOK button.
class DialogRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Has no WS_VISIBLE, so a modeless Create leaves the dialog hidden until ShowWindow.
        ui::RegisterDialogTemplate({kTestDialog, "Test", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    "MS Shell Dlg", 8, 160, 80, false,
                                    {
                                        {"EDIT", 100, "", ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP, 7, 7, 100, 12},
                                        {"BUTTON", 200, "Push", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 7, 30, 50, 14},
                                        {"BUTTON", 300, "Default", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 60, 30, 50, 14},
                                        {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 60, 50, 50, 14},
                                    }});
    }
    void TearDown() override { ui::UnregisterDialogTemplate(kTestDialog); }
};

// Records its life events in call order, so tests can compare the whole sequence.
class Recording : public CDialog {
public:
    explicit Recording(CWnd* parent = nullptr) : CDialog(kTestDialog, parent) {}
    std::vector<std::string> log;
    CEdit edit;
    // When set, Enter key-downs are dropped in PreTranslateMessage.
    bool swallowEnter = false;
    bool presubclassed = false;

    // Attaches the edit member to control 100; the modal test checks that both share one handle.
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 100, edit);
    }
    BOOL OnInitDialog() override {
        // The base runs first; the edit must be attached before its text is set on the next lines.
        CDialog::OnInitDialog();
        log.push_back("init");
        edit.SetWindowText("hello");
        return TRUE;
    }
    // Returning TRUE consumes the message before the dialog's own key handling; all other messages
    // go to the base.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (swallowEnter && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    // Does not call the base, so an IDOK command only logs and never ends the dialog.
    void OnOK() override { log.push_back("ok"); }
    // The base ends a modal run with IDCANCEL and hides a modeless dialog, as the modeless test
    // shows.
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    void OnPush() { log.push_back("push"); }
    void OnDefault() { log.push_back("default"); }
    // Logs after the base, so "shown"/"hidden" mark completed visibility changes.
    void OnShowWindow(BOOL show, UINT status) {
        CDialog::OnShowWindow(show, status);
        log.push_back(show ? "shown" : "hidden");
    }

protected:
    DECLARE_MESSAGE_MAP()
};

// Routes BN_CLICKED from buttons 200 and 300 to their handlers, plus WM_SHOWWINDOW.
BEGIN_MESSAGE_MAP(Recording, CDialog)
    ON_BN_CLICKED(200, &Recording::OnPush)
    ON_BN_CLICKED(300, &Recording::OnDefault)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST_F(DialogRun, ModalRunEndsWithTheResultAndExchangesItsControls) {
    Recording dialog;
    INT_PTR result = ui::test::RunModal(dialog, [](CDialog& d) {
        auto& r = static_cast<Recording&>(d);
        EXPECT_TRUE(r.IsWindowVisible());
        EXPECT_EQ(r.edit.GetSafeHwnd(), r.GetDlgItem(100)->GetSafeHwnd());
        EXPECT_EQ(r.edit.GetWindowTextString(), "hello");
        // EndDialog's value becomes RunModal's result.
        r.EndDialog(42);
    });
    EXPECT_EQ(result, 42);
    // EndDialog bypasses OnOK and OnCancel, so neither "ok" nor "cancel" is logged.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "shown", "hidden"}));
    // After the run, both the dialog's window and the attached edit's window are gone.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.edit.m_hWnd, nullptr);
}

TEST_F(DialogRun, EnterSendsTheFocusedOrDefaultButtonsCommandAndEscapeCancels) {
    Recording dialog;
    INT_PTR result = ui::test::RunModal(dialog, [](CDialog& d) {
        auto& r = static_cast<Recording&>(d);
        ui::test::Activate(r);
        r.edit.SetFocus();
        ui::test::KeyClick(r.edit, Qt::Key_Return);  // the edit does not take Enter: the default button's command
        r.GetDlgItem(200)->SetFocus();
        ui::test::KeyClick(*r.GetDlgItem(200), Qt::Key_Return);  // a focused push button is the one pressed
        r.swallowEnter = true;
        r.edit.SetFocus();
        ui::test::KeyClick(r.edit, Qt::Key_Return);  // swallowed before it reaches the dialog
        // Escape goes through OnCancel, which logs, then ends the run with IDCANCEL.
        ui::test::KeyClick(r.edit, Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Enter in the edit reaches button 300 and Enter on button 200 reaches that button. The
    // swallowed Enter adds nothing, and no "ok" ever appears.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "shown", "default", "push", "cancel", "hidden"}));
}

TEST_F(DialogRun, AModelessDialogStartsHiddenAndCancelHidesIt) {
    Recording dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog, nullptr));
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsWindowVisible());
    QCloseEvent close;
    // The close event goes through OnCancel and only hides the dialog; the handle survives.
    QCoreApplication::sendEvent(dialog.GetWidget(), &close);  // the close box
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_NE(dialog.m_hWnd, nullptr);
    dialog.ShowWindow(SW_SHOW);
    ui::test::KeyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Each hide logs "cancel" before "hidden": once from the close box and once from Escape.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "shown", "cancel", "hidden", "shown", "cancel", "hidden"}));
    dialog.DestroyWindow();
}

// Marks that PreSubclassWindow ran and turns the button owner-drawn.
class Subclassed : public CButton {
public:
    bool presubclassed = false;
    void PreSubclassWindow() override {
        presubclassed = true;
        // BS_PUSHBUTTON is 0, so OR-ing in BS_OWNERDRAW makes owner-draw the button's type under
        // BS_TYPEMASK.
        ModifyStyle(0, BS_OWNERDRAW);
    }
};

TEST_F(DialogRun, SubclassingAControlKeepsItsWindowAndGivesItTheNewObject) {
    Recording dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog));
    // Kept so the test can show that subclassing reuses the same window.
    HWND before = dialog.GetDlgItem(200)->m_hWnd;
    Subclassed button;
    ASSERT_TRUE(button.SubclassDlgItem(200, &dialog));
    EXPECT_TRUE(button.presubclassed);
    EXPECT_EQ(button.m_hWnd, before);
    // After subclassing, GetDlgItem returns the new C++ object for the old window.
    EXPECT_EQ(dialog.GetDlgItem(200), &button);
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    Subclassed second;
    EXPECT_FALSE(second.SubclassDlgItem(200, &dialog));  // already someone's
    // The template has no control 4242.
    EXPECT_FALSE(second.SubclassDlgItem(4242, &dialog));
    dialog.DestroyWindow();
    // Destroying the dialog also clears the subclassed object's handle.
    EXPECT_EQ(button.m_hWnd, nullptr);
}

// ---- message-pumping waits and the program's end -------------------------------------------

// A wait that is to run its time is short, so that the test is quick. One that is to be cut
// short is long (30 s on the real clock sped up four times): on the real clock a wait is told
// cut short by the time it took, and however slowly a loaded machine closes the window, the
// close comes well within it.
constexpr DWORD kShortWait = 2000;
// Compared in WaitNoting with the time elapsed on the current clock. A cut-short wait must end
// before this much time has passed.
constexpr DWORD kLongWait = 120000;

// A dialog that waits in its loop as the main window waits for the module, and notes
// whether each wait ran its whole time on the clock or was cut short. Its OnDestroy waits
// too, as a wait may come after the end.
class Waiting : public CDialog {
public:
    // The log is held by reference and shared by both dialogs, so their entries interleave in real
    // order. It must outlive them.
    Waiting(std::vector<std::string>& log, std::string name, DWORD wait)
        : CDialog(kTestDialog), log_(log), name_(std::move(name)), wait_(wait) {}

    // `act` runs 100 ms into the wait.
    void Wait(std::function<void()> act) {
        act_ = std::move(act);
        // One-shot timer that runs the act 100 ms into the pump started below.
        SetTimer(kAct, 100);
        Note("waits");
        // The pump processes the timer and any close or quit that the act causes.
        WaitNoting("");
    }
    void OnTimer(UINT_PTR id) {
        // Killing the timer first makes it fire once. std::exchange clears act_ before calling it,
        // so a nested pump cannot run it again.
        KillTimer(id);
        if (act_) std::exchange(act_, nullptr)();
    }
    void OnCancel() override {
        Note("cancel");
        CDialog::OnCancel();
    }
    // Waits before the base destroy, so a wait coming after the program's end is logged too.
    void OnDestroy() {
        WaitNoting("destroyed, ");
        CDialog::OnDestroy();
    }

protected:
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kAct = 1;
    void WaitNoting(const std::string& what) {
        // Elapsed time is measured on the installed clock. Unsigned DWORD subtraction still gives
        // the right difference if the counter wraps.
        const DWORD start = ui::CurrentClock().Now();
        ui::PumpMessagesFor(wait_);
        // Reaching wait_ counts as a full wait. With wait_ 2000, an elapsed 2000 gives "waited its
        // time" and 150 gives "cut short".
        Note(what + (ui::CurrentClock().Now() - start >= wait_ ? "waited its time" : "cut short"));
    }
    void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
    // Reference to the test's vector.
    std::vector<std::string>& log_;
    std::string name_;
    DWORD wait_;
    std::function<void()> act_;
};

BEGIN_MESSAGE_MAP(Waiting, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// The wait starts in the main window's loop or in a dialog's opened there; 100 ms in, the
// dialog or the main window is closed (the close box), or the program is asked to quit.
struct WaitCase {
    const char* name;
    bool inDialog;
    // What the timer's act does: close one window through its close box, or post a quit.
    enum { CloseDialog, CloseMain, Quit } act;
    // The exact log expected for the case.
    std::vector<std::string> log;
};

const WaitCase kWaitCases[] = {
    {"MainClosed", false, WaitCase::CloseMain,
     {"main waits", "main cancel", "main cut short", "main destroyed, cut short"}},
    {"QuitInMain", false, WaitCase::Quit, {"main waits", "main cut short", "main destroyed, cut short"}},
    // A dialog's end is not the program's: its waits, and the ones after, run their time.
    {"DialogClosed", true, WaitCase::CloseDialog,
     {"dialog waits", "dialog cancel", "dialog waited its time", "dialog destroyed, waited its time",
      "main destroyed, cut short"}},
    {"MainClosedInDialog", true, WaitCase::CloseMain,
     {"dialog waits", "main cancel", "dialog cut short", "dialog destroyed, cut short", "main destroyed, cut short"}},
    {"QuitInDialog", true, WaitCase::Quit,
     {"dialog waits", "dialog cut short", "dialog destroyed, cut short", "main destroyed, cut short"}},
};

// Lets gtest print a case by its name.
void PrintTo(const WaitCase& row, std::ostream* out) {
    *out << row.name;
}

// On the real clock (sped up four times) and on the tests' manual one.
class ProgramEnd : public DialogRun, public ::testing::WithParamInterface<std::tuple<bool, WaitCase>> {};

TEST_P(ProgramEnd, OnlyTheProgramsEndCutsAWaitShort) {
    const bool manualClock = std::get<0>(GetParam());
    const WaitCase& row = std::get<1>(GetParam());
    // Both clocks are built, but ScopedClock installs only one for the test. The real clock runs
    // at a 0.25 scale.
    ui::ManualClock manual;
    ui::RealClock fast(0.25);
    ui::ScopedClock scoped(manualClock ? static_cast<ui::Clock&>(manual) : fast);
    std::vector<std::string> log;
    // Only a dialog's end leaves the waits their time, and only the dialog's.
    const bool dialogRunsItsTime = row.act == WaitCase::CloseDialog;
    // Only the dialog in CloseDialog gets the short wait, so its two full waits stay quick. Every
    // wait expected to be cut short is long, so a cut cannot be mistaken for a full wait.
    Waiting main(log, "main", kLongWait), dialog(log, "dialog", dialogRunsItsTime ? kShortWait : kLongWait);
    CWinApp app("Waits");
    // Makes main the program's main window, so closing it, unlike closing the dialog, ends the
    // program.
    app.m_pMainWnd = &main;
    Waiting& waiting = row.inDialog ? dialog : main;
    // Captures the windows by reference and the act by value.
    auto act = [&, what = row.act] {
        if (what == WaitCase::Quit)
            PostQuitMessage(0);
        else
            (what == WaitCase::CloseMain ? main : dialog).GetWidget()->close();
    };
    // When the case is in the dialog, the dialog's modal loop runs inside the main window's, and
    // the wait runs there.
    ui::test::RunModal(main, [&](CDialog&) {
        if (row.inDialog)
            ui::test::RunModal(dialog, [&](CDialog&) { waiting.Wait(act); });
        else
            waiting.Wait(act);
    });
    // Unhooked before the locals are destroyed, so app no longer points at main.
    app.m_pMainWnd = nullptr;
    // Clears the quit request left by PostQuitMessage.
    if (row.act == WaitCase::Quit) ui::test::ForgetQuit();
    EXPECT_EQ(log, row.log);
}

// Bool × five cases gives ten instances.
INSTANTIATE_TEST_SUITE_P(Clocks, ProgramEnd, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kWaitCases)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, WaitCase>>& info) {
                             // Names such as "ManualClockMainClosed" or "RealClockQuitInDialog".
                             return std::string(std::get<0>(info.param) ? "ManualClock" : "RealClock") +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
