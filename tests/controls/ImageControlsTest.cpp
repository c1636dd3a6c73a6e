// The picture controls on a dialog laid out and skinned like the main window, rendered
// offscreen: each look of the image button against the pictures composed independently over
// the background, the caption's place and colour, clicks reaching the parent, the panels'
// picture switching, and the coloured texts.
#include "controls/ColorControls.h"
#include "controls/ImageControls.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/Png.h"
#include "platform/ui/testing/UiTesting.h"
#include "res/Art.h"
#include "res/MainLayout.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

namespace L = MainLayout;
using ui::test::PixelAt;
using ui::test::Render;

// Id under which SetUp registers the Skin dialog's template and TearDown unregisters it, so each
// test creates the dialog from a fresh template.
constexpr int kSkin = 9101;
// Ids of the template's controls; kCovered is the static that SetUp subclasses as the red Sibling
// lying under the Connect button's right end.
constexpr int kConnect = 1277, kClose = 1113, kSignal = 1284, kRadio = 1292, kCovered = 1290;
constexpr int kPlainText = 1275, kOwnFontText = 1279;
// Pure red, so any of the sibling's paint showing through the Connect button makes its rendering
// differ from the composed expectation.
constexpr COLORREF kSibling = RGB(255, 0, 0);

// Looks up the resource of the given kind and id and decodes its bytes as PNG; both the BACKGROUND
// bitmap and the PNG pictures are read this way.
QImage Decode(ui::ResourceKind kind, int id) {
    const ui::ResourceData data = ui::FindResourceData(kind, id);
    return ui::DecodePng(data.data, data.size);
}

// The background under `r` with the pictures drawn over it in order, each stretched to
// the rectangle without smoothing.
QImage Composed(const L::Rect& r, std::initializer_list<int> pictures) {
    // Crops the background at r's own position in the window, so the expectation holds exactly
    // what lies under that control; an empty picture list leaves only this crop, which the tests
    // use as the bare background.
    QImage out = Decode(ui::ResourceKind::Bitmap, Art::BACKGROUND)
                     .copy(r.x, r.y, r.w, r.h)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // Each picture is painted over the result of the earlier ones, so the list runs back to front:
    // for hover, {BUTTON_HOVER, CONNECT} puts the highlight under the face.
    for (int id : pictures) p.drawImage(QRect(0, 0, r.w, r.h), Decode(ui::ResourceKind::Png, id));
    return out.convertToFormat(QImage::Format_ARGB32);
}

// The part of a rendering the rectangle covers.
QImage Cut(const QImage& shot, const L::Rect& r) {
    // Both images in a comparison are converted to ARGB32, so pixel() reads them alike.
    return shot.copy(r.x, r.y, r.w, r.h).convertToFormat(QImage::Format_ARGB32);
}

// Largest per-channel difference, with alpha ignored; for example (10,200,30) against (12,195,30)
// gives 5.
int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels that differ by more than rounding.
int DifferentPixels(const QImage& a, const QImage& b) {
    // Walks a's size and reads b at the same points; a tolerance of 2 per channel absorbs blending
    // and conversion rounding, so a count of 0 is taken as a match.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (ChannelDistance(a.pixel(x, y), b.pixel(x, y)) > 2) ++count;
    return count;
}

// Mean of max - min over the channels: how colourful a picture is.
double Chroma(const QImage& image) {
    // Pure red adds 255 and any grey adds 0, so a much lower mean means a much greyer picture.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            sum += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
        }
    return sum / (image.width() * image.height());
}

// Dialog built from the test template whose erase handler lays the background bitmap over the
// whole window, so controls that draw over their parent's background show the pixels Composed
// computes.
class Skin : public CDialog {
public:
    Skin() : CDialog(kSkin) {}
    CvImgButton connect;
    CvImgButton close;
    CvImagesStatic signal;
    CvImagesStatic radio;
    CColorStatic plainText;
    CColorStatic ownFontText;
    // Raised by OnConnect through the BN_CLICKED entry in the message map; the tests read it to
    // see whether a click reached the parent.
    int connectClicks = 0;
    // When set, OnEraseBkgnd fills the radio panel's rectangle in its memory DC with
    // radioBackground and passes that DC to radio.CaptureBackground.
    bool giveRadioBackground = false;
    COLORREF radioBackground = RGB(0, 0, 0);

