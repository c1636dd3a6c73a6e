// The device store and its SetupAPI / configuration-manager view.
#include "platform/DeviceStore.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"
#include "platform/KernelObjects.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

using namespace platform::detail;

namespace {

// One entry of a snapshot: a copy of the device record plus its device node number, which ties it
// to the live record. Parameters set for this member come before the set's own.
struct Member {
    platform::DeviceInfo info;  // as it was when the snapshot was taken
    DEVINST devInst;
    // `params` is meaningful only while this is true.
    bool hasParams = false;
    SP_PROPCHANGE_PARAMS params{};
};

// What an HDEVINFO names: the members copied when it was created, in device node order, plus
// set-wide property-change parameters used for members that have none of their own.
struct InfoSet {
    std::vector<Member> members;
    bool hasParams = false;
    SP_PROPCHANGE_PARAMS params{};
};

// One mutex guards every field here. Device node numbers start at 1 and only grow, so 0 is never
// issued and a removed number never returns; because std::map sorts by key, iteration follows the
// order devices were added.
struct Store {
    std::mutex mutex;
    DEVINST nextDevInst = 1;
    std::map<DEVINST, platform::DeviceInfo> devices;  // live, in the order added
    // Keyed by the integer value of the HDEVINFO handed out.
    std::unordered_map<std::uintptr_t, std::shared_ptr<InfoSet>> sets;
    int nextListener = 1;
    std::map<int, platform::DeviceListener> listeners;
};

Store& GetStore() {
    static auto* store = new Store;
    return *store;
}

// Sets the error and returns FALSE, so a caller can write `return Fail(...)`.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Copies the listeners under the lock and calls them after releasing it, so a listener can call
// back into the store without deadlocking. A listener removed after the copy may still receive
// this one call.
void Tell(platform::DeviceChange change, DEVINST devInst, const GUID& classGuid) {
    std::vector<platform::DeviceListener> listeners;
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        for (const auto& [_, l] : store.listeners) listeners.push_back(l);
    }
    for (const auto& l : listeners) l(change, devInst, classGuid);
}

// Store lock held.
std::shared_ptr<InfoSet> FindSet(HDEVINFO set) {
    auto& sets = GetStore().sets;
    auto it = sets.find(reinterpret_cast<std::uintptr_t>(set));
    return it == sets.end() ? nullptr : it->second;
}

