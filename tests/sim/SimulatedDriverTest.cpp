// The simulated module seen through the platform's calls, as the program sees it.
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DeviceFile.h"
#include "platform/DeviceNamespace.h"
#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "sim/DefaultModule.h"

namespace sim {
namespace {

// Milliseconds allowed for every wait in this file: overlapped reads, change events, client counts
// and lines on standard error.
constexpr DWORD kWaitMs = 10000;

// Adds the `\\.\` prefix, so CreateFileA looks the name up among registered devices instead of as
// a path.
std::string Path(const std::string& name) { return "\\\\.\\" + name; }

// Returns the value, or an empty string when the query does not succeed. The buffer starts zeroed
// and one byte is kept out of `size`, so a value stored without its own terminator still ends in
// one.
std::string QueryString(HKEY key, const char* value) {
    char buffer[512] = {};
    DWORD size = sizeof(buffer) - 1;
    if (RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

// Enumerates by index until the first call that does not succeed. `size` is reset on each pass
// because the call overwrites it with the length of the name it returned.
std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof(name);
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    return names;
}

// The control file's name as the program finds it: the USB instance whose FriendlyName is
// the adapter's name, its Driver value, the class key's HSDeviceControlFile.
std::string FindControlFile(const std::string& adapter) {
    HKEY usb = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUsbEnumKey, 0, KEY_READ, &usb) != ERROR_SUCCESS) return {};
    std::string found;
    // Every instance of every USB device id is opened and closed; only the first instance whose
    // FriendlyName equals `adapter` is followed to its class key, and later matches are ignored.
    for (const std::string& id : SubKeys(usb)) {
        HKEY device = nullptr;
        RegOpenKeyExA(usb, id.c_str(), 0, KEY_READ, &device);
        for (const std::string& instance : SubKeys(device)) {
            HKEY inst = nullptr;
            RegOpenKeyExA(device, instance.c_str(), 0, KEY_READ, &inst);
            if (found.empty() && QueryString(inst, "FriendlyName") == adapter) {
                HKEY cls = nullptr;
                // The instance's Driver value is used as a subkey path below the Class key.
                const std::string path = "SYSTEM\\CurrentControlSet\\Control\\Class\\" + QueryString(inst, "Driver");
                if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &cls) == ERROR_SUCCESS) {
                    const std::string value = QueryString(cls, kControlFileValue);
                    // Keeps the part after the last backslash, so `A\B` gives `B`. With no
                    // backslash, rfind gives npos, npos + 1 wraps to 0 and the whole value is
                    // kept.
                    found = value.substr(value.rfind('\\') + 1);
                    RegCloseKey(cls);
                }
            }
            RegCloseKey(inst);
        }
        RegCloseKey(device);
    }
    RegCloseKey(usb);
    return found;
}

// One present network device as the device search reports it: friendly name, hardware id and the
// devnode status bits.
struct ListedDevice {
    std::string name;
    std::string hardwareId;
    ULONG status;
};

std::vector<ListedDevice> NetworkAdapters() {
    std::vector<ListedDevice> list;
    // Only present devices of the network class. Properties are read into zeroed buffers, so a
    // property that cannot be read comes out as an empty string.
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
    // cbSize must be filled in before the set can be enumerated; the other members are written by
    // each enumeration call.
    SP_DEVINFO_DATA data{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
        char hw[256] = {};
        char name[256] = {};
        SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(hw),
                                          sizeof(hw), nullptr);
        SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_FRIENDLYNAME, nullptr, reinterpret_cast<BYTE*>(name),
                                          sizeof(name), nullptr);
        ULONG status = 0;
        ULONG problem = 0;
        // The problem code is read but not used; only the status bits are kept, for the
        // DN_NO_SHOW_IN_DM check in the plug test.
        CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0);
        list.push_back({name, hw, status});
    }
    SetupDiDestroyDeviceInfoList(set);
    return list;
}

// Adapters whose hardware id contains `USB\`. The plug test expects the machine's own adapters to
// fail this filter, so before PlugIn the list is empty.
std::vector<std::string> UsbAdapterNames() {
    std::vector<std::string> names;
    for (const ListedDevice& d : NetworkAdapters())
        if (d.hardwareId.find("USB\\") != std::string::npos) names.push_back(d.name);
    return names;
}

// One overlapped operation with its own event.
struct Pending {
    // A manual-reset event that starts unsignalled, so Wait also sees a completion that came
    // before Wait was called.
    Pending() : event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) { ov.hEvent = event; }
    ~Pending() { CloseHandle(event); }
    // True only if the operation completed within kWaitMs. On a timeout the operation is still
    // outstanding, and the caller has to cancel it before `buffer` goes away.
    bool Wait() { return WaitForSingleObject(event, kWaitMs) == WAIT_OBJECT_0; }
    HANDLE event;
    OVERLAPPED ov{};
    // 2048 bytes, the largest read Read asks for by default.
    BYTE buffer[2048] = {};
};

