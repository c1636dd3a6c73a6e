// What the decimal number edit field (CNumEdit) knows apart from its window: the number, its
// fraction digits, whether a minus sign may be typed, the canonical text, the typed-character
// filter and the formatting. The field holds one NumEditState and asks it:
//
//     keyPress:   state.IsValidChar(ch, text(), selectionStartOrCaret) ? insert : beep
//     focus in:   setText(state.GetText())
//     focus out:  setText(state.TakeWindowText(text()))
//
// Numbers are printed and read the C library's way in the "C" locale, whatever locale the
// program runs in, so the point the filter accepts is always '.'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Ctrl::detail {

class NumEditState {
public:
    // Stores the three and formats the text (the window text is the caller's).
    void SetNumber(double value, int precision, bool allowNegative);
    // Stores the value and returns the formatted text, to be shown as the window text.
    const std::string& SetValue(double value);
    double GetValue() const { return m_value; }
    std::string GetText() const { return m_text; }
    int GetPrecision() const { return m_precision; }
    bool GetAllowNegative() const { return m_allowNegative; }

    // Focus leaves the field: the window text's leading number (0 when none) becomes the
    // value; returns the formatted text, to be shown as the window text.
    const std::string& TakeWindowText(std::string_view windowText);

    // Whether typing `ch` into `windowText` with the selection starting (or the caret
    // standing) at `selectionStart` keeps the text a well-formed number.
    bool IsValidChar(char32_t ch, std::string_view windowText, std::size_t selectionStart) const;

    // The value in fixed-point notation with `precision` fraction digits, rounded; no point
    // for a precision of 0 or less.
    static std::string FormatValue(double value, int precision);
    // The leading number of the text (leading white space skipped), 0 when there is none.
    static double ParseValue(std::string_view text);

private:
    double m_value = 0.0;
    int m_precision = 2;
    bool m_allowNegative = true;
    std::string m_text = "0.00";
};

}  // namespace Ctrl::detail
