/*
 * Tests the device store behind the SetupDi and CM calls. Devices go into a process-wide store
 * through platform::AddDevice. SetupDiGetClassDevsA takes a snapshot of the present devices,
 * filtered by class and enumerator. Property reads are answered from that snapshot, while
 * CM_Get_DevNode_Status and the class installer act on the live store. The fixture clears both the
 * device store and the registry before and after each test, since both are shared. UsbAdapter and
 * Port build the two device kinds that the tests select between.
 */
#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a network-class device whose instance id starts with USB. Every field but the friendly
// name is fixed, so tests vary only the name or patch fields afterwards.
platform::DeviceInfo UsbAdapter(const std::string& name) {
    platform::DeviceInfo d;
    d.classGuid = GUID_DEVCLASS_NET;
    d.className = "Net";
    d.instanceId = "USB\\VID_1234&PID_5678\\0001";
    d.hardwareIds = {"USB\\VID_1234&PID_5678&REV_0001", "USB\\VID_1234&PID_5678"};
    d.friendlyName = name;
    d.description = "Wireless Ethernet Adapter";
    d.driverKey = "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007";
    return d;
}

// Builds a ports-class device under ACPI with no description or driver key, so it differs from the
// adapter in class, enumerator and hardware ids.
platform::DeviceInfo Port(const std::string& name) {
    platform::DeviceInfo d;
    d.classGuid = GUID_DEVCLASS_PORTS;
    d.className = "Ports";
    d.instanceId = "ACPI\\PNP0501\\1";
    d.hardwareIds = {"ACPI\\PNP0501"};
    d.friendlyName = name;
    return d;
}

class DeviceStore : public ::testing::Test {
protected:
    // Both stores are process-wide, so clearing them here and again in TearDown keeps one test's
    // devices and keys out of the next.
    void SetUp() override {
        platform::ClearDevices();
        platform::RegistryClear();
    }
    void TearDown() override {
        platform::ClearDevices();
        platform::RegistryClear();
    }

    // Reads a property as text into a zeroed 256-byte buffer. On failure it returns the last-error
    // code as "<error N>", so a test can check a value or a failure with one string comparison.
    static std::string Property(HDEVINFO set, SP_DEVINFO_DATA& data, DWORD property) {
        char buffer[256] = {};
        return SetupDiGetDeviceRegistryPropertyA(set, &data, property, nullptr, reinterpret_cast<BYTE*>(buffer),
                                                 sizeof buffer, nullptr)
                   ? std::string(buffer)
                   : std::string("<error ") + std::to_string(GetLastError()) + ">";
    }

    // Walks indices from zero until SetupDiEnumDeviceInfo fails, collecting each friendly name in
    // snapshot order. The ERROR_NO_MORE_ITEMS check makes sure the walk stopped at the end and not
    // on some other error.
    static std::vector<std::string> FriendlyNames(HDEVINFO set) {
        std::vector<std::string> names;
        SP_DEVINFO_DATA data{};
        data.cbSize = sizeof data;
        for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) names.push_back(Property(set, data, SPDRP_FRIENDLYNAME));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
        return names;
    }
};

// The set is taken while only the adapter exists, so the port added afterwards never appears in
// it. The later status change is still seen, because CM_Get_DevNode_Status reads the live node.
TEST_F(DeviceStore, SnapshotStaysWhileLiveStatusFollowsTheStore) {
    const DEVINST adapter = platform::AddDevice(UsbAdapter("Wireless Ethernet Adapter #2"));
    HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);

    platform::AddDevice(Port("Communications Port (COM1)"));
    ASSERT_TRUE(platform::SetDeviceStatus(adapter, DN_DRIVER_LOADED | DN_HAS_PROBLEM, CM_PROB_DISABLED));

    EXPECT_EQ(FriendlyNames(set), (std::vector<std::string>{"Wireless Ethernet Adapter #2"}));
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
    EXPECT_EQ(data.DevInst, adapter);
    ULONG status = 0, problem = 0;
    ASSERT_EQ(CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0), CR_SUCCESS);
    EXPECT_NE(status & DN_HAS_PROBLEM, 0u);
    EXPECT_EQ(problem, CM_PROB_DISABLED);

    // Once the node is removed, the snapshot still answers property reads, while the live status
    // call fails with CR_NO_SUCH_DEVNODE.
    ASSERT_TRUE(platform::RemoveDevice(adapter));
    EXPECT_EQ(Property(set, data, SPDRP_FRIENDLYNAME), "Wireless Ethernet Adapter #2");  // still in the snapshot
    EXPECT_EQ(CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0), CR_NO_SUCH_DEVNODE);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    // A second destroy of the same set fails with ERROR_INVALID_HANDLE, so a list handle is dead
    // once destroyed.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Node numbers are not reused.
    EXPECT_NE(platform::AddDevice(UsbAdapter("again")), adapter);
}

