// The program's start-up as app/main.cpp runs it, in a Turkish locale. The default module is
// plugged in first, while the C library still has the C locale; then the application starts
// Qt, which sets the C library's locale from the environment, and runs the main window, which
// looks the module up in the registry and the device namespace by names the module gave
// before that moment, and reads its settings file. A window opened in a test program whose Qt
// had started already would meet a module plugged in under the same locale as it looks it up:
// two foldings of one name, made in different locales, would never meet there.
//
// The road runs in a process of its own, as the program does (Qt takes the locale once per
// process, and the device monitor keeps its adapters): the test starts this program again
// with --program-road, in the locale it means, and reads what the main window showed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/DialogRecords.h"
#include "app/ExeDirectory.h"
#include "app/Tallinor.h"
#include "app/TallinorDlg.h"
#include "platform/ui/testing/UiTesting.h"
#include "sim/DefaultModule.h"
#include "tests/support/Locales.h"
#include "tests/support/TempWorkDir.h"

extern char** environ;

// The one application object, as the program has it.
Tallinor theApp;

namespace {

constexpr const char* kRoadFlag = "--program-road";

// ---- the road, in the started process --------------------------------------------------------

// What the main window showed, as "name value" lines of the file seen.txt.
std::map<std::string, std::string> g_seen;

// Told by the main window of its device and PIN state and of each read of the profile: once
// the window has handled what it told, looks whether it is ready with the module's profile
// read; then notes what it shows and closes it with its close button, as the user would. A
// generous bound closes it in any case: the whole test took 16 s in the AddressSanitizer build
// on two processors loaded with some 28 other processes, and the bound leaves room for a slower
// machine within the test's own time limit. Nothing here waits inside the window's loop, whose
// own waits nest in it.
class Watch : public Observer {
public:
    void Start(TallinorDlg& dlg)
    {
        m_dlg = &dlg;
        g_seen["locale"] = std::setlocale(LC_ALL, nullptr);
        dlg.AddObserver(this);
        QTimer::singleShot(180000, dlg.GetWidget(), [this] { Close(); });
    }

    bool Update(ObserverData) override
    {
        QTimer::singleShot(0, m_dlg->GetWidget(), [this] {
            if (m_dlg->GetUiState() == UIS_READY && m_dlg->GetProfileRead() != SettingsRead::Pending)
                Close();
        });
        return true;
    }

private:
    void Close()
    {
        if (m_closed)
            return;
        m_closed = true;
        g_seen["state"] = std::to_string(m_dlg->GetUiState());
        g_seen["profile"] = m_dlg->GetProfileRead() == SettingsRead::Read ? "read" : "not read";
        g_seen["apn"] = m_dlg->GetCurrentProfile().ApnName;
        g_seen["debug"] = m_dlg->IsDebug() ? "on" : "off";
        ui::test::Click(*m_dlg->GetDlgItem(1113));
    }

    TallinorDlg* m_dlg = nullptr;
    bool m_closed = false;
};
Watch g_watch;

// Installed as Qt starts (inside AfxWinMain): the watch starts when the main window shows.
class MainWindowShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dlg = dynamic_cast<TallinorDlg*>(AfxGetMainWnd());
        if (!m_seen && event->type() == QEvent::Show && dlg != nullptr && object == dlg->GetWidget()) {
            m_seen = true;
            g_watch.Start(*dlg);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void InstallTheWatch()
{
    QCoreApplication::instance()->installEventFilter(new MainWindowShown(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(InstallTheWatch)

// app/main.cpp's road, in `folder` (its working folder, and the executable's folder the
// settings file lies in); what the window showed goes to seen.txt there.
int RunTheProgramsRoad(char* program, const std::filesystem::path& folder)
{
    std::filesystem::current_path(folder);
    SetExeDirectoryForTesting(folder.string() + "/");
    g_seen["start-locale"] = std::setlocale(LC_ALL, nullptr);
    int code = -1;
    {
        sim::DefaultModule module;
        int argc = 1;
        char* argv[] = {program, nullptr};
        code = AfxWinMain(argc, argv);
    }
    std::ofstream seen(folder / "seen.txt");
    for (const auto& [name, value] : g_seen)
        seen << name << ' ' << value << '\n';
    return code;
}

// ---- the test ------------------------------------------------------------------------------

// The environment less the settings the road sets itself.
std::vector<std::string> EnvironmentFor(const std::string& locale)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "LC_ALL" && name != "QT_QPA_PLATFORM" && name.rfind("TALLINOR_SIM", 0) != 0)
            environment.push_back(text);
    }
    environment.push_back("LC_ALL=" + locale);
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

// Runs this program's road in `folder` with the locale `locale`; its exit status, or -1.
int RunRoadIn(const std::filesystem::path& folder, const std::string& locale)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string where = folder.string();
    std::vector<std::string> environment = EnvironmentFor(locale);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(kRoadFlag),
                               const_cast<char*>(where.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    // The road ends by itself: the watch closes the window once it is ready, or after its bound.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::map<std::string, std::string> ReadSeen(const std::filesystem::path& file)
{
    std::map<std::string, std::string> seen;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        seen[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return seen;
}

class StartUp : public TempWorkDir {};

// Under tr_TR.UTF-8 the program once found no control file for the module ("couldn't
// retrieve control file, error 2") and stayed without it. Its settings file is named in
// capitals here, which Windows' rules take for the same section and key.
TEST_F(StartUp, InATurkishLocaleTheMainWindowReachesTheDefaultModuleAndReadsItsProfile)
{
    ASSERT_TRUE(test::Loadable(test::kTurkish));
    WriteFile(m_dir / "Tallinor.ini", "[APPLICATION]\r\nDEBUGPORT=1\r\n");

    EXPECT_EQ(RunRoadIn(m_dir, test::kTurkish), 0);

    std::map<std::string, std::string> seen = ReadSeen(m_dir / "seen.txt");
    EXPECT_EQ(seen["start-locale"], "C") << "the module is plugged in before Qt takes the locale";
    ASSERT_EQ(seen["locale"], test::kTurkish) << "the main window never showed, or Qt took another locale";
    EXPECT_EQ(seen["state"], std::to_string(UIS_READY));
    EXPECT_EQ(seen["profile"], "read");
    EXPECT_EQ(seen["apn"], "internet");
    EXPECT_EQ(seen["debug"], "on");
    const std::string log = ReadFile(m_dir / "corvane_log.txt");
    EXPECT_NE(log.find(":WDSGetProfileSettingsRsp, profile read"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to open service"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(m_dir / "Tallinor.ini"), "[APPLICATION]\r\nDebugPort=1\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kRoadFlag) == 0)
        return RunTheProgramsRoad(argv[0], argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
