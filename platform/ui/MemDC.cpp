/*
 * Builds an off-screen copy of a target rectangle and, on destruction, blits it back into the
 * target; a null target makes both constructor and destructor do nothing.
 */
#include "platform/ui/MemDC.h"

CMemDC::CMemDC(CDC* target, const CRect* rect) : target_(target) {
    if (!target_) return;
    if (rect)
        rect_ = *rect;
    else
        target_->GetClipBox(&rect_);
    CreateCompatibleDC(target_);
    bitmap_.CreateCompatibleBitmap(target_, rect_.Width(), rect_.Height());
    old_ = SelectObject(&bitmap_);
    SetWindowOrg(rect_.left, rect_.top);
}

CMemDC::~CMemDC() {
    if (!target_) return;
    target_->BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), this, rect_.left, rect_.top, SRCCOPY);
    SelectObject(old_);
}
