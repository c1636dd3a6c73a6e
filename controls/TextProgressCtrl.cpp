/*
 * A progress bar that keeps its position and step in its own members and paints itself; only the
 * range is still read from the common control. SetPos, OffsetPos and StepIt all go through SetPos.
 * SetPos repaints only when the bar's pixel width (from BarWidth) or the window text differs from
 * m_lastBarWidth and m_lastText. OnSize resets the remembered width so that the first SetPos after
 * a resize repaints. OnPaint fills the two parts and then draws the text twice, each time clipped
 * to one part, so letters change colour where they cross the bar's edge.
 */
#include "controls/TextProgressCtrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(TextProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

TextProgressCtrl::TextProgressCtrl()
    : m_barColour(GetSysColor(COLOR_HIGHLIGHT)),
      m_backgroundColour(GetSysColor(COLOR_MENU)),
      m_textOnBackground(GetSysColor(COLOR_HIGHLIGHT)),
      m_textOnBar(GetSysColor(COLOR_WINDOW))
{
}

int TextProgressCtrl::BarWidth(int clientWidth) const
{
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    // An empty or inverted range draws no bar and avoids a division by zero.
    if (upper <= lower)
        return 0;
    // Within the range the bar's width is the position's fraction of the client width; a
    // position outside it fills nothing or everything.
    const double fraction = (static_cast<double>(m_position) - lower) / (static_cast<double>(upper) - lower);
    return static_cast<int>(clientWidth * std::clamp(fraction, 0.0, 1.0));
}

int TextProgressCtrl::SetPos(int position)
{
    // Without a window the position is left unchanged.
    if (!m_hWnd)
        return -1;
    const int previous = m_position;
    m_position = position;
    CRect client;
    GetClientRect(&client);
    const int width = BarWidth(client.Width());
    const std::string text = GetWindowTextString();
    // Many positions can share one pixel width. With range 0..1000 on 100 pixels, positions 500 to
    // 509 all give 50, so only the first of them repaints.
    if (width != m_lastBarWidth || text != m_lastText) {
        m_lastBarWidth = width;
        m_lastText = text;
        // RDW_UPDATENOW paints before SetPos returns, so progress shows even inside a long loop
        // that pumps no messages.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return previous;
}

int TextProgressCtrl::OffsetPos(int delta)
{
    // The position is not held to the range; BarWidth clamps only what is drawn.
    return SetPos(m_position + delta);
}

int TextProgressCtrl::SetStep(int step)
{
    const int previous = m_step;
    // The step is stored only; StepIt adds it to the position.
    m_step = step;
    return previous;
}

int TextProgressCtrl::StepIt()
{
    return SetPos(m_position + m_step);
}

void TextProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    // Without a valid range nothing is painted at all.
    if (lower >= upper)
        return;
    CRect client;
    GetClientRect(&client);
    CRect done = client;
    done.right = client.left + BarWidth(client.Width());
    CRect rest = client;
    rest.left = done.right;
    dc.FillSolidRect(&done, m_barColour);
    dc.FillSolidRect(&rest, m_backgroundColour);

    const std::string text = GetWindowTextString();
    if (text.empty())
        return;
    CFont font;
    // The font height is the client height less 8, with every other field zero: a 24-pixel bar
    // gets 16-pixel text in the default face.
    font.CreateFont(client.Height() - 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // Each pass draws the whole text centred on the full client area, clipped to one part, in that
    // part's contrasting colour.
    const std::pair<const CRect*, COLORREF> parts[] = {{&done, m_textOnBar}, {&rest, m_textOnBackground}};
    for (const auto& [part, colour] : parts) {
        CRgn clip;
        clip.CreateRectRgnIndirect(part);
        dc.SelectClipRgn(&clip);
        dc.SetTextColor(colour);
        CRect box = client;
        dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The clip region is cleared and the font restored before the paint DC goes away.
    dc.SelectClipRgn(nullptr);
    dc.SelectObject(previous);
}

BOOL TextProgressCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void TextProgressCtrl::OnSize(UINT type, int cx, int cy)
{
    CProgressCtrl::OnSize(type, cx, cy);
    // A width of -1 never matches a real one, which is 0 or more, so the next SetPos repaints at
    // the new size.
    m_lastBarWidth = -1;
}
