// CBkDialogST: a dialog with a bitmap background that can be dragged by its client
// area. The background is drawn tiled, centred or stretched (SetMode); a left-button press
// anywhere on the client area moves the window with the mouse (EnableEasyMove, on by
// default); a size change repaints the background.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"

class CBkDialogST : public CDialog {
public:
    enum { BKDLGST_MODE_TILE = 0, BKDLGST_MODE_CENTER = 1, BKDLGST_MODE_STRETCH = 2 };

    explicit CBkDialogST(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // The background: a bitmap resource or a copy of a bitmap; FALSE when there is none.
    BOOL SetBitmap(UINT resourceId);
    BOOL SetBitmap(HBITMAP bitmap);
    void SetMode(int mode);
    void EnableEasyMove(BOOL enable = TRUE) { easyMove_ = enable; }

    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CBitmap background_;
    int mode_ = BKDLGST_MODE_TILE;
    BOOL easyMove_ = TRUE;
};
