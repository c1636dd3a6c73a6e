/*
 * Holds a number edit field's value, precision and canonical text. It formats with snprintf and
 * parses with strtod while the calling thread is switched to the C locale, and it filters typed
 * characters by the current text, the caret position and the precision.
 */
#include "controls/NumEditLogic.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Ctrl::detail {

namespace {

// Switches the calling thread to the "C" locale for its lifetime.
class CLocale {
public:
    CLocale() : m_previous(uselocale(Locale())) {}
    ~CLocale() { uselocale(m_previous); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t Locale()
    {
        // Created once and reused; when newlocale fails, uselocale(LC_GLOBAL_LOCALE) leaves the
        // thread on the global locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c != static_cast<locale_t>(0) ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

constexpr char32_t BACKSPACE = 0x08;

}  // namespace

void NumEditState::SetNumber(double value, int precision, bool allowNegative)
{
    m_value = value;
    m_precision = precision;
    m_allowNegative = allowNegative;
    m_text = FormatValue(m_value, m_precision);
}

const std::string& NumEditState::SetValue(double value)
{
    m_value = value;
    m_text = FormatValue(m_value, m_precision);
    return m_text;
}

const std::string& NumEditState::TakeWindowText(std::string_view windowText)
{
    return SetValue(ParseValue(windowText));
}

std::string NumEditState::FormatValue(double value, int precision)
{
    // "%.<precision>f"; a negative precision would make that format malformed.
    const int digits = precision > 0 ? precision : 0;
    const CLocale c;
    // A first call with no buffer measures the length; a negative result (an error) gives an empty
    // text.
    const int length = std::snprintf(nullptr, 0, "%.*f", digits, value);
    if (length <= 0)
        return std::string();
    // One extra byte holds the terminator that snprintf writes, and the resize drops it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", digits, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

double NumEditState::ParseValue(std::string_view text)
{
    // strtod needs a terminated string, which a string_view does not guarantee.
    const std::string terminated(text);
    const CLocale c;
    return std::strtod(terminated.c_str(), nullptr);
}

bool NumEditState::IsValidChar(char32_t ch, std::string_view text, std::size_t start) const
{
    // Control characters, backspace among them, always pass this first test.
    const bool admissible = ch < 0x20 || (ch >= '0' && ch <= '9') || (ch == '-' && m_allowNegative) ||
                            (ch == '.' && m_precision > 0);
    if (!admissible)
        return false;
    if (text.empty())
        return true;

    const std::size_t point = text.find('.');
    const bool hasPoint = point != std::string_view::npos;
    if (ch == '.' && (hasPoint || start == 0))
        return false;
    if (ch == '-' && (text.find('-') != std::string_view::npos || start != 0))
        return false;
    if (ch != BACKSPACE && hasPoint) {
        // Signed arithmetic: a pasted point with a precision of 0 or less must not wrap.
        const long long pointIndex = static_cast<long long>(point);
        const long long caret = static_cast<long long>(start);
        const long long fractionDigits = static_cast<long long>(text.size()) - pointIndex - 1;
        // Example: text "3.50", point at 1, precision 2. A caret at 4 exceeds 1 + 2 and is
        // refused; a caret at 2 lies inside a fraction that already has 2 digits and is refused
        // too; a caret at 1, before the point, passes.
        if (caret > pointIndex + m_precision)
            return false;
        if (caret > pointIndex && start < text.size() && fractionDigits >= m_precision)
            return false;
    }
    return true;
}

}  // namespace Ctrl::detail
