// The device store: the present devices as SetupAPI and the configuration manager show
// them, and the driver-side calls that add, remove and change devices.
//
// SetupDiGetClassDevsA takes a snapshot: its members and their properties stay as they
// were when it was taken, whatever happens to the store later. CM_Get_DevNode_Status
// reads the live status of a device node (CR_NO_SUCH_DEVNODE once it is removed).
// Device node numbers are never reused.
#pragma once

#include "platform/Registry.h"
#include "platform/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using HDEVINFO = void*;
using DEVINST = DWORD;
using DI_FUNCTION = UINT;
using CONFIGRET = DWORD;

struct SP_DEVINFO_DATA {
    DWORD cbSize;  // must be sizeof(SP_DEVINFO_DATA)
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_CLASSINSTALL_HEADER {
    DWORD cbSize;  // sizeof(SP_CLASSINSTALL_HEADER)
    DI_FUNCTION InstallFunction;
};
using PSP_CLASSINSTALL_HEADER = SP_CLASSINSTALL_HEADER*;

struct SP_PROPCHANGE_PARAMS {
    SP_CLASSINSTALL_HEADER ClassInstallHeader;
    DWORD StateChange;
    DWORD Scope;
    DWORD HwProfile;
};

struct SP_DEVINSTALL_PARAMS_A {
    DWORD cbSize;  // sizeof(SP_DEVINSTALL_PARAMS_A)
    DWORD Flags;
    DWORD FlagsEx;
    HWND hwndParent;
    void* InstallMsgHandler;
    PVOID InstallMsgHandlerContext;
    PVOID FileQueue;
    ULONG_PTR ClassInstallReserved;
    DWORD Reserved;
    CHAR DriverPath[260];
};
using PSP_DEVINSTALL_PARAMS_A = SP_DEVINSTALL_PARAMS_A*;

inline constexpr DWORD DIGCF_DEFAULT = 0x1;
inline constexpr DWORD DIGCF_PRESENT = 0x2;
inline constexpr DWORD DIGCF_ALLCLASSES = 0x4;
inline constexpr DWORD DIGCF_PROFILE = 0x8;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

inline constexpr DWORD SPDRP_DEVICEDESC = 0x0;
inline constexpr DWORD SPDRP_HARDWAREID = 0x1;
inline constexpr DWORD SPDRP_CLASS = 0x7;
inline constexpr DWORD SPDRP_CLASSGUID = 0x8;
inline constexpr DWORD SPDRP_DRIVER = 0x9;
inline constexpr DWORD SPDRP_FRIENDLYNAME = 0xC;

inline constexpr DI_FUNCTION DIF_PROPERTYCHANGE = 0x12;
inline constexpr DWORD DICS_ENABLE = 1;
inline constexpr DWORD DICS_DISABLE = 2;
inline constexpr DWORD DICS_FLAG_GLOBAL = 1;
inline constexpr DWORD DICS_FLAG_CONFIGSPECIFIC = 2;
inline constexpr DWORD DI_NEEDRESTART = 0x80;
inline constexpr DWORD DI_NEEDREBOOT = 0x100;

inline constexpr ULONG DN_DRIVER_LOADED = 0x2;
inline constexpr ULONG DN_STARTED = 0x8;
inline constexpr ULONG DN_DISABLEABLE = 0x2000;
inline constexpr ULONG DN_HAS_PROBLEM = 0x400;
inline constexpr ULONG DN_NO_SHOW_IN_DM = 0x40000000;
inline constexpr ULONG CM_PROB_DISABLED = 22;

inline constexpr CONFIGRET CR_SUCCESS = 0;
inline constexpr CONFIGRET CR_INVALID_POINTER = 0x3;
inline constexpr CONFIGRET CR_INVALID_FLAG = 0x4;
inline constexpr CONFIGRET CR_INVALID_DEVNODE = 0x5;
inline constexpr CONFIGRET CR_NO_SUCH_DEVNODE = 0xD;

// {4D36E972-E325-11CE-BFC1-08002BE10318}, network adapters.
inline constexpr GUID GUID_DEVCLASS_NET = {0x4D36E972, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
// {4D36E978-E325-11CE-BFC1-08002BE10318}, ports (COM and LPT).
inline constexpr GUID GUID_DEVCLASS_PORTS = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// classGuid null requires DIGCF_ALLCLASSES. enumerator (may be null) keeps devices
// whose instance id starts with it followed by '\'. The store holds present devices
// only, so DIGCF_PRESENT changes nothing. INVALID_HANDLE_VALUE on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
// ERROR_NO_MORE_ITEMS past the last member.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA data);
// Reads a property of the snapshot's member. A property the device lacks (an empty
// one included) fails with ERROR_INVALID_DATA; a buffer too small fails with
// ERROR_INSUFFICIENT_BUFFER and *requiredSize the size needed, the buffer untouched.
// Strings come with their zero; SPDRP_HARDWAREID is a REG_MULTI_SZ list.
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, PSP_DEVINFO_DATA data, DWORD property, LPDWORD regType,
                                       LPBYTE buffer, DWORD bufferSize, LPDWORD requiredSize);
// Opens SYSTEM\CurrentControlSet\Control\Class\{GUID} of the registry;
// INVALID_HANDLE_VALUE (as an HKEY) when it is missing.
HKEY SetupDiOpenClassRegKey(const GUID* classGuid, REGSAM desired);
// Stores DIF_PROPERTYCHANGE parameters (SP_PROPCHANGE_PARAMS) for the member (or the set
// when data is null).
BOOL SetupDiSetClassInstallParamsA(HDEVINFO set, PSP_DEVINFO_DATA data, PSP_CLASSINSTALL_HEADER params,
                                   DWORD paramsSize);
// DIF_PROPERTYCHANGE applies the stored state change to the live device: disable sets
// DN_HAS_PROBLEM with CM_PROB_DISABLED, enable clears them.
BOOL SetupDiCallClassInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA data);
// Flags carry the device's install flags (DI_NEEDRESTART, DI_NEEDREBOOT) as its driver set them.
BOOL SetupDiGetDeviceInstallParamsA(HDEVINFO set, PSP_DEVINFO_DATA data, PSP_DEVINSTALL_PARAMS_A params);

