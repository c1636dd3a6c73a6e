/*
 * Turns device store changes for a registered device-interface class into WM_DEVICECHANGE
 * messages, each carrying a DEV_BROADCAST_DEVICEINTERFACE_A record as lParam.
 * RegisterDeviceNotificationA checks the window and filter, adds a device store listener that
 * queues an arrival or removal for its class, and records the handle with its window, class and
 * listener. UnregisterDeviceNotification drops that record and the listener. Deliver runs later on
 * the UI thread and reads the records again, so a window unregistered in between receives nothing.
 * InjectDeviceInterfaceEvent queues an event directly, and FailDeviceRegistrations makes the next
 * registrations fail with a chosen error.
 */
#include "platform/ui/Events.h"

#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowHost.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One registration: the window to notify, the class it asked for, and the device store listener id
// that unregistering removes.
struct Registration {
    HWND hwnd;
    GUID classGuid;
    int listener;
};

// Guards the registrations, the handle counter and both failure settings below.
std::mutex g_lock;
std::map<std::uintptr_t, Registration> g_registrations;
// Each registration takes the next value of this counter as its handle, so no two live
// registrations share one.
std::uintptr_t g_next = 0x7000;
// How many upcoming registrations fail with g_failureError; FailDeviceRegistrations sets both.
int g_failures = 0;
DWORD g_failureError = ERROR_NOT_ENOUGH_MEMORY;

// Delivers on the UI thread to the windows still registered for the class.
void Deliver(UINT event, GUID classGuid, std::string name) {
    // Recipients are gathered under the lock and messaged after it is released, so a handler that
    // registers or unregisters does not lock the non-recursive mutex twice.
    std::vector<HWND> recipients;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (const auto& [handle, r] : g_registrations)
            if (r.classGuid == classGuid) recipients.push_back(r.hwnd);
    }
    // The header up to dbcc_name, then the name and its terminator; the buffer is never smaller
    // than the whole struct, while dbcc_size keeps the exact count.
    const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + name.size() + 1;
    std::vector<char> buffer(std::max(size, sizeof(DEV_BROADCAST_DEVICEINTERFACE_A)), 0);
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(buffer.data());
    b->dbcc_size = static_cast<DWORD>(size);
    b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    b->dbcc_classguid = classGuid;
    std::memcpy(b->dbcc_name, name.c_str(), name.size() + 1);
    // A window whose host can no longer be found is skipped.
    for (HWND hwnd : recipients)
        if (ui::detail::WindowHost* host = ui::detail::WindowHost::Find(hwnd))
            host->Send(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(buffer.data()));
}

void Queue(UINT event, const GUID& classGuid, const std::string& name) {
    // The class and name are captured by value, so they outlive the caller's arguments until the
    // UI thread runs Deliver.
    ui::detail::PostToUiThread([event, classGuid, name] { Deliver(event, classGuid, name); });
}

// The interface's name, "\\?\" and the instance id with "#" for "\", then the class.
std::string InterfaceName(const platform::DeviceInfo& device, const GUID& classGuid) {
    // For instance "USB\A\1" becomes "\\?\USB#A#1#" followed by the class's string form; the loop
    // starts at 4 so the prefix keeps its backslashes.
    std::string name = "\\\\?\\" + device.instanceId;
    for (std::size_t i = 4; i < name.size(); ++i)
        if (name[i] == '\\') name[i] = '#';
    return name + "#" + platform::GuidToString(classGuid);
}

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags) {
    auto hwnd = static_cast<HWND>(recipient);
    const auto* f = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(filter);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // An injected failure is taken before any argument check, using up one count per call.
        if (g_failures > 0) {
            --g_failures;
            SetLastError(g_failureError);
            return nullptr;
        }
    }
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The filter needs the header only up to dbcc_name; a name is not required.
    if (!f || f->dbcc_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) ||
        f->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const GUID classGuid = f->dbcc_classguid;
    int listener = platform::AddDeviceListener([classGuid](platform::DeviceChange change, DEVINST devInst, const GUID& cls) {
        // Changes of other classes and status changes are dropped; every remaining change other
        // than Added is reported as a removal.
        if (!(cls == classGuid) || change == platform::DeviceChange::StatusChanged) return;
        std::optional<platform::DeviceInfo> device = platform::GetDevice(devInst);
        // When the store has no record of the device, the name is empty.
        std::string name = device ? InterfaceName(*device, classGuid) : std::string();
        Queue(change == platform::DeviceChange::Added ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, classGuid, name);
    });
    std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t handle = g_next++;
    g_registrations[handle] = Registration{hwnd, classGuid, listener};
    return reinterpret_cast<HDEVNOTIFY>(handle);
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY notification) {
    int listener = 0;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_registrations.find(reinterpret_cast<std::uintptr_t>(notification));
        if (it == g_registrations.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        listener = it->second.listener;
        g_registrations.erase(it);
    }
    // Removed outside the lock; events already queued find no record for this handle at delivery.
    platform::RemoveDeviceListener(listener);
    return TRUE;
}

namespace ui {

// Takes the same path as a real change, reaching every window registered for the class.
void InjectDeviceInterfaceEvent(UINT event, const GUID& classGuid, const std::string& name) {
    Queue(event, classGuid, name);
}

// Replaces any count still pending; a count of zero stops the failures.
void FailDeviceRegistrations(int count, DWORD error) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_failures = count;
    g_failureError = error;
}

}  // namespace ui
