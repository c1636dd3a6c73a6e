// Painting: a dialog rendered offscreen (size, control geometry, sampled pixels), owner
// draw, colour reflection, memory contexts and blits, text formats, client contexts
// outside a paint, window regions.
#include "platform/ui/Button.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"
#include "tests/support/Locales.h"
#include "tests/ui/TestWindows.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::test::PixelAt;
using ui::test::Render;

// Template id registered in SetUp and removed in TearDown.
constexpr int kPainted = 9003;
// Five distinct colours, so a sampled pixel tells which code painted it: the dialog's erase, the
// panel, the owner-drawn button up or down, or the reflected brush.
constexpr COLORREF kBackground = RGB(0, 0, 200);
constexpr COLORREF kPanel = RGB(200, 0, 0);
constexpr COLORREF kNormal = RGB(0, 160, 0);
constexpr COLORREF kPressed = RGB(250, 250, 0);
constexpr COLORREF kReflected = RGB(10, 120, 130);

// A picture that shows what its parent has under it: the way the skinned controls
// blend into the dialog.
class SeeThrough : public CStatic {
public:
    // The control's window rectangle is converted to the parent's client coordinates, and the
    // parent's client pixels at that spot are copied onto the control; at (80, 10) and 40 × 30 it
    // copies the dialog's pixels from (80, 10) to (120, 40).
    void OnPaint() {
        CPaintDC dc(this);
        CRect mine;
        GetWindowRect(&mine);
        GetParent()->ScreenToClient(&mine);
        CClientDC parent(GetParent());
        dc.BitBlt(0, 0, mine.Width(), mine.Height(), &parent, mine.left, mine.top, SRCCOPY);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SeeThrough, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class OwnerDrawn : public CButton {
public:
    // The itemState of each DrawItem call in order, so a test can check the last state drawn.
    std::vector<UINT> states;
    // Adds BS_OWNERDRAW as the control is subclassed, so the template's plain push button is drawn
    // by DrawItem.
    void PreSubclassWindow() override { ModifyStyle(0, BS_OWNERDRAW); }
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        states.push_back(item->itemState);
        CDC* dc = CDC::FromHandle(item->hDC);
        // A press shows as ODS_SELECTED in itemState and fills with kPressed; otherwise the fill
        // is kNormal.
        dc->FillSolidRect(&item->rcItem, (item->itemState & ODS_SELECTED) ? kPressed : kNormal);
    }
};

class Coloured : public CStatic {
public:
    // Made from kReflected and returned for every reflected colour request, so it paints the
    // static's background.
    CBrush brush{kReflected};
    // Handles the colour message reflected back from the parent: the text is set to white and the
    // returned brush fills the control.
    HBRUSH CtlColor(CDC* dc, UINT) {
        dc->SetTextColor(RGB(255, 255, 255));
        return brush;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Coloured, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class Painted : public CDialog {
public:
    // Constructed from kPainted, so Create needs no id.
    Painted() : CDialog(kPainted) {}
    SolidPanel panel{kPanel};
    SeeThrough see;
    OwnerDrawn button;
    Coloured coloured;
    // Binds the template's controls 10 to 13 to the members; subclassing here is where
    // OwnerDrawn's PreSubclassWindow runs.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 10, panel);
        DDX_Control(dx, 11, see);
        DDX_Control(dx, 12, button);
        DDX_Control(dx, 13, coloured);
    }
    // Fills the whole client area with kBackground and returns TRUE to mark the background erased,
    // so any pixel no control covers reads as kBackground.
    BOOL OnEraseBkgnd(CDC* dc) {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, kBackground);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Painted, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each control row gives class, id, text, style and x, y, width, height; the button's 10,
        // 60, 60, 30 comes out as the client rectangle (10, 60, 70, 90), as the first test checks.
        ui::RegisterDialogTemplate({kPainted, "Painted", WS_POPUP, "MS Shell Dlg", 8, 200, 120, true,
                                    {
                                        {"STATIC", 10, "", WS_VISIBLE, 10, 10, 60, 30},
                                        {"STATIC", 11, "", WS_VISIBLE, 80, 10, 40, 30},
                                        {"BUTTON", 12, "", BS_PUSHBUTTON | WS_VISIBLE, 10, 60, 60, 30},
                                        {"STATIC", 13, "text", SS_LEFT | WS_VISIBLE, 80, 60, 60, 30},
                                    }});
        ASSERT_TRUE(dialog.Create(kPainted));
        // Shown so the tests can render it and paint into it.
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        ui::UnregisterDialogTemplate(kPainted);
    }
    Painted dialog;
};

TEST_F(PaintTest, ADialogRendersItsBackgroundAndControlsWhereItsTemplatePutsThem) {
    // Render draws the dialog offscreen into an image as large as its 200 × 120 area.
    QImage image = Render(dialog);
    EXPECT_EQ(image.size(), QSize(200, 120));
    CRect r;
    dialog.button.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 60, 70, 90));
    EXPECT_EQ(PixelAt(image, 2, 2), kBackground);
    EXPECT_EQ(PixelAt(image, 199, 119), kBackground);
    // (10, 10) and (69, 39) are the panel's first and last pixels, 10 + 60 − 1 and 10 + 30 − 1;
    // (70, 40) is the first pixel past it.
    EXPECT_EQ(PixelAt(image, 10, 10), kPanel);
    EXPECT_EQ(PixelAt(image, 69, 39), kPanel);
    EXPECT_EQ(PixelAt(image, 70, 40), kBackground);
    EXPECT_EQ(PixelAt(image, 100, 25), kBackground);  // the see-through picture shows the dialog's pixels
    // (40, 75) lies inside the button, which spans 10 to 70 across and 60 to 90 down.
    EXPECT_EQ(PixelAt(image, 40, 75), kNormal);
    // (139, 89) is the static's last pixel, clear of its left-aligned text.
    EXPECT_EQ(PixelAt(image, 139, 89), kReflected);   // the reflected colour's brush fills the static
}

