/*
 * Watches the serial-comm device map on a monitor thread and rescans the present USB network
 * adapters after each change, publishing the list when it differs. It also manages one device
 * connection: Connect opens a service channel and a separate watch handle, then starts a detach
 * thread that waits for a driver notification or for detachStopEvent. The adapter list,
 * deviceName, deviceHandle and the connected flag are shared by both threads and the caller, and
 * are guarded by monitorMutex. When the detach thread ends, it clears the connection, publishes
 * the outcome and rescans.
 */
#include "transport/DeviceMonitor.h"

#include <cstring>
#include <vector>

#include "Src/Mem/Logger.h"
#include "platform/DeviceFile.h"
#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "qmi/core/QmiNames.h"
#include "transport/DriverAccess.h"
#include "transport/MessageManager.h"
#include "transport/ServiceChannel.h"

namespace {

const std::string kSerialCommKeyPath = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

constexpr int kConnectTries = 5;
// The pause after try n is 200·n ms, so five failed tries wait 200+400+600+800+1000 = 3000 ms in
// all.
constexpr DWORD kConnectPauseStep = 200;  // milliseconds, times the try's number
constexpr DWORD kPropertySize = 256;

// Holds the monitor's mutex for its scope.
class MonitorLock {
public:
    // Win32 mutexes are recursive for the thread that owns them, so nested locks on one thread do
    // not deadlock.
    explicit MonitorLock(HANDLE mutex) : mutex(mutex) { WaitForSingleObject(mutex, INFINITE); }
    ~MonitorLock() { ReleaseMutex(mutex); }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;

private:
    HANDLE mutex;
};

void PublishError(const std::string& text) { MessageManager::Instance().PublishStatus(text, ST_ERROR); }

// The first string of a device property, "" when it cannot be read.
std::string ReadProperty(HDEVINFO set, SP_DEVINFO_DATA& member, DWORD property)
{
    // The buffer starts zeroed, so a failed read gives "". Building the std::string stops at the
    // first NUL, so only the first string of a multi-string property is kept.
    char text[kPropertySize] = {};
    SetupDiGetDeviceRegistryPropertyA(set, &member, property, nullptr, reinterpret_cast<LPBYTE>(text), sizeof text,
                                      nullptr);
    text[kPropertySize - 1] = '\0';
    return text;
}

}  // namespace

DeviceMonitor& DeviceMonitor::Instance()
{
    return *MessageManager::Instance().monitor;
}

DeviceMonitor::DeviceMonitor()
    : monitorThread(INVALID_HANDLE_VALUE), monitorStopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      detachThread(INVALID_HANDLE_VALUE), deviceHandle(INVALID_HANDLE_VALUE),
      detachStopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), monitorMutex(CreateMutexA(nullptr, FALSE, nullptr))
{
}

DeviceMonitor::~DeviceMonitor()
{
    // The threads are stopped before the events and the mutex they wait on are closed.
    Disconnect();
    Stop();
    ForgetDetachThread();
    CloseHandle(monitorStopEvent);
    CloseHandle(detachStopEvent);
    CloseHandle(monitorMutex);
}

// ---- the monitor thread ---------------------------------------------------------------------

bool DeviceMonitor::Start()
{
    // Cleared first so that a Connect after a Stop can go ahead again.
    stopRequested.store(false);
    if (monitorThread != INVALID_HANDLE_VALUE) {
        // A handle with running at 0 means the thread exited after a registry failure.
        if (running.load() != 0)
            return true;
        // It gave up on the registry watch: forget it and start anew.
        WaitForSingleObject(monitorThread, INFINITE);
        CloseHandle(monitorThread);
        monitorThread = INVALID_HANDLE_VALUE;
    }
    // The stop event is manual-reset, so a Stop leaves it set; without this reset the new thread
    // would quit on its first wait.
    ResetEvent(monitorStopEvent);
    // Set before the thread exists, so that a failure path in the thread storing 0 cannot be
    // overwritten afterwards.
    running.store(1);
    HANDLE thread = CreateThread(nullptr, 0, MonitorThreadProc, this, 0, nullptr);
    if (thread == nullptr) {
        running.store(0);
        PublishError("Error: Unable to start device monitor thread.\n\n");
        return false;
    }
    monitorThread = thread;
    return true;
}

bool DeviceMonitor::Stop()
{
    // This also makes a Connect in progress give up at its next check.
    stopRequested.store(true);
    if (monitorThread != INVALID_HANDLE_VALUE) {
        SetEvent(monitorStopEvent);
        WaitForSingleObject(monitorThread, INFINITE);
        CloseHandle(monitorThread);
        monitorThread = INVALID_HANDLE_VALUE;
    }
    running.store(0);
    return true;
}

