#include "platform/Kernel.h"
#include "platform/Profile.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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

    // The children below run as a user who is not the administrator, who may write in any
    // folder and over a read-only bit: the folder and all in it become that user's.
    static constexpr uid_t kNobody = 65534;
    static bool Administrator() { return ::geteuid() == 0; }
    void GiveToUser(const std::filesystem::path& folder) {
        if (!Administrator()) return;
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    // Starts `body` in a child process of that user; its result is the child's exit status
    // (255: the child could not become that user).
    static pid_t Start(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        if (Administrator() && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
        ::_exit(body());
    }
    // The child's exit status, or -1 when it did not exit.
    static int Finish(pid_t child) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    static std::string Text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A folder of its own for a case, dir_/case, holding Tallinor.ini with `content` (none
    // when null), given to the children's user and then set to `mode`; the file's path.
    std::string CaseFolder(const char* content, unsigned mode) {
        namespace fs = std::filesystem;
        const fs::path folder = dir_ / "case";
        std::error_code ignored;
        fs::permissions(folder, fs::perms(0755), ignored);
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (content != nullptr) std::ofstream(folder / "Tallinor.ini", std::ios::binary) << content;
        GiveToUser(folder);
        fs::permissions(folder, fs::perms(mode));
        return (folder / "Tallinor.ini").string();
    }
    // The files whose names start with a dot: temporaries left behind.
    static std::vector<std::string> Hidden(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename());
        return names;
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
        GiveToUser(folder);
        const std::string file = (folder / "Tallinor.ini").string();
        const int status = Finish(Start([&] {
            char value[8] = {};
            GetPrivateProfileStringA("Application", "DebugPort", "x", value, sizeof value, file.c_str());
            const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str());
            return (value[0] == 'x' ? 128 : 0) + (ok ? 0 : static_cast<int>(GetLastError()) % 128);
        }));
        ASSERT_GE(status, 0);
        EXPECT_EQ(status / 128, c.read == 'x' ? 1 : 0) << "DebugPort was read as the default, or not";
        EXPECT_EQ(static_cast<DWORD>(status % 128), c.error);
        fs::permissions(folder, fs::perms(0755), ignored);
        const auto text = Text;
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
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
    fs::permissions(folder, fs::perms(0755), ignored);
}

// A write that fails part-way (here the file size limit; a full disk or a quota alike) leaves
// the file as it was, whichever way it is written: a temporary that takes the file's name, the
// file rewritten where it is in a folder the user may not write to, or a file made anew.
TEST_F(Profile, AWriteThatFailsLeavesTheFileWhole) {
    namespace fs = std::filesystem;
    const std::string before = "[Application]\nDebugPort=0\n[Keep]\nlast=precious-value\n";  // 53 bytes
    const std::string longer(80, 'v');  // more than the limit on its own
    struct Case {
        const char* name;
        bool file;             // Tallinor.ini is there at first, holding `before`
        unsigned folderMode;   // 0555: no file can be made beside it
        const char* key;
        const char* value;
        DWORD error;           // 0: written
        std::string expected;  // the file then; empty: no file
    };
    const std::vector<Case> cases = {
        {"a temporary cut short", true, 0755, "Grow", "vvvvvvvvvvvvvvvvvvvvvvvv", ERROR_FILE_TOO_LARGE, before},
        {"in place, growing past the limit", true, 0555, "Grow", "vvvvvvvvvvvvvvvvvvvvvvvv", ERROR_FILE_TOO_LARGE,
         before},
        {"in place, within the limit", true, 0555, "DebugPort", "1", 0,
         "[Application]\nDebugPort=1\n[Keep]\nlast=precious-value\n"},
        {"a new file cut short", false, 0755, "Grow", longer.c_str(), ERROR_FILE_TOO_LARGE, ""},
    };
    const fs::path folder = dir_ / "case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = CaseFolder(c.file ? before.c_str() : nullptr, c.folderMode);
        const int status = Finish(Start([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{60, 60};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 254;
            const BOOL ok = WritePrivateProfileStringA("Application", c.key, c.value, file.c_str());
            return ok ? 0 : static_cast<int>(GetLastError() % 250);
        }));
        EXPECT_EQ(status, static_cast<int>(c.error));
        fs::permissions(folder, fs::perms(0755));
        if (c.expected.empty()) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(Text(file), c.expected);
        }
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
}

