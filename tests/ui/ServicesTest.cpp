// The services the windows call: device-interface arrivals (the simulated module's
// ports) and power broadcasts, the shell, the executable's path, worker threads, and the
// version and administrator answers.
#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/ui/Events.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/Thread.h"
#include "platform/ui/testing/UiTesting.h"
#include "sim/SimulatedDriver.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A window that records device-interface notifications and power broadcasts in the order they
// arrive.
class Listener : public CWnd {
public:
    struct Arrival {
        UINT event;
        GUID classGuid;
        std::string name;
    };
    std::vector<Arrival> arrivals;
    std::vector<UINT> power;
    // data is the broadcast header; only headers of the device-interface type are recorded, a null
    // or other header is ignored, and TRUE is returned either way.
    BOOL OnDeviceChange(UINT event, DWORD_PTR data) {
        auto* header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(data);
        if (header && header->dbcc_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
            arrivals.push_back({event, header->dbcc_classguid, header->dbcc_name});
        return TRUE;
    }
    // Returns 0 for each event after recording it.
    UINT OnPowerBroadcast(UINT event, LPARAM) {
        power.push_back(event);
        return 0;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, CWnd)
    ON_WM_DEVICECHANGE()
    ON_WM_POWERBROADCAST()
END_MESSAGE_MAP()

DEV_BROADCAST_DEVICEINTERFACE_A PortsFilter() {
    // Zero-initialised, sized to its own type and set to the device-interface type and the ports
    // class.
    DEV_BROADCAST_DEVICEINTERFACE_A filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = GUID_DEVCLASS_PORTS;
    return filter;
}

class Services : public ::testing::Test {
protected:
    // A 10 × 10 popup with no parent, so it is a top-level window.
    void SetUp() override { ASSERT_TRUE(window.Create("Listener", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)); }
    void TearDown() override { window.DestroyWindow(); }
    Listener window;
};

TEST_F(Services, PluggingTheModuleInBringsAPortsInterfaceArrivalToTheRegisteredWindow) {
    DEV_BROADCAST_DEVICEINTERFACE_A filter = PortsFilter();
    HDEVNOTIFY registration = RegisterDeviceNotificationA(window.m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_NE(registration, nullptr);
    {
        // The simulated driver lives only in this block; the wait inside it polls until a
        // DBT_DEVICEARRIVAL has been recorded.
        sim::SimulatedDriver driver;
        ASSERT_TRUE(driver.PlugIn());
        ASSERT_TRUE(ui::test::WaitUntil([&] {
            for (const auto& a : window.arrivals)
                if (a.event == DBT_DEVICEARRIVAL) return true;
            return false;
        }));
    }
    const Listener::Arrival& first = window.arrivals.front();
    EXPECT_TRUE(first.classGuid == GUID_DEVCLASS_PORTS);
    // The interface name starts with the four-character "\\?\" prefix, contains the ports class
    // GUID as text, and has no further backslash after the prefix.
    EXPECT_EQ(first.name.rfind("\\\\?\\", 0), 0u) << first.name;
    EXPECT_NE(first.name.find(platform::GuidToString(GUID_DEVCLASS_PORTS)), std::string::npos) << first.name;
    EXPECT_EQ(first.name.find('\\', 4), std::string::npos) << first.name;

    // Only the registered class, and nothing once unregistered.
    ASSERT_TRUE(UnregisterDeviceNotification(registration));
    // A second unregister of the same handle fails.
    EXPECT_FALSE(UnregisterDeviceNotification(registration));
    window.arrivals.clear();
    ui::InjectDeviceInterfaceEvent(DBT_DEVICEARRIVAL, GUID_DEVCLASS_PORTS, "\\\\?\\X");
    // Events are processed so an injected arrival would already have reached the window had it
    // been delivered.
    ui::test::ProcessEvents();
    EXPECT_TRUE(window.arrivals.empty());
}

TEST_F(Services, ARegistrationFailsForABadFilterAWindowThatIsGoneOrWhenATestSaysSo) {
    DEV_BROADCAST_DEVICEINTERFACE_A filter = PortsFilter();
    DEV_BROADCAST_DEVICEINTERFACE_A wrongType = filter;
    // Not the device-interface type, so registration fails with ERROR_INVALID_DATA.
    wrongType.dbcc_devicetype = 3;
    EXPECT_EQ(RegisterDeviceNotificationA(window.m_hWnd, &wrongType, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    // Makes the next registration fail; with no code given the error is ERROR_NOT_ENOUGH_MEMORY,
    // otherwise it is the code given.
    ui::FailDeviceRegistrations(1);
    EXPECT_EQ(RegisterDeviceNotificationA(window.m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    ui::FailDeviceRegistrations(1, ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegisterDeviceNotificationA(window.m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HDEVNOTIFY ok = RegisterDeviceNotificationA(window.m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_NE(ok, nullptr);
    // A network-class arrival comes first, then a ports one; only the ports one matches the
    // filter.
    ui::InjectDeviceInterfaceEvent(DBT_DEVICEARRIVAL, GUID_DEVCLASS_NET, "\\\\?\\net");
    ui::InjectDeviceInterfaceEvent(DBT_DEVICEARRIVAL, GUID_DEVCLASS_PORTS, "\\\\?\\port");
    ASSERT_TRUE(ui::test::WaitUntil([&] { return !window.arrivals.empty(); }));
    // Processed once more after the first arrival, so a later, unwanted one would show up in the
    // count.
    ui::test::ProcessEvents();
    ASSERT_EQ(window.arrivals.size(), 1u);
    EXPECT_EQ(window.arrivals[0].name, "\\\\?\\port");
    UnregisterDeviceNotification(ok);
    // The handle is kept to register against after its window is destroyed.
    HWND gone = window.m_hWnd;
    window.DestroyWindow();
    EXPECT_EQ(RegisterDeviceNotificationA(gone, &filter, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
}

TEST_F(Services, PowerBroadcastsReachTopLevelWindowsOnly) {
    CWnd child;
    // A child of the listener; the parent must still see each event exactly once, in the order
    // injected.
    ASSERT_TRUE(child.Create("Child", "", WS_CHILD, CRect(0, 0, 5, 5), &window, 1));
    ui::InjectPowerEvent(PBT_APMSUSPEND);
    ui::InjectPowerEvent(PBT_APMRESUMESUSPEND);
    EXPECT_EQ(window.power, (std::vector<UINT>{PBT_APMSUSPEND, PBT_APMRESUMESUSPEND}));
}

TEST(Shell, OpensExistingFilesAndAddressesThroughTheReplaceableHandlerAndNeverAShell) {
    std::vector<ui::ShellRequest> requests;
    bool answer = true;
    // The handler records every request and answers with answer; the previous handler is restored
    // at the end.
    ui::ShellHandler previous = ui::SetShellHandler([&](const ui::ShellRequest& r) {
        requests.push_back(r);
        return answer;
    });
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    char guide[MAX_PATH] = {};
    // Creates an empty temporary file, so "open" has an existing document.
    ASSERT_NE(GetTempFileNameA(folder, "pdf", 0, guide), 0u);
    const std::string name = QFileInfo(QString::fromUtf8(guide)).fileName().toStdString();
    // As the program builds it: the directory, a backslash, the document.
    std::string directory = std::string(folder).substr(0, std::string(folder).size() - 1);
    std::string file = directory + "\\" + name;

    HINSTANCE opened = ShellExecuteA(nullptr, "open", file.c_str(), nullptr, directory.c_str(), SW_SHOWNORMAL);
    // A result above 32 means success, as ShellExecute reports it.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(opened), 32);
    ASSERT_EQ(requests.size(), 1u);
    // The backslash-joined path reaches the handler as a file URL of the real path.
    EXPECT_EQ(requests[0].url, "file://" + std::string(guide));
    EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);

    // A missing file gives SE_ERR_FNF without calling the handler.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", "missing.pdf", nullptr, folder, SW_SHOWNORMAL)),
              SE_ERR_FNF);
    EXPECT_EQ(requests.size(), 1u);

    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = "https://www.example.invalid/tallinor";
    info.nShow = SW_SHOWMAXIMIZED;
    EXPECT_TRUE(ShellExecuteExA(&info));
    // An address reaches the handler unchanged.
    EXPECT_EQ(requests.back().url, "https://www.example.invalid/tallinor");
    // A size other than the structure's own makes the call fail.
    info.cbSize = 60;
    EXPECT_FALSE(ShellExecuteExA(&info));

    // A handler that declines makes even an existing file report SE_ERR_NOASSOC.
    answer = false;
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", guide, nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
    ui::SetShellHandler(previous);
    std::remove(guide);
}

TEST(SystemInfo, TheExecutablesPathTheTimeAndTheVersion) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    // Both sides are canonicalised, so symbolic links do not matter.
    EXPECT_EQ(QFileInfo(QString::fromUtf8(path)).canonicalFilePath(), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    char small[8] = {};
    // An 8-byte buffer gets the first 7 characters and a terminator; the call returns the buffer
    // size and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(path).substr(0, 7));
    char longPath[MAX_PATH] = {};
    // An existing path comes back with the same length, and a missing one returns 0.
    EXPECT_EQ(GetLongPathNameA(path, longPath, MAX_PATH), n);
    EXPECT_EQ(GetLongPathNameA("/no/such/file", longPath, MAX_PATH), 0u);

    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, QDate::currentDate().year());

    // The reported version is one the program treats as ordinary, and an administrator is
    // the effective root user.
    OSVERSIONINFOEXA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)));
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(version.dwMajorVersion, 10u);
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &admins));
    BOOL member = FALSE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, admins, &member));
    // Membership in the built-in administrators group must match running with effective user id 0.
    EXPECT_EQ(member != FALSE, ::geteuid() == 0);
    FreeSid(admins);
}

// Atomic because the workers add to it concurrently.
std::atomic<int> g_ran{0};
UINT Work(LPVOID value) {
    g_ran += *static_cast<int*>(value);
    return 0;
}

TEST(WorkerThreads, RunTheirFunctionAndAreWaitedForAtTheEnd) {
    // Static so the pointer stays valid for as long as the threads run.
    static int one = 1;
    g_ran = 0;
    ASSERT_NE(AfxBeginThread(Work, &one), nullptr);
    ASSERT_NE(AfxBeginThread(Work, &one), nullptr);
    // Waits for both workers before the sum, 1 + 1, is read.
    ui::JoinWorkerThreads();
    EXPECT_EQ(g_ran.load(), 2);
}

}  // namespace
