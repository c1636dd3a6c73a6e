// The last-error code each failing call leaves, in one table.
#include "platform/DeviceFile.h"
#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "tests/platform/TestDevice.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs each failing call in table order and checks the code it leaves. The cases share state, so
// their order matters: the ReadFile case starts the overlapped read that the next two cases
// inspect and cancel.
TEST(LastError, EachFailingCallSetsItsCode) {
    platform::RegistryClear();
    platform::ClearDevices();
    platform::RegistrySetString("SYSTEM\\Key", "Value", "text");
    // Its friendly name, description and driver key are empty, which is what makes the
    // friendly-name read fail with ERROR_INVALID_DATA. It is the set's only member, so index 1 is
    // past the end.
    platform::AddDevice(platform::DeviceInfo{GUID_DEVCLASS_NET, "Net", "USB\\X\\1", {"USB\\X"}, "", "", "", false});
    platform_test::RegisteredDevice pending("LastErrorPending");
    platform_test::RegisteredDevice refusing("LastErrorRefusing");
    // Opening this registered device fails with the code set here.
    refusing->openError = ERROR_GEN_FAILURE;

    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM", 0, KEY_READ, &key);
    HKEY valueKey = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\Key", 0, KEY_READ, &valueKey);
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
    SP_DEVINFO_DATA member{};
    member.cbSize = sizeof member;
    SetupDiEnumDeviceInfo(set, 0, &member);
    HANDLE file = CreateFileA(pending.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                              nullptr);
    // Created unowned, so ReleaseMutex on it fails with ERROR_NOT_OWNER.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    OVERLAPPED ov{};
    BYTE buffer[16];
    char text[4];
    DWORD size = 0;

    struct Case {
        const char* call;
        std::function<bool()> fails;  // runs the call; true when it reported failure
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"CloseHandle(stale)", [&] { return !CloseHandle(reinterpret_cast<HANDLE>(std::uintptr_t{8})); },
         ERROR_INVALID_HANDLE},
        {"ReleaseMutex(not owner)", [&] { return !ReleaseMutex(mutex); }, ERROR_NOT_OWNER},
        {"CreateFileA(unknown)",
         [&] { return CreateFileA("\\\\.\\Nothing", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr) == INVALID_HANDLE_VALUE; },
         ERROR_FILE_NOT_FOUND},
        {"CreateFileA(refused)",
         [&] {
             return CreateFileA(refusing.Path().c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr) ==
                    INVALID_HANDLE_VALUE;
         },
         ERROR_GEN_FAILURE},
        {"ReadFile(pending)", [&] { return !ReadFile(file, buffer, sizeof buffer, nullptr, &ov); }, ERROR_IO_PENDING},
        {"GetOverlappedResult(no wait)", [&] { return !GetOverlappedResult(file, &ov, &size, FALSE); },
         ERROR_IO_INCOMPLETE},
        {"GetOverlappedResult(cancelled)",
         [&] {
             // Cancelling the pending read makes the waiting GetOverlappedResult fail with
             // ERROR_OPERATION_ABORTED. This depends on the ReadFile case earlier in the table.
             CancelIo(file);
             return !GetOverlappedResult(file, &ov, &size, TRUE);
         },
         ERROR_OPERATION_ABORTED},
        {"RegOpenKeyExA(missing)",
         [&] {
             HKEY k;
             return RegOpenKeyExA(key, "Missing", 0, KEY_READ, &k) != ERROR_SUCCESS;
         },
         ERROR_FILE_NOT_FOUND},
        {"RegEnumKeyExA(past end)",
         [&] {
             DWORD n = sizeof text;
             // After the clear, SYSTEM has only one subkey, Key, so index 1 is past the end.
             return RegEnumKeyExA(key, 1, text, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS;
         },
         ERROR_NO_MORE_ITEMS},
        {"RegQueryValueExA(small)",
         [&] {
             DWORD n = sizeof text;
             // The value "text" needs five bytes with its terminator, one more than the four-byte
             // buffer holds, so the call returns ERROR_MORE_DATA.
             return RegQueryValueExA(valueKey, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &n) !=
                    ERROR_SUCCESS;
         },
         ERROR_MORE_DATA},
        {"SetupDiGetDeviceRegistryPropertyA(small)",
         [&] {
             // The class name "Net" needs four bytes with its terminator, against the two bytes
             // offered.
             return !SetupDiGetDeviceRegistryPropertyA(set, &member, SPDRP_CLASS, nullptr, buffer, 2, &size);
         },
         ERROR_INSUFFICIENT_BUFFER},
        {"SetupDiGetDeviceRegistryPropertyA(missing)",
         [&] {
             return !SetupDiGetDeviceRegistryPropertyA(set, &member, SPDRP_FRIENDLYNAME, nullptr, buffer,
                                                       sizeof buffer, &size);
         },
         ERROR_INVALID_DATA},
        {"SetupDiEnumDeviceInfo(past end)", [&] { return !SetupDiEnumDeviceInfo(set, 1, &member); },
         ERROR_NO_MORE_ITEMS},
        {"WaitForSingleObject(stale)",
         [&] { return WaitForSingleObject(reinterpret_cast<HANDLE>(std::uintptr_t{8}), 0) == WAIT_FAILED; },
         ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Cleared so that a call which fails without setting a code shows 0, not the previous
        // case's code.
        SetLastError(0);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Closes everything and clears both stores, so the devices and keys made here don't reach
    // other tests.
    CloseHandle(file);
    CloseHandle(mutex);
    RegCloseKey(key);
    RegCloseKey(valueKey);
    SetupDiDestroyDeviceInfoList(set);
    platform::ClearDevices();
    platform::RegistryClear();
}

}  // namespace