// The pci device is a copy of the USB adapter with only its instance id changed, so the enumerator
// filter is the only thing that tells the two apart.
TEST_F(DeviceStore, SelectsByClassAndEnumerator) {
    platform::AddDevice(UsbAdapter("usb net"));
    platform::AddDevice(Port("port"));
    auto pci = UsbAdapter("pci net");
    pci.instanceId = "PCI\\VEN_8086&DEV_100E\\3&1";
    platform::AddDevice(pci);

    struct Case {
        const char* name;
        const GUID* guid;
        const char* enumerator;
        DWORD flags;
        std::vector<std::string> names;
    };
    // The enumerator compares without case in every locale: in Turkish and Azerbaijani the C
    // library's 'I' and 'i' are not one letter's two cases.
    for (const char* locale : test::kNameLocales) {
        // Sets the thread's locale for this pass of the outer loop only.
        test::ThreadLocale use(locale);
        // Results come in the order the devices were added; for example, all classes gives usb
        // net, port, pci net. The enumerator is matched against the start of the instance id, so
        // "usb" keeps only the USB adapter and "Acpi" keeps only the port.
        for (const auto& c : std::vector<Case>{
                 {"network class", &GUID_DEVCLASS_NET, nullptr, DIGCF_PRESENT, {"usb net", "pci net"}},
                 {"all classes", nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES, {"usb net", "port", "pci net"}},
                 {"USB enumerator", &GUID_DEVCLASS_NET, "usb", DIGCF_PRESENT, {"usb net"}},
                 {"PCI enumerator", &GUID_DEVCLASS_NET, "pci", DIGCF_PRESENT, {"pci net"}},
                 {"ACPI enumerator", nullptr, "Acpi", DIGCF_PRESENT | DIGCF_ALLCLASSES, {"port"}},
             }) {
            SCOPED_TRACE(std::string(locale) + ": " + c.name);
            HDEVINFO set = SetupDiGetClassDevsA(c.guid, c.enumerator, nullptr, c.flags);
            ASSERT_NE(set, INVALID_HANDLE_VALUE);
            EXPECT_EQ(FriendlyNames(set), c.names);
            SetupDiDestroyDeviceInfoList(set);
        }
    }
    // A null class GUID is accepted only together with DIGCF_ALLCLASSES; without that flag the
    // call fails with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The bare adapter has an empty friendly name and description, and an empty string counts as a
// missing property. Both reads fail with 13, the same ERROR_INVALID_DATA that the last-error table
// expects for a missing friendly name.
TEST_F(DeviceStore, PropertiesReportMissingAndTooSmall) {
    auto bare = UsbAdapter("");
    bare.description.clear();
    platform::AddDevice(bare);
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));

    EXPECT_EQ(Property(set, data, SPDRP_FRIENDLYNAME), "<error 13>");
    EXPECT_EQ(Property(set, data, SPDRP_DEVICEDESC), "<error 13>");
    EXPECT_EQ(Property(set, data, SPDRP_CLASS), "Net");
    // The class GUID comes back as lowercase text in braces, unlike the uppercase form
    // ClassKeyPath builds.
    EXPECT_EQ(Property(set, data, SPDRP_CLASSGUID), "{4d36e972-e325-11ce-bfc1-08002be10318}");

    // The hardware ids: a list of strings closed by an empty one.
    static const char kIds[] = "USB\\VID_1234&PID_5678&REV_0001\0USB\\VID_1234&PID_5678\0";
    const std::string ids(kIds, sizeof kIds);  // the literal's own zero closes the list
    DWORD required = 0, type = 0;
    BYTE small[10];
    std::fill(std::begin(small), std::end(small), 0xEE);
    // The ten-byte buffer is too small, so the call fails and reports the full size in required.
    // The 0xEE fill stays untouched, so nothing partial is written.
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, small, sizeof small, &required));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(required, ids.size());
    EXPECT_EQ(small[0], 0xEE);
    // A null buffer of size zero asks only for the size and fails the same way with the same code.
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, nullptr, nullptr, 0, &required));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buffer(required);
    ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, buffer.data(), required,
                                                  nullptr));
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), ids);

    // An SP_DEVINFO_DATA whose cbSize is not the struct's size is refused with
    // ERROR_INVALID_USER_BUFFER.
    SP_DEVINFO_DATA wrongSize{};
    wrongSize.cbSize = 4;
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &wrongSize));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    SetupDiDestroyDeviceInfoList(set);
}