    // Attaches each template control to its member, so the members' own drawing and input handling
    // run on them.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, kConnect, connect);
        DDX_Control(dx, kClose, close);
        DDX_Control(dx, kSignal, signal);
        DDX_Control(dx, kRadio, radio);
        DDX_Control(dx, kPlainText, plainText);
        DDX_Control(dx, kOwnFontText, ownFontText);
    }
    // The fill for the radio panel is made in the memory DC after the blit to the dialog, so the
    // dialog's own surface never gets it; the colour can reach the screen only through what the
    // panel captured.
    BOOL OnEraseBkgnd(CDC* dc) {
        CBitmap background;
        background.LoadBitmap(Art::BACKGROUND);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&background);
        dc->BitBlt(0, 0, L::Width, L::Height, &memory, 0, 0, SRCCOPY);
        if (giveRadioBackground) {
            memory.FillSolidRect(L::RadioInterface.x, L::RadioInterface.y, L::RadioInterface.w, L::RadioInterface.h,
                                 radioBackground);
            radio.CaptureBackground(&memory);
        }
        // Puts the memory DC's original bitmap back before both the DC and the loaded bitmap go
        // out of scope.
        memory.SelectObject(old);
        return TRUE;
    }
    void OnConnect() { ++connectClicks; }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Skin, CDialog)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(kConnect, &Skin::OnConnect)
END_MESSAGE_MAP()

// A sibling painted red, lying under the Connect button's right end.
class Sibling : public CStatic {
public:
    // Fills its whole client area with kSibling, so any part of it left visible inside Connect's
    // rectangle would show as red pixels.
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kSibling);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Sibling, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class ImageControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds a template entry at a layout rectangle, adding WS_VISIBLE to each control's
        // style.
        auto at = [](const char* cls, int id, const char* text, DWORD style, const L::Rect& r) {
            return ui::ControlTemplate{cls, id, text, style | WS_VISIBLE, r.x, r.y, r.w, r.h};
        };
        // The sibling comes first, so the button lies above it.
        const L::Rect covered{L::Connect.x + L::Connect.w - 12, L::Connect.y, 12, L::Connect.h};
        // The template takes the main layout's size; the two text rectangles given here are
        // repeated as plain and own in the coloured-text test, and both places must change
        // together.
        ui::RegisterDialogTemplate({kSkin, "Skin", WS_POPUP, "MS Shell Dlg", 8, L::Width, L::Height, true,
                                    {
                                        at("STATIC", kCovered, "", SS_LEFT, covered),
                                        at("BUTTON", kConnect, "Connect", BS_PUSHBUTTON | WS_TABSTOP, L::Connect),
                                        at("BUTTON", kClose, "", BS_PUSHBUTTON | WS_TABSTOP, L::Close),
                                        at("STATIC", kSignal, "", SS_LEFT, L::SignalBars),
                                        at("STATIC", kRadio, "", SS_LEFT, L::RadioInterface),
                                        at("STATIC", kPlainText, "Ready\nNow", SS_LEFT, {8, 112, 100, 32}),
                                        at("STATIC", kOwnFontText, "Ready", SS_LEFT, {120, 112, 100, 32}),
                                    }});
        // ASSERT stops the test on a failed Create, so the later steps never run without a window.
        ASSERT_TRUE(dialog.Create(kSkin));
        // Gives the covered static the Sibling paint handler; this has to follow Create, because
        // the control exists only after it.
        ASSERT_TRUE(sibling.SubclassDlgItem(kCovered, &dialog));
        // Both buttons share the hover and pressed highlights and differ only in their face; the
        // tests compose the same layers in the same order.
        EXPECT_TRUE(dialog.connect.LoadImages(Art::CONNECT, Art::BUTTON_HOVER, Art::BUTTON_PRESSED, "PNG"));
        EXPECT_TRUE(dialog.close.LoadImages(Art::CLOSE, Art::BUTTON_HOVER, Art::BUTTON_PRESSED, "PNG"));
        dialog.ShowWindow(SW_SHOW);
        // Makes the dialog active so the simulated mouse and key input in the tests reaches its
        // controls.
        ui::test::Activate(dialog);
    }
    // The window is destroyed before its template is unregistered.
    void TearDown() override {
        dialog.DestroyWindow();
        ui::UnregisterDialogTemplate(kSkin);
    }
    // Renders the whole dialog offscreen and crops Connect's rectangle, so the shot's coordinates
    // are local to the button.
    QImage ConnectShot() { return Cut(Render(dialog), L::Connect); }

    Skin dialog;
    Sibling sibling;
};

