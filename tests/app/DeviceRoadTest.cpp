// The device road: the adapter list, the wait, the module's adapter checked in a fresh
// look at the devices, timer 1020, the connection (with retries), the ten start-up
// requests, the PIN status that makes the window ready; failures, detach, a module that
// arrives later, an adapter found disabled, and an adapter list that empties.

#include <mutex>

#include "tests/app/MainWindowFixture.h"

#include "platform/DeviceStore.h"
#include "sim/QmiCodec.h"

namespace {

using Ids = std::vector<std::pair<int, int>>;  // (service, message id)

Ids RequestIds(const std::vector<sim::ReceivedRequest>& requests)
{
    Ids ids;
    for (const sim::ReceivedRequest& r : requests)
        ids.emplace_back(r.service, r.message ? r.message->messageId : -1);
    return ids;
}

// The device node of the module's network adapter, from a look at every present device
// (node numbers are never reused, so they grow with every plug-in of the process).
DEVINST ModuleAdapter(const std::string& name)
{
    HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return 0;
    DEVINST found = 0;
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; found == 0 && SetupDiEnumDeviceInfo(set, i, &data); ++i)
        if (auto device = platform::GetDevice(data.DevInst); device && device->friendlyName == name)
            found = data.DevInst;
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

class DeviceRoadTest : public MainWindowTest {};

TEST_F(DeviceRoadTest, ConnectsTheModuleAndSendsTheTenStartUpRequestsInOrder)
{
    ASSERT_TRUE(driver->PlugIn());
    Open();
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_EQ(InfoText(1288), "No Device Detected");

    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    EXPECT_EQ(dlg->GetAdapterNames(), std::vector<std::string>{driver->Names().adapterName});
    EXPECT_TRUE(dlg->sent.empty());
    EXPECT_EQ(clock.Now(), 1300u);  // the wait before the adapter search
    clock.Advance(1499);
    EXPECT_TRUE(dlg->GetSelectedDevice().empty());
    clock.Advance(1);
    EXPECT_EQ(dlg->GetSelectedDevice(), driver->Names().adapterName);
    EXPECT_EQ(InfoText(1288), driver->Names().adapterName);

    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY && dlg->responses >= 10; }));
    ui::test::ProcessEvents();
    const std::vector<std::string> expected = {
        "QMI_DMS_GET_POWER_STATE_REQ\n{}",
        "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
        "  BatteryLvlUpperLimit 50\n}",
        "QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}",
        "QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n",
        "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  ReportSigStrength 1\n  SignalStrengthThreshold -106\n"
        "  SignalStrengthThreshold -100\n  SignalStrengthThreshold -93\n  SignalStrengthThreshold -86\n"
        "  SignalStrengthThreshold -80\n}",
        "QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}",
        "QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}",
        "QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n ProfileType 0\n ProfileIndex 1\n}\n",
        "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{\n}\n",
        "QMI_DMS_GET_DEVICE_REV_ID_REQ\n{\n}\n",
    };
    EXPECT_EQ(dlg->sent, expected);
    // The module received them in that order.
    EXPECT_EQ(RequestIds(driver->Received()), (Ids{{2, 0x26}, {2, 0x01}, {3, 0x24}, {3, 0x20}, {3, 0x02},
                                                   {1, 0x34}, {1, 0x22}, {1, 0x2B}, {2, 0x2B}, {2, 0x23}}));

    // Ready: Connect enabled, the revision up to its first blank, radio and signal shown.
    EXPECT_TRUE(dlg->IsDeviceReady());
    EXPECT_TRUE(ConnectEnabled());
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_EQ(InfoText(1286), "H6_01.02.07");
    EXPECT_EQ(dlg->GetRadioInterface(), 5);
    EXPECT_EQ(dlg->m_radioInterface.GetImageIndex(), 1u);  // UMTS
    EXPECT_EQ(dlg->m_signalBars.GetImageIndex(), 4u);      // -75 dBm
    EXPECT_TRUE(Shown(dlg->m_signalBars));
    EXPECT_TRUE(Shown(dlg->m_radioInterface));
    EXPECT_FALSE(Shown(dlg->m_pinLock));
    EXPECT_EQ(dlg->GetPin1Status(), 3u);
    // The PIN2 lines of the PIN dialog.
    CDialog* pin = dlg->GetPinDialog();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->GetDlgItem(1219)->GetWindowTextString(), "Status: Pin Enabled, Not Verified");
    EXPECT_EQ(pin->GetDlgItem(1222)->GetWindowTextString(), "Verify Retries Left: 3");
    EXPECT_EQ(pin->GetDlgItem(1223)->GetWindowTextString(), "Unblock Retries Left: 10");
    EXPECT_TRUE(boxes.Boxes().empty());

    const std::string log = Log();
    for (const char* line : {
             ":PopulateDeviceNames size = 1\r\n",
             ":EnableSelectedState request DMS PowerStatus, DMS EventReport, NAS ServingSystem, NAS StrengthString, "
             "NAS EventReport\r\n",
             ":csAttachState = 1, psAttachState = 1, registrationState = 1\r\n",
             ":Pin1 status = Pin is disabled\r\n",
             ":Pin2 status = Ping is enable, not verified\r\n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(DeviceRoadTest, FindsAModulePluggedInAfterStartUp)
{
    Open();
    ui::test::ProcessEvents();
    EXPECT_EQ(dlg->GetUiState(), UIS_START);
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY; }));
    EXPECT_TRUE(ConnectEnabled());
}

