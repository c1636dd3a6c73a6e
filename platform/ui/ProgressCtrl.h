// CProgressCtrl: a progress bar with a range (0 to 100 at first), a position and a step.
#pragma once

#include "platform/ui/Wnd.h"

class CProgressCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int pos);          // the previous position
    int OffsetPos(int delta);     // the previous position
    int SetStep(int step);        // the previous step
    int StepIt();                 // the previous position

private:
    int step_ = 10;
};
