/*
 * Draws a bitmap background for a dialog and lets a press on the client area drag the window.
 * Either SetBitmap stores the bitmap in background_, and OnEraseBkgnd paints it according to
 * mode_. Each setter and each size change invalidates the window, so the next erase repaints it.
 */
#include "platform/ui/BkDialogST.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"

BEGIN_MESSAGE_MAP(CBkDialogST, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CBkDialogST::SetBitmap(UINT resourceId) {
    CBitmap loaded;
    if (!loaded.LoadBitmap(resourceId)) return FALSE;
    // Detach hands the handle from the local object over to background_.
    background_.Attach(loaded.Detach());
    Invalidate();
    return TRUE;
}

BOOL CBkDialogST::SetBitmap(HBITMAP bitmap) {
    QImage* image = ui::BitmapImage(bitmap);
    if (!image) return FALSE;
    // A deep copy of the image, so later changes to the caller's bitmap do not show here.
    background_.Attach(ui::CreateBitmapFromImage(image->copy()));
    Invalidate();
    return TRUE;
}

void CBkDialogST::SetMode(int mode) {
    mode_ = mode;
    Invalidate();
}

BOOL CBkDialogST::OnEraseBkgnd(CDC* dc) {
    BITMAP info{};
    // With no DC, no bitmap or no readable size, the dialog's own erase runs instead.
    if (!dc || !background_.m_hObject || !background_.GetBitmap(&info)) return CDialog::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&background_);
    const int w = info.bmWidth, h = info.bmHeight;
    switch (mode_) {
        case BKDLGST_MODE_STRETCH:
            dc->SetStretchBltMode(HALFTONE);
            dc->StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, w, h, SRCCOPY);
            break;
        case BKDLGST_MODE_CENTER:
            // Centred: a client width of 300 and a bitmap width of 128 give x 86; a larger bitmap
            // gets a negative offset and is cropped on both sides.
            dc->BitBlt((client.Width() - w) / 2, (client.Height() - h) / 2, w, h, &memory, 0, 0, SRCCOPY);
            break;
        default:
            // Tiled from the top-left corner: a 300x200 client with a 128x128 bitmap draws at x 0,
            // 128, 256 and y 0, 128, which makes six copies.
            for (int y = 0; y < client.Height(); y += h)
                for (int x = 0; x < client.Width(); x += w) dc->BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
            break;
    }
    memory.SelectObject(old);
    return TRUE;
}

void CBkDialogST::OnLButtonDown(UINT flags, CPoint point) {
    // The press is posted again as a press on the caption, so the window moves as if dragged by
    // its title bar; each coordinate keeps only its low 16 bits.
    if (easyMove_) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    CDialog::OnLButtonDown(flags, point);
}

void CBkDialogST::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Invalidate();
}
