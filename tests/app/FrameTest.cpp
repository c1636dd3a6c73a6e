// The window's frame: the settings file, Enter, the window that could not register for
// device notifications, the power broadcasts, debug polling and the configuration actions;
// the frame's registration of a window for a device class and its scaled picture loading,
// which the window itself does not use.

#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QTimer>

#include "app/DialconfigurationDlg.h"
#include "platform/DeviceStore.h"
#include "platform/Profile.h"
#include "platform/ui/DC.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/Events.h"
#include "platform/ui/Shell.h"
#include "tests/media/PngBuilder.h"

namespace {

class FrameTest : public MainWindowTest {
protected:
    std::string IniPath() const { return (m_dir / "Tallinor.ini").string(); }
    std::string DebugPort() const
    {
        char value[16] = {};
        GetPrivateProfileStringA("Application", "DebugPort", "missing", value, sizeof value, IniPath().c_str());
        return value;
    }
    // The configuration dialog the Configuration button opened (modal), or null.
    static CDialconfigurationDlg* OpenConfiguration()
    {
        auto* host = ui::detail::WindowHost::FromWidget(QApplication::activeModalWidget());
        return host != nullptr ? dynamic_cast<CDialconfigurationDlg*>(host->Wnd()) : nullptr;
    }
    // Presses Configuration and runs `whileOpen` in the dialog it opens, which is ended
    // afterwards (also when a check inside gave up); false when no dialog opened.
    bool WithConfiguration(const std::function<void(CDialconfigurationDlg&)>& whileOpen)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            CDialconfigurationDlg* configuration = OpenConfiguration();
            if (configuration == nullptr)
                return;
            opened = true;
            whileOpen(*configuration);
            configuration->EndDialog(IDCANCEL);
        });
        ui::test::Click(dlg->m_configuration);
        return opened;
    }
    // The module's profile: an APN, a user name, a password and CHAP.
    void GiveTheModuleItsProfile()
    {
        driver->ConfigureState([](sim::ModuleState& state) {
            sim::Profile& profile = state.profiles[{0, 1}];
            profile.settings[0x14] = {'o', 'p', '.', 'a', 'p', 'n'};
            profile.settings[0x1B] = {'a', 'n', 'n', 'a'};
            profile.settings[0x1C] = {'s', '3', 'c', 'r', '3', 't'};
            profile.settings[0x1D] = {2};  // CHAP
        });
    }
    static std::string Setting(const sim::ModuleState& state, uint8_t id)
    {
        const sim::Bytes& bytes = state.profiles.at({0, 1}).settings.at(id);
        return std::string(bytes.begin(), bytes.end());
    }
    // Whether the module holds `apn` and its own user name, password and authentication.
    bool ModuleHolds(const std::string& apn) const
    {
        const sim::ModuleState state = driver->StateSnapshot();
        return Setting(state, 0x14) == apn && Setting(state, 0x1B) == "anna" && Setting(state, 0x1C) == "s3cr3t" &&
               Setting(state, 0x1D) == std::string(1, '\x02');
    }
    // Whether AutoConnect, Debug Open, OK and Apply are all enabled (1), all disabled (0),
    // or some of each (-1).
    static int ModuleControlsEnabled(CDialconfigurationDlg& configuration)
    {
        int enabled = 0;
        for (int id : {1271, 1276, IDOK, 1112})
            enabled += configuration.GetDlgItem(id)->IsWindowEnabled() ? 1 : 0;
        return enabled == 4 ? 1 : enabled == 0 ? 0 : -1;
    }
};

TEST_F(FrameTest, TheSettingsFileTurnsDebugOnAndIsWrittenBackOnClose)
{
    const struct {
        const char* stored;  // null: no file
        bool debug;
        const char* written;
        // False: the executable's folder cannot be found, and the file lies in the working
        // folder (the test's folder is both), where the program must not take it for its own.
        bool folderKnown;
    } rows[] = {{"7", true, "1", true},
                {"abc", false, "0", true},
                {nullptr, false, "0", true},
                {"0", false, "0", true},
                {"1", false, "1", false}};
    for (const auto& row : rows) {
        std::filesystem::remove(IniPath());
        if (row.stored != nullptr)
            WriteFile(IniPath(), std::string("[Application]\r\nDebugPort=") + row.stored + "\r\n");
        if (!row.folderKnown)
            SetExeDirectoryUnknownForTesting();
        Open();
        EXPECT_EQ(dlg->IsDebug(), row.debug) << (row.stored ? row.stored : "no file");
        Close();
        SetExeDirectoryForTesting(m_dir.string() + "/");
        EXPECT_EQ(DebugPort(), row.written) << (row.stored ? row.stored : "no file");
        if (!row.folderKnown) {
            EXPECT_NE(Log().find(":The executable's folder could not be found: no settings file is read or written\r\n"),
                      std::string::npos);
        }
    }
    // The choice made in the configuration persists.
    Open();
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 1);
    Close();
    EXPECT_EQ(DebugPort(), "1");
    // A file its owner made read-only keeps what it holds, and the log says so.
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read);
    Open();
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 0);
    Close();
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(DebugPort(), "1");
    EXPECT_NE(Log().find(":The settings could not be written to " + IniPath() + " (error 5: Access is denied.)\r\n"),
              std::string::npos);
}