// Every test starts with the fixture's module plugged in, and every handle opened through Open is
// closed in TearDown.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver.PlugIn()); }
    void TearDown() override {
        for (HANDLE h : handles) CloseHandle(h);
    }

    // Opens the service's file for overlapped I/O. Only handles that opened are kept, so after a
    // failed open GetLastError still holds the error for the caller to check.
    HANDLE Open(uint8_t service) {
        HANDLE h = CreateFileA(Path(driver.ServiceFileName(service)).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
        if (h != INVALID_HANDLE_VALUE) handles.push_back(h);
        return h;
    }

    // Returns ERROR_SUCCESS or a Win32 error. A pending write is waited for without a time limit
    // (the last argument of GetOverlappedResult is TRUE). A write that takes fewer bytes than
    // given counts as ERROR_GEN_FAILURE.
    static DWORD Write(HANDLE h, const Bytes& bytes) {
        Pending p;
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &p.ov)) {
            if (GetLastError() != ERROR_IO_PENDING) return GetLastError();
            if (!GetOverlappedResult(h, &p.ov, &written, TRUE)) return GetLastError();
        }
        return written == bytes.size() ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
    }
    static DWORD Write(HANDLE h, const std::string& hex) { return Write(h, FromHex(hex)); }

    // Reads one frame (waiting for it, within the bound) and returns it as hex.
    static std::string Read(HANDLE h, DWORD* error = nullptr, DWORD size = 2048) {
        Pending p;
        DWORD got = 0;
        DWORD result = ERROR_SUCCESS;
        // A read that completes at once leaves `result` as ERROR_SUCCESS, with `got` already set.
        if (!ReadFile(h, p.buffer, size, &got, &p.ov)) {
            result = GetLastError();
            if (result == ERROR_IO_PENDING) {
                // After a timeout the read is cancelled, so it cannot complete later into the
                // buffer of a Pending that no longer exists; the function then returns an empty
                // string, because `got` is still 0.
                if (!p.Wait()) {
                    CancelIo(h);
                    result = WAIT_TIMEOUT;
                } else {
                    // When a frame does not fit, this gives ERROR_MORE_DATA with `got` set to the
                    // part that did fit; the malformed-frame test relies on that.
                    result = GetOverlappedResult(h, &p.ov, &got, FALSE) ? ERROR_SUCCESS : GetLastError();
                }
            }
        }
        if (error) *error = result;
        // Each byte becomes two hex digits, so the result can be compared with the literal frames
        // in these tests.
        return HexString(Bytes(p.buffer, p.buffer + got));
    }

    // True when nothing is waiting to be read on h: a read pends (and is cancelled again).
    static bool NothingToRead(HANDLE h) {
        // A read that completes at once means a frame was waiting, and any error other than
        // ERROR_IO_PENDING also gives false. The pending read also counts as reading, so later
        // indications are queued for this handle.
        Pending p;
        DWORD got = 0;
        if (ReadFile(h, p.buffer, sizeof(p.buffer), &got, &p.ov) || GetLastError() != ERROR_IO_PENDING) return false;
        // Cancelled, so the pending read does not take the next frame the test wants to Read.
        CancelIo(h);
        return true;
    }

    SimulatedDriver driver;
    std::vector<HANDLE> handles;
};

