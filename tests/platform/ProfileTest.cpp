#include "platform/Kernel.h"
#include "platform/Profile.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tallinor-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "Tallinor.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Write(const std::string& content) {
        std::ofstream(file_, std::ios::binary) << content;
    }
    std::string Content() {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key, const char* def, DWORD size = 64) {
        std::string buffer(size + 1, '\x7F');
        const DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file_.c_str());
        EXPECT_EQ(buffer[size], '\x7F');  // nothing written past the buffer
        return buffer.substr(0, n);
    }

    std::filesystem::path dir_;
    std::string file_;
};

// Section and key names compare without case in every locale, as Windows compares them: in
// Turkish and Azerbaijani the C library's 'I' and 'i' are not one letter's two cases.
TEST_F(Profile, ReadsWithWindowsRulesForSpacingCaseAndDefaults) {
    Write("; settings\r\n"
          "  [ Application ]  \r\n"
          "DebugPort = 1   \r\n"
          "  Quoted=  \"two words\"  \r\n"
          "Empty=\r\n"
          "NoEquals\r\n"
          "[Other]\r\n"
          "DebugPort=0\r\n"
          "[application]\r\n"
          "DebugPort=9\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    };
    for (const char* locale : test::kNameLocales) {
        test::ThreadLocale use(locale);
        for (const auto& c : std::vector<Case>{
                 {"Application", "DebugPort", "x", "1"},
                 {"APPLICATION", "debugport", "x", "1"},  // first matching section wins
                 {"Other", "DebugPort", "x", "0"},
                 {"Application", "Quoted", "x", "two words"},
                 {"Application", "Empty", "dflt", ""},
                 {"Application", "Missing", "dflt  ", "dflt"},
                 {"Application", "Missing", nullptr, ""},
                 {"Missing", "DebugPort", "0", "0"},
             }) {
            SCOPED_TRACE(std::string(locale) + ": " + c.section + "/" + c.key);
            EXPECT_EQ(Get(c.section, c.key, c.def), c.expected);
        }
    }
    EXPECT_EQ(Get("Application", "Quoted", "", 4), "two");  // cut to size - 1
    EXPECT_EQ(Get("Application", nullptr, ""), std::string("DebugPort\0Quoted\0Empty\0NoEquals\0", 32));
    EXPECT_EQ(Get(nullptr, nullptr, ""), std::string("Application\0Other\0application\0", 30));
    char cut[10];
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", cut, sizeof cut, file_.c_str()), 8u);
    EXPECT_EQ(std::string(cut, 10), std::string("Applicat\0\0", 10));  // cut lists end in two zeros
}

TEST_F(Profile, MissingFileGivesTheDefault) {
    EXPECT_EQ(Get("Application", "DebugPort", "0"), "0");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(Profile, WritesChangeOnlyTheLineConcerned) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"creates the file", nullptr, "Application", "DebugPort", "1", "[Application]\r\nDebugPort=1\r\n"},
        {"replaces a value", "; keep\n[application]\n  debugport = 0 \nOther=x\n", "Application", "DebugPort", "1",
         "; keep\n[application]\nDebugPort=1\nOther=x\n"},
        {"replaces a value named in capitals", "[Application]\nDebugPort=0\n", "APPLICATION", "DEBUGPORT", "1",
         "[Application]\nDEBUGPORT=1\n"},
        {"adds a key at the section's end", "[Application]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n", "Application",
         "DebugPort", "0", "[Application]\r\nA=1\r\nDebugPort=0\r\n\r\n[Next]\r\nB=2\r\n"},
        {"adds a section", "[Other]\r\nA=1", "Application", "DebugPort", "1",
         "[Other]\r\nA=1\r\n[Application]\r\nDebugPort=1\r\n"},
        {"deletes a key", "[Application]\nDebugPort=1\nA=2\n", "Application", "debugPORT", nullptr,
         "[Application]\nA=2\n"},
        {"deletes a section", "[A]\nx=1\n[Application]\nDebugPort=1\n[B]\ny=2\n", "application", nullptr, nullptr,
         "[A]\nx=1\n[B]\ny=2\n"},
        {"deleting what is missing changes nothing", "[A]\nx=1\n", "Application", "DebugPort", nullptr, "[A]\nx=1\n"},
    };
    for (const char* locale : test::kNameLocales) {
        test::ThreadLocale use(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.name);
            std::filesystem::remove(file_);
            if (c.before) Write(c.before);
            EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file_.c_str()));
            EXPECT_EQ(Content(), c.after);
        }
    }
}

TEST_F(Profile, WriteIntoAMissingDirectoryFails) {
    const std::string bad = (dir_ / "no" / "such.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("Application", "DebugPort", "1", bad.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
