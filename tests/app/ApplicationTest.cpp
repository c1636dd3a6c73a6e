// The application object: the OS kinds, the administrator test and its log line, the
// start-up that cannot read the version, the executable's directory and the wait.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/ExeDirectory.h"
#include "app/Tallinor.h"
#include "platform/Kernel.h"
#include "platform/ui/Clock.h"
#include "tests/support/TempWorkDir.h"

namespace {

TEST(OsKind, FollowsTheVersionTable)
{
    const struct {
        DWORD platform, major, minor;
        WORD servicePack;
        int32_t kind;
    } rows[] = {
        {2, 5, 0, 0, 1}, {2, 5, 1, 0, 2}, {2, 5, 2, 0, 3}, {2, 5, 2, 1, 4}, {2, 6, 0, 0, 4}, {2, 6, 1, 1, 6},
        {2, 6, 2, 0, 7}, {2, 6, 3, 0, 7}, {2, 10, 0, 0, 2}, {2, 6, 4, 0, 2}, {1, 6, 1, 0, 2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(OsKindOf(r.platform, r.major, r.minor, r.servicePack), r.kind)
            << r.platform << " " << r.major << "." << r.minor << " sp" << r.servicePack;
}

class ApplicationTest : public TempWorkDir {
protected:
    void TearDown() override
    {
        platform::ClearInjectedFailures();
        platform::ResetUserIsAdmin();
        platform::SetReportedVersion(10, 0, 19045, 0);
        TempWorkDir::TearDown();
    }
};

TEST_F(ApplicationTest, ClassifiesTheSystemAndLogsTheAdministratorFlag)
{
    platform::SetReportedVersion(5, 2, 3790, 0);
    platform::SetUserIsAdmin(false);
    Tallinor app;
    ASSERT_TRUE(app.ClassifySystem());
    EXPECT_EQ(app.GetOsKind(), 3);
    EXPECT_EQ(app.GetAdmin(), 0);
    EXPECT_NE(ReadFile("corvane_log.txt").find(":Admin = 0\r\n"), std::string::npos);
    EXPECT_EQ(TheApp(), &app);

    // Only the short version form answers: no service pack is seen.
    platform::SetReportedVersion(5, 2, 3790, 2);
    platform::SetUserIsAdmin(true);
    platform::InjectFailure(platform::Fault::GetVersionEx, ERROR_INVALID_PARAMETER, 1);
    ASSERT_TRUE(app.ClassifySystem());
    EXPECT_EQ(app.GetOsKind(), 3);
    EXPECT_EQ(app.GetAdmin(), 1);
}

TEST_F(ApplicationTest, EndsWithoutAWindowWhenTheVersionCannotBeRead)
{
    platform::InjectFailure(platform::Fault::GetVersionEx, ERROR_INVALID_PARAMETER, 2);
    Tallinor app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetOsKind(), 2);
    EXPECT_EQ(ReadFile("corvane_log.txt"), "");  // not even the administrator line
}

TEST(ExeDirectory, IsTheExecutablesFolderWithItsSeparator)
{
    const std::string directory = GetExeDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(directory + "app_window_tests"));
    SetExeDirectoryForTesting("/elsewhere/");
    EXPECT_EQ(GetExeDirectory(), "/elsewhere/");
    SetExeDirectoryForTesting("");
    EXPECT_EQ(GetExeDirectory(), directory);
}

// A backslash is part of a name on this system (an executable "tallinor\v2" once kept its
// settings in "tallinor\Tallinor.ini").
TEST(ExeDirectory, OnlyASlashSeparatesAFolder)
{
    for (const auto& [file, directory] : std::vector<std::pair<std::string, std::string>>{
             {"/opt/tallinor/tallinor", "/opt/tallinor/"},
             {"/opt/tallinor\\v2/tallinor\\new", "/opt/tallinor\\v2/"},
             {"/tallinor", "/"},
             {"tallinor", ""},
             {"", ""},
         }) {
        EXPECT_EQ(DirectoryOf(file), directory) << file;
    }
}

TEST(Wait, HandlesMessagesWithoutSpinning)
{
    std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();
    PumpMessagesFor(300);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_GE(wall.elapsed(), 290);
    EXPECT_LT(cpuMs, wall.elapsed() / 4.0) << "cpu " << cpuMs << " ms over " << wall.elapsed() << " ms";
    // A wait of no time returns at once: it handles nothing, not even what is already due.
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    PumpMessagesFor(0);
    EXPECT_FALSE(handled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
}

}  // namespace
