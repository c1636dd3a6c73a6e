// Owned windows and their frames: the title-bar buttons a dialog's style asks for, which
// window a message box belongs to, and how a box looks.
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/testing/UiTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::detail::MotifHints;

// Template ids the tests register and unregister themselves; kStyled is registered again with each
// styled row's style in the title-bar test.
constexpr int kStyled = 9040;
constexpr int kMain = 9041;
constexpr int kOwned = 9042;

// A dialog with nothing of its own, so each case exercises only the template it is created from
// and the owner it is given.
class Plain : public CDialog {};

// ---- the title bar ------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    int templateId;  // a program template, or kStyled with `style`
    DWORD style;
    // Whether the Qt window flags should carry the close, minimise and maximise button hints.
    bool close, minimise, maximise;
    std::uint32_t functions;    // the Motif hints' functions, 0: none asked for (no caption)
    // The Motif decoration bits expected, checked only when functions is nonzero.
    std::uint32_t decorations;
};

// The base style of every kStyled row that has a caption; rows add WS_SYSMENU and the box or frame
// bits under test.
constexpr DWORD kCaption = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION;
constexpr std::uint32_t kMove = MotifHints::kFuncMove, kClose = MotifHints::kFuncClose;
constexpr std::uint32_t kFrame = MotifHints::kDecorBorder | MotifHints::kDecorTitle;
constexpr std::uint32_t kMenu = MotifHints::kDecorMenu;

// Rows built from program templates pass 0 as style because only kStyled rows register one, and
// they all expect a close button with move, close, border, title and menu hints. For "both boxes",
// WS_MINIMIZEBOX and WS_MAXIMIZEBOX add both button flags, both Motif functions and both
// decorations; for "no system menu" the minimise box gives no button, and only move and the frame
// are asked for.
const FrameCase kFrames[] = {
    {"about", 100, 0, true, false, false, kMove | kClose, kFrame | kMenu},
    {"configuration", 219, 0, true, false, false, kMove | kClose, kFrame | kMenu},
    {"PIN", 220, 0, true, false, false, kMove | kClose, kFrame | kMenu},
    {"information", 222, 0, true, false, false, kMove | kClose, kFrame | kMenu},
    {"PIN entry", 223, 0, true, false, false, kMove | kClose, kFrame | kMenu},
    {"minimise box", kStyled, kCaption | WS_SYSMENU | WS_MINIMIZEBOX, true, true, false,
     kMove | kClose | MotifHints::kFuncMinimize, kFrame | kMenu | MotifHints::kDecorMinimize},
    {"both boxes", kStyled, kCaption | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true, true, true,
     kMove | kClose | MotifHints::kFuncMinimize | MotifHints::kFuncMaximize,
     kFrame | kMenu | MotifHints::kDecorMinimize | MotifHints::kDecorMaximize},
    {"resizable frame", kStyled, kCaption | WS_SYSMENU | WS_THICKFRAME, true, false, false,
     kMove | kClose | MotifHints::kFuncResize, kFrame | kMenu | MotifHints::kDecorResizeHandle},
    {"no system menu", kStyled, kCaption | WS_MINIMIZEBOX, false, false, false, kMove, kFrame},
    {"no caption", kStyled, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, false, false, false, 0, 0},
};