TEST_F(FrameTest, EnterDoesNothingAndEscapeEnds)
{
    ReachReady();
    dlg->ShowWindow(SW_SHOW);
    ui::test::Activate(*dlg);
    ASSERT_TRUE(ConnectEnabled());
    dlg->m_connect.SetFocus();
    const size_t from = dlg->sent.size();
    // Return and Enter, on the window and on an enabled Connect that has the focus.
    for (CWnd* target : {static_cast<CWnd*>(dlg.get()), static_cast<CWnd*>(&dlg->m_connect)})
        for (int key : {Qt::Key_Return, Qt::Key_Enter})
            ui::test::KeyClick(*target, key);
    ui::test::ProcessEvents();
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_TRUE(dlg->SentNamed("QMI_WDS_START_NETWORK_INTERFACE_REQ", from).empty());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
    ui::test::KeyClick(*dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(FrameTest, WithoutDeviceNotificationsTheWindowRunsBareAndItsButtonsDoNoHarm)
{
    ASSERT_TRUE(driver->PlugIn());
    ui::FailDeviceRegistrations(1);
    Open();
    EXPECT_EQ(dlg->GetPinDialog(), nullptr);
    EXPECT_EQ(dlg->GetInformationDialog(), nullptr);
    for (int id : {1282, 1283, 1303})
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    ui::test::ProcessEvents();
    clock.Advance(5000);
    EXPECT_EQ(dlg->GetUiState(), UIS_START);  // nothing started, nothing heard
    EXPECT_TRUE(dlg->GetAdapterNames().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FrameTest, ThePinAndInformationButtonsShowTheirDialogs)
{
    Open();
    ASSERT_NE(dlg->GetPinDialog(), nullptr);
    ASSERT_NE(dlg->GetInformationDialog(), nullptr);
    EXPECT_FALSE(dlg->GetPinDialog()->IsWindowVisible());
    EXPECT_FALSE(dlg->GetInformationDialog()->IsWindowVisible());
    ui::test::Click(dlg->m_pin);
    EXPECT_TRUE(dlg->GetPinDialog()->IsWindowVisible());
    ui::test::Click(dlg->m_information);
    EXPECT_TRUE(dlg->GetInformationDialog()->IsWindowVisible());
}

TEST_F(FrameTest, CloseEndsTheDialogAndTheWindowHasNoCaption)
{
    Open();
    EXPECT_EQ(dlg->GetStyle() & WS_CAPTION, 0u);
    EXPECT_NE(dlg->GetStyle() & WS_MINIMIZEBOX, 0u);
    EXPECT_EQ(dlg->GetWindowTextString(), "Tallinor");
    dlg->ShowWindow(SW_SHOW);
    ui::test::Click(dlg->m_close);
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(FrameTest, SuspendDisconnectsAndAResumeStartsTheTimerOnlyForAnAdministratorOnKinds6And7)
{
    platform::SetReportedVersion(6, 1, 7601, 1);
    platform::SetUserIsAdmin(true);
    Tallinor app;
    ASSERT_TRUE(app.ClassifySystem());
    ReachReady();

    ui::InjectPowerEvent(PBT_APMSUSPEND);
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsDeviceReady(); }));
    EXPECT_NE(Log().find(":ProcessDeviceNotice case DT_CONNECT_FAIL\r\n"), std::string::npos);
    auto count = [&](const std::string& line) {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    ui::InjectPowerEvent(PBT_APMRESUMESUSPEND);
    ui::InjectPowerEvent(PBT_APMRESUMESUSPEND);  // one timer only
    EXPECT_EQ(count(":App receive Power Event wParam=4\r\n"), 1u);
    EXPECT_EQ(count(":App receive Power Event wParam=7\r\n"), 2u);
    EXPECT_EQ(count(":Start Timer for Disable & Enable Op\r\n"), 1u);
    EXPECT_FALSE(ConnectEnabled());
    clock.Advance(2999);
    EXPECT_EQ(count(":Timer Callback for Disable & Enable Op,Post Message\r\n"), 0u);
    clock.Advance(6000);
    EXPECT_EQ(count(":Timer Callback for Disable & Enable Op,Post Message\r\n"), 1u);

    // Not an administrator: no timer.
    platform::SetUserIsAdmin(false);
    ASSERT_TRUE(app.ClassifySystem());
    dlg->SendMessage(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_EQ(count(":Start Timer for Disable & Enable Op\r\n"), 1u);
    platform::ResetUserIsAdmin();
}

TEST_F(FrameTest, DebugPollingAsksForSignalAndServingSystemWhileADeviceIsReady)
{
    Open();
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 1);
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 1);
    EXPECT_EQ(clock.RunningTimers(), 1);
    clock.Advance(3000);
    EXPECT_TRUE(dlg->sent.empty());  // no device: nothing
    Close();

    ASSERT_TRUE(driver->PlugIn());
    ReachReady();  // debug is on from the settings file now
    const size_t from = dlg->sent.size();
    clock.Advance(3000);
    EXPECT_EQ(std::vector<std::string>(dlg->sent.begin() + static_cast<std::ptrdiff_t>(from), dlg->sent.end()),
              (std::vector<std::string>{TallinorDlg::BuildNASSignalStrengthString(),
                                        TallinorDlg::BuildNASServingSystemString()}));
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 0);
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 0);
    const size_t after = dlg->sent.size();
    clock.Advance(9000);
    EXPECT_EQ(dlg->sent.size(), after);
    EXPECT_FALSE(dlg->IsDebug());
    const std::string log = Log();
    EXPECT_NE(log.find(":[debug_open], killtimer!\r\n"), std::string::npos);
    EXPECT_NE(log.find(":[debug_open], BuildNASSignalStrengthString, !\r\n"), std::string::npos);
}

