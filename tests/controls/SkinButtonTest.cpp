// The bitmap-skinned button on a skin of four keyed state pictures written to a file: its
// window shape and picture per state, and the press-drag-release rule; the progress bar that
// paints its own bar and text.
#include "controls/SkinButton.h"
#include "controls/TextProgressCtrl.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/testing/UiTesting.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ui::test::PixelAt;
using ui::test::Render;

constexpr int kSkinDialog = 9102;
constexpr int kSkinned = 40, kProgress = 41;
constexpr int kCellW = 20, kCellH = 16;
constexpr QPoint kButtonAt(10, 10);
constexpr COLORREF kDialogColour = RGB(0, 0, 90);
const COLORREF kStateColour[4] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(128, 128, 128)};

// The opaque block of state picture `state` (1 to 4), in the cell's coordinates: it moves two
// pixels right with each state, the rest of the cell being magenta.
QRect Block(int state) { return QRect(2 * state, 2, 10, 12); }

// A skin of four cells side by side; the normal cell also has a nearly magenta pixel within the
// key's tolerance (transparent) and one just outside it (part of the shape).
QImage MakeSkin() {
    QImage skin(4 * kCellW, kCellH, QImage::Format_RGB32);
    skin.fill(QColor(255, 0, 255));
    for (int state = 1; state <= 4; ++state)
        for (int y = Block(state).top(); y <= Block(state).bottom(); ++y)
            for (int x = Block(state).left(); x <= Block(state).right(); ++x)
                skin.setPixel((state - 1) * kCellW + x, y, ui::ToQColor(kStateColour[state - 1]).rgb());
    skin.setPixel(kCellW - 1, 0, qRgb(0xF0, 0x0F, 0xF0));
    skin.setPixel(kCellW - 1, kCellH - 1, qRgb(0xE0, 0x00, 0xE0));
    return skin;
}

class Host : public CDialog {
public:
    Host() : CDialog(kSkinDialog) {}
    CSkinButton skinned;
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kSkinned, skinned); }
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        if (LOWORD(w) == kSkinned) commands.emplace_back(w, l);
        return CDialog::OnCommand(w, l);
    }
    BOOL OnEraseBkgnd(CDC* dc) {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, kDialogColour);
        return TRUE;
    }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Host, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::RegisterDialogTemplate(
            {kSkinDialog, "Skins", WS_POPUP, "MS Shell Dlg", 8, 200, 100, true,
             {
                 {"BUTTON", kSkinned, "", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, kButtonAt.x(), kButtonAt.y(), kCellW, kCellH},
                 {"msctls_progress32", kProgress, "", WS_VISIBLE, 40, 60, 100, 20},
             }});
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("skin.png")).toStdString();
        ASSERT_TRUE(MakeSkin().save(QString::fromStdString(path), "PNG"));
        ASSERT_TRUE(dialog.Create(kSkinDialog));
        ASSERT_TRUE(dialog.skinned.LoadSkin(path.c_str()));
        dialog.ShowWindow(SW_SHOW);
        ui::test::Activate(dialog);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        ui::UnregisterDialogTemplate(kSkinDialog);
    }
    // The state picture shown: the one whose block colour lies where its block is and
    // whose shape the window has.
    int ShownState() {
        const QImage shot = Render(dialog);
        CRgn shape;
        shape.CreateRectRgn(0, 0, 0, 0);
        if (dialog.skinned.GetWindowRgn(shape) == RGN_ERROR) return 0;
        for (int state = 1; state <= 4; ++state) {
            const QPoint inside = Block(state).topLeft(), last = Block(state).bottomRight();
            const QPoint before = inside - QPoint(1, 0);
            if (PixelAt(shot, kButtonAt.x() + inside.x(), kButtonAt.y() + inside.y()) == kStateColour[state - 1] &&
                shape.PtInRegion(inside.x(), inside.y()) && shape.PtInRegion(last.x(), last.y()) &&
                !shape.PtInRegion(before.x(), before.y()) &&
                PixelAt(shot, kButtonAt.x() + before.x(), kButtonAt.y() + before.y()) == kDialogColour)
                return state;
        }
        return -1;
    }
    CPoint InBlock(int state) { return CPoint(Block(state).center().x(), Block(state).center().y()); }

    QTemporaryDir folder;  // one of its own for every test program running at once
    std::string path;
    Host dialog;
};

TEST_F(SkinButtonTest, TheWindowTakesTheShapeOfEachStatePicturesUnkeyedPixels) {
    EXPECT_EQ(ShownState(), 1);
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(dialog.skinned.GetWindowRgn(shape), RGN_ERROR);
    EXPECT_FALSE(shape.PtInRegion(kCellW - 1, 0));          // within the key's tolerance
    EXPECT_TRUE(shape.PtInRegion(kCellW - 1, kCellH - 1));  // just outside it
    EXPECT_FALSE(shape.PtInRegion(0, 0));

    ui::test::MoveMouse(dialog.skinned, InBlock(1));
    EXPECT_EQ(ShownState(), 2);  // hover
    ui::test::Press(dialog.skinned, InBlock(2));
    EXPECT_EQ(ShownState(), 3);  // pressed
    ui::test::Release(dialog.skinned, InBlock(3));
    EXPECT_EQ(ShownState(), 1);

    dialog.skinned.EnableWindow(FALSE);
    EXPECT_EQ(ShownState(), 4);
}