TEST(TitleBar, EachTemplatesStylesGiveItsButtonsAndFrame) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        // Registering kStyled again for every styled row gives the next Create that row's style;
        // the program templates are left as they are.
        if (c.templateId == kStyled)
            ui::RegisterDialogTemplate({kStyled, "Styled", c.style, "MS Shell Dlg", 8, 120, 60, false, {}});
        Plain dialog;
        ASSERT_TRUE(dialog.Create(static_cast<UINT>(c.templateId)));
        const Qt::WindowFlags flags = dialog.GetWidget()->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximise);
        // Every row expects minimum and maximum size to match, the WS_THICKFRAME row included,
        // even though its Motif hints ask for resizing.
        EXPECT_EQ(dialog.GetWidget()->minimumSize(), dialog.GetWidget()->maximumSize());  // a fixed frame
        // The hints are worked out from the dialog's style rather than read back from the widget.
        const std::optional<MotifHints> hints = ui::detail::MotifHintsFor(dialog.GetStyle());
        // A zero functions value marks the row without WS_CAPTION: no hints at all, and the window
        // is made frameless instead.
        if (c.functions == 0) {
            EXPECT_FALSE(hints.has_value());
            EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
        } else {
            ASSERT_TRUE(hints.has_value());
            // Both the functions and the decorations fields are flagged as present whenever hints
            // are given.
            EXPECT_EQ(hints->flags, MotifHints::kFunctions | MotifHints::kDecorations);
            EXPECT_EQ(hints->functions, c.functions);
            EXPECT_EQ(hints->decorations, c.decorations);
        }
        dialog.DestroyWindow();
    }
    // Unregistered once after the loop, since each styled row only registered the same id again.
    ui::UnregisterDialogTemplate(kStyled);
}

// ---- which window a box belongs to --------------------------------------------------------------

class Owners : public ::testing::Test {
protected:
    // The main window is created, made the application's main window, shown and activated before
    // the owned dialog is created with it as parent, so each test starts with main active and the
    // dialog not yet shown.
    void SetUp() override {
        ui::RegisterDialogTemplate(
            {kMain, "Main", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8, 200, 120, false, {}});
        ui::RegisterDialogTemplate({kOwned, "Owned", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    "MS Shell Dlg", 8, 120, 60, false, {}});
        ASSERT_TRUE(main.Create(kMain));
        app.m_pMainWnd = &main;
        main.ShowWindow(SW_SHOW);
        ui::test::Activate(main);
        ASSERT_TRUE(owned.Create(kOwned, &main));
    }
    // The application's main-window pointer is cleared before either window is destroyed, and the
    // owned dialog goes before its owner.
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        owned.DestroyWindow();
        main.DestroyWindow();
        ui::UnregisterDialogTemplate(kMain);
        ui::UnregisterDialogTemplate(kOwned);
    }
    // Shows the owned dialog and makes it the active window.
    void WorkInOwned() {
        owned.ShowWindow(SW_SHOW);
        ui::test::Activate(owned);
        // Activation is asserted, not assumed, because the ownership rows depend on which window
        // is active.
        ASSERT_TRUE(owned.GetWidget()->isActiveWindow());
    }

public:
    CWinApp app{"Owners"};
    Plain main;
    Plain owned;
};

TEST_F(Owners, ABoxForTheMainWindowOrNoneBelongsToTheDialogInUse) {
    // Which window each box asks for, and whose it becomes.
    const auto mainHandle = [](Owners& t) { return t.main.m_hWnd; };
    const auto ownedHandle = [](Owners& t) { return t.owned.m_hWnd; };
    struct Row {
        const char* name;
        bool dialogInUse;
        std::function<void(Owners&)> ask;
        std::function<HWND(Owners&)> owner;
    };
    // Every row with the dialog in use expects the dialog to own the box, even when the main
    // window asks for it; with the dialog hidden, the main window owns both the window-less box
    // and its own.
    const Row rows[] = {
        {"AfxMessageBox, dialog in use", true, [](Owners&) { AfxMessageBox("no window"); }, ownedHandle},
        {"the main window's box, dialog in use", true, [](Owners& t) { t.main.MessageBox("main", "Main", MB_OK); },
         ownedHandle},
        {"the dialog's own box", true, [](Owners& t) { t.owned.MessageBox("own", "Owned", MB_OK); }, ownedHandle},
        {"AfxMessageBox, dialog hidden", false, [](Owners&) { AfxMessageBox("no window"); }, mainHandle},
        {"the main window's box, dialog hidden", false, [](Owners& t) { t.main.MessageBox("main", "Main", MB_OK); },
         mainHandle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.dialogInUse) {
            WorkInOwned();
        } else {
            // Showing, activating and hiding the dialog leaves it the last window that was active,
            // yet invisible, before main is activated again.
            owned.ShowWindow(SW_SHOW);
            ui::test::Activate(owned);
            owned.ShowWindow(SW_HIDE);  // it was the last active: hidden, it owns nothing
            ui::test::Activate(main);
        }
        // A fresh recorder for each row, so the count and the first box belong to this row's call
        // alone.
        ui::test::MessageBoxRecorder boxes;
        row.ask(*this);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].owner, row.owner(*this));
        // Hidden again so the next row starts from the same state whatever this one did.
        owned.ShowWindow(SW_HIDE);
    }
}

