#pragma once

// The locales whose letter case is not ASCII's, made by the build (tests/CMakeLists.txt runs
// localedef into TALLINOR_LOCALE_DIR), so that the tests need no locale configured on the
// machine. In Turkish and Azerbaijani the C library's tolower('I') is 'I' and toupper('i')
// is 'i', and the decimal sign is a comma.
//
// A test sets one for its own thread: the code it calls then meets it wherever it asks the
// C library on that thread, as the program meets the locale Qt takes from the environment.
// A locale that cannot be loaded fails the test; it is the build's to make.
//
//     for (const char* name : test::kNameLocales) {
//         SCOPED_TRACE(name);
//         test::ThreadLocale locale(name);
//         ...
//     }
//
// or, for a whole test in each: TEST_P on a fixture derived from test::InEachLocale, with
// INSTANTIATE_TEST_SUITE_P(Locales, Fixture, test::EachLocale(), test::LocaleTestName).

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifndef TALLINOR_LOCALE_DIR
#error "TALLINOR_LOCALE_DIR names the folder of the locales the build makes"
#endif

namespace test {

inline constexpr const char* kTurkish = "tr_TR.UTF-8";
inline constexpr const char* kAzerbaijani = "az_AZ.UTF-8";
// The C locale and the two whose letter case differs from it.
inline constexpr const char* kNameLocales[] = {"C", kTurkish, kAzerbaijani};

namespace detail {

// glibc looks for locales in the folders LOCPATH names, the build's first, then in its own
// folder (the locale archive is not read while LOCPATH is set). Set while the process starts,
// before any thread might read the environment.
inline const bool kLocalePathSet = [] {
    std::string path = TALLINOR_LOCALE_DIR;
    const char* before = std::getenv("LOCPATH");
    if (before != nullptr && *before != '\0' && path != before)
        path += std::string(":") + before;
    return setenv("LOCPATH", path.c_str(), 1) == 0;
}();

}  // namespace detail

// Whether the named locale loads, with the reason when it does not.
inline ::testing::AssertionResult Loadable(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return ::testing::AssertionFailure()
               << "the locale " << name << " could not be loaded from " << TALLINOR_LOCALE_DIR
               << (detail::kLocalePathSet ? "" : " (LOCPATH could not be set)")
               << "; the build makes it there with localedef, from Debian's locales package";
    freelocale(locale);
    return ::testing::AssertionSuccess();
}

// The calling thread's locale for the object's life; a locale that cannot be loaded fails
// the test and leaves the thread's locale as it was.
class ThreadLocale {
public:
    explicit ThreadLocale(const char* name) : m_locale(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))
    {
        if (m_locale == static_cast<locale_t>(0)) {
            ADD_FAILURE() << Loadable(name).message();
            return;
        }
        m_previous = uselocale(m_locale);
    }
    ~ThreadLocale()
    {
        if (m_locale == static_cast<locale_t>(0))
            return;
        uselocale(m_previous);
        freelocale(m_locale);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

// A fixture whose tests run once in each of kNameLocales, set for the test's thread.
class InEachLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { m_locale.emplace(GetParam()); }
    void TearDown() override { m_locale.reset(); }

private:
    std::optional<ThreadLocale> m_locale;
};

inline auto EachLocale() { return ::testing::ValuesIn(kNameLocales); }

// "C", "tr_TR", "az_AZ": the locale's name up to its character set.
inline std::string LocaleTestName(const ::testing::TestParamInfo<const char*>& info)
{
    const std::string name = info.param;
    return name.substr(0, name.find('.'));
}

}  // namespace test
