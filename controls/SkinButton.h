// CSkinButton: a push button painted from one skin bitmap of four equal state pictures side
// by side (normal, hover, pressed, disabled). The window takes the shape of the current
// picture's pixels that are not magenta; the caption is the string-table entry of the
// control's id. A click is reported (WM_COMMAND to the parent) when the left button goes
// up over the button it went down on; dragging off before releasing cancels it.
//
//     CSkinButton m_skinned;               DDX_Control(dx, 1300, m_skinned);
//     m_skinned.LoadSkin("skin.png");      // or a bitmap resource id
//
// A second layout, the whole skin at the left with the caption beside it and a 3D frame
// while hovered or pressed, is selected by a mode bit that nothing sets.
//
// UI thread only.
#pragma once

#include "platform/ui/WindowLayer.h"

class CSkinButton : public CButton {
public:
    // Transparent key of the skin and its tolerance per channel.
    static constexpr COLORREF KEY_COLOUR = RGB(255, 0, 255);
    static constexpr COLORREF KEY_TOLERANCE = 0x101010;
    // The cursor shown over the shaped button.
    static constexpr UINT CURSOR_ID = 223;

    bool LoadSkin(LPCSTR path);
    bool LoadSkin(UINT bitmapId);
    // Makes the skin a copy of `bitmap`; returns the previous skin's handle, which the caller
    // now owns.
    HBITMAP SetSkin(HBITMAP bitmap);
    // The caption colour of the frame layout.
    void SetTextColor(COLORREF colour) { m_textColor = colour; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnSetFocus(CWnd* oldFocus);
    void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    enum Mode : unsigned { FRAME = 0x1, SHAPED = 0x2 };

    void PaintShaped(CPaintDC& dc);
    void PaintFramed(CPaintDC& dc);
    void DrawCaption(CDC& dc, const CRect& area, COLORREF colour);
    bool Inside(CPoint point) const;
    void Repaint();

    COLORREF m_textColor = RGB(0, 0, 0);
    CEnBitmap m_skin;
    bool m_hover = false;
    bool m_down = false;
    bool m_focused = false;
    bool m_enabled = false;
    unsigned m_mode = SHAPED;
    int m_shapedState = 0;  // the state picture the window is shaped to (0: none yet)
};
