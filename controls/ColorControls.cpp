/*
 * Paints CColorStatic's window text with no background, in its own colour and, when chosen, its
 * own bold font, and answers CColorButton's reflected colour request with a solid brush of its
 * colour.
 */
#include "controls/ColorControls.h"

// ---- CColorStatic ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic()
{
    m_ownFont.CreateFont(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x31, "Microsoft Sans Serif");
}

void CColorStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    CFont* font = &m_ownFont;
    if (!m_useOwnFont) {
        CWnd* parent = GetParent();
        // With no parent the font stays null and the text is drawn in the context's current font.
        font = parent ? CFont::FromHandle(reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT))) : nullptr;
    }
    // The displaced font is kept so that it can be selected back after drawing.
    CFont* previous = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(m_textColor);
    dc.DrawText(GetWindowTextString(), &client, 0);
    if (previous)
        dc.SelectObject(previous);
}

// ---- CColorButton ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void CColorButton::SetColor(COLORREF colour)
{
    m_color = colour;
    // The old brush is released before the new one is made, so each colour change leaves one
    // brush.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(colour);
}

HBRUSH CColorButton::CtlColor(CDC* dc, UINT)
{
    if (dc)
        dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
