// CMemDC: an off-screen context over a target context and a rectangle (the target's clip
// box by default). Its bitmap has the rectangle's size and its window origin is the
// rectangle's top-left corner, so it is drawn on in the target's coordinates; the
// target's pixels are not copied in first. Destroying it copies its contents back into
// the target at the rectangle.
#pragma once

#include "platform/ui/DC.h"

class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* target, const CRect* rect = nullptr);
    ~CMemDC() override;
    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

private:
    CDC* target_;
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
    CRect rect_;
};
