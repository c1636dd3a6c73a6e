// The imaging and dialog kits: pictures decoded from resources and blended by their
// alpha channel, off-screen contexts, bitmap cells and key-colour regions, the dialog
// with a bitmap background that drags by its client area.
#include "platform/ui/App.h"
#include "platform/ui/BkDialogST.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/EnBitmap.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/Image.h"
#include "platform/ui/MemDC.h"
#include "platform/ui/testing/UiTesting.h"

#include "res/Art.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The QBuffer collects the encoded PNG in bytes, which are then copied into a byte vector. The
// decode tests can then feed CxImage real PNG data made in memory from a known QImage.
std::vector<BYTE> Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// A memory context over a bitmap of the given size, filled with one colour.
struct Surface {
    // The bitmap is made compatible with the memory context and selected into it before the fill,
    // so every later draw and GetPixel in a test works on this bitmap. The bitmap it replaces is
    // kept in old.
    Surface(int w, int h, COLORREF fill) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Putting the first bitmap back runs before the members are destroyed in reverse order (old,
    // bitmap, dc). That way bitmap is no longer selected into dc when it goes.
    ~Surface() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
};

// Each of the three channels may differ by at most tolerance. A tolerance of 0 asks for the same
// channels exactly, as the check of the second corner of a block uses.
bool Near(COLORREF a, COLORREF b, int tolerance = 1) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(CxImage, DrawsAPictureStretchedWithoutSmoothingAndBlendedByItsAlpha) {
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(255, 0, 0, 255));  // opaque red
    source.setPixel(1, 0, qRgba(0, 255, 0, 128));  // half-transparent green
    source.setPixel(0, 1, qRgba(0, 0, 0, 0));      // transparent
    source.setPixel(1, 1, qRgba(255, 255, 255, 64));
    std::vector<BYTE> png = Png(source);

    CxImage image(0);
    ASSERT_TRUE(image.Decode(png.data(), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(image.GetWidth(), 2u);

    Surface surface(8, 8, RGB(0, 0, 200));
    // The 2 x 2 picture is drawn into the 4 x 4 rectangle from (2,2) to (6,6). Each source pixel
    // covers a 2 x 2 block, and pixels outside keep the blue fill.
    ASSERT_TRUE(image.Draw(surface.dc.GetSafeHdc(), CRect(2, 2, 6, 6)));
    CDC& dc = surface.dc;
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 200));  // outside the rectangle
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));  // each source pixel becomes a 2 x 2 block
    // Half-transparent green over the fill gives green 255 x 128 / 255 = 128 and blue 200 x 127 /
    // 255 ≈ 100, with red staying 0. Near allows one step of rounding.
    EXPECT_TRUE(Near(dc.GetPixel(4, 2), RGB(0, 128, 100))) << std::hex << dc.GetPixel(4, 2);
    // The other corner of the same block must match exactly, which shows that no smoothing mixed
    // neighbouring source pixels.
    EXPECT_TRUE(Near(dc.GetPixel(5, 3), dc.GetPixel(4, 2), 0));
    // Source pixel (0,1) has alpha 0, so the fill shows through unchanged.
    EXPECT_EQ(dc.GetPixel(2, 4), RGB(0, 0, 200));
    // White at alpha 64 gives red and green 255 x 64 / 255 = 64, and blue 64 + 200 x 191 / 255 ≈
    // 214.
    EXPECT_TRUE(Near(dc.GetPixel(5, 5), RGB(64, 64, 214)));
}

TEST(CxImage, DecodesTheSkinsPngResourcesAndRefusesWhatIsNotThere) {
    CxImage connect;
    // The PNG resource found by its id decodes to the size the main layout gives the connect
    // picture.
    ASSERT_TRUE(connect.LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(Art::CONNECT), "PNG"), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(connect.GetWidth(), static_cast<DWORD>(MainLayout::Connect.w));
    EXPECT_EQ(connect.GetHeight(), static_cast<DWORD>(MainLayout::Connect.h));

    CxImage missing;
    // An id with no PNG resource makes LoadResource fail and leaves the picture invalid.
    EXPECT_FALSE(missing.LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(247), "PNG"), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(missing.IsValid());

    std::vector<BYTE> png = Png(QImage(4, 4, QImage::Format_ARGB32));
    CxImage truncated;
    // Only the first half of a valid PNG is passed, and Decode refuses it.
    EXPECT_FALSE(truncated.Decode(png.data(), static_cast<DWORD>(png.size() / 2), CXIMAGE_FORMAT_PNG));
    CxImage wrongFormat;
    // The complete bytes are refused as well when format code 1 is given in place of
    // CXIMAGE_FORMAT_PNG.
    EXPECT_FALSE(wrongFormat.Decode(png.data(), static_cast<DWORD>(png.size()), 1));
    Surface surface(2, 2, 0);
    // Drawing a picture that never loaded returns false.
    EXPECT_FALSE(missing.Draw(surface.dc.GetSafeHdc(), CRect(0, 0, 2, 2)));
}

