#include "platform/Ascii.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

namespace {

// The locales the build makes are the ones the locale tests take them for: the C library
// folds the letter I differently there, and writes numbers with a decimal comma. (Asked
// through toupper_l and tolower_l: GCC takes toupper's result for one without small letters,
// and tolower's for one without capitals, and folds comparisons of it accordingly.)
TEST(BuiltLocales, FoldTheLetterIOtherwiseThanTheCLocale) {
    for (const char* name : {test::kTurkish, test::kAzerbaijani}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(test::Loadable(name));
        test::ThreadLocale locale(name);
        const locale_t current = uselocale(static_cast<locale_t>(0));
        EXPECT_EQ(toupper_l('i', current), 'i');
        EXPECT_EQ(tolower_l('I', current), 'I');
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
}

// Only the 26 ASCII letters have a case, in every locale; the bytes of other characters (the
// dotted capital I and the dotless small i among them) are their own.
TEST(Ascii, FoldsAndComparesOnlyTheAsciiLetters) {
    const std::string dottedI = "\xC4\xB0";   // U+0130
    const std::string dotlessI = "\xC4\xB1";  // U+0131
    for (const char* name : test::kNameLocales) {
        SCOPED_TRACE(name);
        test::ThreadLocale locale(name);
        EXPECT_EQ(platform::ascii::Upper("Device Parameters " + dotlessI), "DEVICE PARAMETERS " + dotlessI);
        EXPECT_EQ(platform::ascii::Lower("FriendlyName " + dottedI), "friendlyname " + dottedI);
        EXPECT_TRUE(platform::ascii::EqualNoCase("PINVALUE", "PinValue"));
        EXPECT_FALSE(platform::ascii::EqualNoCase("P" + dottedI + "NVALUE", "pinvalue"));
        EXPECT_FALSE(platform::ascii::EqualNoCase("pinvalue", "pinvalu"));
        EXPECT_TRUE(platform::ascii::StartsWithNoCase("PCI\\VEN_8086", "pci\\"));
        EXPECT_FALSE(platform::ascii::StartsWithNoCase("PC", "pci"));
        EXPECT_TRUE(platform::ascii::EndsWithNoCase("NewPINVALUE", "pinvalue"));
        EXPECT_EQ(platform::ascii::FindNoCase("5PINVALUE=1", "pinvalue"), 1u);
        EXPECT_EQ(platform::ascii::FindNoCase("PINVALU", "pinvalue"), std::string::npos);
    }
}

}  // namespace