// The class key exists only once something has been written under ClassKeyPath. Before that, the
// open fails with ERROR_FILE_NOT_FOUND and returns INVALID_HANDLE_VALUE cast to HKEY, not null.
TEST_F(DeviceStore, ClassKeyOpensFromTheRegistry) {
    EXPECT_EQ(SetupDiOpenClassRegKey(&GUID_DEVCLASS_PORTS, KEY_READ), reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::ClassKeyPath(GUID_DEVCLASS_PORTS),
              "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E978-E325-11CE-BFC1-08002BE10318}");
    platform::RegistrySetString(platform::ClassKeyPath(GUID_DEVCLASS_PORTS), "NoDisplayClass", "");
    HKEY key = SetupDiOpenClassRegKey(&GUID_DEVCLASS_PORTS, KEY_READ);
    ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    EXPECT_EQ(RegQueryValueExA(key, "NoDisplayClass", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

// The device is marked hidden, which shows as DN_NO_SHOW_IN_DM in every status read. The listener
// keeps only changes for this node, so told can be compared exactly.
TEST_F(DeviceStore, PropertyChangeDisablesAndEnablesTheLiveDevice) {
    auto adapter = UsbAdapter("adapter");
    adapter.hidden = true;
    const DEVINST devInst = platform::AddDevice(adapter);
    std::vector<platform::DeviceChange> told;
    const int listener = platform::AddDeviceListener(
        [&](platform::DeviceChange change, DEVINST d, const GUID&) { if (d == devInst) told.push_back(change); });

    HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
    EXPECT_FALSE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &data));  // no parameters yet

    // Each pass sets DIF_PROPERTYCHANGE parameters on the set member and runs the installer.
    // Disabling sets DN_HAS_PROBLEM with CM_PROB_DISABLED, enabling clears both, and each pass
    // raises one StatusChanged.
    for (DWORD state : {DICS_DISABLE, DICS_ENABLE}) {
        SP_PROPCHANGE_PARAMS params{};
        params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
        params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
        params.StateChange = state;
        params.Scope = DICS_FLAG_CONFIGSPECIFIC;
        ASSERT_TRUE(SetupDiSetClassInstallParamsA(set, &data, &params.ClassInstallHeader, sizeof params));
        ASSERT_TRUE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &data));
        ULONG status = 0, problem = 0;
        ASSERT_EQ(CM_Get_DevNode_Status(&status, &problem, devInst, 0), CR_SUCCESS);
        EXPECT_NE(status & DN_NO_SHOW_IN_DM, 0u);
        EXPECT_EQ((status & DN_HAS_PROBLEM) != 0, state == DICS_DISABLE);
        EXPECT_EQ(problem, state == DICS_DISABLE ? CM_PROB_DISABLED : 0u);
    }

    // Neither state change asks for a restart or a reboot in the install parameters.
    SP_DEVINSTALL_PARAMS_A install{};
    install.cbSize = sizeof install;
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &data, &install));
    EXPECT_EQ(install.Flags & (DI_NEEDRESTART | DI_NEEDREBOOT), 0u);

    // After the live node is removed, the snapshot member still exists, but the installer fails
    // with ERROR_NO_SUCH_DEVINST and raises no event. So told ends with the two status changes and
    // the removal.
    platform::RemoveDevice(devInst);
    EXPECT_FALSE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);
    platform::RemoveDeviceListener(listener);
    SetupDiDestroyDeviceInfoList(set);
    EXPECT_EQ(told, (std::vector<platform::DeviceChange>{platform::DeviceChange::StatusChanged,
                                                        platform::DeviceChange::StatusChanged,
                                                        platform::DeviceChange::Removed}));
}

}  // namespace
