/*
 * Routes SolidPanel's paint message to OnPaint, which fills its client rectangle with its colour.
 */
#include "tests/ui/TestWindows.h"

#include "platform/ui/DC.h"

BEGIN_MESSAGE_MAP(SolidPanel, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void SolidPanel::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, colour_);
}
