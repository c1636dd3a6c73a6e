// Device-interface notifications for windows: a window registered for a device class
// receives WM_DEVICECHANGE (posted, so it arrives on the UI thread) with
// DBT_DEVICEARRIVAL when a device of that class is added to the device store, and
// DBT_DEVICEREMOVECOMPLETE when one is removed. lParam is 0: the program reads nothing of
// the broadcast record.
#pragma once

#include "platform/DeviceStore.h"
#include "platform/ui/WinUser.h"

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

struct DEV_BROADCAST_DEVICEINTERFACE_A {
    DWORD dbcc_size;  // 32
    DWORD dbcc_devicetype;  // DBT_DEVTYP_DEVICEINTERFACE
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    char dbcc_name[1];
};

inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x0;

// recipient: the window's handle; filter: a DEV_BROADCAST_DEVICEINTERFACE_A of the class.
// Null (last error ERROR_INVALID_PARAMETER) for a dead window, another recipient kind or a
// filter that is not a device-interface one; tests make it fail with
// platform::InjectFailure(platform::Fault::RegisterDeviceNotification, ...).
HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID filter, DWORD flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);