TEST_F(FrameTest, AutoconnectActionsNeedAReadyDevice)
{
    Open();
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_AUTOCONNECT_ON, 0);
    EXPECT_TRUE(dlg->sent.empty());
    EXPECT_NE(Log().find(":AutoConnect Op failed, cause: have no device selected\r\n"), std::string::npos);
    Close();
    ReachReady();
    const size_t from = dlg->sent.size();
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_AUTOCONNECT_ON, 0);
    EXPECT_EQ(dlg->FirstSince(from), TallinorDlg::BuildAutoconnectOnString());
    ASSERT_TRUE(WaitUntil([&] { return driver->StateSnapshot().autoconnect == 1; }));
    ASSERT_TRUE(WaitUntil([&] {
        return Log().find(":WDSSetAutoConnectSettingsRspUID QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG Response\r\n") !=
               std::string::npos;
    }));
}

TEST_F(FrameTest, TheConfigurationOpensWithTheProfileAndGivesTheAutoconnectChoiceBack)
{
    ReachReady();
    DialConfiguration profile{};
    profile.PdpType = 3;
    profile.AuthPref = 2;
    CopyToField(profile.ApnName, "internet.example");
    CopyToField(profile.Username, "anna");
    CopyToField(profile.Password, "Pa55word");
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&profile));
    dlg->SendRequest(TallinorDlg::BuildWDSProfileSettingsString());
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetCurrentProfile().ApnName == "internet.example"; }));
    const size_t from = dlg->sent.size();

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* configuration = OpenConfiguration();
        ASSERT_NE(configuration, nullptr);
        opened = true;
        EXPECT_EQ(configuration->ApnName, "internet.example");
        EXPECT_EQ(configuration->Username, "anna");
        EXPECT_EQ(configuration->Password, "Pa55word");
        EXPECT_EQ(configuration->PdpType, 3);
        EXPECT_EQ(configuration->AuthPref, 2);
        EXPECT_EQ(configuration->ProfileType, 0);
        EXPECT_FALSE(configuration->AutoConnect);
        EXPECT_EQ(configuration->DebugOpen, 0);
        EXPECT_EQ(configuration->GetDlgItem(1293)->GetWindowTextString(), "internet.example");
        configuration->CheckDlgButton(1271, BST_CHECKED);
        configuration->ApplyConfiguration();
        configuration->EndDialog(IDCANCEL);
    });
    ui::test::Click(dlg->m_configuration);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dlg->IsAutoconnect());
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", from),
              std::vector<std::string>{TallinorDlg::BuildAutoconnectOnString()});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FrameTest, TheConfigurationOfAModulePulledOutWhileItIsOpenSaysNothingWasSaved)
{
    ReachReady();
    ASSERT_FALSE(dlg->IsAutoconnect());
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        ASSERT_EQ(ModuleControlsEnabled(configuration), 1);
        driver->PullOut();
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE; }));
        EXPECT_EQ(ModuleControlsEnabled(configuration), 0);
        const size_t from = dlg->sent.size();
        ui::test::Click(*configuration.GetDlgItem(1271));  // disabled: stays unchecked
        EXPECT_EQ(configuration.IsDlgButtonChecked(1271), BST_UNCHECKED);
        ui::test::TypeText(*configuration.GetDlgItem(1294), "anna");
        EXPECT_FALSE(configuration.GetDlgItem(IDOK)->IsWindowEnabled());
        ui::test::Click(*configuration.GetDlgItem(1112));
        EXPECT_TRUE(configuration.GetDlgItem(1112)->IsWindowEnabled());
        EXPECT_EQ(configuration.GetDlgItem(1294)->GetWindowTextString(), "anna");
        EXPECT_EQ(dlg->sent.size(), from);
    }));
    EXPECT_FALSE(dlg->IsAutoconnect());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No module is connected: the settings were not saved."});
}

TEST_F(FrameTest, TheConfigurationClosedWhileTheWindowWaitsForTheDetachLeavesTheWaitItsWholeTime)
{
    ReachReady();
    DWORD pulled = 0, closed = 0, offline = 0;
    int stateAtClose = -1;
    int closer = 0;
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        // The user closes the dialog (its close box) 200 ms into the detach's wait, which
        // only the wait moves the clock through.
        closer = clock.Start(200, [&] {
            clock.Stop(closer);
            closed = clock.Now();
            stateAtClose = dlg->GetUiState();
            configuration.GetWidget()->close();
        });
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, std::chrono::seconds(10)));
        pulled = clock.Now();
        driver->PullOut();
        // The emptied adapter list may come first and show the window offline at once; the
        // detach's wait comes in any case and ends offline.
        ASSERT_TRUE(WaitUntil([&] { return stateAtClose != -1 && dlg->GetUiState() == UIS_OFFLINE; }));
        offline = clock.Now();
    }));
    clock.Stop(closer);
    EXPECT_EQ(closed - pulled, 200u);
    EXPECT_EQ(stateAtClose, UIS_DETACHED);
    EXPECT_GE(offline - pulled, 1500u);
}