DWORD DeviceMonitor::MonitorThreadProc(LPVOID monitor)
{
    static_cast<DeviceMonitor*>(monitor)->MonitorThread();
    return 0;
}

void DeviceMonitor::MonitorThread()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSerialCommKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        PublishError("Error: MonitorThread:\nUnable to open registry key.\n\n");
        running.store(0);
        return;
    }
    // Auto-reset, so each change wakes exactly one wait.
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (changed == nullptr) {
        PublishError("Error: MonitorThread:\nUnable to create event flag.\n\n");
        running.store(0);
        RegCloseKey(key);
        return;
    }
    for (;;) {
        // Each registration fires once, so it is renewed on every pass. It is registered before
        // the scan, so a change during the scan still wakes the wait.
        if (RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE) !=
            ERROR_SUCCESS) {
            PublishError("Error: MonitorThread:\nUnable to establish registry key notification.\n\n");
            running.store(0);
            break;
        }
        ScanAdapters();
        const HANDLE waits[2] = {monitorStopEvent, changed};
        // Only the change event (index 1) loops again; the stop event or a failed wait ends the
        // thread.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
    }
    CloseHandle(changed);
    RegCloseKey(key);
}

// ---- adapters -------------------------------------------------------------------------------

void DeviceMonitor::ScanAdapters()
{
    // The monitor thread and the detach thread both scan. The whole scan, not only its
    // publishing, is one step under the mutex: a scan that read the devices before another
    // must not publish its older list after the other's, or a module plugged back at once
    // would seem gone for good.
    MonitorLock lock(monitorMutex);
    DeviceNameList found;
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
    if (set != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA member{};
        member.cbSize = sizeof member;
        for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &member); ++index) {
            if (ReadProperty(set, member, SPDRP_HARDWAREID).find("USB\\") == std::string::npos)
                continue;
            std::string name = ReadProperty(set, member, SPDRP_FRIENDLYNAME);
            // An adapter with neither a friendly name nor a description is listed as "".
            if (name.empty())
                name = ReadProperty(set, member, SPDRP_DEVICEDESC);
            found.push_back(name);
        }
        SetupDiDestroyDeviceInfoList(set);
    }
    // The whole ordered list is compared, so a change in order alone also publishes.
    if (found != adapters) {
        adapters = found;
        MessageManager::Instance().PublishDevice("Attached Network Adapters.", DT_ADAPTER_LIST, adapters);
    }
}

void DeviceMonitor::ClearAdapters()
{
    MonitorLock lock(monitorMutex);
    adapters.clear();
}

DeviceNameList DeviceMonitor::CopyAdapters()
{
    MonitorLock lock(monitorMutex);
    return adapters;
}

void DeviceMonitor::PublishDevice(const std::string& text, uint8_t state)
{
    // The copy is taken under the mutex; the publishing itself happens after the lock is released.
    MessageManager::Instance().PublishDevice(text, state, CopyAdapters());
}

void DeviceMonitor::PublishRefusal(const std::string& text)
{
    MessageManager::Instance().PublishDeviceNotice(text, DT_CONNECT_FAIL, CopyAdapters());
}

// ---- connecting -----------------------------------------------------------------------------

std::string DeviceMonitor::GetDeviceName()
{
    MonitorLock lock(monitorMutex);
    return deviceName;
}