TEST(CxImage, TakesABitmapsColoursAt24BitsAndLeavesOutItsTransparentColourOnceSet) {
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(255, 255, 255, 255));
    source.setPixel(1, 0, qRgba(255, 0, 0, 255));
    source.setPixel(2, 0, qRgba(0, 0, 255, 128));  // shows half its blue over black
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(ui::CreateBitmapFromImage(source)));

    CxImage image;
    ASSERT_TRUE(image.CreateFromHBITMAP(bitmap));
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 1u);
    EXPECT_EQ(image.GetBpp(), 24);
    // The picture is kept at 24 bits with no alpha, so the half-transparent blue is stored already
    // blended over black: 255 x 128 / 255 = 128.
    EXPECT_EQ(image.Image().pixel(2, 0), qRgb(0, 0, 128));
    EXPECT_FALSE(image.IsTransparent());
    // Until a transparent colour is set, GetTransColor reports CLR_NONE.
    EXPECT_EQ(image.GetTransColor(), CLR_NONE);
    // Each pixel becomes a 2 x 2 block.
    Surface plain(6, 2, RGB(0, 200, 0));
    // The 3 x 1 picture goes into 6 x 2, so source x is dest x / 2. Thus (1,1) reads source (0,0)
    // and (4,0) reads source (2,0).
    ASSERT_TRUE(image.Draw(plain.dc.GetSafeHdc(), CRect(0, 0, 6, 2)));
    EXPECT_EQ(plain.dc.GetPixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(plain.dc.GetPixel(4, 0), RGB(0, 0, 128));

    // From here on, pixels equal to white are left out when drawing, so the green fill shows in
    // their block.
    image.SetTransColor(RGB(255, 255, 255));
    EXPECT_TRUE(image.IsTransparent());
    EXPECT_EQ(image.GetTransColor(), RGB(255, 255, 255));
    Surface keyed(6, 2, RGB(0, 200, 0));
    ASSERT_TRUE(image.Draw(keyed.dc.GetSafeHdc(), CRect(0, 0, 6, 2)));
    // The block of source (0,0), which is white, is skipped on both of its rows.
    EXPECT_EQ(keyed.dc.GetPixel(0, 0), RGB(0, 200, 0));
    EXPECT_EQ(keyed.dc.GetPixel(1, 1), RGB(0, 200, 0));
    // Red and the stored blue still draw, since neither equals the key colour.
    EXPECT_EQ(keyed.dc.GetPixel(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(keyed.dc.GetPixel(5, 1), RGB(0, 0, 128));

    // A handle that is no bitmap leaves no picture, and the colour goes with the picture.
    HBITMAP gone = static_cast<HBITMAP>(bitmap.Detach());
    ASSERT_TRUE(DeleteObject(gone));
    // The deleted handle is no bitmap, so CreateFromHBITMAP fails and clears the earlier picture.
    // It leaves it invalid, at 0 bits per pixel, and without its transparent colour.
    EXPECT_FALSE(image.CreateFromHBITMAP(gone));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetBpp(), 0);
    EXPECT_FALSE(image.IsTransparent());
    // With no picture left, Draw returns false.
    EXPECT_FALSE(image.Draw(keyed.dc.GetSafeHdc(), CRect(0, 0, 6, 2)));
}

TEST(Resources, BitmapsIconsCursorsAndStringsOfTheExecutable) {
    CBitmap background;
    ASSERT_TRUE(background.LoadBitmap(Art::BACKGROUND));
    // The background bitmap's dimension matches the main layout's width and height.
    EXPECT_EQ(background.GetBitmapDimension(), CSize(MainLayout::Width, MainLayout::Height));
    // Loading a bitmap id that has no resource fails.
    EXPECT_FALSE(CBitmap().LoadBitmap(9999));
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(Art::APP_ICON));
    EXPECT_FALSE(ui::IconImage(icon).isNull());
    HCURSOR cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(Art::CURSOR_BUTTON));
    ASSERT_NE(cursor, nullptr);
    // CursorOf turns the executable's button cursor into a bitmap cursor with the hot spot that
    // CursorHotSpot gives for that id. A stock cursor such as IDC_WAIT maps to Qt's own shape
    // instead.
    QCursor qcursor = ui::CursorOf(cursor);
    EXPECT_EQ(qcursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(qcursor.hotSpot(), QPoint(ui::CursorHotSpot(Art::CURSOR_BUTTON).x, ui::CursorHotSpot(Art::CURSOR_BUTTON).y));
    EXPECT_EQ(ui::CursorOf(LoadCursorA(nullptr, IDC_WAIT)).shape(), Qt::WaitCursor);
    char text[64] = {};
    std::string expected;
    // The string check runs only when string 101 exists. LoadStringA returns the copied length
    // without the terminator, and that must equal the resource's length.
    if (ui::LoadStringResource(101, expected)) {
        EXPECT_EQ(LoadStringA(nullptr, 101, text, sizeof text), static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(text), expected);
    }
    // A string id with no resource yields length 0.
    EXPECT_EQ(LoadStringA(nullptr, 4242, text, sizeof text), 0);
}

