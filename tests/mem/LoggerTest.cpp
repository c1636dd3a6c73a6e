#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/Logger.h"
#include "platform/Runtime.h"
#include "tests/support/TempWorkDir.h"

namespace {

// "[Corvane]-[" + 24-character ctime text + " ] :"
const std::size_t kPrefixLength = 11 + 24 + 4;
const std::regex kPrefix(R"(\[Corvane\]-\[(Mon|Tue|Wed|Thu|Fri|Sat|Sun) )"
                         R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d )"
                         R"(\d\d:\d\d:\d\d \d{4} \] :)");

class LoggerTest : public TempWorkDir {
protected:
    // What one Log call of `text` stored in a new file, with the prefix checked and taken off.
    std::string LoggedTail(const std::string& text)
    {
        std::filesystem::remove(Logger::FILE_NAME);
        Logger::Instance().Log("%s", text.c_str());
        const std::string stored = ReadFile(Logger::FILE_NAME);
        if (stored.size() < kPrefixLength || !std::regex_match(stored.substr(0, kPrefixLength), kPrefix)) {
            ADD_FAILURE() << "no line prefix in " << testing::PrintToString(stored);
            return stored;
        }
        return stored.substr(kPrefixLength);
    }
};

TEST_F(LoggerTest, LineLayoutAndStoredLineEnds)
{
    struct Case {
        const char* text;
        const char* stored;  // after the prefix
    };
    const Case cases[] = {
        {"abc\n", "abc\r\n"},
        {"one\ntwo\n", "one two\r\n"},        // inner line feed: a blank
        {"one\r\ntwo\rthree\n", "one  two three\r\n"},
        {"abc\r\n", "abc\r\r\n"},             // text mode stores the LF as CR LF
        {"abc\n\n", "abc\r\n\r\n"},
        {"abc", "abc"},                       // no line end: runs on into the next line
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(LoggedTail(c.text), c.stored);
    }
}

TEST_F(LoggerTest, FormatsPrintfStyleAndCutsAt511Characters)
{
    Logger::Instance().Log("%s %d %05.1f|%c\n", "value", -42, 3.14159, 'z');
    const std::string line = ReadFile(Logger::FILE_NAME);
    EXPECT_EQ(line.substr(kPrefixLength), "value -42 003.1|z\r\n");

    EXPECT_EQ(LoggedTail(std::string(600, 'x')), std::string(511, 'x'));
    EXPECT_EQ(LoggedTail(std::string(510, 'y') + "\n"), std::string(510, 'y') + "\r\n");
    EXPECT_EQ(LoggedTail(std::string(511, 'y') + "\n"), std::string(511, 'y'));  // its LF is cut off
}

TEST_F(LoggerTest, AppendsUpToTheCapAndEmptiesTheFileAboveIt)
{
    struct Case {
        std::size_t existing;
        bool emptied;
    };
    const Case cases[] = {
        {0, false},
        {1048575, false},
        {1048576, false},  // exactly the cap: still appended to
        {1048577, true},
        {1048576 + 4000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        const std::string before(c.existing, 'o');
        WriteFile(Logger::FILE_NAME, before);
        Logger::Instance().Log("next\n");
        const std::string after = ReadFile(Logger::FILE_NAME);
        const std::string expectedStart = c.emptied ? "" : before;
        ASSERT_EQ(after.size(), expectedStart.size() + kPrefixLength + 6);
        EXPECT_TRUE(after.compare(0, expectedStart.size(), expectedStart) == 0);
        EXPECT_EQ(after.substr(after.size() - 6), "next\r\n");
    }
}

TEST_F(LoggerTest, ALogThatCannotBeOpenedCostsOnlyTheLine)
{
    std::filesystem::create_directory(Logger::FILE_NAME);  // a directory cannot be opened as a file
    Logger::Instance().Log("lost\n");
    EXPECT_TRUE(std::filesystem::is_directory(Logger::FILE_NAME));
    EXPECT_TRUE(std::filesystem::is_empty(Logger::FILE_NAME));
}

TEST_F(LoggerTest, OtherModesSendTheSameLineElsewhere)
{
    struct Case {
        int32_t mode;
        bool toStdout, toDebugger;
    };
    const Case cases[] = {
        {Logger::TO_STDOUT, true, false},
        {Logger::TO_DEBUGGER, false, true},
        {7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Logger logger(c.mode);
        platform::DebugOutputCapture debugger;
        testing::internal::CaptureStdout();
        logger.Log("mode %d\nline\n", c.mode);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string expectedEnd = " :mode " + std::to_string(c.mode) + " line\n";

        auto expectLine = [&](const std::string& output, bool expected) {
            if (!expected) {
                EXPECT_EQ(output, "");
                return;
            }
            ASSERT_GT(output.size(), kPrefixLength);
            EXPECT_TRUE(std::regex_match(output.substr(0, kPrefixLength), kPrefix)) << output;
            EXPECT_EQ(output.substr(kPrefixLength - 2), expectedEnd);
        };
        expectLine(printed, c.toStdout);
        expectLine(debugger.Text(), c.toDebugger);
        EXPECT_FALSE(std::filesystem::exists(Logger::FILE_NAME));
    }
}

TEST_F(LoggerTest, WideTwinStoresUtf16LittleEndian)
{
    Logger::Instance().LogW(L"%ls \u00e9\U0001F600\n", L"w");
    const std::string stored = ReadFile(Logger::FILE_NAME);
    const std::string text = stored.substr(2 * kPrefixLength);
    const std::string expected("w\0 \0\xE9\0\x3D\xD8\x00\xDE\n\0", 12);  // no CR: code units as they are
    EXPECT_EQ(text, expected);
    EXPECT_EQ(stored.substr(0, 6), std::string("[\0C\0o\0", 6));
}

// In the C locale (the program's until Qt starts) a narrow text with bytes beyond ASCII cannot
// be read as wide characters: the line says so with its format, rather than being lost after
// the buffer has grown to 64 MiB.
TEST_F(LoggerTest, WideTwinNamesALineItCannotConvert)
{
    Logger::Instance().LogW(L"APN %s\n", "\xC3\xA7ok");
    const std::string stored = ReadFile(Logger::FILE_NAME);
    std::string text;
    for (std::size_t i = 2 * kPrefixLength; i + 1 < stored.size(); i += 2)
        text += stored[i];
    EXPECT_EQ(text, "(a text of this line is not in the locale's character set) APN %s\n");
}

TEST_F(LoggerTest, DatedFileTakesTheTextAsItIs)
{
    const std::filesystem::path folder = m_dir / "logs";
    std::filesystem::create_directory(folder);
    // The file is named for the day the line was logged: the day the call began on, or, should
    // the call run over midnight, the day it ended on.
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char name[64];
        std::snprintf(name, sizeof name, "trace_%d-%02d-%02d.log", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        return std::string(name);
    };
    const std::string before = today();
    ASSERT_EQ(setenv("XLOG_CONFIG_PATH", folder.c_str(), 1), 0);
    LogToDatedFile("trace", "%s=%d\n", "a", 1);
    unsetenv("XLOG_CONFIG_PATH");
    const std::string after = today();

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0] == before || files[0] == after) << files[0] << " is neither " << before << " nor " << after;
    EXPECT_EQ(ReadFile(folder / files[0]), "a=1\r\n");
}

}  // namespace