// Uses its own driver instead of the fixture, so it starts with the module pulled out.
TEST(PlugAndPull, SeenThroughRegistryDeviceStoreAndNamespace) {
    SimulatedDriver driver;
    const DriverNames& n = driver.Names();
    // Before: only the machine's own devices; nothing opens.
    EXPECT_TRUE(UsbAdapterNames().empty());
    // Only the machine's own two adapters, neither of which passes the USB filter.
    EXPECT_EQ(NetworkAdapters().size(), 2u);
    EXPECT_EQ(CreateFileA(Path(n.controlFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HKEY serial = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_READ, &serial), ERROR_SUCCESS);
    // An auto-reset event, so each wait uses up one change notification.
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // A registry change notification fires once and has to be armed again, so the watch is set
    // before PlugIn and again before PullOut; the last argument TRUE makes it signal the event
    // asynchronously.
    auto watch = [&] {
        ASSERT_EQ(RegNotifyChangeKeyValue(serial, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed,
                                          TRUE),
                  ERROR_SUCCESS);
    };
    watch();
    ASSERT_TRUE(driver.PlugIn());
    // A second PlugIn while the module is plugged in is refused.
    EXPECT_FALSE(driver.PlugIn());
    EXPECT_EQ(WaitForSingleObject(changed, kWaitMs), WAIT_OBJECT_0);
    // The port's value name is built from the control file name, and its data is the module's COM
    // port.
    EXPECT_EQ(QueryString(serial, ("\\Device\\" + n.controlFile + "Serial").c_str()), n.comPort);

    // The device search: one USB adapter; the non-USB one and the hidden miniport filtered.
    EXPECT_EQ(UsbAdapterNames(), std::vector<std::string>{n.adapterName});
    for (const ListedDevice& d : NetworkAdapters())
        EXPECT_EQ((d.status & DN_NO_SHOW_IN_DM) != 0, d.name.find("Miniport") != std::string::npos) << d.name;
    EXPECT_EQ(FindControlFile(n.adapterName), n.controlFile);
    EXPECT_TRUE(platform::IsDeviceRegistered(n.controlFile));
    for (uint8_t s : kDriverServices) EXPECT_TRUE(platform::IsDeviceRegistered(driver.ServiceFileName(s)));

    // The control file names every service file and answers SERVICE_INFO.
    HANDLE control = CreateFileA(Path(n.controlFile).c_str(), GENERIC_READ | GENERIC_WRITE, 3, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(control, INVALID_HANDLE_VALUE);
    // For each service, the IOCTL takes a single service byte and returns the file name with its
    // terminator; `got` counts that terminator.
    for (uint8_t s : kDriverServices) {
        char name[256] = {};
        DWORD got = 0;
        ASSERT_TRUE(DeviceIoControl(control, kIoctlGetServiceFile, &s, 1, name, sizeof(name), &got, nullptr));
        EXPECT_EQ(std::string(name), driver.ServiceFileName(s));
        EXPECT_EQ(got, std::strlen(name) + 1);
    }
    // A literal name, so a change in the naming scheme fails here as well as through
    // ServiceFileName.
    EXPECT_EQ(driver.ServiceFileName(kWds), "CorvaneQmi0_WDS");
    uint8_t wds = kWds;
    uint8_t unknown = 7;
    char small[4];
    DWORD got = 0;
    // Four bytes cannot hold the WDS file name. Service 7 is refused as unknown with
    // ERROR_INVALID_PARAMETER, even with the same small buffer.
    EXPECT_FALSE(DeviceIoControl(control, kIoctlGetServiceFile, &wds, 1, small, sizeof(small), &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_FALSE(DeviceIoControl(control, kIoctlGetServiceFile, &unknown, 1, small, sizeof(small), &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // SERVICE_INFO fills exactly kServiceInfoSize bytes: two little-endian 16-bit words at offsets
    // 0 and 2 (1 and 8 for WDS), and the service name as a C string from offset 8.
    BYTE info[kServiceInfoSize];
    ASSERT_TRUE(DeviceIoControl(control, kIoctlGetServiceInfo, &wds, 1, info, sizeof(info), &got, nullptr));
    EXPECT_EQ(got, kServiceInfoSize);
    EXPECT_EQ(info[0] | info[1] << 8, 1);
    EXPECT_EQ(info[2] | info[3] << 8, 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 8), "WDS");
    CloseHandle(control);

    // A client with a pending detach notification and a pending read.
    HANDLE dms = CreateFileA(Path(driver.ServiceFileName(kDms)).c_str(), GENERIC_READ | GENERIC_WRITE, 3, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(dms, INVALID_HANDLE_VALUE);
    Pending notify;
    Pending read;
    DWORD mask = 0;
    EXPECT_FALSE(DeviceIoControl(dms, kIoctlWaitDeviceNotification, nullptr, 0, &mask, sizeof(mask), &got, &notify.ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(ReadFile(dms, read.buffer, sizeof(read.buffer), &got, &read.ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Waits until the driver has registered the pending notification, so the pull below completes
    // it instead of racing with it.
    EXPECT_TRUE(driver.WaitForPendingNotifications(1, std::chrono::milliseconds(kWaitMs)));

    watch();
    driver.PullOut();
    EXPECT_FALSE(driver.IsPluggedIn());
    ASSERT_TRUE(notify.Wait());
    EXPECT_TRUE(GetOverlappedResult(dms, &notify.ov, &got, TRUE));
    // The notification completes with four bytes, the mask.
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(mask, kDeviceDetachedMask);
    ASSERT_TRUE(read.Wait());
    // The read that was still pending fails with ERROR_DEVICE_NOT_CONNECTED, and so does a write
    // made after the pull.
    EXPECT_FALSE(GetOverlappedResult(dms, &read.ov, &got, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    Pending write;
    const Bytes request = FromHex("00 01 00 26 00 00 00");
    EXPECT_FALSE(WriteFile(dms, request.data(), 7, &got, &write.ov));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    CloseHandle(dms);

    // The second watch fires when the port entry is removed. The removed value then reads as empty
    // through QueryString.
    EXPECT_EQ(WaitForSingleObject(changed, kWaitMs), WAIT_OBJECT_0);
    EXPECT_EQ(QueryString(serial, ("\\Device\\" + n.controlFile + "Serial").c_str()), "");
    EXPECT_EQ(QueryString(serial, "\\Device\\Serial0"), "COM1") << "the machine's own port stays";
    EXPECT_TRUE(UsbAdapterNames().empty());
    EXPECT_FALSE(platform::IsDeviceRegistered(n.controlFile));
    // The instance and class keys survive the pull, so FindControlFile still finds the name even
    // though the device is no longer registered.
    EXPECT_EQ(FindControlFile(n.adapterName), n.controlFile) << "the driver's registry entries stay, as on Windows";

    // Plugged in again, the module works from its power-up state.
    ASSERT_TRUE(driver.PlugIn());
    EXPECT_EQ(UsbAdapterNames(), std::vector<std::string>{n.adapterName});
    RegCloseKey(serial);
    CloseHandle(changed);
}

// Destroying the driver removes more than PullOut does. The adapter list is empty, the machine's
// own adapters included, and the instance keys are gone.
TEST(PlugAndPull, TheDriverTakesAwayEverythingItAdded) {
    {
        SimulatedDriver driver;
        ASSERT_TRUE(driver.PlugIn());
    }
    EXPECT_TRUE(NetworkAdapters().empty());
    EXPECT_EQ(FindControlFile(DriverNames().adapterName), "");
    HKEY usb = nullptr;
    // The USB key may be gone altogether; if it is still there, it must have no subkeys.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUsbEnumKey, 0, KEY_READ, &usb) == ERROR_SUCCESS) {
        EXPECT_TRUE(SubKeys(usb).empty());
        RegCloseKey(usb);
    }
}

// The second module gets its own names and instance numbers, so both can be registered at the same
// time.
TEST(PlugAndPull, TwoModulesShareTheMachine) {
    DriverNames second;
    second.adapterName = "Corvane HSPA Wireless Ethernet Adapter #2";
    second.controlFile = "CorvaneQmi1";
    second.portName = "Corvane HSPA Diagnostics Port (COM8)";
    second.comPort = "COM8";
    second.usbInstance = "6&1F2E3D4C&0";
    second.netClassInstance = "0013";
    second.portClassInstance = "0008";
    auto first = std::make_unique<SimulatedDriver>();
    SimulatedDriver other(second);
    ASSERT_TRUE(first->PlugIn());
    ASSERT_TRUE(other.PlugIn());
    // The first driver's adapter is listed before the second's.
    EXPECT_EQ(UsbAdapterNames(), (std::vector<std::string>{DriverNames().adapterName, second.adapterName}));
    EXPECT_EQ(FindControlFile(second.adapterName), "CorvaneQmi1");
    first.reset();
    EXPECT_EQ(UsbAdapterNames(), std::vector<std::string>{second.adapterName});
    // 3 = the machine's two adapters + the second module's.
    EXPECT_EQ(NetworkAdapters().size(), 3u) << "the machine's own adapters stay while a driver is alive";
    EXPECT_EQ(FindControlFile(second.adapterName), "CorvaneQmi1");
    // Only the destroyed driver's entries are gone; the second is still found.
    EXPECT_EQ(FindControlFile(DriverNames().adapterName), "");
}

// The fixture's module is plugged in. The start-up requests and one data session are sent as
// literal frames, and the test checks each literal answer.
TEST_F(DriverTest, StartUpRequestsAndADataSessionWithLiteralBytes) {
    HANDLE dms = Open(kDms);
    HANDLE nas = Open(kNas);
    HANDLE wds = Open(kWds);
    HANDLE wds2 = Open(kWds);  // a second client sees the indications, not the responses
    ASSERT_NE(wds2, INVALID_HANDLE_VALUE);
    // This leaves wds2 marked as reading, so later indications are queued for it.
    EXPECT_TRUE(NothingToRead(wds2));  // it reads, so indications are queued for it
    struct Exchange {
        HANDLE file;
        const char* request;
        const char* response;
    };
    // Each response repeats its request's transaction and message ids, has control flags 2 and
    // puts the result TLV first.
    const Exchange startUp[] = {
        {dms, "00 01 00 26 00 00 00", "02 01 00 26 00 0C 00 02 04 00 00 00 00 00 01 02 00 00 64"},
        {dms, "00 02 00 01 00 0D 00 10 01 00 01 11 02 00 32 32 12 01 00 01", "02 02 00 01 00 07 00 02 04 00 00 00 00 00"},
        {nas, "00 03 00 24 00 00 00",
         "02 03 00 24 00 3A 00 02 04 00 00 00 00 00 01 06 00 01 01 01 02 01 05 10 01 00 01 11 04 00 03 02 04 05 "
         "12 10 00 06 01 01 00 0B 43 6F 72 76 61 6E 65 20 4E 65 74 1C 02 00 2B 1A 1D 04 00 EE FF C0 00"},
        {nas, "00 04 00 20 00 00 00", "02 04 00 20 00 13 00 02 04 00 00 00 00 00 01 02 00 B5 05 10 04 00 01 00 B5 05"},
        {nas, "00 05 00 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0", "02 05 00 02 00 07 00 02 04 00 00 00 00 00"},
        {wds, "00 06 00 34 00 00 00", "02 06 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00"},
        {wds, "00 07 00 22 00 00 00", "02 07 00 22 00 0B 00 02 04 00 00 00 00 00 01 01 00 01"},
        {wds, "00 08 00 2B 00 05 00 01 02 00 00 01",
         "02 08 00 2B 00 2B 00 02 04 00 00 00 00 00 10 08 00 49 6E 74 65 72 6E 65 74 11 01 00 00 "
         "14 08 00 69 6E 74 65 72 6E 65 74 1B 00 00 1C 00 00 1D 01 00 00"},
        {dms, "00 09 00 2B 00 00 00", "02 09 00 2B 00 13 00 02 04 00 00 00 00 00 11 03 00 03 03 0A 12 03 00 01 03 0A"},
        {dms, "00 0A 00 23 00 00 00",
         "02 0A 00 23 00 28 00 02 04 00 00 00 00 00 01 1E 00 48 36 5F 30 31 2E 30 32 2E 30 37 20 32 30 30 39 2D 30 36 "
         "2D 31 32 20 72 65 6C 65 61 73 65"},
    };
    // The response is read on the same handle before the next request is written, so one exchange
    // ends before the next begins. A write that fails stops the test.
    for (const Exchange& e : startUp) {
        ASSERT_EQ(Write(e.file, e.request), ERROR_SUCCESS);
        EXPECT_EQ(Read(e.file), e.response);
    }

    // Start held, then overtaken by the abort: the abort's answer, then "Aborted" (4).
    driver.AddAnswerRule(AnswerRule{kWds, 0x0020, AnswerRule::Action::Hold});
    ASSERT_EQ(Write(wds, "00 11 00 20 00 00 00"), ERROR_SUCCESS);
    EXPECT_EQ(driver.HeldCount(), 1u);
    EXPECT_TRUE(NothingToRead(wds));
    // The abort's TLV names transaction 0x11, the start being held. The abort is answered first,
    // then the held start gets a failure result.
    ASSERT_EQ(Write(wds, "00 12 00 02 00 05 00 01 02 00 11 00"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 12 00 02 00 07 00 02 04 00 00 00 00 00");
    EXPECT_EQ(Read(wds), "02 11 00 20 00 07 00 02 04 00 01 00 04 00");

    // Start: the handle (at or above 2^31) and the connected indication to both clients.
    ASSERT_EQ(Write(wds, "00 13 00 20 00 00 00"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 13 00 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 20 1B 3F 9A");
    EXPECT_EQ(Read(wds), "04 00 00 22 00 05 00 01 02 00 02 00");
    EXPECT_EQ(Read(wds2), "04 00 00 22 00 05 00 01 02 00 02 00");
    EXPECT_GE(driver.StateSnapshot().packetDataHandle, 0x80000000u);
    // Stop with that handle.
    ASSERT_EQ(Write(wds, "00 14 00 21 00 07 00 01 04 00 20 1B 3F 9A"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 14 00 21 00 07 00 02 04 00 00 00 00 00");
    // The disconnect indication goes to both WDS clients, and after it wds2 has nothing left to
    // read.
    EXPECT_EQ(Read(wds), "04 00 00 22 00 0A 00 01 02 00 01 00 10 02 00 02 00");
    EXPECT_EQ(Read(wds2), "04 00 00 22 00 0A 00 01 02 00 01 00 10 02 00 02 00");
    EXPECT_TRUE(NothingToRead(wds2));
    EXPECT_FALSE(driver.StateSnapshot().sessionUp);

    // Read back: every write, in order, with its client and service.
    std::vector<ReceivedRequest> sent = driver.Received();
    ASSERT_EQ(sent.size(), 14u);
    EXPECT_EQ(sent[0].service, kDms);
    EXPECT_EQ(HexString(sent[11].bytes), "00 12 00 02 00 05 00 01 02 00 11 00");
    ASSERT_TRUE(sent[11].message);
    EXPECT_EQ(sent[11].message->messageId, 0x0002);
    // Asks, without waiting, for the second WDS 0x0020 request. Its transaction 0x13 shows it is
    // the start that went through, not the held one.
    std::optional<ReceivedRequest> secondStart = driver.WaitForRequest(kWds, 0x0020, std::chrono::milliseconds(0), 2);
    ASSERT_TRUE(secondStart);
    EXPECT_EQ(secondStart->message->transactionId, 0x13);
}

TEST_F(DriverTest, FirstOpensFailWithTheChosenError) {
    // Only opens of service files count against the two failures, so opening the control file
    // below succeeds and uses none of them.
    driver.FailOpens(2, ERROR_GEN_FAILURE, OpenTarget::ServiceFile);
    HANDLE control = CreateFileA(Path(driver.Names().controlFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    EXPECT_NE(control, INVALID_HANDLE_VALUE) << "the control file is not a target";
    CloseHandle(control);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Open(kDms), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    }
    // The third open succeeds once both failures are used up.
    EXPECT_NE(Open(kDms), INVALID_HANDLE_VALUE);
    // Called without a target, the failure hits the next open, here the NAS service file.
    driver.FailOpens(1, ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open(kNas), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A failed open leaves no client behind.
    EXPECT_EQ(driver.ClientCount(kDms), 1u);
    EXPECT_EQ(driver.ClientCount(kNas), 0u);
}

TEST_F(DriverTest, AnswersAreDelayedDroppedDuplicatedOrFailed) {
    HANDLE wds = Open(kWds);
    // Delayed: the timer answers it; the read pends until then.
    driver.AddAnswerRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Hold, kErrNone, std::chrono::milliseconds(30)});
    ASSERT_EQ(Write(wds, "00 01 00 34 00 00 00"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 01 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00");
    // Held until released by the test.
    driver.AddAnswerRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Hold});
    ASSERT_EQ(Write(wds, "00 02 00 34 00 00 00"), ERROR_SUCCESS);
    EXPECT_TRUE(NothingToRead(wds));
    // Releasing sends the held answer, which completes the next read.
    driver.ReleaseHeld(kWds, 0x0034);
    EXPECT_EQ(Read(wds), "02 02 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00");
    // Dropped: the next frame is the answer to the next request.
    driver.AddAnswerRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Drop});
    ASSERT_EQ(Write(wds, "00 03 00 34 00 00 00"), ERROR_SUCCESS);
    ASSERT_EQ(Write(wds, "00 04 00 34 00 00 00"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 04 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00");
    // Duplicated.
    driver.AddAnswerRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Duplicate});
    ASSERT_EQ(Write(wds, "00 05 00 34 00 00 00"), ERROR_SUCCESS);
    EXPECT_EQ(Read(wds), "02 05 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00");
    EXPECT_EQ(Read(wds), "02 05 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00");
    // Failed with a chosen QMI error.
    driver.AddAnswerRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Fail, kErrCallFailed});
    ASSERT_EQ(Write(wds, "00 06 00 34 00 00 00"), ERROR_SUCCESS);
    // The failure answer carries only the result TLV, with kErrCallFailed as its error; no other
    // frame follows it.
    EXPECT_EQ(Read(wds), "02 06 00 34 00 07 00 02 04 00 01 00 0E 00");
    EXPECT_TRUE(NothingToRead(wds));
    // A write too short for a header is refused.
    EXPECT_EQ(Write(wds, "00 07 00"), ERROR_INVALID_DATA);
}

TEST_F(DriverTest, InjectedIndicationsAndStateChangesReachEveryClientOfTheService) {
    HANDLE dms = Open(kDms);
    HANDLE nas1 = Open(kNas);
    HANDLE nas2 = Open(kNas);
    // Makes nas2 a reader, so the indications below are queued for it too.
    EXPECT_TRUE(NothingToRead(nas2));
    // A read that pends is completed by a later indication.
    Pending pending;
    DWORD got = 0;
    ASSERT_FALSE(ReadFile(nas1, pending.buffer, sizeof(pending.buffer), &got, &pending.ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // I8(-90) is written as A6 (256 - 90 = 166).
    driver.InjectIndication(kNas, 0x0002, {FieldWriter().I8(-90).U8(5).Done(0x10)});
    ASSERT_TRUE(pending.Wait());
    ASSERT_TRUE(GetOverlappedResult(nas1, &pending.ov, &got, FALSE));
    EXPECT_EQ(HexString(Bytes(pending.buffer, pending.buffer + got)), "04 00 00 02 00 05 00 10 02 00 A6 05");
    EXPECT_EQ(Read(nas2), "04 00 00 02 00 05 00 10 02 00 A6 05");
    // A NAS indication reaches only NAS clients.
    EXPECT_TRUE(NothingToRead(dms));

    // Signal thresholds asked for by one client; the crossing reaches both.
    ASSERT_EQ(Write(nas1, "00 01 00 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0"), ERROR_SUCCESS);
    EXPECT_EQ(Read(nas1), "02 01 00 02 00 07 00 02 04 00 00 00 00 00");
    driver.SetSignal(-101, 5);
    EXPECT_EQ(Read(nas1), "04 00 00 02 00 05 00 10 02 00 9B 05");
    EXPECT_EQ(Read(nas2), "04 00 00 02 00 05 00 10 02 00 9B 05");
    // PIN state change with PIN reporting on.
    ASSERT_EQ(Write(dms, "00 02 00 01 00 04 00 12 01 00 01"), ERROR_SUCCESS);
    Read(dms);
    driver.SetPin(1, PinState{kPinBlocked, 0, 10, "1234", "12345678"});
    EXPECT_EQ(Read(dms), "04 00 00 01 00 06 00 11 03 00 04 00 0A");
    // Losing registration sends a serving-system indication. Only its first 35 hex characters are
    // compared, that is 12 bytes (12 × 3 - 1).
    ServingSystem lost = driver.StateSnapshot().serving;
    lost.registration = 0;
    driver.SetServingSystem(lost);
    EXPECT_EQ(Read(nas2).substr(0, 35), "04 00 00 24 00 27 00 01 06 00 00 01");
}

TEST_F(DriverTest, MalformedFramesAreDeliveredAsTheyAre) {
    HANDLE wds = Open(kWds);
    EXPECT_TRUE(NothingToRead(wds));
    DWORD error = 0;
    // Injected malformed frames are delivered byte for byte.
    driver.InjectMalformed(kWds, MalformedFrame::ShortHeader);
    EXPECT_EQ(Read(wds, &error), "04 00 00 22 00");
    driver.InjectMalformed(kWds, MalformedFrame::TlvLengthPastEnd);
    EXPECT_EQ(Read(wds, &error), "04 00 00 22 00 05 00 01 09 00 02 00");
    driver.InjectMalformed(kWds, MalformedFrame::ZeroLength);
    // A zero-length frame is a read that succeeds with no bytes.
    EXPECT_EQ(Read(wds, &error), "");
    EXPECT_EQ(error, ERROR_SUCCESS);
    driver.InjectMalformed(kWds, MalformedFrame::Oversize);
    const std::string cut = Read(wds, &error);
    EXPECT_EQ(error, ERROR_MORE_DATA);
    // The read fills all 2048 bytes and reports ERROR_MORE_DATA. As hex that is 2048 × 3 - 1
    // characters: two digits per byte, with spaces between them.
    EXPECT_EQ(cut.size(), 2048u * 3 - 1);
    EXPECT_EQ(cut.substr(0, 20), "04 00 00 22 00 B1 0B");
    EXPECT_TRUE(NothingToRead(wds)) << "the rest of an oversize message is gone";
}

// A file that never reads (the detach watch's) is sent no indications, and an inbox nobody
// empties stops growing: its oldest frames are dropped and counted.
TEST_F(DriverTest, IndicationsSkipIdleClientsAndFullInboxesDropTheOldest) {
    // This client only waits for a detach notification and never reads, so indications are not
    // queued for it.
    HANDLE watch = Open(kWds);
    Pending notify;
    DWORD got = 0;
    DWORD mask = 0;
    EXPECT_FALSE(
        DeviceIoControl(watch, kIoctlWaitDeviceNotification, nullptr, 0, &mask, sizeof(mask), &got, &notify.ov));
    HANDLE reader = Open(kWds);
    EXPECT_TRUE(NothingToRead(reader));
    // Three more than the inbox holds. The first read gives the value 3, which shows that the
    // frames for 0, 1 and 2 were the ones dropped.
    for (size_t i = 0; i < kInboxLimit + 3; ++i)
        driver.InjectIndication(kWds, 0x0022, {FieldWriter().U16(static_cast<uint16_t>(i)).Done(0x01)});
    EXPECT_EQ(driver.QueuedFrames(kWds), kInboxLimit);
    EXPECT_EQ(driver.DroppedFrames(), 3u);
    EXPECT_EQ(Read(reader), "04 00 00 22 00 05 00 01 02 00 03 00");
    // This empty read also marks `watch` as reading, which is why the next indication reaches it.
    EXPECT_TRUE(NothingToRead(watch));
    // Once it reads, it is sent what comes next.
    driver.InjectIndication(kWds, 0x0022, {});
    EXPECT_EQ(Read(watch), "04 00 00 22 00 00 00");
}

TEST_F(DriverTest, ClosingAClientForgetsItAndItsHeldRequests) {
    HANDLE wds = Open(kWds);
    // Waits until the driver has registered the client, before the rule and the write depend on
    // it.
    ASSERT_TRUE(driver.WaitForClients(kWds, 1, std::chrono::milliseconds(kWaitMs)));
    driver.AddAnswerRule(AnswerRule{kWds, 0x0020, AnswerRule::Action::Hold});
    ASSERT_EQ(Write(wds, "00 01 00 20 00 00 00"), ERROR_SUCCESS);
    Pending read;
    DWORD got = 0;
    // This read is still pending when the handle is closed.
    ASSERT_FALSE(ReadFile(wds, read.buffer, sizeof(read.buffer), &got, &read.ov));
    CloseHandle(wds);
    // Cleared, so TearDown does not close the handle a second time.
    handles.clear();
    // Closing the handle must complete the pending read; only the completion is checked, not its
    // result.
    ASSERT_TRUE(read.Wait());
    // The driver drops the client after the close, so the count is waited for; the request it held
    // is forgotten with it.
    EXPECT_TRUE(driver.WaitForClients(kWds, 0, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(driver.HeldCount(), 0u);
    driver.InjectIndication(kWds, 0x0022, {});  // no client: goes nowhere
}

// Sets the environment variable to `value`, or unsets it for null; returns the setting as
// a trace names it.
std::string Setting(const char* name, const char* value) {
    // setenv's last argument 1 replaces any value already set.
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
    return value ? value : "(unset)";
}

// "0" turns the simulator off and "1" turns it on; with the variable unset the simulator is on.
TEST(DefaultModule, PlugsInUnlessTurnedOff) {
    ::setenv("TALLINOR_SIMULATOR", "0", 1);
    EXPECT_FALSE(SimulatorEnabled());
    // With the simulator off, a DefaultModule has no driver.
    EXPECT_EQ(DefaultModule().Driver(), nullptr);
    ::setenv("TALLINOR_SIMULATOR", "1", 1);
    {
        DefaultModule module;
        ASSERT_NE(module.Driver(), nullptr);
        EXPECT_TRUE(module.Driver()->IsPluggedIn());
        EXPECT_EQ(UsbAdapterNames(), std::vector<std::string>{DriverNames().adapterName});
    }
    ::unsetenv("TALLINOR_SIMULATOR");
    EXPECT_TRUE(SimulatorEnabled());
    // Once the module is destroyed, its adapter is gone.
    EXPECT_TRUE(UsbAdapterNames().empty());
}

// Only exactly "locked" locks PIN1: the match is case-sensitive, and an empty setting counts as
// unset.
TEST(DefaultModule, StartsWithTheSimLockedWhenAsked) {
    const struct {
        const char* setting;  // null: unset
        uint8_t pin1;
    } cases[] = {{nullptr, kPinDisabled}, {"", kPinDisabled}, {"locked", kPinEnabledNotVerified},
                 {"LOCKED", kPinDisabled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Setting("TALLINOR_SIM_PIN1", c.setting));
        DefaultModule module;
        ASSERT_NE(module.Driver(), nullptr);
        const ModuleState state = module.Driver()->StateSnapshot();
        EXPECT_EQ(state.pin1.status, c.pin1);
        EXPECT_EQ(state.pin1.pin, "1234");
        EXPECT_EQ(state.pin1.verifyRetriesLeft, 3);
        EXPECT_EQ(state.pin2.status, kPinEnabledNotVerified);  // PIN2 is never touched
    }
    ::unsetenv("TALLINOR_SIM_PIN1");
}

// Standard error drawn into a pipe while it lives, read as a test script reads the
// program's output.
class StandardErrorPipe {
public:
    // Flushes first, so earlier output goes to the real standard error. If dup or pipe2 fails,
    // read_ stays -1, IsOpen is false and descriptor 2 is left alone.
    StandardErrorPipe() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int ends[2] = {-1, -1};
        if (saved_ < 0 || ::pipe2(ends, O_CLOEXEC) != 0) return;
        read_ = ends[0];
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    }
    // Flushes before restoring, so output still buffered goes into the pipe and not to the real
    // standard error.
    ~StandardErrorPipe() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        if (read_ >= 0) ::close(read_);
    }
    StandardErrorPipe(const StandardErrorPipe&) = delete;
    StandardErrorPipe& operator=(const StandardErrorPipe&) = delete;

    // False when the constructor could not set up the pipe; AwaitLine needs a valid read_.
    bool IsOpen() const { return read_ >= 0; }
    // Reads until a whole line equal to `line` has come; false when it has not within the wait.
    bool AwaitLine(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            // The leading "\n" lets the first line match, and the trailing "\n" means a line that
            // has not finished does not count: "done\n" becomes "\ndone\n", which contains
            // "\ndone\n".
            if (("\n" + text_).find("\n" + line + "\n") != std::string::npos) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{read_, POLLIN, 0};
            // On a poll timeout or interruption the loop goes round again, and the deadline check
            // ends it.
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[512];
            const ssize_t got = ::read(read_, buffer, sizeof(buffer));
            // End of file or a read error ends the wait as a failure.
            if (got <= 0) return false;
            text_.append(buffer, static_cast<size_t>(got));
        }
    }
    // All read so far.
    const std::string& Text() const { return text_; }

private:
    // The original descriptor 2, restored by the destructor; -1 when it could not be duplicated.
    int saved_ = -1;
    // Read end of the pipe now behind descriptor 2; -1 when no pipe was made.
    int read_ = -1;
    // Everything read from the pipe so far, whole lines or not.
    std::string text_;
};

// TALLINOR_SIM_CONTROL_DELAY: a whole decimal number of milliseconds within the bound is the
// delay before each line of the pipe; anything else is named on standard error and no delay.
TEST(DefaultModule, ReadsItsControlPipeLateWhenAsked) {
    // Follows "NAME=value" on the complaint line; the test builds the whole expected line from it.
    const std::string complaint = " is not a setting of the simulated module (a delay in milliseconds from 0 to "
                                  "10000): its pipe is read without one\n";
    const struct {
        const char* setting;  // null: unset
        int delay;            // milliseconds
        bool named;           // said on standard error
    } cases[] = {
        {nullptr, 0, false},     {"", 0, false},        {"0", 0, false},      {"1500", 1500, false},
        {"10000", 10000, false}, {"10001", 0, true},    {"-1", 0, true},      {"1.5", 0, true},
        {"1500ms", 0, true},     {" 1500", 0, true},    {"99999999999999999999", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Setting("TALLINOR_SIM_CONTROL_DELAY", c.setting));
        StandardErrorPipe output;
        ASSERT_TRUE(output.IsOpen());
        // Pipe output stays in order, so once "done" has arrived any complaint from ControlDelay
        // has arrived before it.
        EXPECT_EQ(ControlDelay(), std::chrono::milliseconds(c.delay));
        std::fputs("done\n", stderr);
        ASSERT_TRUE(output.AwaitLine("done"));
        // The text must match exactly, so a complaint must be printed at most once, and only when
        // `named` is true.
        EXPECT_EQ(output.Text(),
                  (c.named ? "TALLINOR_SIM_CONTROL_DELAY=" + std::string(c.setting) + complaint : "") + "done\n");
    }
    ::unsetenv("TALLINOR_SIM_CONTROL_DELAY");
}

// With TALLINOR_SIM_CONTROL the module takes its commands from the pipe, with the simulator
// on or off: off, the module starts pulled out, for `plug` to plug it in. A line that is no
// command is named on standard error with its number. Every line is answered on standard
// error once it has been dealt with: when the answer to a command has come, the module has
// carried it out, and nothing more is waited for.
TEST(DefaultModule, TakesCommandsFromItsControlPipe) {
    // A fresh FIFO in its own folder, removed when the test ends.
    char dir[] = "/tmp/sim-control-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/control";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::setenv("TALLINOR_SIM_CONTROL", path.c_str(), 1);
    const struct {
        const char* simulator;  // null: unset
        bool plugged;           // at start; `flip` turns it over, `back` turns it back
        const char* flip;
        const char* back;
    } cases[] = {{nullptr, true, "unplug", "plug"}, {"0", false, "plug", "unplug"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Setting("TALLINOR_SIMULATOR", c.simulator));
        // Opening a FIFO for writing blocks until it has a reader, so this also waits for the
        // module to open its pipe.
        auto write = [&](const std::string& text) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(fd);
        };
        auto adapters = [](bool plugged) {
            return plugged ? std::vector<std::string>{DriverNames().adapterName} : std::vector<std::string>{};
        };
        StandardErrorPipe output;
        ASSERT_TRUE(output.IsOpen());
        DefaultModule module;
        ASSERT_NE(module.Driver(), nullptr);
        EXPECT_EQ(module.Driver()->IsPluggedIn(), c.plugged);
        EXPECT_EQ(UsbAdapterNames(), adapters(c.plugged));
        // The key is there as long as a module is, plugged in or not.
        HKEY serial = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_READ, &serial), ERROR_SUCCESS);
        RegCloseKey(serial);

        write(std::string("pull\n") + c.flip + "\n");
        ASSERT_TRUE(output.AwaitLine(std::string("simulated module: line 2 taken: ") + c.flip)) << output.Text();
        EXPECT_EQ(module.Driver()->IsPluggedIn(), !c.plugged);
        EXPECT_EQ(UsbAdapterNames(), adapters(!c.plugged));
        write(std::string("signal -60\n\n") + c.back + "\r\n");
        ASSERT_TRUE(output.AwaitLine(std::string("simulated module: line 5 taken: ") + c.back)) << output.Text();
        EXPECT_EQ(module.Driver()->IsPluggedIn(), c.plugged);
        EXPECT_EQ(UsbAdapterNames(), adapters(c.plugged));
        EXPECT_EQ(module.Driver()->StateSnapshot().signalStrength, -60);
        // A complaint begins with the variable's name and value; each answer begins with
        // "simulated module: ".
        EXPECT_EQ(output.Text(), "TALLINOR_SIM_CONTROL=" + path + " line 1: unknown command \"pull\", skipped\n" +
                                     "simulated module: line 1 skipped\n" +
                                     "simulated module: line 2 taken: " + c.flip + "\n" +
                                     "simulated module: line 3 taken: signal -60\n" +
                                     "simulated module: line 4 skipped\n" +
                                     "simulated module: line 5 taken: " + c.back + "\n");
    }
    ::unsetenv("TALLINOR_SIMULATOR");
    ::unsetenv("TALLINOR_SIM_CONTROL");
    ::unlink(path.c_str());
    ::rmdir(dir);
}

}  // namespace
}  // namespace sim
