// Coloured texts and buttons: CColorStatic paints its window text straight onto the
// parent's skin (no background) in a colour, and optionally a bold font, of its own;
// CColorButton answers its parent's colour request with a transparent text background and
// a solid brush of its colour.
//
//     CColorStatic m_state;                  DDX_Control(dx, 1279, m_state);
//     m_state.SetUseOwnFont(true);           // bold Microsoft Sans Serif, 14 px
//     m_state.SetTextColor(0x323232);        // both take effect at the next paint
//     m_state.SetWindowText("Connected");
//
// UI thread only.
#pragma once

#include "platform/ui/WindowLayer.h"

class CColorStatic : public CStatic {
public:
    CColorStatic();

    // Black until set.
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    // The own font instead of the font the parent reports (WM_GETFONT).
    void SetUseOwnFont(bool use) { m_useOwnFont = use; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_textColor = RGB(0, 0, 0);
    CFont m_ownFont;
    bool m_useOwnFont = false;
};

class CColorButton : public CButton {
public:
    // Replaces the brush (the previous one is released).
    void SetColor(COLORREF colour);

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
    COLORREF m_color = CLR_NONE;
};