// Three processes write the file at once, each its own key many times and one key they all
// write, while a fourth reads it: a writer's change is never lost to another's, the key all
// write holds the last value written, and the reader sees each file whole (no value goes back,
// the sections are the file's own). So on each way a file is written.
TEST_F(Profile, WritersAtOnceLoseNothing) {
    namespace fs = std::filesystem;
    constexpr int kWriters = 3, kWrites = 300;
    const std::string before = "[Keep]\nlast=precious-value\n[Application]\nDebugPort=0\n";
    struct Case {
        const char* name;
        bool file;            // Tallinor.ini is there at first, holding `before`
        unsigned folderMode;  // 0555: the file is rewritten where it is
    };
    const std::vector<Case> cases = {
        {"a temporary takes the file's name", true, 0755},
        {"rewritten in place", true, 0555},
        {"the first writer makes the file", false, 0755},
    };
    const fs::path folder = dir_ / "case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = CaseFolder(c.file ? before.c_str() : nullptr, c.folderMode);
        const auto get = [&](const char* section, const char* key) {
            char value[64] = {};
            GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
            return std::string(value);
        };
        // The sections, as GetPrivateProfileStringA lists them.
        const auto sections = [&] {
            char list[256] = {};
            const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, file.c_str());
            return std::string(list, n);
        };
        // The keys of [Application], in order.
        const auto keys = [&] {
            char list[512] = {};
            const DWORD n = GetPrivateProfileStringA("Application", nullptr, "", list, sizeof list, file.c_str());
            std::vector<std::string> names;
            for (std::size_t at = 0; at < n; at += names.back().size() + 1) names.emplace_back(list + at);
            return names;
        };
        // Each key once, and none but the writers' and DebugPort: no stray line.
        const auto KeysAllowed = [](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            for (std::size_t i = 0; i < names.size(); ++i)
                if ((i > 0 && names[i] == names[i - 1]) ||
                    !(names[i] == "DebugPort" || names[i] == "Last" || names[i].starts_with("Writer")))
                    return false;
            return true;
        };
        std::vector<pid_t> children;
        for (int w = 1; w <= kWriters; ++w)
            children.push_back(Start([&, w] {
                const std::string key = "Writer" + std::to_string(w);
                for (int i = 1; i <= kWrites; ++i) {
                    // The key all write shrinks and grows, so that a file rewritten where it is
                    // is cut to its new length.
                    const std::string value = std::to_string(i),
                                      last = std::to_string(w) + "-" + value + std::string(i % 3 * 20, '+');
                    if (!WritePrivateProfileStringA("Application", key.c_str(), value.c_str(), file.c_str()) ||
                        !WritePrivateProfileStringA("Application", "Last", last.c_str(), file.c_str()))
                        return 1;
                }
                return 0;
            }));
        // The reader: until each writer's last value is read (bounded), no value goes back and
        // the sections are the file's.
        children.push_back(Start([&] {
            const std::string own = c.file ? std::string("Keep\0Application\0", 17) : std::string("Application\0", 12);
            std::vector<int> seen(kWriters + 1, 0);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (int done = 0; done < kWriters;) {
                if (std::chrono::steady_clock::now() > until) return 2;
                const std::string listed = sections();
                if (!listed.empty() && listed != own) return 3;
                if (c.file && get("Keep", "last") != "precious-value") return 4;
                if (!KeysAllowed(keys())) return 6;
                done = 0;
                for (int w = 1; w <= kWriters; ++w) {
                    const int value = std::atoi(get("Application", ("Writer" + std::to_string(w)).c_str()).c_str());
                    if (value < seen[w]) return 5;
                    seen[w] = value;
                    done += value == kWrites;
                }
            }
            return 0;
        }));
        std::vector<int> statuses;
        for (const pid_t child : children) statuses.push_back(Finish(child));
        EXPECT_EQ(statuses, std::vector<int>(kWriters + 1, 0))
            << "a writer failed (1); the reader timed out (2), saw sections not the file's (3), lost the kept "
               "line (4), saw a value go back (5) or a stray key (6)";
        fs::permissions(folder, fs::perms(0755));
        for (int w = 1; w <= kWriters; ++w)
            EXPECT_EQ(get("Application", ("Writer" + std::to_string(w)).c_str()), std::to_string(kWrites)) << w;
        const std::string last = get("Application", "Last");
        EXPECT_TRUE(last.size() > 2 && last.substr(1) == "-" + std::to_string(kWrites)) << last;
        if (c.file) {
            EXPECT_EQ(get("Keep", "last"), "precious-value");
        }
        EXPECT_EQ(sections(), c.file ? std::string("Keep\0Application\0", 17) : std::string("Application\0", 12));
        // One line a key: no key written twice, no stray line.
        const std::string text = Text(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), (c.file ? 4 : 1) + kWriters + 1) << text;
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
}

TEST_F(Profile, WriteIntoAMissingDirectoryFails) {
    const std::string bad = (dir_ / "no" / "such.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("Application", "DebugPort", "1", bad.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