TEST_F(DeviceRoadTest, RetriesTheConnectionAndResetsWhenItFails)
{
    std::mutex pausesLock;
    std::vector<DWORD> pauses;
    platform::SetSleepHook([&](DWORD ms) {
        std::lock_guard lock(pausesLock);
        pauses.push_back(ms);
    });
    ASSERT_TRUE(driver->PlugIn());
    driver->FailOpens(2, ERROR_GEN_FAILURE, sim::OpenTarget::ServiceFile);
    ReachReady();
    {
        std::lock_guard lock(pausesLock);
        EXPECT_EQ(pauses, (std::vector<DWORD>{200, 400}));
    }
    EXPECT_TRUE(ConnectEnabled());

    // Every try fails: the display is reset and Connect stays off.
    Close();
    DeviceMonitor::Instance().ClearAdapters();
    driver->PullOut();
    ASSERT_TRUE(driver->PlugIn());
    driver->FailOpens(5, ERROR_GEN_FAILURE, sim::OpenTarget::ServiceFile);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return Log().find("must restart app") != std::string::npos; }));
    ui::test::ProcessEvents();
    EXPECT_EQ(dlg->GetUiState(), UIS_OFFLINE);
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_FALSE(dlg->IsDeviceReady());
    EXPECT_TRUE(dlg->sent.empty());
    EXPECT_EQ(ui::WaitCursorCount(), 0);
    EXPECT_NE(Log().find(":ProcessDeviceNotice case DT_CONNECT_FAIL\r\n"), std::string::npos);
    platform::SetSleepHook({});
}

TEST_F(DeviceRoadTest, DetachResetsTheDisplayAndTheModuleIsFoundAgain)
{
    driver->ConfigureState([](sim::ModuleState& s) { s.pin1.status = sim::kPinEnabledNotVerified; });
    ReachReady();
    EXPECT_TRUE(Shown(dlg->m_pinLock));
    PullOutAndWaitForTheDetach();
    EXPECT_FALSE(dlg->IsDeviceReady());
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_TRUE(dlg->GetSelectedDevice().empty());
    // No PIN state and no lock without a device.
    EXPECT_EQ(dlg->GetPin1Status(), 0u);
    EXPECT_FALSE(Shown(dlg->m_pinLock));
    EXPECT_FALSE(Shown(dlg->m_signalBars));
    EXPECT_EQ(clock.RunningTimers(), 0);

    // Plugged in again, the road runs once more.
    PlugInAndConnect();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY; }));
    EXPECT_TRUE(Shown(dlg->m_pinLock));
}