TEST(MemDC, IsDrawnInTheTargetsCoordinatesAndCopiedBackIntoItsRectangle) {
    Surface target(8, 8, RGB(0, 0, 0));
    {
        CRect area(2, 2, 6, 6);
        // CMemDC draws on its own surface covering only area, in the target's coordinates. It
        // copies that surface back into the rectangle when it goes out of scope at the closing
        // brace.
        CMemDC memory(&target.dc, &area);
        memory.FillSolidRect(0, 0, 8, 8, RGB(9, 9, 9));  // only the rectangle's part exists
        memory.SetPixel(2, 2, RGB(200, 100, 50));
        EXPECT_EQ(target.dc.GetPixel(2, 2), RGB(0, 0, 0));  // not yet copied back
    }
    // After the copy-back, (2,2) holds the single pixel and (5,5) holds the fill.
    EXPECT_EQ(target.dc.GetPixel(2, 2), RGB(200, 100, 50));
    EXPECT_EQ(target.dc.GetPixel(5, 5), RGB(9, 9, 9));
    // (6,6) lies just outside the rectangle, because its right and bottom edges are exclusive, and
    // (1,1) lies before it. Both keep black.
    EXPECT_EQ(target.dc.GetPixel(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(1, 1), RGB(0, 0, 0));
}

TEST(EnBitmap, CutsCellsAndShapesRegionsByTheKeyColour) {
    // Four 3 x 2 state pictures side by side; the last column of each is magenta-ish.
    QImage strip(12, 2, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0), qRgb(40, 0, 0)};
    // Cell n spans x from 3n to 3n+2: two columns of its colour and then a key column. Cell 0's
    // key column is off magenta by 7, 8 and 15 on red, green and blue.
    for (int cell = 0; cell < 4; ++cell)
        for (int y = 0; y < 2; ++y) {
            strip.setPixel(cell * 3, y, colours[cell]);
            strip.setPixel(cell * 3 + 1, y, colours[cell]);
            strip.setPixel(cell * 3 + 2, y, cell == 0 ? qRgb(0xF8, 0x08, 0xF0) : qRgb(255, 0, 255));
        }
    CBitmap original;
    original.Attach(ui::CreateBitmapFromImage(strip));
    CEnBitmap skin;
    // CopyImage copies the whole strip, so the skin's rectangle is the full 12 x 2.
    ASSERT_TRUE(skin.CopyImage(original));
    EXPECT_EQ(skin.GetRect(), CRect(0, 0, 12, 2));

    CBitmap cell;
    // Cells are counted from 1 in a grid 4 across and 1 down. Cell 2 therefore spans x 3 to 5,
    // which is painted colours[1].
    ASSERT_TRUE(skin.CopyCell(2, 1, 4, 1, cell));
    EXPECT_EQ(cell.GetBitmapDimension(), CSize(3, 2));
    EXPECT_EQ(ui::BitmapImage(cell)->pixel(0, 0), colours[1]);
    CBitmap none;
    // Cell 5 lies past the four cells, so nothing is copied.
    EXPECT_FALSE(skin.CopyCell(5, 1, 4, 1, none));

    CRgn region;
    // CreateRegion leaves out pixels near the key colour within the given tolerance. (0,0) has
    // colours[0], (2,0) is cell 0's near-magenta column, (5,1) is cell 1's magenta column, and
    // (4,1) has colours[1].
    region.Attach(skin.CreateRegion(RGB(255, 0, 255), 0x101010));
    EXPECT_TRUE(region.PtInRegion(0, 0));
    EXPECT_FALSE(region.PtInRegion(2, 0));  // within the tolerance of magenta
    EXPECT_FALSE(region.PtInRegion(5, 1));
    EXPECT_TRUE(region.PtInRegion(4, 1));

    Surface surface(24, 4, RGB(0, 0, 200));
    // Stretching 12 x 2 to 24 x 4 doubles each pixel both ways, and key-colour pixels are not
    // drawn.
    ASSERT_TRUE(skin.TransparentStretch(&surface.dc, CRect(0, 0, 24, 4), RGB(255, 0, 255)));
    EXPECT_EQ(surface.dc.GetPixel(0, 0), RGB(10, 0, 0));
    EXPECT_EQ(surface.dc.GetPixel(11, 3), RGB(0, 0, 200));  // the magenta column of cell 2
}

