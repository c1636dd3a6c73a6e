/*
 * Tests for a simulated registry: each test fills it through the platform helpers (create key, set
 * string or DWORD, delete key or value) and then reads it back through the Win32-style calls, as a
 * program would. The fixture empties the registry before and after every test, so no test sees
 * another's keys. The checks cover subkey enumeration order and buffer sizes, value sizes and
 * types, names that match without case in every locale, handles to deleted keys, and when change
 * notifications fire on their event.
 */
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Base path shared by the enumeration, value, and deleted-key tests; helpers create any missing
// parent keys below it.
const std::string kUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB";

class Registry : public ::testing::Test {
protected:
    // The registry is cleared on both sides of each test, so leftovers from a failed test cannot
    // reach the next one.
    void SetUp() override { platform::RegistryClear(); }
    void TearDown() override { platform::RegistryClear(); }

    // Opens a key under HKEY_LOCAL_MACHINE for reading. It uses EXPECT, not ASSERT, so a failed
    // open is reported with its path and returns nullptr while the test carries on.
    static HKEY Open(const std::string& path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
        return key;
    }
};

TEST_F(Registry, SubkeysEnumerateInStableOrderThenNoMoreItems) {
    // The names are created out of order and in mixed case, so the expected order below can only
    // come from sorting without case.
    for (const char* id : {"VID_B", "vid_a", "VID_C"}) platform::RegistryCreateKey(kUsb + "\\" + id);
    platform::RegistrySetString(kUsb, "Longest value name", "x");
    HKEY key = Open(kUsb);
    DWORD subKeys = 0, maxLen = 0, values = 0, maxValueName = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxLen, nullptr, &values, &maxValueName,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // Lengths count characters without the terminating zero: the longest subkey name, such as
    // "vid_a", gives 5, and "Longest value name" gives 18.
    EXPECT_EQ(maxLen, 5u);
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(maxValueName, 18u);

    std::vector<std::string> names;
    // Indexes are walked upward until ERROR_NO_MORE_ITEMS. Size is reset before each call because
    // the call overwrites it with the name's length.
    for (DWORD i = 0;; ++i) {
        char name[255];
        DWORD size = sizeof name;
        const LONG r = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(size, std::string(name).size());
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"vid_a", "VID_B", "VID_C"}));

    char small[5];
    DWORD size = sizeof small;  // "vid_a" and its zero need 6
    // The buffer is too small, so the call fails with ERROR_MORE_DATA and also leaves that code in
    // GetLastError.
    EXPECT_EQ(RegEnumKeyExA(key, 0, small, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    RegCloseKey(key);

    HKEY sub = nullptr;
    // "vid_b" opens the key created as "VID_B", so opening matches names without case. A name that
    // was never created gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kUsb + "\\vid_b").c_str(), 0, KEY_READ, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kUsb + "\\VID_D").c_str(), 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ValuesReportSizesAndMissingOnes) {
    const std::string path = kUsb + "\\VID_1\\5&1";
    platform::RegistrySetString(path, "FriendlyName", "Wireless Ethernet Adapter");
    platform::RegistrySetDword(path, "Count", 0x01020304);
    HKEY key = Open(path);
    const DWORD needed = 26;  // 25 characters and the zero

    struct Case {
        const char* name;
        DWORD bufferSize;
        bool withBuffer;
        LONG result;
        DWORD sizeAfter;
    };
    // Each case sets a buffer size, whether a buffer is passed, and the expected result and size.
    // In every case the size reports the full 26 bytes, even on failure.
    for (const Case& c : std::vector<Case>{
             {"size query", 0, false, ERROR_SUCCESS, needed},
             {"exact fit", needed, true, ERROR_SUCCESS, needed},
             {"no room for the zero", needed - 1, true, ERROR_MORE_DATA, needed},
             {"large buffer", 100, true, ERROR_SUCCESS, needed},
         }) {
        SCOPED_TRACE(c.name);
        // Filling with 0xEE shows which bytes the call wrote. Having 101 bytes lets the "large
        // buffer" case check index 100, just past its 100 usable bytes.
        std::vector<BYTE> buffer(101, 0xEE);
        DWORD size = c.bufferSize, type = 0;
        // The lowercase name finds the value stored as "FriendlyName". The type is reported as
        // REG_SZ even when no data is copied.
        EXPECT_EQ(RegQueryValueExA(key, "friendlyname", nullptr, &type, c.withBuffer ? buffer.data() : nullptr, &size),
                  c.result);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(type, REG_SZ);
        if (c.result == ERROR_SUCCESS && c.withBuffer)
            EXPECT_STREQ(reinterpret_cast<char*>(buffer.data()), "Wireless Ethernet Adapter");
        else
            EXPECT_EQ(buffer[0], 0xEE);  // untouched
        // The byte just past the given size must stay unwritten. For the 25-byte case this shows a
        // failed call copies nothing at all.
        EXPECT_EQ(buffer[c.bufferSize], 0xEE);
    }

    DWORD value = 0, size = sizeof value, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 0x01020304u);
    size = sizeof value;
    // Passing null for the type is allowed. A missing value fails and leaves the same code in
    // GetLastError.
    EXPECT_EQ(RegQueryValueExA(key, "DeviceDesc", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// Key and value names compare without case in every locale, also when the entries were made
// in another (the simulated module makes its entries before the program takes its locale
// from the environment): in Turkish and Azerbaijani the C library's 'I' and 'i' are not one
// letter's two cases.
TEST_F(Registry, NamesCompareWithoutCaseInEveryLocale) {
    const std::string made = kUsb + "\\VID_1\\5&1\\Device Parameters";
    struct Spelling {
        const char* key;
        const char* value;
    };
    const Spelling spellings[] = {
        {"SYSTEM\\CURRENTCONTROLSET\\ENUM\\USB\\VID_1\\5&1\\DEVICE PARAMETERS", "FRIENDLYNAME"},
        {"system\\currentcontrolset\\enum\\usb\\vid_1\\5&1\\device parameters", "friendlyname"},
    };
    // Every making locale is paired with every seeking locale. The registry is cleared for each
    // pair so it holds only the entry made under that pair.
    for (const char* madeIn : test::kNameLocales) {
        for (const char* soughtIn : test::kNameLocales) {
            platform::RegistryClear();
            {
                // The braces end this locale object before the seeking one is created, so only the
                // write runs under the making locale.
                test::ThreadLocale locale(madeIn);
                platform::RegistrySetString(made, "FriendlyName", "Wireless Ethernet Adapter");
            }
            test::ThreadLocale locale(soughtIn);
            for (const Spelling& s : spellings) {
                SCOPED_TRACE(std::string(madeIn) + " then " + soughtIn + ": " + s.key + " " + s.value);
                HKEY key = nullptr;
                ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, s.key, 0, KEY_READ, &key), ERROR_SUCCESS);
                char text[64] = {};
                DWORD size = sizeof text;
                EXPECT_EQ(RegQueryValueExA(key, s.value, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
                          ERROR_SUCCESS);
                EXPECT_STREQ(text, "Wireless Ethernet Adapter");
                RegCloseKey(key);
            }
        }
    }
}

TEST_F(Registry, HandleOfADeletedKeyFails) {
    platform::RegistryCreateKey(kUsb + "\\Gone");
    HKEY key = Open(kUsb + "\\Gone");
    // Deleting the parent also removes "Gone", but the handle opened before the delete still
    // exists.
    EXPECT_TRUE(platform::RegistryDeleteKey(kUsb));
    DWORD subKeys = 0;
    // Queries through a handle whose key was deleted report ERROR_KEY_DELETED instead of reading
    // stale data.
    EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_KEY_DELETED);
    // Closing a deleted key's handle still succeeds once. A second close fails because the handle
    // is gone.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(platform::RegistryKeyExists(kUsb));
}

// One notification scenario: whether the watch covers the subtree, the change filter, the change
// to make after arming, and whether the event should be signalled.
struct NotifyCase {
    const char* name;
    BOOL subtree;
    DWORD filter;
    std::function<void()> change;
    bool fires;
};

TEST_F(Registry, ChangeNotificationMatchesSubtreeAndFilter) {
    const std::string watched = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
    const DWORD both = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;
    // Changes to values below the key need the subtree flag, but creating a direct subkey fires
    // even without it. A names-only filter ignores value writes. Deleting the watched key itself
    // fires under a last-set filter.
    const std::vector<NotifyCase> cases = {
        {"key created deep below", TRUE, both, [&] { platform::RegistryCreateKey(watched + "\\a\\b\\c"); }, true},
        {"value set deep below", TRUE, both, [&] { platform::RegistrySetString(watched + "\\a\\b", "v", "1"); }, true},
        {"value set on the key", FALSE, both, [&] { platform::RegistrySetString(watched, "COM3", "x"); }, true},
        {"value below, no subtree", FALSE, both, [&] { platform::RegistrySetString(watched + "\\a", "v", "2"); },
         false},
        {"subkey created, no subtree", FALSE, both, [&] { platform::RegistryCreateKey(watched + "\\new"); }, true},
        {"value set, names only", TRUE, REG_NOTIFY_CHANGE_NAME, [&] { platform::RegistrySetString(watched, "v", "3"); },
         false},
        {"value deleted", TRUE, REG_NOTIFY_CHANGE_LAST_SET, [&] { platform::RegistryDeleteValue(watched, "base"); },
         true},
        {"subkey deleted", TRUE, REG_NOTIFY_CHANGE_NAME, [&] { platform::RegistryDeleteKey(watched + "\\a"); }, true},
        {"watched key deleted", TRUE, REG_NOTIFY_CHANGE_LAST_SET, [&] { platform::RegistryDeleteKey(watched); }, true},
        {"change elsewhere", TRUE, both, [&] { platform::RegistryCreateKey("SYSTEM\\Other"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: the value "base" and the key chain a\b, so the
        // delete cases have something to remove.
        platform::RegistryClear();
        platform::RegistrySetString(watched, "base", "1");
        platform::RegistryCreateKey(watched + "\\a\\b");
        HKEY key = Open(watched);
        // The event is auto-reset and starts unsignalled. A zero-timeout wait polls it and
        // consumes a signal if there is one.
        HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        ASSERT_EQ(RegNotifyChangeKeyValue(key, c.subtree, c.filter, event, TRUE), ERROR_SUCCESS);
        c.change();
        EXPECT_EQ(WaitForSingleObject(event, 0), c.fires ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        RegCloseKey(key);
        CloseHandle(event);
    }
}

TEST_F(Registry, NotificationFiresOncePerArming) {
    const std::string watched = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
    platform::RegistryCreateKey(watched);
    HKEY key = Open(watched);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DWORD filter = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;

    ASSERT_EQ(RegNotifyChangeKeyValue(key, TRUE, filter, event, TRUE), ERROR_SUCCESS);
    platform::RegistrySetString(watched, "COM3", "\\Device\\QCUSB0");
    platform::RegistrySetString(watched, "COM4", "\\Device\\QCUSB1");
    // Two writes after one arming signal the event once. The first wait resets it, and the second
    // wait shows the second write did not signal it again.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the second change found no watch

    platform::RegistryDeleteValue(watched, "COM4");
    // Without re-arming, deleting a value does not signal the event.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    ASSERT_EQ(RegNotifyChangeKeyValue(key, TRUE, filter, event, TRUE), ERROR_SUCCESS);
    platform::RegistryDeleteValue(watched, "COM3");
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);

    // Closing the key ends a watch that is still armed, signalling it.
    ASSERT_EQ(RegNotifyChangeKeyValue(key, TRUE, filter, event, TRUE), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST_F(Registry, NotificationNeedsAnEventAndAsynchronousMode) {
    platform::RegistryCreateKey("A");
    HKEY key = Open("A");
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Only asynchronous mode is accepted (ERROR_INVALID_PARAMETER otherwise), and a null event
    // gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME, event, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME, nullptr, TRUE), ERROR_INVALID_HANDLE);
    // An injected fault makes the next otherwise-valid arming return the given error code.
    platform::InjectFailure(platform::Fault::RegNotifyChangeKeyValue, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME, event, TRUE), ERROR_NOT_ENOUGH_MEMORY);
    RegCloseKey(key);
    CloseHandle(event);
}

}  // namespace
