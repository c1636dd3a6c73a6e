/*
 * Draws a push button from a skin image and turns mouse input into a click for the parent. The
 * mouse handlers record hover and press in m_hover and m_down, and each change calls Repaint,
 * which paints at once. OnPaint then picks a layout from the m_mode bits. In shaped mode the state
 * picture also sets the window region, and Inside tests the pointer against that region. The mouse
 * is captured from the moment the pointer enters, so the button still sees the pointer leave and
 * the button come up elsewhere. Each skin change zeroes m_shapedState so the next paint builds the
 * shape again.
 */
#include "controls/SkinButton.h"


BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

bool CSkinButton::LoadSkin(LPCSTR path)
{
    // Zero matches no state picture, so the next PaintShaped rebuilds the window region from the
    // new skin instead of keeping the old shape.
    m_shapedState = 0;
    return m_skin.LoadImage(path) != FALSE;
}

bool CSkinButton::LoadSkin(UINT bitmapId)
{
    // Same reset as the path overload: a new picture needs a new shape.
    m_shapedState = 0;
    return m_skin.LoadImage(bitmapId) != FALSE;
}

HBITMAP CSkinButton::SetSkin(HBITMAP bitmap)
{
    m_shapedState = 0;
    // The old handle is taken out of m_skin before the copy goes in, so the copy cannot replace it
    // inside the object; the handle goes back to the caller.
    auto previous = static_cast<HBITMAP>(m_skin.Detach());
    m_skin.CopyImage(bitmap);
    return previous;
}

void CSkinButton::OnPaint()
{
    CPaintDC dc(this);
    // Focus and enabled state are read fresh on every paint rather than tracked through messages.
    m_focused = GetFocus() == this;
    m_enabled = (GetStyle() & WS_DISABLED) == 0;
    // With neither bit set nothing is drawn, and OnEraseBkgnd does not erase either.
    if (m_mode & SHAPED)
        PaintShaped(dc);
    else if (m_mode & FRAME)
        PaintFramed(dc);
}

void CSkinButton::PaintShaped(CPaintDC& dc)
{
    // Picks picture 1 to 4: disabled 4, pressed with the pointer over the button 3, hover 2,
    // otherwise 1. A press dragged off the button (m_down true, m_hover false) shows picture 1,
    // the same as a button that is not pressed.
    const int state = !m_enabled ? 4 : (m_hover && m_down) ? 3 : m_hover ? 2 : 1;
    CEnBitmap cell;
    // Cuts cell `state` out of a grid of four cells across and one down; if the cut fails, nothing
    // is painted.
    if (!m_skin.CopyCell(state, 1, 4, 1, cell))
        return;
    // The shape follows the state picture; it is set again only when the picture changes.
    if (state != m_shapedState) {
        // The region keeps the pixels whose colour lies outside KEY_TOLERANCE of KEY_COLOUR on
        // each channel.
        HRGN shape = cell.CreateRegion(KEY_COLOUR, KEY_TOLERANCE);
        SetWindowRgn(shape, TRUE);
        ::DeleteObject(shape);
        m_shapedState = state;
    }
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies the current region into clip. When the window has no region, the picture
    // is drawn unclipped.
    const bool shaped = GetWindowRgn(clip) != RGN_ERROR;
    if (shaped)
        dc.SelectClipRgn(&clip);
    const CRect area = cell.GetRect();
    cell.Draw(&dc, &area);
    if (shaped)
        dc.SelectClipRgn(nullptr);
    // The shaped layout always writes its caption in black; m_textColor is used only by the frame
    // layout.
    DrawCaption(dc, area, RGB(0, 0, 0));
}