// ---- the dialog kit ---------------------------------------------------------------------------

constexpr int kBackdrop = 9005;

class Backdrop : public CBkDialogST {
public:
    Backdrop() : CBkDialogST(kBackdrop) {}
    // The way the main window does it: its own handler posts the caption press too.
    void OnLButtonDown(UINT flags, CPoint point) {
        // The click point is packed as two 16-bit words. The test expects one move of (10,15), so
        // this extra caption press and the base handler's own must not move the window twice.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        CBkDialogST::OnLButtonDown(flags, point);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Backdrop, CBkDialogST)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(BkDialogST, PaintsItsBitmapAndDragsByItsClientAreaOncePerPress) {
    // The template is registered under kBackdrop so that Create can build the dialog from it. It
    // is unregistered once the window is destroyed.
    ui::RegisterDialogTemplate({kBackdrop, "Backdrop", WS_POPUP, "MS Shell Dlg", 8, 100, 60, true, {}});
    Backdrop dialog;
    ASSERT_TRUE(dialog.Create(kBackdrop));
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(200, 10, 10));
    picture.setPixel(1, 0, qRgb(10, 200, 10));
    CBitmap bitmap;
    bitmap.Attach(ui::CreateBitmapFromImage(picture));
    // The dialog receives the raw handle, while bitmap keeps its CBitmap wrapper for the rest of
    // the test.
    ASSERT_TRUE(dialog.SetBitmap(static_cast<HBITMAP>(bitmap.m_hObject)));
    // Stretch mode scales the 2 x 1 picture over the whole client area, so the left part shows red
    // and the right part green.
    dialog.SetMode(CBkDialogST::BKDLGST_MODE_STRETCH);
    dialog.ShowWindow(SW_SHOW);
    ui::test::Activate(dialog);
    QImage shown = ui::test::Render(dialog);
    // A tolerance of 2 allows for rounding in the rendered, stretched pixels.
    EXPECT_TRUE(Near(ui::test::PixelAt(shown, 5, 30), RGB(200, 10, 10), 2));
    EXPECT_TRUE(Near(ui::test::PixelAt(shown, 95, 30), RGB(10, 200, 10), 2));

    QWidget* w = dialog.GetWidget();
    const QPoint start = w->pos();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    // Pending events, including the posted caption press, are handled before the move starts.
    ui::test::ProcessEvents();
    QTest::mouseMove(w, QPoint(60, 45));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(60, 45));
    // The press at (50,30) and the release at (60,45) differ by (10,15), which must be the
    // window's whole move.
    EXPECT_EQ(w->pos() - start, QPoint(10, 15));
    dialog.DestroyWindow();
    ui::UnregisterDialogTemplate(kBackdrop);
}

}  // namespace
