#include "platform/Kernel.h"
#include "platform/Profile.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// What a write keeps of the file the user has: its permissions, its link, its bytes where it
// cannot be read or written, and every other file in the folder. Each row starts from a folder
// holding "[Application]\nDebugPort=0\n" in Tallinor.ini, reads DebugPort and writes it in a
// process of a user who is not the administrator (who may read and write anything), and is
// told what was read and whether the write was done.
TEST_F(Profile, AWriteKeepsWhatTheUserSetOnTheFile) {
    namespace fs = std::filesystem;
    const bool administrator = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    const std::string before = "[Application]\nDebugPort=0\n", after = "[Application]\nDebugPort=1\n";
    const std::string bom = "\xEF\xBB\xBF";
    const auto chmod = [](const fs::path& path, unsigned mode) { fs::permissions(path, fs::perms(mode)); };
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> prepare;  // after Tallinor.ini is written
        char read;             // DebugPort as read ('x': the default)
        DWORD error;           // the write's error, 0 when written
        const char* changed;   // the file that then holds `expected`, with `mode`
        std::string expected;
        unsigned mode;
    };
    const std::vector<Case> cases = {
        {"a private file stays private", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0600); }, '0', 0,
         "Tallinor.ini", after, 0600},
        {"a link is followed to its file and stays a link",
         [&](const fs::path& f) {
             fs::create_directory(f / "real");
             fs::rename(f / "Tallinor.ini", f / "real" / "settings.ini");
             fs::create_symlink("real/settings.ini", f / "Tallinor.ini");
         },
         '0', 0, "real/settings.ini", after, 0644},
        {"a link to nothing is left alone",
         [&](const fs::path& f) {
             fs::remove(f / "Tallinor.ini");
             fs::create_symlink("nowhere.ini", f / "Tallinor.ini");
         },
         'x', ERROR_PATH_NOT_FOUND, nullptr, "", 0},
        {"a file of the temporary's old name is not written through",
         [&](const fs::path& f) {
             std::ofstream(f / "victim.txt") << "mine";
             fs::create_symlink("victim.txt", f / "Tallinor.ini.tmp");
         },
         '0', 0, "Tallinor.ini", after, 0644},
        {"a read-only file is not written", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0444); }, '0',
         ERROR_ACCESS_DENIED, nullptr, "", 0},
        {"a file that cannot be read is not written over", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0200); },
         'x', ERROR_ACCESS_DENIED, nullptr, "", 0},
        {"a writable file in a read-only folder is written where it is", [&](const fs::path& f) { chmod(f, 0555); },
         '0', 0, "Tallinor.ini", after, 0644},
        {"a pipe is neither read nor written, nor waited for",
         [&](const fs::path& f) {
             fs::remove(f / "Tallinor.ini");
             ASSERT_EQ(::mkfifo((f / "Tallinor.ini").c_str(), 0644), 0);
         },
         'x', ERROR_GEN_FAILURE, nullptr, "", 0},
        {"a byte-order mark is kept and its section found",
         [&](const fs::path& f) { std::ofstream(f / "Tallinor.ini", std::ios::binary) << bom << before; }, '0', 0,
         "Tallinor.ini", bom + after, 0644},
    };
    const fs::path folder = dir_ / "case";
    std::error_code ignored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder, fs::perms(0755), ignored);
        fs::remove_all(folder);
        fs::create_directory(folder);
        std::ofstream(folder / "Tallinor.ini", std::ios::binary) << before;
        chmod(folder / "Tallinor.ini", 0644);
        c.prepare(folder);
        if (administrator) {
            chmod(dir_, 0755);
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        }
        const std::string file = (folder / "Tallinor.ini").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (administrator && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
            char value[8] = {};
            GetPrivateProfileStringA("Application", "DebugPort", "x", value, sizeof value, file.c_str());
            const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str());
            ::_exit((value[0] == 'x' ? 128 : 0) + (ok ? 0 : static_cast<int>(GetLastError()) % 128));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status) / 128, c.read == 'x' ? 1 : 0) << "DebugPort was read as the default, or not";
        EXPECT_EQ(static_cast<DWORD>(WEXITSTATUS(status) % 128), c.error);
        fs::permissions(folder, fs::perms(0755), ignored);
        const auto text = [](const fs::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        if (c.error == 0) {
            EXPECT_FALSE(fs::is_symlink(folder / c.changed));
            EXPECT_EQ(fs::status(folder / c.changed).permissions(), fs::perms(c.mode));
            EXPECT_EQ(text(folder / c.changed), c.expected);
        } else if (fs::is_regular_file(folder / "Tallinor.ini")) {
            chmod(folder / "Tallinor.ini", 0644);
            EXPECT_EQ(text(folder / "Tallinor.ini"), before);
        }
        if (fs::exists(folder / "victim.txt")) {
            EXPECT_EQ(text(folder / "victim.txt"), "mine");
        }
        for (const auto& entry : fs::directory_iterator(folder))  // no temporary left behind
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
    fs::permissions(folder, fs::perms(0755), ignored);
}

TEST_F(Profile, WriteIntoAMissingDirectoryFails) {
    const std::string bad = (dir_ / "no" / "such.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("Application", "DebugPort", "1", bad.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
