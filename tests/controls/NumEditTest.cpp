#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "controls/NumEditLogic.h"
#include "tests/support/Locales.h"

namespace {

using Ctrl::detail::NumEditState;

constexpr char32_t BACKSPACE = 0x08;
constexpr char32_t CTRL_C = 0x03;

struct CharCase {
    int precision;
    bool allowNegative;
    const char* text;
    std::size_t caret;
    char32_t ch;
    bool accepted;
};

TEST(NumEdit, AcceptedAndRefusedCharacters)
{
    const CharCase cases[] = {
        // Admissible characters.
        {2, true, "", 0, '7', true},
        {2, true, "", 0, '.', true},  // an empty field takes a point
        {2, true, "", 0, '-', true},
        {2, false, "", 0, '-', false},
        {0, true, "", 0, '.', false},
        {-1, true, "", 0, '.', false},
        {2, true, "", 0, 'a', false},
        {2, true, "", 0, ' ', false},
        {2, true, "", 0, ',', false},
        {2, true, "", 0, U'\u00e9', false},
        {2, true, "", 0, CTRL_C, true},
        // The point.
        {2, true, "12", 2, '.', true},
        {2, true, "12", 1, '.', true},
        {2, true, "12", 0, '.', false},  // not at the very beginning
        {2, true, "1.2", 3, '.', false},
        {0, true, "12", 2, '.', false},
        // The minus sign.
        {2, true, "12", 0, '-', true},
        {2, true, "12", 1, '-', false},
        {2, true, "-12", 0, '-', false},
        {2, false, "12", 0, '-', false},
        // Fraction digits.
        {2, true, "1.25", 4, '3', false},  // a third fraction digit at the end
        {2, true, "1.25", 2, '3', false},  // a third fraction digit inside
        {2, true, "1.25", 1, '3', true},   // integer digits are unlimited
        {2, true, "1.25", 0, '3', true},
        {2, true, "1.2", 3, '3', true},
        {2, true, "1.2", 2, '3', true},
        {2, true, "1.", 2, '3', true},
        {3, true, "1.25", 4, '3', true},
        {2, true, "1.25", 4, BACKSPACE, true},
        {2, true, "1.25", 2, BACKSPACE, true},
        {2, true, "1.25", 4, CTRL_C, false},  // beyond the allowed fraction digits
        {2, true, "1.2", 3, CTRL_C, true},
        {2, true, "12345.6", 7, '7', true},
        // A point pasted into a field without fraction digits.
        {0, true, "1.5", 3, '7', false},
        {0, true, "1.5", 0, '7', true},
    };
    for (const CharCase& c : cases) {
        NumEditState state;
        state.SetNumber(0.0, c.precision, c.allowNegative);
        EXPECT_EQ(state.IsValidChar(c.ch, c.text, c.caret), c.accepted)
            << "precision " << c.precision << " negative " << c.allowNegative << " text '" << c.text << "' caret "
            << c.caret << " char " << static_cast<unsigned>(c.ch);
    }
}

// Numbers are printed and read with a point in each locale, also where the C library's
// decimal sign is a comma (Turkish, Azerbaijani).
class NumEditInEachLocale : public test::InEachLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, NumEditInEachLocale, test::EachLocale(), test::LocaleTestName);

TEST_P(NumEditInEachLocale, FormatsWithTheFractionDigits)
{
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {3.14159, 2, "3.14"},
        {3.14159, 0, "3"},
        {2.675, 1, "2.7"},
        {-1.5, 3, "-1.500"},
        {0.0, 2, "0.00"},
        {1e6, 2, "1000000.00"},
        {-0.004, 2, "-0.00"},
        {7.25, -1, "7"},  // a negative precision prints no point
        {123456789.0, 4, "123456789.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumEditState::FormatValue(c.value, c.precision), c.text) << c.value << " / " << c.precision;
}

TEST_P(NumEditInEachLocale, LeavingTheFieldReadsTheLeadingNumber)
{
    struct Case {
        const char* windowText;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", 0.0, "0.00"},
        {"3.14159", 3.14159, "3.14"},
        {"", 0.0, "0.00"},
        {"-12.5", -12.5, "-12.50"},
        {"  42abc", 42.0, "42.00"},
        {".5", 0.5, "0.50"},
        {"1-2", 1.0, "1.00"},
        {"1,5", 1.0, "1.00"},  // a comma is no decimal sign, whatever the locale
    };
    for (const Case& c : cases) {
        NumEditState state;
        EXPECT_EQ(state.TakeWindowText(c.windowText), c.shown) << c.windowText;
        EXPECT_DOUBLE_EQ(state.GetValue(), c.value) << c.windowText;
        EXPECT_EQ(state.GetText(), c.shown) << c.windowText;
    }
}

TEST(NumEdit, NumberAndTextKeepTogether)
{
    NumEditState state;
    EXPECT_EQ(state.GetText(), "0.00");
    EXPECT_EQ(state.GetPrecision(), 2);
    EXPECT_TRUE(state.GetAllowNegative());

    state.SetNumber(2.5, 3, false);
    EXPECT_EQ(state.GetText(), "2.500");
    EXPECT_FALSE(state.GetAllowNegative());
    EXPECT_EQ(state.SetValue(9.87654), "9.877");
    EXPECT_DOUBLE_EQ(state.GetValue(), 9.87654);
}

}  // namespace
