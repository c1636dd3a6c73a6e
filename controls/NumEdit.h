// CNumEdit: an edit field for one decimal number with a fixed number of fraction digits.
// Typed characters that would not keep the text a well-formed number are refused with a
// beep; when the field gains the focus it shows the number's canonical text, and when it
// loses the focus it takes the leading number of what was typed (0 when none) and shows it
// canonically. The rules are Ctrl::detail::NumEditState's.
//
//     CNumEdit m_rate;                     DDX_Control(dx, 1302, m_rate);
//     m_rate.ShowNumber(3.5, 2, false);    // "3.50", focused; no minus sign
//     double rate = m_rate.GetValue();
//
// UI thread only.
#pragma once

#include "controls/NumEditLogic.h"
#include "platform/ui/WindowLayer.h"

#include <string>

class CNumEdit : public CEdit {
public:
    // Stores the number and its form; the window text is left as it is.
    void SetNumber(double value, int precision, bool allowNegative);
    // SetNumber, then takes the focus, which shows the text.
    void ShowNumber(double value, int precision, bool allowNegative);
    // Stores the value and shows its text.
    void SetValue(double value);
    double GetValue() const { return m_state.GetValue(); }
    std::string GetText() const { return m_state.GetText(); }

protected:
    // Whether typing `ch` where the selection starts keeps the window text a number.
    bool IsValidChar(UINT ch) const;
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSetFocusReflect();
    void OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()

private:
    Ctrl::detail::NumEditState m_state;
};