TEST_F(FrameTest, TheConfigurationOpenedWithoutAModuleTakesOneThatArrivesAndLeavesWhileItIsOpen)
{
    // The module's profile, which the window has never read when the dialog opens.
    driver->ConfigureState([](sim::ModuleState& state) {
        state.profiles[{0, 1}].settings[0x1B] = {'a', 'n', 'n', 'a'};
        state.profiles[{0, 1}].settings[0x1C] = {'s', '3', 'c', 'r', '3', 't'};
    });
    Open();
    ui::test::ProcessEvents();
    ASSERT_EQ(dlg->GetUiState(), UIS_START);
    size_t from = 0;
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        EXPECT_EQ(ModuleControlsEnabled(configuration), 0);
        ASSERT_TRUE(driver->PlugIn());
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
        clock.Advance(1500);
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY && dlg->responses >= 10; }));
        EXPECT_EQ(ModuleControlsEnabled(configuration), 1);
        // It shows the module's profile once the window has read it, and OK keeps what the
        // user did not change.
        ASSERT_TRUE(WaitUntil([&] { return configuration.GetDlgItem(1294)->GetWindowTextString() == "anna"; }));
        EXPECT_EQ(configuration.GetDlgItem(1293)->GetWindowTextString(), "internet");
        from = dlg->sent.size();
        ui::test::KeyClick(*configuration.GetDlgItem(1293), Qt::Key_A, Qt::ControlModifier);
        ui::test::TypeText(*configuration.GetDlgItem(1293), "web.example.org");
        ui::test::Click(*configuration.GetDlgItem(1271));  // AutoConnect on
        ui::test::Click(*configuration.GetDlgItem(IDOK));
        ASSERT_TRUE(WaitUntil([&] { return driver->StateSnapshot().autoconnect == 1; }));
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetCurrentProfile().ApnName == "web.example.org"; }));
        EXPECT_EQ(dlg->GetCurrentProfile().Username, "anna");
        EXPECT_EQ(dlg->GetCurrentProfile().Password, "s3cr3t");

        // Gone again (while the device monitor waits for the detach): nothing more can be
        // saved.
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, std::chrono::seconds(10)));
        const DWORD before = clock.Now();
        driver->PullOut();
        ASSERT_TRUE(WaitUntil([&] { return !dlg->IsDeviceReady(); }));
        EXPECT_EQ(ModuleControlsEnabled(configuration), 0);
        // The emptied adapter list may come before the detach, which waits 1500 ms and ends
        // offline.
        ASSERT_TRUE(WaitUntil([&] {
            return clock.Now() - before >= 1500 && dlg->GetUiState() == UIS_OFFLINE && dlg->GetAdapterNames().empty();
        }));
    }));
    EXPECT_TRUE(dlg->IsAutoconnect());
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", from),
              std::vector<std::string>{TallinorDlg::BuildAutoconnectOnString()});
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The dialog has gone and is told nothing more.
    PlugInAndConnect();
}

TEST_F(FrameTest, AModulesPasswordThatIsNotAsciiGoesBackAsItIsWithAnAutoConnectChange)
{
    const std::string password = "p\xE4ss\xFF";  // Latin-1, and not UTF-8
    driver->ConfigureState([&](sim::ModuleState& state) {
        state.profiles[{0, 1}].settings[0x1C] = sim::Bytes(password.begin(), password.end());
    });
    ReachReady();
    ASSERT_EQ(dlg->GetCurrentProfile().Password, password);
    // Changed behind the window's back, so that the module shows what the dialog sends.
    driver->ConfigureState([](sim::ModuleState& state) { state.profiles[{0, 1}].settings[0x1C] = {'x'}; });
    const size_t from = dlg->sent.size();
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        ui::test::Click(*configuration.GetDlgItem(1271));  // AutoConnect on
        ui::test::Click(*configuration.GetDlgItem(IDOK));
        // What is typed must be ASCII still.
        ui::test::TypeText(*configuration.GetDlgItem(1294), "\xC3\xB6");
        ui::test::Click(*configuration.GetDlgItem(1112));
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "The user name may contain only ASCII characters (no accents or other scripts)."});
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", from),
              std::vector<std::string>{TallinorDlg::BuildAutoconnectOnString()});
    const std::vector<std::string> modify = dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from);
    ASSERT_EQ(modify.size(), 1u);
    EXPECT_NE(modify[0].find("\n  Password " + password + "\n"), std::string::npos) << modify[0];
    const sim::Bytes bytes(password.begin(), password.end());
    ASSERT_TRUE(WaitUntil([&] {
        const sim::ModuleState state = driver->StateSnapshot();
        return state.autoconnect == 1 && state.profiles.at({0, 1}).settings.at(0x1C) == bytes;
    }));
}