void CSkinButton::PaintFramed(CPaintDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CRect skin = m_skin.GetRect();
    // The skin is centred vertically, and the same offset is used on the left, so both margins
    // match. Example: client height 24 and skin height 16 give offset 4, so the skin sits at
    // (4,4)-(20,20) and the caption area starts at x = 20.
    const int offset = (client.Height() - skin.Height()) / 2;
    skin.OffsetRect(offset, offset);
    CRect caption = client;
    caption.left = skin.right;
    CRect frame = client;
    // The frame is drawn one pixel inside the client edge.
    frame.DeflateRect(1, 1);

    // What the parent shows under the button stays under it: the window layer draws a child
    // over its parent's pixels, so the parent need not be repainted first.
    if (m_enabled && m_hover) {
        // While pressed, the dark colour goes top-left and the light colour bottom-right, so the
        // frame looks sunk in; while hovering it looks raised.
        if (m_down)
            dc.Draw3dRect(&frame, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else
            dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    }
    // The target rectangle has the image's own size, so the skin is drawn unscaled and KEY_COLOUR
    // pixels are left out.
    m_skin.TransparentStretch(&dc, &skin, KEY_COLOUR);
    DrawCaption(dc, caption, m_textColor);
}

void CSkinButton::DrawCaption(CDC& dc, const CRect& area, COLORREF colour)
{
    std::string text;
    // The caption is the string resource with the control's id; if there is no such string, no
    // text is drawn.
    if (!ui::LoadStringResource(GetDlgCtrlID(), text))
        return;
    CWnd* parent = GetParent();
    CFont* font = parent ? parent->GetFont() : nullptr;
    // The parent's font is selected only when there is one, and the earlier font is put back after
    // drawing.
    CFont* previous = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    CRect box = area;
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (previous)
        dc.SelectObject(previous);
}

BOOL CSkinButton::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased stops flicker; the paint methods draw over the area
    // themselves.
    return TRUE;
}

bool CSkinButton::Inside(CPoint point) const
{
    // In shaped mode only pixels inside the window region count, so points in cut-away corners do
    // not hover.
    if (m_mode & SHAPED) {
        CRgn shape;
        shape.CreateRectRgn(0, 0, 0, 0);
        return GetWindowRgn(shape) != RGN_ERROR && shape.PtInRegion(point);
    }
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}

void CSkinButton::Repaint()
{
    // UpdateWindow paints before returning, so the new state shows even while the message queue is
    // busy.
    Invalidate(TRUE);
    UpdateWindow();
}

void CSkinButton::OnMouseMove(UINT, CPoint point)
{
    // Capture is taken on entry so moves keep arriving after the pointer leaves. That is how the
    // leave branch ever runs.
    if (Inside(point)) {
        if (m_mode & SHAPED)
            ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCEA(CURSOR_ID)));
        if (!m_hover) {
            m_hover = true;
            Repaint();
            SetCapture();
        }
    } else if (m_hover) {
        m_hover = false;
        Repaint();
        // While the button is pressed, capture is kept past the edge, so OnLButtonUp still arrives
        // when the release happens outside.
        if (!m_down)
            ReleaseCapture();
    }
}

void CSkinButton::OnLButtonDown(UINT, CPoint)
{
    // The press forces hover on, so a press with no earlier move still counts as over the button.
    m_down = true;
    m_hover = true;
    Repaint();
    SetFocus();
}

void CSkinButton::OnLButtonUp(UINT, CPoint)
{
    // Capture ends on every release, whatever the outcome.
    ReleaseCapture();
    m_down = false;
    // Released off the button: the pressed look is cleared and no click is reported.
    if (!m_hover) {
        Repaint();
        return;
    }
    // Hover is cleared after a click, so the normal picture shows until the next move re-enters.
    m_hover = false;
    Repaint();
    // The notification code in the high word is 0, which is BN_CLICKED; lParam carries this
    // window's handle, as a standard button's click does.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

// A double click, and the focus coming and going, change nothing.
void CSkinButton::OnLButtonDblClk(UINT, CPoint) {}
void CSkinButton::OnSetFocus(CWnd*) {}
void CSkinButton::OnKillFocus(CWnd*) {}