// ---- how a box looks ------------------------------------------------------------------------------

// A style whose dialog buttons carry its stock icons, as some desktops' styles do.
class IconStyle : public QProxyStyle {
public:
    // Answers yes for dialog-button-box icons and defers every other hint to the base style, so
    // the box test checks that icons stay off even when the style asks for them.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Runs the real box that `ask` asks for; `look` sees it shown, then its OK is clicked.
void WithRealBox(const std::function<void()>& ask, const std::function<void(QMessageBox&)>& look) {
    bool seen = false;
    // The zero-delay timer is queued before ask runs, so it fires from inside the box's modal
    // loop, where the box is the active modal widget; clicking OK ends that loop and lets ask
    // return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ui::test::WaitUntil([&] { return box->isVisible(); }));
        seen = true;
        look(*box);
        box->button(QMessageBox::Ok)->click();
    });
    ask();
    // seen proves the timer ran against a visible box rather than ask returning without one.
    EXPECT_TRUE(seen);
}

TEST(Boxes, AreWideEnoughForTheirCaptionBesideTheTitleBarButtonsAndTheirButtonsHaveNoIcons) {
    // QApplication takes ownership of the style; the previous one is restored by name at the end
    // because QApplication deletes a style it owns when another replaces it.
    auto* style = new IconStyle;  // the application takes it
    QStyle* previous = QApplication::style();
    const QString previousName = previous->name();
    QApplication::setStyle(style);
    struct Row {
        const char* caption;
        const char* text;
        UINT type;
    };
    // One row has a short caption with longer two-line text, the other a long caption with short
    // text, so the width must come from the caption when the text alone is narrower.
    const Row rows[] = {
        {"Tallinor", "SimCard init failed!\n Please check!", MB_OK},
        {"A caption a good deal longer than what the box says", "No.", MB_OKCANCEL | MB_ICONWARNING},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        WithRealBox([&] { MessageBoxA(nullptr, row.text, row.caption, row.type); },
                    [&](QMessageBox& box) {
                        // The box lays itself out again (as it does on a real server after it is shown).
                        QEvent layout(QEvent::LayoutRequest);
                        // Sent, not posted, so the relayout is finished before the width is read.
                        QCoreApplication::sendEvent(&box, &layout);
                        QFont bold = box.font();
                        bold.setBold(true);
                        // Each of the six buttons is taken as one bold line plus 8 pixels wide:
                        // with a 16-pixel line that is 6 × 24 = 144 pixels on top of the caption's
                        // bold advance.
                        const QFontMetrics metrics(bold);
                        // The caption, centred on the bar in a bold face, with room on either side
                        // for three buttons as high as the bar (a line and a margin).
                        EXPECT_GE(box.width(), metrics.horizontalAdvance(QString::fromUtf8(row.caption)) +
                                                   6 * (metrics.height() + 8));
                        // The caption becomes the window title unchanged.
                        EXPECT_EQ(box.windowTitle(), QString::fromUtf8(row.caption));
                        for (QAbstractButton* button : box.buttons()) {
                            // Every button must be without an icon even though IconStyle asks for
                            // icons.
                            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
                        }
                    });
    }
    QApplication::setStyle(previousName);
}

}  // namespace