TEST_F(PaintTest, AnOwnerDrawnButtonIsDrawnPressedWhileHeldDown) {
    // One render is taken while the button is held down, the other after release.
    ui::test::Press(dialog.button);
    QImage down = Render(dialog);
    ui::test::Release(dialog.button);
    QImage up = Render(dialog);
    EXPECT_EQ(PixelAt(down, 40, 75), kPressed);
    EXPECT_EQ(PixelAt(up, 40, 75), kNormal);
    // states shows that DrawItem ran; the last call, made after release, is not selected.
    ASSERT_FALSE(dialog.button.states.empty());
    EXPECT_FALSE(dialog.button.states.back() & ODS_SELECTED);
}

TEST_F(PaintTest, DrawingOnAClientContextStaysUntilTheAreaIsInvalidated) {
    {
        // The client context is scoped so that it is released before rendering.
        CClientDC dc(&dialog);
        dc.FillSolidRect(150, 10, 20, 20, RGB(1, 2, 3));
    }
    // Pixels drawn outside a paint stay in what Render shows.
    EXPECT_EQ(PixelAt(Render(dialog), 155, 15), RGB(1, 2, 3));
    CRect area(150, 10, 170, 30);
    // Invalidating the area makes the next render repaint it through OnEraseBkgnd.
    dialog.InvalidateRect(&area);
    EXPECT_EQ(PixelAt(Render(dialog), 155, 15), kBackground);
}