TEST_F(FrameTest, TheOpenConfigurationTakesTheAutomaticConnectionAsSoonAsItIsRead)
{
    // The module connects by itself; its profile's answer is held, so that only the
    // automatic connection's answer can tell the dialog.
    driver->ConfigureState([](sim::ModuleState& state) { state.autoconnect = 1; });
    driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Hold});
    Open();
    size_t from = 0;
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        ASSERT_EQ(configuration.IsDlgButtonChecked(1271), BST_UNCHECKED);
        PlugInAndConnect();
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetAutoconnectRead() == SettingsRead::Read; }));
        EXPECT_EQ(configuration.IsDlgButtonChecked(1271), BST_CHECKED);
        EXPECT_TRUE(configuration.AutoConnect);
        driver->ReleaseHeld(sim::kWds, 0x002B);
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
        from = dlg->sent.size();
        ui::test::Click(*configuration.GetDlgItem(IDOK));
    }));
    // The module's own choice is not sent back, nor turned off.
    EXPECT_TRUE(dlg->SentNamed("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", from).empty());
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 1u);
    EXPECT_TRUE(dlg->IsAutoconnect());
    EXPECT_EQ(driver->StateSnapshot().autoconnect, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The module's profile is never overwritten with values nobody read or typed: until the
// window has read it since the module arrived, OK and Apply save nothing, say so, and keep
// what was typed (a read whose answer is lost is asked again by a press once it has been
// pending for a few seconds); once it is read they save the typed values with the module's
// own. The automatic connection's read holds no save back.
enum class ProfileAnswer { Held, Lost, Given, Failed };

struct ProfileSaveRow {
    const char* name;
    bool openedFirst;       // the dialog opened before the module arrived, with an empty copy
    ProfileAnswer answer;   // to the profile read at the arrival
    const char* typedApn;   // null: nothing typed
    int button;             // IDOK or Apply (1112)
    const char* refusal;    // the first press's box; null: the first press saves
    bool autoconnectRefused = false;  // the module refuses every read of its automatic connection
};

void PrintTo(const ProfileSaveRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr const char* kStillBeingRead =
    "The module's settings are still being read: nothing was saved. Please try again in a moment.";
constexpr const char* kCouldNotBeRead =
    "The module's settings could not be read, so nothing was saved over them. They are being read again: please "
    "try once more in a moment.";

class ProfileSaveTest : public FrameTest, public ::testing::WithParamInterface<ProfileSaveRow> {};

TEST_P(ProfileSaveTest, NothingIsSavedOverTheModulesProfileUntilItIsRead)
{
    const ProfileSaveRow& row = GetParam();
    GiveTheModuleItsProfile();
    if (row.answer == ProfileAnswer::Held)
        driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Hold});
    else if (row.answer == ProfileAnswer::Lost)
        driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Drop});
    else if (row.answer == ProfileAnswer::Failed)
        driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    // A firmware without the automatic connection refuses every read of it.
    if (row.autoconnectRefused)
        driver->AddAnswerRule({sim::kWds, 0x0034, sim::AnswerRule::Action::Fail, sim::kErrOpDeviceUnsupported, {}, -1});
    // The module arrives; its profile read is answered, held, lost or failed.
    const auto arrive = [&] {
        PlugInAndConnect();
        ASSERT_TRUE(WaitUntil([&] {
            switch (row.answer) {
            case ProfileAnswer::Held: return driver->HeldCount() == 1;
            case ProfileAnswer::Lost: return driver->WaitForRequest(sim::kWds, 0x002B, std::chrono::seconds(0)).has_value();
            default: return dlg->GetProfileRead() != SettingsRead::Pending;
            }
        }));
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetAutoconnectRead() != SettingsRead::Pending; }));
    };
    Open();
    if (!row.openedFirst)
        arrive();
    const std::string expectedApn = row.typedApn != nullptr ? row.typedApn : "op.apn";
    size_t from = 0;
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        if (row.openedFirst)
            arrive();
        CWnd& apn = *configuration.GetDlgItem(1293);
        if (row.typedApn != nullptr) {
            ui::test::KeyClick(apn, Qt::Key_A, Qt::ControlModifier);
            ui::test::TypeText(apn, row.typedApn);
        }
        ui::test::Click(*configuration.GetDlgItem(1271));  // AutoConnect on
        from = dlg->sent.size();
        const size_t boxesBefore = boxes.Count();
        ui::test::Click(*configuration.GetDlgItem(row.button));
        if (row.refusal != nullptr) {
            ASSERT_EQ(boxes.Count(), boxesBefore + 1);
            EXPECT_EQ(boxes.Boxes().back().text, row.refusal);
            EXPECT_EQ(boxes.Boxes().back().caption, "Configuration");
            EXPECT_TRUE(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).empty());
            EXPECT_TRUE(dlg->SentNamed("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", from).empty());
            EXPECT_EQ(apn.GetWindowTextString(), row.typedApn != nullptr ? row.typedApn : "");
            EXPECT_TRUE(configuration.GetDlgItem(row.button)->IsWindowEnabled());
            // The read completes (a failed one was asked for again, and the module answers
            // it; a lost one is asked again by a press once it has been pending for a few
            // seconds), and the dialog takes what the user has not changed.
            if (row.answer == ProfileAnswer::Held) {
                driver->ReleaseHeld(sim::kWds, 0x002B);
            } else if (row.answer == ProfileAnswer::Lost) {
                EXPECT_TRUE(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).empty());
                clock.Advance(kSlowAnswerMs);
                ui::test::Click(*configuration.GetDlgItem(row.button));
                ASSERT_EQ(boxes.Count(), boxesBefore + 2);
                EXPECT_EQ(boxes.Boxes().back().text, kStillBeingRead);
                EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 1u);
            } else {
                EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 1u);
            }
            ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
            EXPECT_EQ(apn.GetWindowTextString(), expectedApn);
            EXPECT_EQ(configuration.GetDlgItem(1294)->GetWindowTextString(), "anna");
            from = dlg->sent.size();
            ui::test::Click(*configuration.GetDlgItem(row.button));
        }
        EXPECT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 1u);
        ASSERT_TRUE(WaitUntil([&] { return driver->StateSnapshot().autoconnect == 1; }));
        ASSERT_TRUE(WaitUntil([&] { return ModuleHolds(expectedApn); }));
    }));
    // The refusals, a second for a lost read, and the module's own refusals of the arrival's
    // reads; the save brings none.
    EXPECT_EQ(boxes.Count(), (row.refusal != nullptr ? 1u : 0u) + (row.answer == ProfileAnswer::Lost ? 1u : 0u) +
                                 (row.answer == ProfileAnswer::Failed ? 1u : 0u) + (row.autoconnectRefused ? 1u : 0u))
        << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileSaveTest,
    ::testing::Values(
        ProfileSaveRow{"OkOpenedBeforeTheModuleArrivedReadHeld", true, ProfileAnswer::Held, nullptr, IDOK, kStillBeingRead},
        ProfileSaveRow{"ApplyWithATypedApnReadHeld", true, ProfileAnswer::Held, "typed.example", 1112, kStillBeingRead},
        ProfileSaveRow{"OkOpenedAfterTheArrivalReadHeld", false, ProfileAnswer::Held, nullptr, IDOK, kStillBeingRead},
        ProfileSaveRow{"ApplyOpenedAfterTheArrivalWithATypedApnReadHeld", false, ProfileAnswer::Held, "typed.example",
                       1112, kStillBeingRead},
        ProfileSaveRow{"OkAfterTheRead", true, ProfileAnswer::Given, nullptr, IDOK, nullptr},
        ProfileSaveRow{"ApplyWithATypedApnAfterTheRead", false, ProfileAnswer::Given, "typed.example", 1112, nullptr},
        ProfileSaveRow{"OkAfterAFailedRead", true, ProfileAnswer::Failed, nullptr, IDOK, kCouldNotBeRead},
        ProfileSaveRow{"ApplyWithATypedApnAfterAFailedRead", false, ProfileAnswer::Failed, "typed.example", 1112,
                       kCouldNotBeRead},
        ProfileSaveRow{"OkAfterALostReadAskedAgain", false, ProfileAnswer::Lost, nullptr, IDOK, kStillBeingRead},
        ProfileSaveRow{"ApplyWithATypedApnOpenedBeforeALostRead", true, ProfileAnswer::Lost, "typed.example", 1112,
                       kStillBeingRead},
        ProfileSaveRow{"OkWithTheAutomaticConnectionsReadRefused", false, ProfileAnswer::Given, nullptr, IDOK, nullptr,
                       true},
        ProfileSaveRow{"ApplyWithATypedApnTheAutomaticConnectionsReadRefused", true, ProfileAnswer::Given,
                       "typed.example", 1112, nullptr, true}),
    [](const ::testing::TestParamInfo<ProfileSaveRow>& info) { return std::string(info.param.name); });