// Store lock held. The member `data` names, or nullptr with the last error set.
Member* FindMember(InfoSet& set, PSP_DEVINFO_DATA data) {
    if (data == nullptr || data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    // Matches by DevInst, not by the Reserved index. A device that is live but not in this
    // snapshot fails with ERROR_INVALID_PARAMETER.
    for (auto& m : set.members)
        if (m.devInst == data->DevInst) return &m;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// Store lock held. The member of `set` that `data` names, or nullptr with the last error
// set; `setOut` receives the set.
Member* Lookup(HDEVINFO set, PSP_DEVINFO_DATA data, InfoSet** setOut = nullptr) {
    auto info = FindSet(set);
    if (!info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (setOut != nullptr) *setOut = info.get();
    return FindMember(*info, data);
}

// The property's bytes as the registry would hold them; empty when the device lacks it.
std::vector<BYTE> PropertyBytes(const platform::DeviceInfo& info, DWORD property, DWORD& type) {
    // REG_SZ unless the property is the hardware id list.
    type = REG_SZ;
    // An empty string gives no bytes, so the property reads as absent. Otherwise the terminating
    // zero is included: "Net" gives 4 bytes.
    auto text = [](const std::string& s) {
        std::vector<BYTE> bytes;
        if (!s.empty()) {
            bytes.assign(s.begin(), s.end());
            bytes.push_back(0);
        }
        return bytes;
    };
    switch (property) {
    case SPDRP_DEVICEDESC: return text(info.description);
    case SPDRP_FRIENDLYNAME: return text(info.friendlyName);
    case SPDRP_CLASS: return text(info.className);
    // Lower-case hex inside braces; 38 characters plus the zero gives 39 bytes.
    case SPDRP_CLASSGUID: return text(platform::ascii::Lower(platform::GuidToString(info.classGuid)));
    case SPDRP_DRIVER: return text(info.driverKey);
    case SPDRP_HARDWAREID: {
        type = REG_MULTI_SZ;
        std::vector<BYTE> bytes;
        // Each non-empty id is followed by a zero, and one more zero ends the list. Example: {"A",
        // "BC"} gives "A\0BC\0\0", 6 bytes. A list with only empty ids gives no bytes and reads as
        // absent.
        for (const auto& id : info.hardwareIds) {
            if (id.empty()) continue;
            bytes.insert(bytes.end(), id.begin(), id.end());
            bytes.push_back(0);
        }
        if (!bytes.empty()) bytes.push_back(0);
        return bytes;
    }
    // Unknown properties read as absent, which the caller reports as ERROR_INVALID_DATA.
    default: return {};
    }
}

// The stored status never carries DN_NO_SHOW_IN_DM (SetDeviceStatus strips it); this adds it back
// from `hidden`.
ULONG LiveStatus(const platform::DeviceInfo& info) {
    return info.status | (info.hidden ? DN_NO_SHOW_IN_DM : 0);
}

}  // namespace

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND, DWORD flags) {
    // The last error has already been set by TakeInjectedFailure.
    if (platform::TakeInjectedFailure(platform::Fault::SetupDiGetClassDevs)) return INVALID_HANDLE_VALUE;
    // Device interface sets are not supported. Every other flag except DIGCF_ALLCLASSES is
    // ignored.
    if ((classGuid == nullptr && (flags & DIGCF_ALLCLASSES) == 0) || (flags & DIGCF_DEVICEINTERFACE) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_shared<InfoSet>();
    // The added backslash makes "USB" match "USB\..." but not "USBSTOR\..."; the match ignores
    // case.
    const std::string prefix = enumerator ? std::string(enumerator) + "\\" : std::string();
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    for (const auto& [devInst, info] : store.devices) {
        // classGuid is dereferenced only without DIGCF_ALLCLASSES, and the check above rejects a
        // null classGuid in that case.
        if ((flags & DIGCF_ALLCLASSES) == 0 && !(info.classGuid == *classGuid)) continue;
        if (!prefix.empty() && !platform::ascii::StartsWithNoCase(info.instanceId, prefix)) continue;
        // Copies the record, which is why later store changes never show up in this set.
        set->members.push_back(Member{info, devInst});
    }
    const std::uintptr_t value = NewHandleValue();
    store.sets.emplace(value, std::move(set));
    return reinterpret_cast<HDEVINFO>(value);
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Destroying the same set twice fails the second time with ERROR_INVALID_HANDLE.
    if (store.sets.erase(reinterpret_cast<std::uintptr_t>(set)) == 0) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA data) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto info = FindSet(set);
    if (!info) return Fail(ERROR_INVALID_HANDLE);
    if (data == nullptr || data->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    if (index >= info->members.size()) return Fail(ERROR_NO_MORE_ITEMS);
    const Member& m = info->members[index];
    data->ClassGuid = m.info.classGuid;
    data->DevInst = m.devInst;
    // The index is stored but never read back; lookups go by DevInst.
    data->Reserved = index;
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, PSP_DEVINFO_DATA data, DWORD property, LPDWORD regType,
                                       LPBYTE buffer, DWORD bufferSize, LPDWORD requiredSize) {
    // A null buffer with size 0 is a size query: it reaches the ERROR_INSUFFICIENT_BUFFER path
    // below with *requiredSize filled, so memcpy never sees the null buffer.
    if (buffer == nullptr && bufferSize != 0) return Fail(ERROR_INVALID_USER_BUFFER);
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    Member* member = Lookup(set, data);
    if (member == nullptr) return FALSE;
    DWORD type = REG_NONE;
    const std::vector<BYTE> bytes = PropertyBytes(member->info, property, type);
    // An absent property fails before *requiredSize or *regType is written.
    if (bytes.empty()) return Fail(ERROR_INVALID_DATA);
    const auto size = static_cast<DWORD>(bytes.size());
    if (requiredSize != nullptr) *requiredSize = size;
    if (regType != nullptr) *regType = type;
    // Example: a 39-byte class GUID string and a 16-byte buffer fail with *requiredSize 39.
    if (size > bufferSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, bytes.data(), size);
    return TRUE;
}

// A null GUID opens the parent Class key itself. Failure returns INVALID_HANDLE_VALUE, not null.
HKEY SetupDiOpenClassRegKey(const GUID* classGuid, REGSAM desired) {
    const std::string path = classGuid ? platform::ClassKeyPath(*classGuid)
                                       : std::string("SYSTEM\\CurrentControlSet\\Control\\Class");
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, desired, &key) != ERROR_SUCCESS)
        return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    return key;
}