TEST_F(ImageControlsTest, EachButtonStateShowsItsPictureOverTheParentsOwnBackground) {
    const QImage normal = Composed(L::Connect, {Art::CONNECT});
    const QImage hover = Composed(L::Connect, {Art::BUTTON_HOVER, Art::CONNECT});
    const QImage pressed = Composed(L::Connect, {Art::BUTTON_PRESSED, Art::CONNECT});
    // The three looks differ clearly, so matching one is not matching another.
    ASSERT_GT(DifferentPixels(normal, hover), 1000);
    // With more than 1000 differing pixels between every pair of looks, a zero-difference match
    // can pick out only one state.
    ASSERT_GT(DifferentPixels(normal, pressed), 1000);
    ASSERT_GT(DifferentPixels(hover, pressed), 1000);

    // The sibling lies under the button, but the background is the dialog's own.
    EXPECT_EQ(DifferentPixels(ConnectShot(), normal), 0);

    // Two moves to different points make sure the button sees a real move even if the pointer
    // already rested at the first point.
    ui::test::MoveMouse(dialog.connect, CPoint(10, 10));
    ui::test::MoveMouse(dialog.connect, CPoint(30, 20));  // a move, wherever the pointer was
    // The hover repaint is awaited by polling; the pressed look is checked at once after Press.
    EXPECT_TRUE(ui::test::WaitUntil([&] { return DifferentPixels(ConnectShot(), hover) == 0; }));

    ui::test::Press(dialog.connect);
    EXPECT_EQ(DifferentPixels(ConnectShot(), pressed), 0);
    ui::test::Release(dialog.connect);

    ui::test::LeaveMouse(dialog.connect);
    EXPECT_TRUE(ui::test::WaitUntil([&] { return DifferentPixels(ConnectShot(), normal) == 0; }));

    // Another button composes its own face over its own place.
    EXPECT_EQ(DifferentPixels(Cut(Render(dialog), L::Close), Composed(L::Close, {Art::CLOSE})), 0);
}

TEST_F(ImageControlsTest, ADisabledButtonShowsADimmedLookOfItsFace) {
    const QImage normal = Composed(L::Connect, {Art::CONNECT});
    const QImage background = Composed(L::Connect, {});
    // The unary + turns each captureless lambda into a function pointer, so both share one type
    // and can sit in one initializer list.
    for (auto disable : {+[](CvImgButton& b) { b.EnableWindow(FALSE); }, +[](CvImgButton& b) { b.SetDrawState(2); }}) {
        disable(dialog.connect);
        const QImage shown = ConnectShot();
        EXPECT_GT(DifferentPixels(shown, normal), 1000);
        // The disabled look must have less than half the normal face's chroma.
        EXPECT_LT(Chroma(shown) * 2, Chroma(normal));
        // Where the face covers nothing the background shows unchanged; where the face is,
        // the disabled look lies between the background and the face.
        EXPECT_EQ(ChannelDistance(shown.pixel(0, 0), background.pixel(0, 0)), 0);
        // The check at (0,0) assumes the face leaves that corner uncovered, and the one at the
        // middle assumes the face covers it; there the disabled pixel must be more than 4 away
        // from the background but closer to it than the normal face is.
        const QPoint middle(L::Connect.w / 2, L::Connect.h / 2);
        const int toBackground = ChannelDistance(shown.pixel(middle), background.pixel(middle));
        const int faceToBackground = ChannelDistance(normal.pixel(middle), background.pixel(middle));
        EXPECT_GT(toBackground, 4);
        EXPECT_LT(toBackground, faceToBackground);

        // Both kinds of disabling are undone before the next loop pass, and the normal face must
        // come back exactly.
        dialog.connect.EnableWindow(TRUE);
        dialog.connect.SetDrawState(0);
        EXPECT_EQ(DifferentPixels(ConnectShot(), normal), 0);
    }
}

