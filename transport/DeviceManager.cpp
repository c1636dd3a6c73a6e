/*
 * Finds present devices by display name in a snapshot taken when the object is built, and enables
 * or disables the ones it found. FindDeviceEx walks the snapshot and keeps the index of each
 * match. IsDeviceDisabled, DisableDevices and EnableDevices act only on those kept indexes, so a
 * search must come first. The helpers read registry properties into LocalAlloc blocks that grow on
 * demand. Diagnostics go to the debugger output.
 */
#include "transport/DeviceManager.h"

#include <cstdio>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"

namespace {

const char* const kUnknownDevice = "<Unknown Device>";

// The platform checks cbSize, so it is set on each call. The call returns false past the last
// member or on any failure.
bool EnumMember(HDEVINFO set, DWORD index, SP_DEVINFO_DATA& member)
{
    member = {};
    member.cbSize = sizeof member;
    return SetupDiEnumDeviceInfo(set, index, &member) != FALSE;
}

}  // namespace

void DebugPrint(const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    wvnsprintfA(text, sizeof text, format, arguments);
    va_end(arguments);
    OutputDebugStringA("Enable: ");
    OutputDebugStringA(text);
    OutputDebugStringA("\n");
}

void PrintLastError(const char* operation)
{
    // The error is taken before FormatMessageA and DebugPrint can change it, and it is put back at
    // the end so callers can still read it.
    const DWORD error = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, which is why it is freed
    // with LocalFree. When no system text exists, the hex code is printed instead.
    if (length != 0 && text != nullptr)
        DebugPrint("%s FAILURE: %s", operation, text);
    else
        DebugPrint("%s FAILURE: (0x%08x)", operation, error);
    if (text != nullptr)
        LocalFree(text);
    SetLastError(error);
}

bool GetDeviceRegistryProperty(HDEVINFO set, PSP_DEVINFO_DATA member, DWORD property, char*& buffer, DWORD& size)
{
    // Retries with a block of the size the platform reports. For example, a null buffer of size 0
    // fails with ERROR_INSUFFICIENT_BUFFER and a required size of 40; a 40-byte block is allocated
    // and the second call succeeds.
    for (;;) {
        DWORD required = 0;
        if (SetupDiGetDeviceRegistryPropertyA(set, member, property, nullptr, reinterpret_cast<LPBYTE>(buffer), size,
                                              &required))
            break;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            // ERROR_INVALID_DATA returns false without a diagnostic, so moving on to the next
            // property stays quiet.
            if (GetLastError() != ERROR_INVALID_DATA)
                PrintLastError("GetDeviceRegistryProperty");
            return false;
        }
        // If allocation fails, buffer is null and size is 0, so the caller never keeps a freed
        // pointer.
        if (buffer != nullptr)
            LocalFree(buffer);
        buffer = static_cast<char*>(LocalAlloc(LPTR, required));
        size = buffer != nullptr ? required : 0;
        if (buffer == nullptr)
            return false;
    }
    // A read that succeeds but gives an empty string counts as a miss, so GetDeviceDisplayName
    // tries the next property.
    return buffer != nullptr && buffer[0] != '\0';
}

bool GetDeviceDisplayName(HDEVINFO set, PSP_DEVINFO_DATA member, char*& buffer, DWORD& size)
{
    for (DWORD property : {SPDRP_FRIENDLYNAME, SPDRP_DEVICEDESC, SPDRP_CLASS, SPDRP_CLASSGUID}) {
        if (GetDeviceRegistryProperty(set, member, property, buffer, size))
            return true;
    }
    // If allocating the placeholder fails, buffer stays null with size 0 and the result is still
    // true, so callers must test buffer.
    if (buffer != nullptr)
        LocalFree(buffer);
    size = static_cast<DWORD>(std::strlen(kUnknownDevice) + 1);
    buffer = static_cast<char*>(LocalAlloc(LPTR, size));
    if (buffer != nullptr)
        std::memcpy(buffer, kUnknownDevice, size);
    else
        size = 0;
    return true;
}

bool IsNoDisplayClass(const GUID* classGuid)
{
    HKEY key = SetupDiOpenClassRegKey(classGuid, KEY_READ);
    // This call reports failure as INVALID_HANDLE_VALUE, not null. A class whose key cannot be
    // opened counts as displayable.
    if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE))
        return false;
    const bool noDisplay = RegQueryValueExA(key, "NoDisplayClass", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return noDisplay;
}

