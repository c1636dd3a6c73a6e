// CButton: push buttons (owner-drawn ones call DrawItem with a DRAWITEMSTRUCT whose
// ODS_SELECTED bit is set while the button is held down), check boxes, radio buttons
// and group boxes, by style. A click reports BN_CLICKED to the parent (after an
// automatic check box or radio button has changed its check).
#pragma once

#include "platform/ui/Wnd.h"

class CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const;           // BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE
    void SetCheck(int check);       // no BN_CLICKED
    UINT GetState() const;          // BST_ check bits | BST_PUSHED | BST_FOCUS
    void SetState(BOOL highlight);  // shows the button pushed or not
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

    // Owner-drawn buttons (BS_OWNERDRAW) paint here.
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};