TEST_F(SkinButtonTest, AClickIsReportedOnlyWhenReleasedOverTheButtonAndADoubleClickChangesNothing) {
    EXPECT_EQ(ShownState(), 1);  // painted, so shaped

    // Pressed, dragged off the shape, released there: nothing.
    ui::test::MoveMouse(dialog.skinned, InBlock(1));
    ui::test::Press(dialog.skinned, InBlock(2));
    QTest::mouseMove(dialog.skinned.GetWidget(), QPoint(1, 1));  // (0, 0) would mean the centre
    EXPECT_EQ(ShownState(), 1);
    ui::test::Release(dialog.skinned, CPoint(1, 1));
    EXPECT_TRUE(dialog.commands.empty());

    // Pressed and released over it: exactly one command, from the button.
    ui::test::MoveMouse(dialog.skinned, InBlock(1));
    ui::test::Press(dialog.skinned, InBlock(2));
    ui::test::Release(dialog.skinned, InBlock(2));
    ASSERT_EQ(dialog.commands.size(), 1u);
    EXPECT_EQ(dialog.commands[0].first, MAKEWPARAM(kSkinned, 0));
    EXPECT_EQ(dialog.commands[0].second, reinterpret_cast<LPARAM>(dialog.skinned.m_hWnd));

    // A double click is a press and release, then a double click that is ignored.
    dialog.commands.clear();
    ui::test::MoveMouse(dialog.skinned, InBlock(1));
    ui::test::DoubleClick(dialog.skinned, InBlock(2));
    EXPECT_EQ(dialog.commands.size(), 1u);
    EXPECT_EQ(ShownState(), 1);
}

// ---- the progress bar with text ------------------------------------------------------------

class CountingProgress : public TextProgressCtrl {
public:
    int paints = 0;
    void OnPaint() {
        ++paints;
        TextProgressCtrl::OnPaint();
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingProgress, TextProgressCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class TextProgressTest : public SkinButtonTest {
protected:
    void SetUp() override {
        SkinButtonTest::SetUp();
        ASSERT_TRUE(progress.SubclassDlgItem(kProgress, &dialog));
        progress.SetRange32(0, 1000);
        ui::test::ProcessEvents();
    }
    void TearDown() override {
        progress.UnsubclassWindow();
        SkinButtonTest::TearDown();
    }
    // Whether SetPos(position) repainted the bar.
    bool Repaints(int position) {
        ui::test::ProcessEvents();
        const int before = progress.paints;
        progress.SetPos(position);
        return progress.paints != before;
    }
    // Colours of the bar's middle row at x (bar coordinates).
    COLORREF At(const QImage& shot, int x) { return PixelAt(shot, 40 + x, 70); }
    CountingProgress progress;
};

TEST_F(TextProgressTest, RepaintsOnlyWhenTheFilledWidthOrTheTextChanges) {
    struct Step {
        const char* text;
        int position;
        bool repaint;
    };
    const Step steps[] = {
        {"", 10, true},      // 1 pixel of 100
        {"", 15, false},     // still 1 pixel
        {"", 20, true},      // 2 pixels
        {"Busy", 20, true},  // the text changed
        {"Busy", 29, false},
        {"Busy", 5000, true},   // past the upper bound: the whole bar
        {"Busy", 6000, false},  // still the whole bar
        {"Busy", -40, true},    // below the lower bound: nothing filled
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        progress.SetWindowText(s.text);
        EXPECT_EQ(Repaints(s.position), s.repaint);
    }
    EXPECT_EQ(progress.SetPos(200), -40);  // the previous position

    progress.MoveWindow(40, 60, 120, 20);  // a resize makes the next position repaint
    ui::test::ProcessEvents();
    EXPECT_TRUE(Repaints(200));
    EXPECT_EQ(progress.OffsetPos(100), 200);
    EXPECT_EQ(progress.SetStep(50), 1);
    EXPECT_EQ(progress.StepIt(), 300);
    EXPECT_EQ(progress.GetPos(), 350);
}

TEST_F(TextProgressTest, PaintsTheDonePartTheRestAndTheTextInvertedAcrossThem) {
    const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT), rest = GetSysColor(COLOR_MENU), onBar = GetSysColor(COLOR_WINDOW);
    ASSERT_NE(bar, rest);
    ASSERT_NE(onBar, bar);
    progress.SetPos(300);
    QImage shot = Render(dialog);
    EXPECT_EQ(At(shot, 5), bar);
    EXPECT_EQ(At(shot, 29), bar);
    EXPECT_EQ(At(shot, 30), rest);
    EXPECT_EQ(At(shot, 95), rest);

    // A text across the edge: the window colour over the bar, the bar colour over the rest.
    progress.SetWindowText("MMMMMMMMMM");
    progress.SetPos(500);
    shot = Render(dialog);
    auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b)) < 60;
    };
    int textOnBar = 0, textOnRest = 0;
    for (int y = 60; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const COLORREF c = PixelAt(shot, 40 + x, y);
            if (x < 50 && near(c, onBar)) ++textOnBar;
            if (x >= 50 && near(c, bar)) ++textOnRest;
            EXPECT_FALSE(x < 50 && c == rest) << x;
        }
    EXPECT_GT(textOnBar, 10);
    EXPECT_GT(textOnRest, 10);

    // An empty range paints nothing at all.
    progress.SetRange32(5, 5);
    EXPECT_EQ(progress.SetPos(7), 500);
    shot = Render(dialog);
    EXPECT_EQ(At(shot, 5), kDialogColour);
    EXPECT_EQ(At(shot, 95), kDialogColour);
}

}  // namespace
