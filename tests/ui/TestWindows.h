// Windows the window-layer tests share.
#pragma once

#include "platform/ui/Static.h"

// A control that paints its whole client area in one colour.
class SolidPanel : public CStatic {
public:
    explicit SolidPanel(COLORREF colour) : colour_(colour) {}
    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()

private:
    COLORREF colour_;
};
