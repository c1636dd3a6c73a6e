// TextProgressCtrl: a progress bar that keeps its own position and paints itself: the done
// part in the bar colour, the rest in the background colour, and its window text, when it
// has one, centred across both in colours inverted at the bar's edge.
//
//     TextProgressCtrl m_progress;         DDX_Control(dx, 1301, m_progress);
//     m_progress.SetRange32(0, 200);
//     m_progress.SetWindowText("Scanning");
//     m_progress.SetPos(50);               // repaints when the bar or the text changed
//
// UI thread only.
#pragma once

#include "platform/ui/WindowLayer.h"

#include <string>

class TextProgressCtrl : public CProgressCtrl {
public:
    TextProgressCtrl();

    // The previous position, or -1 without a window. Repaints at once when the filled width
    // in pixels or the text changed since the last repaint.
    int SetPos(int position);
    int GetPos() const { return m_position; }
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The filled width for the position: 0 for an empty range, the whole width at or past
    // the upper bound.
    int BarWidth(int clientWidth) const;

    int m_position = 0;
    int m_step = 1;
    std::string m_lastText;
    int m_lastBarWidth = -1;
    COLORREF m_barColour;
    COLORREF m_backgroundColour;
    COLORREF m_textOnBackground;
    COLORREF m_textOnBar;
};