bool DeviceMonitor::Connect(const std::string& name, ServiceChannel& channel)
{
    if (stopRequested.load())
        return false;
    bool isConnected;
    std::string current;
    {
        MonitorLock lock(monitorMutex);
        isConnected = connected.load() != 0;
        current = deviceName;
    }
    // A request for the device already connected succeeds without reopening anything; any other
    // name is refused.
    if (isConnected && !current.empty()) {
        if (current == name)
            return true;
        const std::string text = "Unable to establish a connection with '" + name + "'.\n" +
                                 "A connection is currently established with, '" + current + "'.\n\n";
        Logger::Instance().Log("1111 %s\n", text.c_str());
        PublishRefusal(text);
        return false;
    }
    const std::string failedTry = "Unable to establish a connection to the device, '" + name + "'.\n" +
                                  "Make sure the device name is correct and the device is attched properly.\n\n";
    if (name.empty()) {
        PublishRefusal(failedTry);
        return false;
    }
    // The detach thread of the last connection may still be finishing: it ends before the
    // channels of this one are opened.
    ForgetDetachThread();

    // A try opens the channel and the detach watch's own file on the same service; either
    // open failing makes it a failed try.
    HANDLE watch = INVALID_HANDLE_VALUE;
    // Only ERROR_GEN_FAILURE leads to another try. Any other error, a stop, or the fifth failure
    // returns false. For example, try 1 failing with ERROR_GEN_FAILURE sleeps 200 ms and retries,
    // while a failure with any other error returns after its pause.
    for (int attempt = 1;; ++attempt) {
        DWORD error = 0;
        if (channel.OpenService(name)) {
            watch = OpenServiceFile(name.c_str(), channel.GetServiceType());
            if (watch != INVALID_HANDLE_VALUE)
                break;
            // The error is captured right after the failing open, before publishing or logging can
            // change it.
            error = GetLastError();
            PublishError("Error: Unable to open the device detach watch:\n  Device Name: " + name +
                         "\n  Service Type: " + QmiNameOr(QmiServiceNames, channel.GetServiceType()) +
                         "\nLast error code: " + std::to_string(error) + "\n\n");
        } else {
            error = GetLastError();
        }
        PublishDevice(failedTry, DT_CONNECT_FAIL);  // closes the channel if it opened
        Logger::Instance().Log("2222 %s\n", failedTry.c_str());
        Sleep(kConnectPauseStep * static_cast<DWORD>(attempt));
        if (stopRequested.load())
            return false;
        if (attempt == kConnectTries) {
            Logger::Instance().Log("!!!!!!!!!!!!!!!!!error!!!!!!!!!!!!!!!!!,must restart app\n");
            return false;
        }
        if (error != ERROR_GEN_FAILURE)
            return false;
    }

    if (stopRequested.load()) {
        // Stopped meanwhile: the channel and the watch were opened for nothing.
        CloseDeviceHandle(watch);
        MessageManager::Instance().CloseAllChannels();
        return false;
    }
    const std::string threadFailed = "Unable to start the device detach notification thread.\n\n";
    {
        MonitorLock lock(monitorMutex);
        // Set before the thread runs; it reads them once this connect has published.
        deviceName = name;
        deviceHandle = watch;
        // The new thread starts by taking this mutex, so it blocks until the notice below is
        // published and the lock is released.
        HANDLE thread = CreateThread(nullptr, 0, DetachThreadProc, this, 0, nullptr);
        if (thread != nullptr) {
            detachThread = thread;
            connected.store(1);
            const std::string text = "Connection established with " + name + ".\n\n";
            // Under the mutex: the detach thread cannot publish before this notice.
            MessageManager::Instance().PublishDevice(text, DT_CONNECTED, adapters);
            Logger::Instance().Log("%s\n", text.c_str());
            return true;
        }
        // The fields are reset so the next Connect starts from no connection.
        deviceName.clear();
        deviceHandle = INVALID_HANDLE_VALUE;
    }
    CloseDeviceHandle(watch);
    PublishDevice(threadFailed, DT_CONNECT_FAIL);
    Logger::Instance().Log("3333 %s\n", threadFailed.c_str());
    return false;
}

bool DeviceMonitor::Disconnect()
{
    // Setting the stop event makes the detach thread cancel its wait and report a clean
    // disconnection. The event is reset so the next detach thread does not wake at once.
    if (detachThread == INVALID_HANDLE_VALUE)
        return false;
    SetEvent(detachStopEvent);
    WaitForSingleObject(detachThread, INFINITE);
    ResetEvent(detachStopEvent);
    CloseHandle(detachThread);
    detachThread = INVALID_HANDLE_VALUE;
    return true;
}

void DeviceMonitor::ForgetDetachThread()
{
    if (detachThread == INVALID_HANDLE_VALUE)
        return;
    // Waits without signalling, for a thread that is expected to end by itself.
    WaitForSingleObject(detachThread, INFINITE);
    CloseHandle(detachThread);
    detachThread = INVALID_HANDLE_VALUE;
}

void DeviceMonitor::ClearConnection()
{
    MonitorLock lock(monitorMutex);
    // Repeated calls do nothing once the connection is cleared.
    if (connected.load() != 0) {
        deviceName.clear();
        deviceHandle = INVALID_HANDLE_VALUE;
        connected.store(0);
    }
}

// ---- the detach thread ----------------------------------------------------------------------

DWORD DeviceMonitor::DetachThreadProc(LPVOID monitor)
{
    static_cast<DeviceMonitor*>(monitor)->DetachNotificationThread();
    return 0;
}

