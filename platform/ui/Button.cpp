/*
 * Maps button operations onto the window's Qt button widget. Each method finds the widget through
 * ButtonOf, and does nothing or reports unchecked when the widget is not a QAbstractButton.
 */
#include "platform/ui/Button.h"

#include "platform/ui/GdiQt.h"
#include "platform/ui/WindowHost.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace {
QAbstractButton* ButtonOf(const CWnd* wnd) {
    return qobject_cast<QAbstractButton*>(wnd->GetWidget());
}
}  // namespace

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("BUTTON", caption, style, rect, parent, id);
}

int CButton::GetCheck() const {
    QAbstractButton* b = ButtonOf(this);
    if (!b) return BST_UNCHECKED;
    // Only a check box can show the third state.
    if (auto* box = qobject_cast<QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    QAbstractButton* b = ButtonOf(this);
    if (!b) return;
    // Tri-state is switched on here, so a check box not created tri-state can still show the third
    // state.
    if (auto* box = qobject_cast<QCheckBox*>(b); box && check == BST_INDETERMINATE) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Buttons that are not checkable, such as push buttons, ignore the check.
    if (b->isCheckable()) b->setChecked(check == BST_CHECKED);
}

UINT CButton::GetState() const {
    QAbstractButton* b = ButtonOf(this);
    if (!b) return 0;
    UINT state = static_cast<UINT>(GetCheck());
    if (b->isDown()) state |= BST_PUSHED;
    if (b->hasFocus()) state |= BST_FOCUS;
    return state;
}

void CButton::SetState(BOOL highlight) {
    if (QAbstractButton* b = ButtonOf(this)) b->setDown(highlight);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    // Only the low 16 button-style bits are replaced and the window-style bits above them are
    // kept, so 0x50010003 given style 2 becomes 0x50010002.
    ModifyStyle(0xFFFF, style & 0xFFFF);
    if (redraw) Invalidate();
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