TEST_F(PaintTest, AWindowRegionShapesTheWindow) {
    CRgn round;
    // A 12 × 12 corner ellipse: (1, 1) is cut off by the corner, (7, 7) is inside it, (100, 1) is
    // on the straight top edge, and x = 199 is the exclusive right edge.
    round.CreateRoundRectRgn(1, 1, 199, 119, 12, 12);
    EXPECT_FALSE(round.PtInRegion(1, 1));
    EXPECT_TRUE(round.PtInRegion(7, 7));
    EXPECT_TRUE(round.PtInRegion(100, 1));
    EXPECT_FALSE(round.PtInRegion(199, 60));
    // The region becomes the widget's mask; (0, 0) falls outside since the region starts at (1,
    // 1).
    dialog.SetWindowRgn(round, TRUE);
    EXPECT_FALSE(dialog.GetWidget()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.GetWidget()->mask().contains(QPoint(100, 60)));
    CRgn copy;
    // GetWindowRgn copies into an existing region, so copy is created empty first.
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(dialog.GetWindowRgn(copy), 0);
    EXPECT_TRUE(copy.PtInRegion(100, 60));
}

// ---- memory contexts ----------------------------------------------------------------------

class MemoryDcTest : public ::testing::Test {
protected:
    // An 8 × 8 bitmap compatible with a screen-compatible memory context is selected, and the
    // bitmap it replaces is kept for TearDown.
    void SetUp() override {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 8, 8);
        old = dc.SelectObject(&bitmap);
    }
    // Selecting the original bitmap back releases the test bitmap from the context.
    void TearDown() override { dc.SelectObject(old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(MemoryDcTest, FramesLinesAndFillsCoverTheirPixelsAndNoMore) {
    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    // The top and left edges take the first colour and the bottom and right edges the second; (7,
    // 0) is the top-right corner and takes the second, while (3, 3) inside stays black.
    dc.Draw3dRect(0, 0, 8, 8, RGB(255, 255, 255), RGB(128, 128, 128));
    EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(0, 6), RGB(255, 255, 255));
    EXPECT_EQ(At(7, 7), RGB(128, 128, 128));
    EXPECT_EQ(At(7, 0), RGB(128, 128, 128));
    EXPECT_EQ(At(3, 3), RGB(0, 0, 0));

    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    CPen* previous = dc.SelectObject(&pen);
    dc.MoveTo(1, 4);
    dc.LineTo(6, 4);  // the last point is not drawn
    dc.SelectObject(previous);
    EXPECT_EQ(At(1, 4), RGB(0, 255, 0));
    // Pixels 1 to 5 are drawn and 6 is not.
    EXPECT_EQ(At(5, 4), RGB(0, 255, 0));
    EXPECT_EQ(At(6, 4), RGB(0, 0, 0));

    CRect focus(1, 1, 7, 7);
    // Drawn twice on one rectangle, the focus frame leaves the pixels as they were.
    dc.DrawFocusRect(&focus);
    EXPECT_NE(At(1, 1), RGB(0, 0, 0));
    dc.DrawFocusRect(&focus);  // drawing it again takes it away
    EXPECT_EQ(At(1, 1), RGB(0, 0, 0));
}

TEST_F(MemoryDcTest, BlitsCopyStretchWithoutSmoothingAndLeaveTheKeyColourOut) {
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap pattern;
    pattern.CreateCompatibleBitmap(&source, 2, 2);
    CBitmap* previous = source.SelectObject(&pattern);
    // A 2 × 2 pattern, magenta except (0, 0), which gets a second colour.
    source.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 255));
    source.SetPixel(0, 0, RGB(10, 20, 30));

    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    // Each source pixel becomes a 4 × 4 block, so (3, 3) is the last pixel from source (0, 0) and
    // (4, 4) the first from (1, 1); exact colours on either side of that edge show no blending.
    dc.StretchBlt(0, 0, 8, 8, &source, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(At(3, 3), RGB(10, 20, 30));
    EXPECT_EQ(At(4, 4), RGB(255, 0, 255));

    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    // At 4 × 4 each source pixel covers 2 × 2; magenta is the key, so the blocks of the magenta
    // source pixels, (3, 3) among them, keep the black underneath.
    dc.TransparentBlt(0, 0, 4, 4, &source, 0, 0, 2, 2, RGB(255, 0, 255));
    EXPECT_EQ(At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(At(3, 3), RGB(0, 0, 0));

    dc.SetWindowOrg(-2, -2);  // logical (0, 0) is pixel (2, 2)
    dc.BitBlt(0, 0, 1, 1, &source, 0, 0, SRCCOPY);
    // Reset so the reads through At use device coordinates.
    dc.SetWindowOrg(0, 0);
    EXPECT_EQ(At(2, 2), RGB(10, 20, 30));
    // Restores the source's original bitmap.
    source.SelectObject(previous);
}

TEST_F(MemoryDcTest, ABitmapSelectedIntoAContextCannotBeDeleted) {
    // Deleting fails while the bitmap is still selected into dc.
    EXPECT_FALSE(::DeleteObject(bitmap.m_hObject));
    dc.SelectObject(old);
    // old is reused to wrap the bitmap's handle so the handle can be checked after deletion, when
    // its object type reads 0.
    old = CBitmap::FromHandle(static_cast<HBITMAP>(bitmap.m_hObject));
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(GetObjectType(old ? old->m_hObject : nullptr), 0u);
    // Cleared so TearDown does not select the deleted bitmap back.
    old = nullptr;
}

TEST(DrawText, MeasuresAndPlacesTextByItsFormat) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 40);
    CBitmap* old = dc.SelectObject(&bitmap);

    // An empty rectangle at (10, 5): DT_CALCRECT widens it to the text's extent, keeps its left
    // edge and returns the text height.
    CRect calc(10, 5, 10, 5);
    int height = dc.DrawText("Connect", &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.Width(), dc.GetTextExtent("Connect").cx);
    EXPECT_EQ(height, dc.GetTextExtent("Connect").cy);
    EXPECT_EQ(calc.left, 10);

    CRect prefix(0, 0, 0, 0), plain(0, 0, 0, 0), amp(0, 0, 0, 0);
    // With prefix processing "&&" shows as one "&", so it measures like "a&b" under DT_NOPREFIX,
    // while DT_NOPREFIX on "a&&b" keeps both ampersands and is wider.
    dc.DrawText("a&&b", &prefix, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText("a&&b", &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText("a&b", &amp, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefix.Width(), amp.Width());
    EXPECT_GT(plain.Width(), amp.Width());

    CRect lines(0, 0, 200, 0);
    // Without DT_SINGLELINE the newline splits the text into two lines, twice the single-line
    // height.
    int two = dc.DrawText("one\ntwo", &lines, DT_CALCRECT);
    EXPECT_EQ(two, 2 * height);

    // Centred on one line, white text on black: the ink is centred in the rectangle.
    dc.FillSolidRect(0, 0, 200, 40, RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect box(0, 0, 200, 40);
    dc.DrawText("IIII", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The bounds start inverted so any ink pixel narrows them; right still below left means
    // nothing was drawn.
    int left = 200, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetRValue(dc.GetPixel(x, y)) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // The ink's centre may sit off the rectangle's centre (100, 20) by up to 3 pixels across and 4
    // down, since glyph ink need not fill the line box.
    EXPECT_NEAR((left + right) / 2.0, 100, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 20, 4);
    dc.SelectObject(old);
}

// The faces the program names map to their free family in any letter case, in each locale:
// in Turkish and Azerbaijani the C library's 'I' and 'i' are not one letter's two cases.
TEST(Fonts, AFaceIsNamedInAnyLetterCaseInEachLocale) {
    const QStringList sans = ui::FontFamiliesFor("Microsoft Sans Serif");
    // The family list for the program's face name must not start with that name, so a substitute
    // family is used.
    ASSERT_NE(sans.first(), "Microsoft Sans Serif");
    for (const char* locale : test::kNameLocales) {
        // Sets the thread's locale for this pass of the loop only.
        test::ThreadLocale use(locale);
        // Every spelling, "ARIAL" too, must give the same family list as the reference.
        for (const char* face : {"MICROSOFT SANS SERIF", "microsoft sans serif", "ARIAL", "ms shell dlg 2"})
            EXPECT_EQ(ui::FontFamiliesFor(face), sans) << locale << ": " << face;
    }
}

}  // namespace
