#pragma once

#include <cstdarg>
#include <list>

#include "platform/DeviceStore.h"
#include "platform/Types.h"

// Searches the devices the system knows by their display name and tells whether a found
// device is disabled. The constructor takes one snapshot of every present device; every
// search works on that snapshot, which is never refreshed (a device that arrives later is
// not found). Status and problem codes are read live. Diagnostics go to the debugger output.
// Used on one thread.
//
// A device's display name is the first non-empty one of its friendly name, description,
// class name and class GUID, else "<Unknown Device>".
class DeviceManager {
public:
    DeviceManager();
    virtual ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // FindDeviceEx without hidden devices.
    int FindDevice(const char* text);
    // The number of snapshot members whose display name contains `text` (case-sensitive);
    // their indexes are remembered for IsDeviceDisabled and the state changes. Unless
    // `includeHidden`, devices not shown in device lists and those of no-display classes are
    // left out.
    int FindDeviceEx(bool includeHidden, const char* text);
    // Whether the first device of the last search is disabled (problem 22).
    bool IsDeviceDisabled();
    // State changes of the found devices: 1 without a snapshot, 2 with nothing found,
    // else 0 (each device's own outcome is not reported).
    int DisableDevices();
    int EnableDevices();

private:
    int ChangeFoundDevices(DWORD newState);

    HDEVINFO deviceInfoSet;
    std::list<int> foundDevices;
};

// Reads a property into `buffer`, a LocalAlloc block the caller owns (null at first) of
// `size` bytes, growing it as the platform asks. True when the text is not empty.
bool GetDeviceRegistryProperty(HDEVINFO set, PSP_DEVINFO_DATA member, DWORD property, char*& buffer, DWORD& size);
// The display name into `buffer` (as above). Always true.
bool GetDeviceDisplayName(HDEVINFO set, PSP_DEVINFO_DATA member, char*& buffer, DWORD& size);
// Whether the class's registry key has a "NoDisplayClass" value.
bool IsNoDisplayClass(const GUID* classGuid);
// Applies DICS_ENABLE or DICS_DISABLE to the set's member at `index`.
bool ChangeDeviceState(DWORD newState, DWORD index, HDEVINFO set);
// "Enable: ", the formatted text (at most 255 characters) and a line feed to the debugger output.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "<operation> FAILURE: <system text of the last error>" through DebugPrint; keeps the last error.
void PrintLastError(const char* operation);
