/*
 * Turns device store additions and removals of a registered device-interface class into
 * WM_DEVICECHANGE messages posted to the registering window, with DBT_DEVICEARRIVAL or
 * DBT_DEVICEREMOVECOMPLETE and lParam 0. Registration validates the recipient and filter, adds a
 * device store listener and maps a new handle to the listener's id; unregistering looks the handle
 * up, drops it and removes the listener.
 */
#include "platform/ui/DeviceNotify.h"

#include "platform/Kernel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Wnd.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_lock;
std::map<std::uintptr_t, int> g_registrations;  // handle value -> device store listener
// Starting at 1 keeps every handle distinct from the null that signals failure.
std::uintptr_t g_next = 1;

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags) {
    // An injected fault ends the call before any argument is checked.
    if (platform::TakeInjectedFailure(platform::Fault::RegisterDeviceNotification)) return nullptr;
    auto* record = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(filter);
    HWND window = static_cast<HWND>(recipient);
    // A filter whose dbcc_size is below the full struct size is refused.
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || !IsWindow(window) || record == nullptr ||
        record->dbcc_size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) ||
        record->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const GUID wanted = record->dbcc_classguid;
    const int listener = platform::AddDeviceListener(
        [window, wanted](platform::DeviceChange change, DEVINST, const GUID& classGuid) {
            if (!(classGuid == wanted)) return;
            // Messages are posted, so they reach the window through its queue; status changes post
            // nothing.
            if (change == platform::DeviceChange::Added)
                PostMessageA(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
            else if (change == platform::DeviceChange::Removed)
                PostMessageA(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
        });
    std::lock_guard lock(g_lock);
    const std::uintptr_t handle = g_next++;
    g_registrations[handle] = listener;
    return reinterpret_cast<HDEVNOTIFY>(handle);
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
    int listener = 0;
    {
        std::lock_guard lock(g_lock);
        auto it = g_registrations.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == g_registrations.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        listener = it->second;
        g_registrations.erase(it);
    }
    // Removed outside the lock; messages already posted still arrive.
    platform::RemoveDeviceListener(listener);
    return TRUE;
}