BOOL SetupDiSetClassInstallParamsA(HDEVINFO set, PSP_DEVINFO_DATA data, PSP_CLASSINSTALL_HEADER params,
                                   DWORD paramsSize) {
    // Only a complete SP_PROPCHANGE_PARAMS is accepted; the header is its first member, so the
    // copy below reads the whole structure through the header pointer.
    if (params == nullptr || params->cbSize != sizeof(SP_CLASSINSTALL_HEADER) ||
        params->InstallFunction != DIF_PROPERTYCHANGE || paramsSize != sizeof(SP_PROPCHANGE_PARAMS))
        return Fail(ERROR_INVALID_PARAMETER);
    SP_PROPCHANGE_PARAMS copy;
    std::memcpy(&copy, params, sizeof copy);
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto info = FindSet(set);
    if (!info) return Fail(ERROR_INVALID_HANDLE);
    if (data == nullptr) {
        info->hasParams = true;
        info->params = copy;
        return TRUE;
    }
    // A DevInst not in this set leaves both the set's and the members' parameters unchanged.
    Member* member = FindMember(*info, data);
    if (member == nullptr) return FALSE;
    member->hasParams = true;
    member->params = copy;
    return TRUE;
}

BOOL SetupDiCallClassInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA data) {
    // Only per-device property changes are supported, so a member is required.
    if (function != DIF_PROPERTYCHANGE || data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    DEVINST devInst = 0;
    GUID classGuid{};
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        InfoSet* info = nullptr;
        Member* member = Lookup(set, data, &info);
        if (member == nullptr) return FALSE;
        // The member's own parameters win over the set-wide ones.
        if (!member->hasParams && !info->hasParams) return Fail(ERROR_INVALID_PARAMETER);
        const SP_PROPCHANGE_PARAMS& params = member->hasParams ? member->params : info->params;
        // The change goes to the live record, not to the snapshot's copy; a device removed since
        // the snapshot fails.
        auto live = store.devices.find(member->devInst);
        if (live == store.devices.end()) return Fail(ERROR_NO_SUCH_DEVINST);
        platform::DeviceInfo& device = live->second;
        // Example: the default status 0x200A becomes 0x2402, with DN_HAS_PROBLEM added and
        // DN_STARTED cleared. Scope and HwProfile are never read.
        if (params.StateChange == DICS_DISABLE) {
            device.status = (device.status | DN_HAS_PROBLEM) & ~DN_STARTED;
            device.problem = CM_PROB_DISABLED;
        } else if (params.StateChange == DICS_ENABLE) {
            // Enable undoes only a disable; a device with another problem code stays as it is, yet
            // the call still succeeds and listeners are still told.
            if (device.problem == CM_PROB_DISABLED) {
                device.status = (device.status & ~DN_HAS_PROBLEM) | DN_STARTED;
                device.problem = 0;
            }
        } else {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        // Copied while locked so Tell can run after the lock is released.
        devInst = member->devInst;
        classGuid = device.classGuid;
    }
    Tell(platform::DeviceChange::StatusChanged, devInst, classGuid);
    return TRUE;
}

BOOL SetupDiGetDeviceInstallParamsA(HDEVINFO set, PSP_DEVINFO_DATA data, PSP_DEVINSTALL_PARAMS_A params) {
    // The structure is checked before the set, so a bad structure is reported even when the handle
    // is bad too.
    if (params == nullptr || params->cbSize != sizeof(SP_DEVINSTALL_PARAMS_A)) return Fail(ERROR_INVALID_USER_BUFFER);
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto info = FindSet(set);
    if (!info) return Fail(ERROR_INVALID_HANDLE);
    // With no member given, Flags is 0.
    DWORD flags = 0;
    if (data != nullptr) {
        Member* member = Lookup(set, data);
        if (member == nullptr) return FALSE;
        auto live = store.devices.find(member->devInst);
        if (live == store.devices.end()) return Fail(ERROR_NO_SUCH_DEVINST);
        flags = live->second.installFlags;
    }
    // Zeroes everything the caller passed in, then puts back cbSize.
    std::memset(params, 0, sizeof *params);
    params->cbSize = sizeof(SP_DEVINSTALL_PARAMS_A);
    params->Flags = flags;
    return TRUE;
}

CONFIGRET CM_Get_DevNode_Status(PULONG status, PULONG problemNumber, DEVINST devInst, ULONG flags) {
    // Null pointers are reported before bad flags.
    if (status == nullptr || problemNumber == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CR_INVALID_POINTER;
    }
    if (flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CR_INVALID_FLAG;
    }
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto it = store.devices.find(devInst);
    if (it == store.devices.end()) {
        SetLastError(ERROR_NO_SUCH_DEVINST);
        return CR_NO_SUCH_DEVNODE;
    }
    *status = LiveStatus(it->second);
    *problemNumber = it->second.problem;
    return CR_SUCCESS;
}

namespace platform {

// The record is copied into the store. Listeners hear of the device only after the lock is
// released, by which time lookups already find it.
DEVINST AddDevice(const DeviceInfo& device) {
    DEVINST devInst;
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        devInst = store.nextDevInst++;
        store.devices.emplace(devInst, device);
    }
    Tell(DeviceChange::Added, devInst, device.classGuid);
    return devInst;
}

bool RemoveDevice(DEVINST devInst) {
    GUID classGuid;
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        auto it = store.devices.find(devInst);
        if (it == store.devices.end()) return false;
        classGuid = it->second.classGuid;
        // Snapshots keep their copies. From now on, live operations on this number fail:
        // SetupDiCallClassInstaller and SetupDiGetDeviceInstallParamsA with ERROR_NO_SUCH_DEVINST,
        // and CM_Get_DevNode_Status with CR_NO_SUCH_DEVNODE.
        store.devices.erase(it);
    }
    Tell(DeviceChange::Removed, devInst, classGuid);
    return true;
}