// The caption's ink: the pixels that change when the caption is drawn, their box and the
// brightest of them.
struct Ink {
    QRect box;
    QRgb brightest = 0;
    int pixels = 0;
};

// The box grows as the union of 1×1 rectangles, starting from a null QRect; brightness is the sum
// of the channels, and a tie keeps the first pixel in scan order.
Ink CaptionInk(const QImage& without, const QImage& with) {
    Ink ink;
    int best = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (ChannelDistance(with.pixel(x, y), without.pixel(x, y)) <= 2) continue;
            ++ink.pixels;
            ink.box |= QRect(x, y, 1, 1);
            const QRgb c = with.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) > best) {
                best = qRed(c) + qGreen(c) + qBlue(c);
                ink.brightest = c;
            }
        }
    return ink;
}

TEST_F(ImageControlsTest, TheCaptionIsCentredRightOfThe24LeftmostPixelsInWhiteOrDimmedWhenDisabled) {
    const QImage plain = ConnectShot();
    EXPECT_EQ(DifferentPixels(plain, Composed(L::Connect, {Art::CONNECT})), 0);  // no caption until asked

    dialog.connect.SetShowText(true);
    // Invalidate asks for a repaint, so the next render shows the caption.
    dialog.connect.Invalidate();
    const Ink ink = CaptionInk(plain, ConnectShot());
    ASSERT_GT(ink.pixels, 50);
    // The expected centre is the middle of the area right of CAPTION_OFFSET; with a width of 100
    // and an offset of 24 it would be 24 + 76 / 2 = 62.
    EXPECT_NEAR(ink.box.center().x(), CvImgButton::CAPTION_OFFSET + (L::Connect.w - CvImgButton::CAPTION_OFFSET) / 2, 2);
    EXPECT_NEAR(ink.box.center().y(), L::Connect.h / 2, 3);
    EXPECT_GE(ink.box.left(), CvImgButton::CAPTION_OFFSET);
    // Some caption pixel must be pure white.
    EXPECT_EQ(ink.brightest, qRgb(255, 255, 255));

    dialog.connect.SetWindowText("Disconnect");
    // The longer text must widen the ink box while keeping its centre, which shows the caption is
    // centred rather than left-aligned.
    dialog.connect.Invalidate();
    const Ink longer = CaptionInk(plain, ConnectShot());
    EXPECT_GT(longer.box.width(), ink.box.width());
    EXPECT_NEAR(longer.box.center().x(), ink.box.center().x(), 2);

    dialog.connect.EnableWindow(FALSE);
    // A fresh baseline is taken with the caption hidden, because the disabled face differs from
    // the normal one; comparing against the normal plain shot would count the dimmed face as ink.
    dialog.connect.SetShowText(false);
    dialog.connect.Invalidate();
    const QImage disabledPlain = ConnectShot();
    dialog.connect.SetShowText(true);
    dialog.connect.Invalidate();
    const Ink dimmed = CaptionInk(disabledPlain, ConnectShot());
    ASSERT_GT(dimmed.pixels, 50);
    // Only RGB is compared: the alpha byte is masked off on both sides.
    EXPECT_EQ(dimmed.brightest & 0xFFFFFF, ui::ToQColor(CvImgButton::DISABLED_CAPTION_COLOUR).rgb() & 0xFFFFFF);
}

