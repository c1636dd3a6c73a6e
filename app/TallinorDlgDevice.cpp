// The device road: what the main window does with the device monitor's notices (wait,
// check that the module's network adapter is present and enabled, connect the first
// adapter on the DMS channel, send the start-up requests, reset on failure, end or
// detach), its timers, and the device-arrival and power broadcasts.
#include "Src/Mem/Logger.h"
#include "app/Tallinor.h"
#include "app/TallinorDlg.h"
#include "platform/ui/MessageBox.h"
#include "transport/DeviceManager.h"
#include "transport/DeviceMonitor.h"
#include "transport/MessageManager.h"

namespace {

// The name the module's network adapter carries (equal to it or containing it).
constexpr const char* kModuleAdapterName = "Wireless Ethernet Adapter";

}  // namespace

void TallinorDlg::ProcessDeviceNotice(const TRCPointer<Notice>& notice)
{
    TRCPointer<DeviceNotice> device = TRCPointerCast<DeviceNotice>(notice);
    if (device.IsNull()) {
        Logger::Instance().Log("Dropped a device notice of another class\n");
        return;
    }
    const uint8_t state = device.Get()->GetState();
    const DeviceNameList names = device.Get()->GetDeviceNames();
    switch (state) {
    case DT_ADAPTER_LIST:
        PopulateDeviceNames(names);
        break;
    case DT_CONNECTED:
        m_pinStatusRetries = 0;
        EnableSelectedState();
        EndWaitCursor();
        break;
    case DT_CONNECT_FAIL:
    case DT_DISCONNECTED:
        Logger::Instance().Log("ProcessDeviceNotice case DT_CONNECT_FAIL\n");
        ResetDeviceState();
        EnterUiState(UIS_OFFLINE);
        EndWaitCursor();
        break;
    case DT_DETACHED: {
        EnterUiState(UIS_DETACHED);
        // The device is gone now, whatever the wait brings.
        ResetDeviceState();
        EndWaitCursor();
        const uint32_t listsBefore = m_adapterListsTaken;
        PumpMessagesFor(1500);
        // A list taken during the wait is newer than the one this notice carries (a module
        // plugged back at once): its road stands.
        if (m_adapterListsTaken == listsBefore) {
            PopulateDeviceNames(names);
            EnterUiState(UIS_OFFLINE);
        } else if (m_uiState == UIS_DETACHED) {
            EnterUiState(UIS_OFFLINE);  // the newer list began no road
        }
        break;
    }
    default:
        AfxMessageBox("Error: Unknown device notice received.", MB_OK);
        break;
    }
}

void TallinorDlg::PopulateDeviceNames(const DeviceNameList& names)
{
    Logger::Instance().Log("PopulateDeviceNames size = %d\n", static_cast<int>(names.size()));
    ++m_adapterListsTaken;
    if (names.empty()) {
        // The adapters are gone: nothing may connect one of them any more.
        m_adapterNames.clear();
        KillTimer(TIMER_CONNECT_FIRST_ADAPTER);
        ShowNoDevice();
        return;
    }
    m_adapterNames = names;
    PumpMessagesFor(1300);

    // A fresh look at the present devices, so that a module plugged in after start-up is found.
    DeviceManager devices;
    if (devices.FindDevice(kModuleAdapterName) == 0)
        return;
    m_adapterDisabled = devices.IsDeviceDisabled();
    if (m_adapterDisabled)
        return;  // a device arrival restarts the road (OnDeviceChange)
    EnterUiState(UIS_ADAPTER_FOUND);
    SetTimer(TIMER_CONNECT_FIRST_ADAPTER, 1500);
}

void TallinorDlg::OnTimer(UINT_PTR id)
{
    if (id == TIMER_CONNECT_FIRST_ADAPTER) {
        if (m_adapterNames.empty())
            return;
        const std::string first = m_adapterNames.front();
        if (m_selectedDevice == first) {
            Logger::Instance().Log("!!!error!!!\t\tImportant not here!!!\n");
            DisconnectDevice();
        }
        m_selectedDevice = first;
        ConnectDevice(first);
        KillTimer(TIMER_CONNECT_FIRST_ADAPTER);
    } else if (id == TIMER_DEBUG_SIGNAL_POLL) {
        if (m_sessionUp || m_deviceReady) {
            Logger::Instance().Log("[debug_open], BuildNASSignalStrengthString, !\n");
            SendRequest(BuildNASSignalStrengthString());
            SendRequest(BuildNASServingSystemString());
        }
    }
    CBkDialogST::OnTimer(id);
}