CONFIGRET CM_Get_DevNode_Status(PULONG status, PULONG problemNumber, DEVINST devInst, ULONG flags);

namespace platform {

// One device as its driver describes it. Empty strings are properties the device lacks.
struct DeviceInfo {
    GUID classGuid{};
    std::string className;                 // e.g. "Net"
    std::string instanceId;                // e.g. "USB\VID_1234&PID_5678\0001"
    std::vector<std::string> hardwareIds;  // first one e.g. "USB\VID_1234&PID_5678"
    std::string friendlyName;
    std::string description;
    std::string driverKey;                 // e.g. "{4D36E972-...}\0007"
    bool hidden = false;                   // adds DN_NO_SHOW_IN_DM to the status reported
    ULONG status = DN_DRIVER_LOADED | DN_STARTED | DN_DISABLEABLE;
    ULONG problem = 0;
    DWORD installFlags = 0;                // what SetupDiGetDeviceInstallParamsA reports
};

// Adds a present device; returns its device node number (never 0, never reused).
DEVINST AddDevice(const DeviceInfo& device);
// Removes it (a pull-out). False when unknown.
bool RemoveDevice(DEVINST devInst);
// Changes the live status and problem code, as CM_Get_DevNode_Status reports them
// (DN_NO_SHOW_IN_DM in `status` sets `hidden`, its absence clears it).
bool SetDeviceStatus(DEVINST devInst, ULONG status, ULONG problem);
// The live record, for tests and drivers.
std::optional<DeviceInfo> GetDevice(DEVINST devInst);
// Removes every device (tests).
void ClearDevices();

// "{4D36E972-E325-11CE-BFC1-08002BE10318}" form, upper-case hex.
std::string GuidToString(const GUID& guid);
// "SYSTEM\CurrentControlSet\Control\Class\{...}", the class's registry key.
std::string ClassKeyPath(const GUID& classGuid);

// Listeners told after a device was added, removed or its status changed (called without the store's lock,
// on the thread that changed the store). Returns an id for RemoveDeviceListener.
enum class DeviceChange { Added, Removed, StatusChanged };
using DeviceListener = std::function<void(DeviceChange change, DEVINST devInst, const GUID& classGuid)>;
int AddDeviceListener(DeviceListener listener);
void RemoveDeviceListener(int id);

}  // namespace platform