TEST_F(ImageControlsTest, AClickFocusesTheButtonAndReachesTheParentAndADoubleClickIsTwoPressesOrOne) {
    // Click and DoubleClick go through the same test helpers, so each press reaches OnConnect
    // through the parent's message map.
    ui::test::Click(dialog.connect);
    EXPECT_EQ(dialog.connectClicks, 1);
    EXPECT_EQ(CWnd::GetFocus(), &dialog.connect);
    ui::test::DoubleClick(dialog.connect);
    EXPECT_EQ(dialog.connectClicks, 3);

    // Without presses from double clicks: the second click does nothing, and leaves the
    // button up; single clicks and the keyboard press it as before.
    dialog.connect.SetDoubleClickPresses(false);
    // With presses from double clicks off, the double click adds only one: 3 becomes 4. The two
    // single clicks that follow bring it to 6, and Space brings it to 7.
    ui::test::DoubleClick(dialog.connect);
    EXPECT_EQ(dialog.connectClicks, 4);
    // The button's Qt widget is read as a QAbstractButton to check that it was not left held down.
    EXPECT_FALSE(static_cast<QAbstractButton*>(dialog.connect.GetWidget())->isDown());
    ui::test::Click(dialog.connect);
    ui::test::Click(dialog.connect);
    EXPECT_EQ(dialog.connectClicks, 6);
    ui::test::KeyClick(dialog.connect, Qt::Key_Space);
    EXPECT_EQ(dialog.connectClicks, 7);
}

