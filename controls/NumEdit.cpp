/*
 * Wraps an MFC edit control around a NumEditState. Typed characters are filtered by the state, and
 * the reflected focus notifications switch the window text between the canonical text and the
 * parsed result of what was typed.
 */
#include "controls/NumEdit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_RBUTTONDOWN()
    ON_CONTROL_REFLECT(EN_SETFOCUS, &CNumEdit::OnSetFocusReflect)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, &CNumEdit::OnKillFocusReflect)
END_MESSAGE_MAP()

void CNumEdit::SetNumber(double value, int precision, bool allowNegative)
{
    m_state.SetNumber(value, precision, allowNegative);
}

void CNumEdit::ShowNumber(double value, int precision, bool allowNegative)
{
    SetNumber(value, precision, allowNegative);
    SetFocus();
}

void CNumEdit::SetValue(double value)
{
    SetWindowText(m_state.SetValue(value));
}

bool CNumEdit::IsValidChar(UINT ch) const
{
    int start = 0, end = 0;
    // GetSel reports the selection start, which is the caret when nothing is selected; a negative
    // start is clamped to 0.
    GetSel(start, end);
    return m_state.IsValidChar(static_cast<char32_t>(ch), GetWindowTextString(),
                               static_cast<std::size_t>(std::max(start, 0)));
}

void CNumEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (IsValidChar(ch))
        CEdit::OnChar(ch, repeat, flags);
    else
        MessageBeep(0);
}

// A right-button press does nothing (no context menu).
void CNumEdit::OnRButtonDown(UINT, CPoint) {}

void CNumEdit::OnSetFocusReflect()
{
    SetWindowText(m_state.GetText());
}

void CNumEdit::OnKillFocusReflect()
{
    // Whatever was typed is parsed, stored as the value and replaced by its formatted text.
    SetWindowText(m_state.TakeWindowText(GetWindowTextString()));
}
