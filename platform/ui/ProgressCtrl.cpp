/*
 * Maps CProgressCtrl onto the QProgressBar behind a window of class "msctls_progress32". Every
 * call does nothing and returns 0 when the window has no such bar. Positions are kept inside the
 * bar's range, and the step lives in this object rather than in the bar.
 */
#include "platform/ui/ProgressCtrl.h"

#include <QProgressBar>

namespace {
QProgressBar* BarOf(const CWnd* wnd) {
    return qobject_cast<QProgressBar*>(wnd->GetWidget());
}
}  // namespace

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("msctls_progress32", "", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (QProgressBar* b = BarOf(this)) {
        int value = b->value();
        // Reversed bounds are accepted: (100, 0) sets the range 0 to 100; the current value is
        // then clamped into the new range.
        b->setRange(std::min(lower, upper), std::max(lower, upper));
        b->setValue(std::clamp(value, b->minimum(), b->maximum()));
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = upper = 0;
    if (QProgressBar* b = BarOf(this)) {
        lower = b->minimum();
        upper = b->maximum();
    }
}

int CProgressCtrl::GetPos() const {
    QProgressBar* b = BarOf(this);
    // A value below the minimum, as a bar not yet given a value reports, counts as the minimum.
    return b ? std::max(b->value(), b->minimum()) : 0;
}

int CProgressCtrl::SetPos(int pos) {
    QProgressBar* b = BarOf(this);
    if (!b) return 0;
    // Read before the change, so the caller gets the position the bar had.
    int previous = GetPos();
    b->setValue(std::clamp(pos, b->minimum(), b->maximum()));
    return previous;
}

int CProgressCtrl::OffsetPos(int delta) {
    // Goes through SetPos, so the new position is clamped and the previous one is returned.
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step) {
    int previous = step_;
    step_ = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    QProgressBar* b = BarOf(this);
    if (!b) return 0;
    int previous = GetPos();
    int next = previous + step_;
    // Past the end the bar starts again from the beginning.
    if (next > b->maximum()) next = b->minimum() + (next - b->maximum());
    b->setValue(std::clamp(next, b->minimum(), b->maximum()));
    return previous;
}
