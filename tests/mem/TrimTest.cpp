/*
 * Checks TrimLeft, TrimRight and Trim against one table. Each trims its argument in place and
 * returns a reference to that same string. Space, tab, CR, LF, backspace and vertical tab are
 * stripped from the ends; form feed and inner white space stay.
 */
#include <string>

#include <gtest/gtest.h>

#include "Src/Mem/Trim.h"

namespace {

TEST(Trim, Table)
{
    struct Case {
        std::string input, left, right, both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r\n\b\v", "", "", ""},
        {"  a \t b  ", "a \t b  ", "  a \t b", "a \t b"},
        {"\v\bx\r\n", "x\r\n", "\v\bx", "x"},
        {"\fa\f", "\fa\f", "\fa\f", "\fa\f"},  // form feed is not white space
        {" \f ", "\f ", " \f", "\f"},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::string left = c.input, right = c.input, both = c.input;
        // Comparing addresses proves that each function returns the string it was given, not a
        // copy.
        EXPECT_EQ(&TrimLeft(left), &left);
        EXPECT_EQ(&TrimRight(right), &right);
        EXPECT_EQ(&Trim(both), &both);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(both, c.both);
    }
}

}  // namespace