// `index` is a position in `set`, as kept by FindDeviceEx.
bool ChangeDeviceState(DWORD newState, DWORD index, HDEVINFO set)
{
    SP_DEVINFO_DATA member;
    if (!EnumMember(set, index, member)) {
        PrintLastError("EnumDeviceInfo");
        return false;
    }
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = newState;
    params.Scope = DICS_FLAG_GLOBAL;
    params.HwProfile = 0;
    if (!SetupDiSetClassInstallParamsA(set, &member, &params.ClassInstallHeader, sizeof params)) {
        PrintLastError("SetClassInstallParams");
        return false;
    }
    // The parameters are set twice, first with global scope and then with config-specific scope
    // for the current profile (HwProfile 0). The installer runs once, after the second set.
    params.Scope = DICS_FLAG_CONFIGSPECIFIC;
    if (!SetupDiSetClassInstallParamsA(set, &member, &params.ClassInstallHeader, sizeof params) ||
        !SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &member)) {
        PrintLastError("SetClassInstallParams");
        return false;
    }
    SP_DEVINSTALL_PARAMS_A install{};
    install.cbSize = sizeof install;
    // A change that needs a restart or reboot to take effect returns false, even though the
    // installer call succeeded.
    if (SetupDiGetDeviceInstallParamsA(set, &member, &install) &&
        (install.Flags & (DI_NEEDRESTART | DI_NEEDREBOOT)) != 0) {
        PrintLastError("SetClassInstallParams");
        return false;
    }
    return true;
}

DeviceManager::DeviceManager()
    : deviceInfoSet(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES))
{
    if (deviceInfoSet == INVALID_HANDLE_VALUE)
        DebugPrint("critial error!, SetupDigetClassDevs failed!");
}

DeviceManager::~DeviceManager()
{
    if (deviceInfoSet != INVALID_HANDLE_VALUE)
        SetupDiDestroyDeviceInfoList(deviceInfoSet);
}

int DeviceManager::FindDevice(const char* text) { return FindDeviceEx(false, text); }

// Earlier results are dropped first, so with no snapshot the list is empty.
int DeviceManager::FindDeviceEx(bool includeHidden, const char* text)
{
    foundDevices.clear();
    if (deviceInfoSet == INVALID_HANDLE_VALUE)
        return 0;
    SP_DEVINFO_DATA member;
    for (DWORD index = 0; EnumMember(deviceInfoSet, index, member); ++index) {
        ULONG status = 0;
        ULONG problem = 0;
        if (CM_Get_DevNode_Status(&status, &problem, member.DevInst, 0) != CR_SUCCESS) {
            PrintLastError("Get_DevNode_Status");
            continue;
        }
        // The class key is opened only for devices that are not already flagged as hidden.
        if (!includeHidden && ((status & DN_NO_SHOW_IN_DM) != 0 || IsNoDisplayClass(&member.ClassGuid)))
            continue;
        char* name = nullptr;
        DWORD size = 0;
        GetDeviceDisplayName(deviceInfoSet, &member, name, size);
        // A null `text` searches for "", which every name contains, so every device matches.
        if (name != nullptr && std::strstr(name, text != nullptr ? text : "") != nullptr) {
            std::printf("find device = %s\n", text != nullptr ? text : "");
            std::fflush(stdout);
            // The index is meaningful only in this snapshot.
            foundDevices.push_back(static_cast<int>(index));
        }
        if (name != nullptr)
            LocalFree(name);
    }
    return static_cast<int>(foundDevices.size());
}

bool DeviceManager::IsDeviceDisabled()
{
    if (deviceInfoSet == INVALID_HANDLE_VALUE || foundDevices.empty())
        return false;
    SP_DEVINFO_DATA member;
    if (!EnumMember(deviceInfoSet, static_cast<DWORD>(foundDevices.front()), member)) {
        PrintLastError("EnumDeviceInfo");
        return false;
    }
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, member.DevInst, 0) != CR_SUCCESS) {
        PrintLastError("Get_DevNode_Status");
        return false;
    }
    return (status & DN_HAS_PROBLEM) != 0 && problem == CM_PROB_DISABLED;
}

int DeviceManager::DisableDevices() { return ChangeFoundDevices(DICS_DISABLE); }

int DeviceManager::EnableDevices() { return ChangeFoundDevices(DICS_ENABLE); }

int DeviceManager::ChangeFoundDevices(DWORD newState)
{
    if (deviceInfoSet == INVALID_HANDLE_VALUE)
        return 1;
    if (foundDevices.empty())
        return 2;
    // Each device's result is ignored, so a failure on one does not stop the rest.
    for (int index : foundDevices)
        ChangeDeviceState(newState, static_cast<DWORD>(index), deviceInfoSet);
    return 0;
}