// A save is never undone by the values from before it: the dialog reopened before the
// module has answered it shows them, and its OK, pressed unchanged, sends nothing until the
// profile has been read back. The save's answer is held (a slow module), or lost: then a
// press asks for the profile again once it has been pending for a few seconds.
struct SaveAnswerRow {
    const char* name;
    sim::AnswerRule::Action answer;  // Hold, or Drop (carried out, its answer lost)
};

void PrintTo(const SaveAnswerRow& row, std::ostream* out)
{
    *out << row.name;
}

class SaveAnswerTest : public FrameTest, public ::testing::WithParamInterface<SaveAnswerRow> {};

TEST_P(SaveAnswerTest, ASaveIsNeverUndoneByTheValuesFromBeforeIt)
{
    const bool lost = GetParam().answer == sim::AnswerRule::Action::Drop;
    GiveTheModuleItsProfile();
    ReachReady();
    driver->AddAnswerRule({sim::kWds, 0x0028, GetParam().answer});
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        CWnd& apn = *configuration.GetDlgItem(1293);
        ui::test::KeyClick(apn, Qt::Key_A, Qt::ControlModifier);
        ui::test::TypeText(apn, "new.example");
        ui::test::Click(*configuration.GetDlgItem(IDOK));
    }));
    ASSERT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ").size(), 1u);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, 0x0028, std::chrono::seconds(10)));
    ASSERT_TRUE(lost || WaitUntil([&] { return driver->HeldCount() == 1; }));

    size_t from = dlg->sent.size();
    EXPECT_TRUE(WithConfiguration([&](CDialconfigurationDlg& configuration) {
        CWnd& apn = *configuration.GetDlgItem(1293);
        EXPECT_EQ(apn.GetWindowTextString(), "op.apn");
        const auto press = [&] {
            ui::test::Click(*configuration.GetDlgItem(IDOK));
            ASSERT_FALSE(boxes.Boxes().empty());
            EXPECT_EQ(boxes.Boxes().back().text, kStillBeingRead);
            EXPECT_TRUE(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).empty());
        };
        press();
        EXPECT_EQ(dlg->sent.size(), from);  // nor is the profile asked for again yet
        if (lost) {
            clock.Advance(kSlowAnswerMs - 1);
            press();
            EXPECT_EQ(dlg->sent.size(), from);
            clock.Advance(1);
            press();
            EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 1u);
        } else {
            driver->ReleaseHeld(sim::kWds, 0x0028);
        }
        // Read back: the dialog shows the saved APN, and OK saves it.
        ASSERT_TRUE(WaitUntil([&] {
            return dlg->GetProfileRead() == SettingsRead::Read && apn.GetWindowTextString() == "new.example";
        }));
        from = dlg->sent.size();
        ui::test::Click(*configuration.GetDlgItem(IDOK));
        EXPECT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 1u);
    }));
    EXPECT_EQ(boxes.Count(), lost ? 3u : 1u) << ::testing::PrintToString(BoxTexts());
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read && ModuleHolds("new.example"); }));
    EXPECT_EQ(dlg->GetCurrentProfile().ApnName, "new.example");
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveAnswerTest,
                         ::testing::Values(SaveAnswerRow{"AnswerHeld", sim::AnswerRule::Action::Hold},
                                           SaveAnswerRow{"AnswerLost", sim::AnswerRule::Action::Drop}),
                         [](const ::testing::TestParamInfo<SaveAnswerRow>& info) { return std::string(info.param.name); });