void DeviceMonitor::HandleDeviceNotification(DWORD mask, const std::string& name, std::ostringstream& text,
                                             uint8_t& state)
{
    // Any mask without the detached bit is treated as a failed connection.
    if ((mask & DEVICE_NOTIFICATION_DETACHED) == 0) {
        text << "Unknown device notification received: Mask:  0x" << std::hex << mask << std::dec << "\n"
             << "Disconnecting from device, " << name << ".\n\n";
        state = DT_CONNECT_FAIL;
        return;
    }
    text << "The device, " << name << ", has been detached.\n"
         << "Closing service handles...\n\n";
    {
        MonitorLock lock(monitorMutex);
        // Only the first entry with that name is removed.
        for (auto it = adapters.begin(); it != adapters.end(); ++it) {
            if (*it == name) {
                adapters.erase(it);
                break;
            }
        }
    }
    state = DT_DETACHED;
}

void DeviceMonitor::DetachNotificationThread()
{
    std::string name;
    HANDLE watch;
    {
        // Waits until the connect that started this thread has published DT_CONNECTED.
        MonitorLock lock(monitorMutex);
        name = deviceName;
        watch = deviceHandle;
    }
    std::ostringstream text;
    uint8_t state = DT_CONNECT_FAIL;
    auto disconnecting = [&] { text << "Disconnecting from device, " << name << ".\n\n"; };
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr) {
        text << "Unable to create overlapped event for detach notification.\n";
        disconnecting();
        ClearConnection();
        CloseDeviceHandle(watch);
        PublishDevice(text.str(), DT_DISCONNECTED);
        return;
    }

    // The answer is assembled little-endian: bytes {0x04, 0, 0, 0} give the mask 0x00000004.
    BYTE mask[4] = {};
    DWORD returned = 0;
    auto handleAnswer = [&] {
        if (returned == sizeof mask) {
            HandleDeviceNotification(static_cast<DWORD>(mask[0]) | static_cast<DWORD>(mask[1]) << 8 |
                                         static_cast<DWORD>(mask[2]) << 16 | static_cast<DWORD>(mask[3]) << 24,
                                     name, text, state);
        } else {
            text << "Unexpected size of detach notification: " << returned << " bytes.\n";
            disconnecting();
        }
    };
    bool watchClosed = false;
    // An immediate completion is handled at once. A pending request waits for either the stop
    // event or completion, with the stop event checked first.
    if (DeviceIoControl(watch, IOCTL_WAIT_DEVICE_NOTIFICATION, nullptr, 0, mask, sizeof mask, &returned, &overlapped)) {
        handleAnswer();
    } else if (const DWORD error = GetLastError(); error != ERROR_IO_PENDING) {
        text << "Unexpected error in detach notification.\nLast error code: " << error << "\n";
        disconnecting();
    } else {
        const HANDLE waits[2] = {detachStopEvent, overlapped.hEvent};
        const DWORD signalled = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (signalled == WAIT_OBJECT_0 + 1) {
            if (GetOverlappedResult(watch, &overlapped, &returned, TRUE)) {
                handleAnswer();
            } else {
                text << "Error: Unexpected error in get overlapped of detach notification.\nLast error code: "
                     << GetLastError() << "\n";
                disconnecting();
            }
        } else {
            // Kept before CancelDeviceIo can overwrite it. It is reported only when the wait
            // itself failed.
            const DWORD waitError = GetLastError();
            if (!CancelDeviceIo(watch)) {
                text << "Error cancelling IO on detach notification exit.\nLast error code: " << GetLastError()
                     << "\n";
                disconnecting();
                // Closing the watch's own handle ends the request as well.
                CloseDeviceHandle(watch);
                watchClosed = true;
            }
            // Waits for the cancelled request to finish before `overlapped` and `mask`, which live
            // on this stack, go out of scope.
            GetOverlappedResult(watch, &overlapped, &returned, TRUE);
            if (signalled == WAIT_OBJECT_0) {
                text << "Successful disconnection from " << name << ".\n\n";
                state = DT_DISCONNECTED;
            } else {
                text << "Unexpected error in detach notification.\nLast error code: " << waitError << "\n";
                disconnecting();
            }
        }
    }
    // The connection ends before the channels close, so that no send reopens one for it.
    ClearConnection();
    // Skipped when the watch was already closed above, so it is not closed twice.
    if (!watchClosed)
        CloseDeviceHandle(watch);
    CloseHandle(overlapped.hEvent);
    PublishDevice(text.str(), state);
    // Emptying the list first makes any non-empty scan differ, so the current adapters are
    // published again; if none are found, nothing is published.
    ClearAdapters();
    ScanAdapters();
}