TEST_F(DeviceRoadTest, AModulePluggedBackAtOnceIsConnectedAgainWhicheverComesFirstTheListOrTheWaitsEnd)
{
    const std::string adapter = driver->Names().adapterName;
    ReachReady();
    for (const bool listDuringTheWait : {true, false}) {
        SCOPED_TRACE(listDuringTheWait ? "the list comes during the detach's wait" : "the wait ends first");
        const int responsesBefore = dlg->responses;
        dlg->HoldDeviceNotices();
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, std::chrono::seconds(10)));
        driver->PullOut();
        ASSERT_TRUE(driver->PlugIn());
        // The detach, and after it a list with the module again (an emptied list may come
        // before or after the detach as well).
        size_t detach = 0;
        ASSERT_TRUE(dlg->WaitForHeld([&](const auto& held) {
            for (detach = 0; detach < held.size() && held[detach].first != DT_DETACHED; ++detach) {
            }
            for (size_t i = detach + 1; i < held.size(); ++i)
                if (held[i].first == DT_ADAPTER_LIST && held[i].second == DeviceNameList{adapter})
                    return true;
            return false;
        }));
        if (listDuringTheWait) {
            // The list arrives while the detach's wait runs.
            int arrival = 0;
            arrival = clock.Start(500, [&] {
                clock.Stop(arrival);
                dlg->StopHoldingDeviceNotices();
            });
            dlg->ReleaseDeviceNotices(detach + 1);
            ui::test::ProcessEvents();
            clock.Stop(arrival);  // should the wait not have reached it
            dlg->StopHoldingDeviceNotices();
        } else {
            dlg->ReleaseDeviceNotices(detach + 1);
            ui::test::ProcessEvents();
            dlg->StopHoldingDeviceNotices();
            ui::test::ProcessEvents();
        }
        // The latest list names the module. The transport may publish the module's list more
        // than once, an emptied one between (the adapter restarted as it connects), and each
        // restarts timer 1020: the road has settled when the window is ready and the timer
        // has stopped.
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetAdapterNames() == DeviceNameList{adapter}; }));
        bool settled = false;
        for (int round = 0; round < 6 && !settled; ++round) {
            clock.Advance(1500);
            ASSERT_TRUE(WaitUntil([&] {
                return clock.RunningTimers() > 0 || (dlg->GetUiState() == UIS_READY && dlg->IsDeviceReady() &&
                                                     dlg->responses >= responsesBefore + 10);
            })) << "UI state " << dlg->GetUiState();
            ui::test::ProcessEvents();
            settled = clock.RunningTimers() == 0 && dlg->GetUiState() == UIS_READY &&
                      dlg->GetAdapterNames() == DeviceNameList{adapter};
        }
        ASSERT_TRUE(settled) << "UI state " << dlg->GetUiState();
        ui::test::ProcessEvents();
        EXPECT_EQ(clock.RunningTimers(), 0);
        EXPECT_EQ(dlg->GetSelectedDevice(), adapter);
        EXPECT_TRUE(ConnectEnabled());
        EXPECT_EQ(ui::WaitCursorCount(), 0);
        EXPECT_EQ(InfoText(1288), adapter);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(DeviceRoadTest, AnAdapterListThatEmptiesStopsTheConnectTimer)
{
    ASSERT_TRUE(driver->PlugIn());
    Open();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    ASSERT_EQ(clock.RunningTimers(), 1);
    driver->PullOut();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetAdapterNames().empty(); }));
    EXPECT_EQ(clock.RunningTimers(), 0);
    clock.Advance(3000);
    ui::test::ProcessEvents();
    EXPECT_TRUE(dlg->GetSelectedDevice().empty());
    EXPECT_EQ(Log().find("EstablishDevice"), std::string::npos);
    EXPECT_EQ(InfoText(1288), "No Device Detected");
}

TEST_F(DeviceRoadTest, ADisabledAdapterWaitsForADeviceArrival)
{
    ASSERT_TRUE(driver->PlugIn());
    const DEVINST adapter = ModuleAdapter(driver->Names().adapterName);
    ASSERT_NE(adapter, 0u);
    ASSERT_TRUE(platform::SetDeviceStatus(adapter, DN_DRIVER_LOADED | DN_HAS_PROBLEM, CM_PROB_DISABLED));
    Open();
    ASSERT_TRUE(WaitUntil([&] { return !dlg->GetAdapterNames().empty(); }));
    ui::test::ProcessEvents();
    EXPECT_EQ(dlg->GetUiState(), UIS_START);
    EXPECT_EQ(clock.RunningTimers(), 0);

    // The adapter is enabled; a device of the ports class arrives and the road restarts.
    ASSERT_TRUE(platform::SetDeviceStatus(adapter, DN_DRIVER_LOADED | DN_STARTED | DN_DISABLEABLE, 0));
    platform::DeviceInfo port;
    port.classGuid = GUID_DEVCLASS_PORTS;
    port.className = "Ports";
    port.instanceId = "USB\\VID_0000&PID_0001\\9";
    port.friendlyName = "Another Port (COM9)";
    const DEVINST added = platform::AddDevice(port);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY; }));
    platform::RemoveDevice(added);
}

TEST_F(DeviceRoadTest, ANewListWhileConnectedConnectsTheFirstAdapterAgainAndTheWaitEnds)
{
    ReachReady();
    const size_t sentBefore = dlg->sent.size();
    DeviceMonitor::Instance().ClearAdapters();
    DeviceMonitor::Instance().ScanAdapters();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY && dlg->sent.size() >= sentBefore + 10; }));
    EXPECT_NE(Log().find(":!!!error!!!\t\tImportant not here!!!\r\n"), std::string::npos);
    EXPECT_TRUE(ConnectEnabled());

    // The disconnection's rescan published the list once more, and its timer asks for the
    // device that is connected already: nothing is published, and the wait cursor ends.
    ASSERT_EQ(clock.RunningTimers(), 1);
    clock.Advance(1500);
    ui::test::ProcessEvents();
    EXPECT_EQ(clock.RunningTimers(), 0);
    EXPECT_EQ(dlg->GetSelectedDevice(), driver->Names().adapterName);
    EXPECT_EQ(ui::WaitCursorCount(), 0);
    EXPECT_EQ(dlg->GetUiState(), UIS_READY);
    EXPECT_TRUE(ConnectEnabled());
}

}  // namespace
