// The program's start-up as app/main.cpp runs it, in a Turkish locale. The default module is
// plugged in first, while the C library still has the C locale; then the application starts
// Qt, which sets the C library's locale from the environment, and runs the main window, which
// looks the module up in the registry and the device namespace by names the module gave
// before that moment, and reads its settings file. A window opened in a test program whose Qt
// had started already would meet a module plugged in under the same locale as it looks it up:
// two foldings of one name, made in different locales, would never meet there.
//
// A program of its own: the locale is the process's from the moment Qt starts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/ExeDirectory.h"
#include "app/Tallinor.h"
#include "app/TallinorDlg.h"
#include "app/DialogRecords.h"
#include "platform/ui/testing/UiTesting.h"
#include "sim/DefaultModule.h"
#include "tests/support/Locales.h"
#include "tests/support/TempWorkDir.h"

// The one application object, as the program has it.
Tallinor theApp;

namespace {

int g_argc = 0;
char** g_argv = nullptr;

// What the main window showed, taken inside its modal loop.
struct Seen {
    bool watched = false;
    std::string locale;  // the C library's, while the window ran
    bool ready = false;  // ready, with the module's profile read or refused
    int32_t uiState = -1;
    SettingsRead profileRead = SettingsRead::Pending;
    std::string apn;
    bool debug = false;
};
Seen g_seen;

// Told by the main window of its device and PIN state and of each read of the profile: once
// the window has handled what it told, looks whether it is ready with the module's profile
// read; then notes what it shows and closes it with its close button, as the user would. A
// generous bound closes it in any case. Nothing here waits inside the window's loop, whose
// own waits nest in it.
class Watch : public Observer {
public:
    void Start(TallinorDlg& dlg)
    {
        m_dlg = &dlg;
        g_seen.watched = true;
        g_seen.locale = std::setlocale(LC_ALL, nullptr);
        dlg.AddObserver(this);
        QTimer::singleShot(60000, dlg.GetWidget(), [this] { Close(); });
    }

    bool Update(ObserverData) override
    {
        QTimer::singleShot(0, m_dlg->GetWidget(), [this] {
            if (m_dlg->GetUiState() == UIS_READY && m_dlg->GetProfileRead() != SettingsRead::Pending) {
                g_seen.ready = true;
                Close();
            }
        });
        return true;
    }

private:
    void Close()
    {
        if (m_closed)
            return;
        m_closed = true;
        g_seen.uiState = m_dlg->GetUiState();
        g_seen.profileRead = m_dlg->GetProfileRead();
        g_seen.apn = m_dlg->GetCurrentProfile().ApnName;
        g_seen.debug = m_dlg->IsDebug();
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

// Sets an environment variable (unsets it for nullopt) for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* before = std::getenv(name))
            m_before = before;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_before)
            setenv(m_name, m_before->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_before;
};

class StartUp : public TempWorkDir {};

// Under tr_TR.UTF-8 the program once found no control file for the module ("couldn't
// retrieve control file, error 2") and stayed without it; its settings file is named in
// capitals here, which Windows' rules take as the same section and key.
TEST_F(StartUp, InATurkishLocaleTheMainWindowReachesTheDefaultModuleAndReadsItsProfile)
{
    ASSERT_TRUE(test::Loadable(test::kTurkish));
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "nothing has set the locale yet, as at the program's start";
    ScopedEnv locale("LC_ALL", test::kTurkish);
    ScopedEnv simulator("TALLINOR_SIMULATOR", std::nullopt);
    ScopedEnv control("TALLINOR_SIM_CONTROL", std::nullopt);
    ScopedEnv pin("TALLINOR_SIM_PIN1", std::nullopt);
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    SetExeDirectoryForTesting(m_dir.string() + "/");
    WriteFile(m_dir / "Tallinor.ini", "[APPLICATION]\r\nDEBUGPORT=1\r\n");

    int code = -1;
    {
        sim::DefaultModule module;
        code = AfxWinMain(g_argc, g_argv);
    }
    SetExeDirectoryForTesting("");

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(g_seen.watched) << "the main window never showed";
    EXPECT_EQ(g_seen.locale, test::kTurkish) << "Qt took the locale from the environment";
    EXPECT_TRUE(g_seen.ready) << "UI state " << g_seen.uiState;
    EXPECT_EQ(g_seen.profileRead, SettingsRead::Read);
    EXPECT_EQ(g_seen.apn, "internet");
    EXPECT_TRUE(g_seen.debug);
    const std::string log = ReadFile(m_dir / "corvane_log.txt");
    EXPECT_NE(log.find(":WDSGetProfileSettingsRsp, profile read"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to open service"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(m_dir / "Tallinor.ini"), "[APPLICATION]\r\nDebugPort=1\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    g_argc = argc;
    g_argv = argv;
    return RUN_ALL_TESTS();
}