bool SetDeviceStatus(DEVINST devInst, ULONG status, ULONG problem) {
    GUID classGuid;
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        auto it = store.devices.find(devInst);
        if (it == store.devices.end()) return false;
        // Example: status 0x4000000A sets hidden and stores 0x0A.
        it->second.hidden = (status & DN_NO_SHOW_IN_DM) != 0;
        it->second.status = status & ~DN_NO_SHOW_IN_DM;
        it->second.problem = problem;
        classGuid = it->second.classGuid;
    }
    // Listeners are told even when nothing actually changed.
    Tell(DeviceChange::StatusChanged, devInst, classGuid);
    return true;
}

std::optional<DeviceInfo> GetDevice(DEVINST devInst) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto it = store.devices.find(devInst);
    if (it == store.devices.end()) return std::nullopt;
    // A copy: its status never includes DN_NO_SHOW_IN_DM; `hidden` carries that instead.
    return it->second;
}

void ClearDevices() {
    std::vector<std::pair<DEVINST, GUID>> removed;
    {
        auto& store = GetStore();
        std::lock_guard lock(store.mutex);
        // Collected under the lock so that Removed can go to listeners afterwards, in device node
        // order. nextDevInst is not reset, so numbers keep growing.
        for (const auto& [devInst, info] : store.devices) removed.emplace_back(devInst, info.classGuid);
        store.devices.clear();
    }
    for (const auto& [devInst, guid] : removed) Tell(DeviceChange::Removed, devInst, guid);
}

std::string GuidToString(const GUID& g) {
    // The formatted form is 38 characters plus the zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::string ClassKeyPath(const GUID& classGuid) {
    return "SYSTEM\\CurrentControlSet\\Control\\Class\\" + GuidToString(classGuid);
}

int AddDeviceListener(DeviceListener listener) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Ids start at 1 and are never reused.
    const int id = store.nextListener++;
    store.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveDeviceListener(int id) {
    auto& store = GetStore();
    std::lock_guard lock(store.mutex);
    // An unknown id is ignored. A Tell already running can still call the removed listener once.
    store.listeners.erase(id);
}

}  // namespace platform