// The main window keeps the rule itself, whoever sends: a profile goes only over one read
// since the module arrived and since the last save; an automatic-connection change is the
// user's choice and needs no read.
TEST_F(FrameTest, TheMainWindowSendsAProfileOnlyOverOneReadSinceTheArrivalAndTheLastSave)
{
    Open();
    DialConfiguration config{};
    CopyToField(config.ApnName, "web.example");
    const auto save = [&] {
        return dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    };
    const auto logged = [&](const std::string& line) { return Log().find(":" + line + "\r\n") != std::string::npos; };
    EXPECT_EQ(save(), CONFIG_NOT_SENT);
    EXPECT_TRUE(logged("Modify profile refused: no device is ready"));

    // Both reads are slow.
    driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Hold});
    driver->AddAnswerRule({sim::kWds, 0x0034, sim::AnswerRule::Action::Hold});
    PlugInAndConnect();
    ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 2; }));
    const size_t from = dlg->sent.size();
    EXPECT_EQ(save(), CONFIG_NOT_SENT);
    EXPECT_TRUE(logged("Modify profile refused: the module's profile has not been read since it arrived or was "
                       "last saved"));
    EXPECT_EQ(dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_AUTOCONNECT_ON, 0), 0);
    EXPECT_EQ(std::vector<std::string>(dlg->sent.begin() + static_cast<std::ptrdiff_t>(from), dlg->sent.end()),
              std::vector<std::string>{TallinorDlg::BuildAutoconnectOnString()});
    driver->ReleaseHeld();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));

    // One save goes, and no other until the profile has been read back after it.
    driver->AddAnswerRule({sim::kWds, 0x0028, sim::AnswerRule::Action::Hold});
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(dlg->GetProfileRead(), SettingsRead::Pending);
    CopyToField(config.ApnName, "other.example");
    EXPECT_EQ(save(), CONFIG_NOT_SENT);
    driver->ReleaseHeld(sim::kWds, 0x0028);
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetProfileRead() == SettingsRead::Read && dlg->GetCurrentProfile().ApnName == "web.example";
    }));
    EXPECT_EQ(save(), 0);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetCurrentProfile().ApnName == "other.example"; }));
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 2u);
    EXPECT_EQ(driver->StateSnapshot().autoconnect, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FrameTest, TheUserGuideIsOpenedFromTheExecutablesFolderOrABoxSaysItIsNotThere)
{
    std::vector<std::string> opened;
    ui::ShellHandler previous = ui::SetShellHandler([&](const ui::ShellRequest& r) {
        opened.push_back(r.url);
        return true;
    });
    Open();
    dlg->OnSysCommand(0x20, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"QMITL User Guide Unavailable"});

    WriteFile(m_dir / "QMITLUserGuide.pdf", "%PDF-1.4\n");
    dlg->OnSysCommand(0x20, 0);
    ui::SetShellHandler(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (m_dir / "QMITLUserGuide.pdf").string());
    EXPECT_EQ(boxes.Count(), 1u);
}

