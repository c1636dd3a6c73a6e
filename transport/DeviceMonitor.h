#pragma once

#include <atomic>
#include <cstdint>
#include <sstream>
#include <string>

#include "Src/Mem/Notice.h"
#include "platform/Types.h"

class ServiceChannel;

// Knows which cellular modules are attached and which one the program is connected to.
// Its monitor thread watches HKLM "HARDWARE\DEVICEMAP\SERIALCOMM" and rescans the USB
// network adapters after every change; Connect opens a service channel on a named adapter
// (with up to five tries) and starts the detach thread, which waits on the driver's device
// notification until the module is detached or the connection is ended. Every event is
// published as a DeviceNotice through MessageManager::PublishDevice.
//
// monitorMutex guards the adapter list, the connected device's name and handle and the
// connected flag. It is never held while a channel is opened or closed or while a thread is
// waited for. Connect, Disconnect, Start and Stop run on the owner's one thread (the thread
// that sends).
class DeviceMonitor {
public:
    // The one monitor, owned by MessageManager (made with it, destroyed with it).
    static DeviceMonitor& Instance();
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Starts the monitor thread (which scans at once). A running monitor stays as it is.
    bool Start();
    // Ends the monitor thread and refuses connects until the next Start. Always true.
    bool Stop();
    // Rescans the network adapters and publishes DT_ADAPTER_LIST when the list changed.
    void ScanAdapters();
    // Empties the adapter list, so that the next scan publishes whatever it finds.
    void ClearAdapters();
    // Connects the named adapter through `channel`. True when connected (already, or now).
    bool Connect(const std::string& deviceName, ServiceChannel& channel);
    // Ends the detach thread, which publishes DT_DISCONNECTED; false when none was started.
    bool Disconnect();
    // A copy of the connected device's name; empty when none.
    std::string GetDeviceName();
    bool IsConnected() const { return connected.load() != 0; }

private:
    friend class MessageManager;  // makes and owns the one monitor
    DeviceMonitor();

    static DWORD MonitorThreadProc(LPVOID monitor);
    static DWORD DetachThreadProc(LPVOID monitor);
    void MonitorThread();
    void DetachNotificationThread();
    void HandleDeviceNotification(DWORD mask, const std::string& name, std::ostringstream& text, uint8_t& state);
    void ClearConnection();
    // Waits for and forgets the detach thread of an ended connection.
    void ForgetDetachThread();
    // Publishes with a copy of the adapter list taken under the mutex.
    void PublishDevice(const std::string& text, uint8_t state);
    // A refusal that leaves the channels of a live connection alone.
    void PublishRefusal(const std::string& text);
    DeviceNameList CopyAdapters();

    DeviceNameList adapters;
    HANDLE monitorThread;
    HANDLE monitorStopEvent;
    std::atomic<uint8_t> running{0};
    std::string deviceName;
    HANDLE detachThread;
    // The detach watch's own handle on the connected channel's service file, so that
    // nothing done to the channel disturbs the pending notification request.
    HANDLE deviceHandle;
    HANDLE detachStopEvent;
    HANDLE monitorMutex;
    std::atomic<uint8_t> connected{0};
    // Set by Stop, cleared by Start: a connect in progress gives up, a new one is refused.
    std::atomic<bool> stopRequested{false};
};
