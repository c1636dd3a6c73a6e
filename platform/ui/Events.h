// Device-interface and power broadcasts.
//
// RegisterDeviceNotificationA registers a window for arrivals and removals of the device
// interfaces of a class: when the device store gains a device of that class (the
// simulated module's ports appear when it is plugged in), the window receives
// WM_DEVICECHANGE with DBT_DEVICEARRIVAL and a DEV_BROADCAST_DEVICEINTERFACE_A, on the UI
// thread. Top-level windows receive WM_POWERBROADCAST: PBT_APMSUSPEND before the system
// sleeps and PBT_APMRESUMESUSPEND after it wakes, as logind announces them over D-Bus
// when it is there (otherwise there are none). Tests inject both.
#pragma once

#include "platform/ui/WinUser.h"

#include <string>

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};
using PDEV_BROADCAST_HDR = DEV_BROADCAST_HDR*;

struct DEV_BROADCAST_DEVICEINTERFACE_A {
    DWORD dbcc_size;
    DWORD dbcc_devicetype;  // DBT_DEVTYP_DEVICEINTERFACE
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    char dbcc_name[1];
};
using PDEV_BROADCAST_DEVICEINTERFACE_A = DEV_BROADCAST_DEVICEINTERFACE_A*;

inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0;

// Null (and the last error) when the recipient is not a window, the filter is not a
// device-interface filter (ERROR_INVALID_DATA), or a test made it fail.
HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY notification);

namespace ui {

// Delivers an interface arrival or removal (DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE)
// of a class to the windows registered for it, as the device store's changes do. From any
// thread; delivered on the UI thread.
void InjectDeviceInterfaceEvent(UINT event, const GUID& classGuid, const std::string& name);
// The next `count` registrations fail, with `error` as their last error.
void FailDeviceRegistrations(int count, DWORD error = ERROR_NOT_ENOUGH_MEMORY);
// Sends WM_POWERBROADCAST with the event to every top-level window (UI thread).
void InjectPowerEvent(UINT event);
// Starts following logind's sleep announcements, when the system bus has it; true then.
bool StartPowerEvents();

}  // namespace ui