TEST_F(ImageControlsTest, AButtonShowsATooltipOnlyOnceItHasAText) {
    // Hides any tooltip and waits until it is gone, then sends a ToolTip help event at (20,20)
    // with its global position mapped from the widget; it returns the shown text, or an empty
    // string when no tooltip appears.
    auto tip = [&] {
        QToolTip::hideText();
        EXPECT_TRUE(ui::test::WaitUntil([] { return !QToolTip::isVisible(); }));
        const QPoint at(20, 20);
        QHelpEvent help(QEvent::ToolTip, at, dialog.connect.GetWidget()->mapToGlobal(at));
        QCoreApplication::sendEvent(dialog.connect.GetWidget(), &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    const QImage hoverLook = Composed(L::Connect, {Art::BUTTON_HOVER, Art::CONNECT});
    const QImage normalLook = Composed(L::Connect, {Art::CONNECT});
    // Enters and then leaves the button, waiting for the hover look and then the normal look, so
    // each tooltip request follows a completed hover.
    auto hover = [&] {
        ui::test::MoveMouse(dialog.connect, CPoint(10, 10));
        ui::test::MoveMouse(dialog.connect, CPoint(20, 20));
        ASSERT_TRUE(ui::test::WaitUntil([&] { return DifferentPixels(ConnectShot(), hoverLook) == 0; }));
        ui::test::LeaveMouse(dialog.connect);
        ASSERT_TRUE(ui::test::WaitUntil([&] { return DifferentPixels(ConnectShot(), normalLook) == 0; }));
    };
    // An empty text gives no tooltip, even after a hover.
    dialog.connect.SetTooltipText("");
    hover();
    EXPECT_EQ(tip(), "");
    dialog.connect.SetTooltipText("Start a session");
    EXPECT_EQ(tip(), "Start a session");
    hover();  // made anew on each hover
    EXPECT_EQ(tip(), "Start a session");
    // A numeric id is taken as a string resource; the expected tooltip drops the resource's '&'.
    dialog.connect.SetTooltipText(101);  // "&About Tallinor..."
    EXPECT_EQ(tip(), "About Tallinor...");
}

TEST_F(ImageControlsTest, APanelShowsThePictureOfItsIndexAndOnlyTheBackgroundPastTheEnd) {
    // The loop assumes the ids from SIGNAL_0 to SIGNAL_4 run consecutively, adding five pictures
    // in index order.
    for (int id = Art::SIGNAL_0; id <= Art::SIGNAL_4; ++id) {
        auto* picture = new CxImage(0);
        ASSERT_TRUE(picture->LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(id), "PNG"), CXIMAGE_FORMAT_PNG));
        dialog.signal.AddImage(picture);
    }
    struct Case {
        UINT index;
        std::initializer_list<int> shown;
    };
    // Indices 5 and 99 lie past the five pictures and must show only the background; the last
    // case, back to 1, shows the panel recovers after an out-of-range index.
    const Case cases[] = {
        {0, {Art::SIGNAL_0}}, {3, {Art::SIGNAL_3}}, {4, {Art::SIGNAL_4}}, {5, {}}, {99, {}}, {1, {Art::SIGNAL_1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        dialog.signal.SetImageIndex(c.index);
        EXPECT_EQ(DifferentPixels(Cut(Render(dialog), L::SignalBars), Composed(L::SignalBars, c.shown)), 0);
    }
}

// The radio panel has no pictures, so index 0 is past the end and only the captured background
// shows; an inset pixel and the bottom-right pixel both carrying the given colour show that the
// background covers the whole rectangle.
TEST_F(ImageControlsTest, APanelDrawsOverTheBackgroundItWasGiven) {
    const COLORREF given = RGB(10, 200, 30);
    dialog.radioBackground = given;
    dialog.giveRadioBackground = true;
    dialog.radio.SetImageIndex(0);  // no pictures: the background only
    dialog.Invalidate();
    const QImage shot = Render(dialog);
    EXPECT_EQ(PixelAt(shot, L::RadioInterface.x + 3, L::RadioInterface.y + 3), given);
    EXPECT_EQ(PixelAt(shot, L::RadioInterface.x + L::RadioInterface.w - 1, L::RadioInterface.y + L::RadioInterface.h - 1),
              given);
    // Capturing from a null DC must report failure.
    EXPECT_FALSE(dialog.radio.CaptureBackground(nullptr));
}

TEST_F(ImageControlsTest, ColouredTextsPaintTheirTextInTheirColourAndFontWithoutBackground) {
    // Compares the rendered rectangle with the bare background; brightest is reused as a flag, set
    // to 1 when any changed pixel lies within 2 of the colour.
    auto ink = [&](const L::Rect& r, COLORREF colour) {
        const QImage part = Cut(Render(dialog), r);
        const QImage background = Composed(r, {});
        Ink found;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                if (ChannelDistance(part.pixel(x, y), background.pixel(x, y)) <= 2) continue;
                ++found.pixels;
                found.box |= QRect(x, y, 1, 1);
                if (ChannelDistance(part.pixel(x, y), ui::ToQColor(colour).rgb()) <= 2) found.brightest = 1;
            }
        return found;
    };
    // These must equal the text rectangles in SetUp's template.
    const L::Rect plain{8, 112, 100, 32}, own{120, 112, 100, 32};

    // Black in the parent's font until told otherwise; two lines for one line break.
    const Ink black = ink(plain, RGB(0, 0, 0));
    ASSERT_GT(black.pixels, 20);
    EXPECT_EQ(black.brightest, 1u);
    // Taller than 15 pixels means the line break produced two lines.
    EXPECT_GT(black.box.height(), 15);  // "Ready" and "Now" on two lines

    // The baseline is taken in the parent's font and in black, before the own font and the dark
    // grey colour are set; the bold face must then leave more ink.
    const Ink before = ink(own, RGB(0, 0, 0));
    dialog.ownFontText.SetUseOwnFont(true);
    dialog.ownFontText.SetTextColor(RGB(0x32, 0x32, 0x32));
    dialog.ownFontText.Invalidate();
    const Ink bold = ink(own, RGB(0x32, 0x32, 0x32));
    EXPECT_EQ(bold.brightest, 1u);
    EXPECT_GT(bold.pixels, before.pixels);  // the bold face has more ink
}

TEST_F(ImageControlsTest, AColourButtonAnswersTheColourRequestWithATransparentTextBackgroundAndItsBrush) {
    CColorButton button;
    // Created as a child of the dialog with id 77, at a place not in the template.
    ASSERT_TRUE(button.Create("Colour", BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, CRect(250, 100, 330, 130), &dialog, 77));
    auto ask = [&] {
        CClientDC dc(&button);
        // The mode is set to OPAQUE first, so TRANSPARENT afterwards shows the colour request
        // changed it.
        dc.SetBkMode(OPAQUE);
        auto brush = reinterpret_cast<HBRUSH>(
            dialog.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(button.m_hWnd)));
        return std::make_pair(brush, dc.GetBkMode());
    };
    EXPECT_EQ(ask(), std::make_pair(HBRUSH{}, TRANSPARENT));  // no brush before a colour is set
    // Each colour must give a non-null brush of exactly that colour.
    for (COLORREF colour : {RGB(0, 128, 0), RGB(200, 10, 10)}) {
        button.SetColor(colour);
        const auto [brush, mode] = ask();
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(mode, TRANSPARENT);
        EXPECT_EQ(ui::BrushColour(brush), std::optional<COLORREF>(colour));
    }
    // The window is destroyed before the local button object ends.
    button.DestroyWindow();
}

}  // namespace