// A window that keeps the device-interface broadcasts it receives.
class InterfaceListener : public CWnd {
public:
    struct Broadcast {
        UINT event;
        GUID classGuid;
        std::string name;
    };
    std::vector<Broadcast> broadcasts;
    BOOL OnDeviceChange(UINT event, DWORD_PTR data)
    {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(data);
        if (header != nullptr && header->dbcc_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
            broadcasts.push_back({event, header->dbcc_classguid, header->dbcc_name});
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(InterfaceListener, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

TEST(PortNotification, BringsTheGivenClassToTheWindowOrSaysWhyNotInHexadecimal)
{
    InterfaceListener window;
    ASSERT_TRUE(window.Create("Listener", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));

    testing::internal::CaptureStdout();
    HDEVNOTIFY registration = TallinorDlg::RegisterPortNotification(window.m_hWnd, GUID_DEVCLASS_NET);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(registration, nullptr);
    ui::InjectDeviceInterfaceEvent(DBT_DEVICEARRIVAL, GUID_DEVCLASS_PORTS, "\\\\?\\port");
    ui::InjectDeviceInterfaceEvent(DBT_DEVICEARRIVAL, GUID_DEVCLASS_NET, "\\\\?\\net");
    ASSERT_TRUE(ui::test::WaitUntil([&] { return !window.broadcasts.empty(); }));
    ui::test::ProcessEvents();
    ASSERT_EQ(window.broadcasts.size(), 1u);
    EXPECT_EQ(window.broadcasts[0].event, static_cast<UINT>(DBT_DEVICEARRIVAL));
    EXPECT_TRUE(window.broadcasts[0].classGuid == GUID_DEVCLASS_NET);
    EXPECT_EQ(window.broadcasts[0].name, "\\\\?\\net");
    EXPECT_TRUE(UnregisterDeviceNotification(registration));

    // A refused registration (13 is "d") and a window that is gone (6).
    ui::FailDeviceRegistrations(1, ERROR_INVALID_DATA);
    testing::internal::CaptureStdout();
    EXPECT_EQ(TallinorDlg::RegisterPortNotification(window.m_hWnd, GUID_DEVCLASS_PORTS), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RegisterDeviceNotification failed: d.\n");
    HWND gone = window.m_hWnd;
    window.DestroyWindow();
    testing::internal::CaptureStdout();
    EXPECT_EQ(TallinorDlg::RegisterPortNotification(gone, GUID_DEVCLASS_PORTS), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RegisterDeviceNotification failed: 6.\n");
}

class ScaledPicture : public TempWorkDir {
protected:
    // A 2 x 2 picture: red over blue on the left, white on the right.
    std::string WritePicture()
    {
        pngtest::Fixture fixture;
        fixture.width = 2;
        fixture.height = 2;
        fixture.colourType = pngtest::RGB;
        fixture.samples = [](int x, int y) -> std::vector<std::uint16_t> {
            if (x == 1)
                return {255, 255, 255};
            return y == 0 ? std::vector<std::uint16_t>{255, 0, 0} : std::vector<std::uint16_t>{0, 0, 255};
        };
        const std::vector<std::uint8_t> png = pngtest::Build(fixture);
        const std::filesystem::path path = m_dir / "picture.png";
        WriteFile(path, std::string(png.begin(), png.end()));
        return path.string();
    }
    static COLORREF At(const CxImage& image, int x, int y)
    {
        const QRgb pixel = image.Image().pixel(x, y);
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }
    // Whether a channel lies well between its two ends: the colours were blended.
    static bool Between(int channel) { return channel > 40 && channel < 215; }
};

TEST_F(ScaledPicture, IsTheFileSmoothlyScaledAt24BitsWithWhiteLeftOut)
{
    CxImage image;
    ASSERT_TRUE(TallinorDlg::LoadScaledPicture(WritePicture(), 8, 6, image));
    EXPECT_EQ(image.GetWidth(), 8u);
    EXPECT_EQ(image.GetHeight(), 6u);
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(At(image, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(At(image, 0, 5), RGB(0, 0, 255));
    EXPECT_EQ(At(image, 7, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(image, 6, 3), RGB(255, 255, 255));
    // Halftone stretching blends neighbours: red into white across, red into blue down.
    const COLORREF across = At(image, 3, 0);
    EXPECT_EQ(GetRValue(across), 255) << std::hex << across;
    EXPECT_TRUE(Between(GetGValue(across)) && GetGValue(across) == GetBValue(across)) << std::hex << across;
    const COLORREF down = At(image, 0, 2);
    EXPECT_TRUE(Between(GetRValue(down)) && Between(GetBValue(down)) && GetGValue(down) == 0) << std::hex << down;

    EXPECT_TRUE(image.IsTransparent());
    EXPECT_EQ(image.GetTransColor(), RGB(255, 255, 255));
    CDC dc;
    CBitmap surface;
    dc.CreateCompatibleDC(nullptr);
    surface.CreateCompatibleBitmap(&dc, 8, 6);
    CBitmap* before = dc.SelectObject(&surface);
    dc.FillSolidRect(0, 0, 8, 6, RGB(0, 200, 0));
    EXPECT_TRUE(image.Draw(dc.GetSafeHdc(), CRect(0, 0, 8, 6)));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 0), across);
    EXPECT_EQ(dc.GetPixel(7, 0), RGB(0, 200, 0));
    EXPECT_EQ(dc.GetPixel(6, 3), RGB(0, 200, 0));
    dc.SelectObject(before);
}

TEST_F(ScaledPicture, FailsWithoutAPictureForAMissingOrUndecodableFileOrASizeThatIsNotPositive)
{
    const std::string picture = WritePicture();
    WriteFile(m_dir / "garbage.png", "not a picture at all");
    struct Row {
        const char* what;
        std::string path;
        int width;
        int height;
    };
    const Row rows[] = {
        {"missing file", (m_dir / "absent.png").string(), 8, 6},
        {"undecodable file", (m_dir / "garbage.png").string(), 8, 6},
        {"a folder", m_dir.string(), 8, 6},
        {"no width", picture, 0, 6},
        {"negative height", picture, 8, -1},
    };
    for (const Row& row : rows) {
        CxImage image;
        ASSERT_TRUE(TallinorDlg::LoadScaledPicture(picture, 4, 4, image)) << row.what;
        EXPECT_FALSE(TallinorDlg::LoadScaledPicture(row.path, row.width, row.height, image)) << row.what;
        EXPECT_FALSE(image.IsValid()) << row.what;
        EXPECT_FALSE(image.IsTransparent()) << row.what;
    }
}

}  // namespace