void TallinorDlg::ConnectDevice(const std::string& name)
{
    // Asked for the device it is connected to already, the monitor publishes nothing, so no
    // device notice comes to end the wait.
    DeviceMonitor& monitor = DeviceMonitor::Instance();
    const bool connectedAlready = monitor.IsConnected() && monitor.GetDeviceName() == name;
    BeginWaitCursor();
    SetInformationText(1288, name);
    MessageManager::Instance().EstablishDevice(name, QMI_SVC_DMS);
    if (connectedAlready)
        EndWaitCursor();
}

void TallinorDlg::DisconnectDevice()
{
    BeginWaitCursor();
    MessageManager::Instance().Disconnect();
}

void TallinorDlg::EnableSelectedState()
{
    Logger::Instance().Log(
        "EnableSelectedState request DMS PowerStatus, DMS EventReport, NAS ServingSystem, NAS StrengthString, NAS "
        "EventReport\n");
    SendRequest(BuildDMSPowerStateString());
    SendRequest(BuildDMSEventReportString(false));
    SendRequest(BuildNASServingSystemString());
    SendRequest(BuildNASSignalStrengthString());
    SendRequest(BuildNASEventReportString());
    ReadSetting(m_autoconnectRead, BuildWDSGetAutoconnectString());
    SendRequest(BuildWDSPktSrvcStatusString());
    ReadSetting(m_profileRead, BuildWDSProfileSettingsString());
    SendRequest(BuildDMSPinStatusString());
    SendRequest(BuildDMSRevisionString());
    m_deviceReady = true;
    ObserverData ready;
    ready.Kind = OBSERVER_DEVICE_STATE;
    ready.Value = 2;
    NotifyObservers(ready);
    EnterUiState(UIS_QUERYING);  // Connect waits for the PIN status
}

void TallinorDlg::ResetDeviceState()
{
    // Whatever was awaited goes with the device, and no call is up without it: "Connect",
    // and no wait cursor.
    EndCallWithTheModule();
    m_deviceReady = false;
    m_selectedDevice.clear();
    // Nothing is known of the next module's settings until they are read.
    ForgetReads(m_profileRead);
    ForgetReads(m_autoconnectRead);
    ObserverData gone;
    gone.Kind = OBSERVER_DEVICE_STATE;
    gone.Value = 0;
    NotifyObservers(gone);
    m_connect.EnableWindow(FALSE);
    // No PIN state, and no lock on screen, without a device; the next one's serving system
    // tells its service.
    m_pin1Status = 0;
    m_pinLock.ShowWindow(SW_HIDE);
    m_inService = true;
    // No answer comes from a device that has gone.
    m_pinOperations.clear();
}

void TallinorDlg::ShowNoDevice()
{
    m_radioInterface.ShowWindow(SW_HIDE);
    SetInformationText(1288, "No Device Detected");
    SetInformationText(1286, "---");
    SetInformationText(1301, "");  // no network without the module
    m_connect.EnableWindow(FALSE);
    // The adapters have gone with the module, which may be told before its connection's end.
    EndCallWithTheModule();
}

BOOL TallinorDlg::OnDeviceChange(UINT event, DWORD_PTR)
{
    if (event == DBT_DEVICEARRIVAL && m_adapterDisabled) {
        DeviceMonitor::Instance().ClearAdapters();
        DeviceMonitor::Instance().ScanAdapters();
        m_adapterDisabled = false;
    }
    return TRUE;
}

UINT TallinorDlg::OnPowerBroadcast(UINT event, LPARAM)
{
    Logger::Instance().Log("App receive Power Event wParam=%d\n", static_cast<int>(event));
    if (event == PBT_APMSUSPEND)
        MessageManager::Instance().Disconnect();
    const Tallinor* app = TheApp();
    const bool admin = app != nullptr && app->GetAdmin() != 0;
    if ((s_osKind == 6 || s_osKind == 7) && admin && event == PBT_APMRESUMESUSPEND && !s_resumeTimerPending) {
        Logger::Instance().Log("Start Timer for Disable & Enable Op\n");
        s_resumeTimerPending = true;
        SetTimer(TIMER_DISABLE_ENABLE_DEVICE, 3000, &TallinorDlg::DisableEnableTimerProc);
        m_connect.EnableWindow(FALSE);
    }
    return 0;
}

void TallinorDlg::DisableEnableTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    Logger::Instance().Log("Timer Callback for Disable & Enable Op,Post Message\n");
    s_resumeTimerPending = false;
    PostMessageA(window, WM_DISABLE_ENABLE_DEVICE, 0, 0);
    if (CWnd* wnd = CWnd::FromHandle(window))
        wnd->KillTimer(id);
}
