// The driver access layer's own logic: the control-file search in the registry, the text
// helpers and the byte swaps. No threads, no driver.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "transport/DriverAccess.h"

namespace {

// The USB enumeration key and the device class key that the control-file search walks. kAdapter is
// the name being searched for.
const std::string kUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB";
const std::string kClass = "SYSTEM\\CurrentControlSet\\Control\\Class";
const std::string kAdapter = "Corvane HSPA Wireless Ethernet Adapter";

// One USB device instance as the driver's installation leaves it in the registry.
struct Instance {
    std::string path;  // below the USB enumeration key
    std::optional<std::string> friendlyName;
    std::optional<std::string> deviceDesc;
    std::optional<std::string> driver;        // the class key below which the control file is named
    std::optional<std::string> controlValue;  // HSDeviceControlFile of that key
};

// Creates the instance key and writes only the values the Instance has. The class key with
// HSDeviceControlFile is written only when a driver is given, so a control value without a driver
// is dropped.
void Install(const Instance& instance)
{
    const std::string key = kUsb + "\\" + instance.path;
    platform::RegistryCreateKey(key);
    if (instance.friendlyName)
        platform::RegistrySetString(key, "FriendlyName", *instance.friendlyName);
    if (instance.deviceDesc)
        platform::RegistrySetString(key, "DeviceDesc", *instance.deviceDesc);
    if (instance.driver) {
        platform::RegistrySetString(key, "Driver", *instance.driver);
        if (instance.controlValue)
            platform::RegistrySetString(kClass + "\\" + *instance.driver, "HSDeviceControlFile", *instance.controlValue);
    }
}

// Friendly name and description are checked as the cases show. A friendly name must equal the
// searched name, and the description is not consulted when one exists. Without a friendly name,
// the description must end with the name. Each case rebuilds the registry from scratch.
TEST(ControlFileSearch, MatchesTheAdapterByFriendlyNameOrDescriptionSuffix)
{
    const std::string netClass = "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0012";
    struct Case {
        const char* what;
        std::vector<Instance> instances;
        std::string searched;
        std::optional<std::string> controlFile;  // none: not found
    };
    const std::vector<Case> cases = {
        {"friendly name equal",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", kAdapter, "x", netClass, "\\Device\\CorvaneQmi0"}},
         kAdapter, "CorvaneQmi0"},
        {"another friendly name is not rescued by the description",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", "Other Adapter", "@oem.inf,%x%;" + kAdapter, netClass, "\\Device\\Q"}},
         kAdapter, std::nullopt},
        {"no friendly name: the description ends with the name",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", std::nullopt, "@oem12.inf,%cvwwan%;" + kAdapter, netClass,
           "\\Device\\CorvaneQmi1"}},
         kAdapter, "CorvaneQmi1"},
        {"no friendly name: a description shorter than the name",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", std::nullopt, "Adapter", netClass, "\\Device\\Q"}}, kAdapter,
         std::nullopt},
        {"a control value without a backslash is taken whole",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", kAdapter, std::nullopt, netClass, "CorvaneQmi2"}}, kAdapter,
         "CorvaneQmi2"},
        {"an instance without a driver key does not stop the walk",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", kAdapter, std::nullopt, std::nullopt, std::nullopt},
          {"VID_1E0E&PID_9001&MI_04\\6&1&0005", kAdapter, std::nullopt, netClass, "\\Device\\Second"}},
         kAdapter, "Second"},
        {"an empty name matches no instance",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", std::nullopt, "Some Description", netClass, "\\Device\\Q"}}, "",
         std::nullopt},
        {"a control-file name of 256 characters is refused",
         {{"VID_1E0E&PID_9001&MI_04\\6&1&0004", kAdapter, std::nullopt, netClass, "\\Device\\" + std::string(256, 'q')}},
         kAdapter, std::nullopt},
        {"no USB devices at all", {}, kAdapter, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::RegistryClear();
        platform::RegistryCreateKey(kUsb);
        // Unrelated USB devices around it.
        Install({"ROOT_HUB20\\4&1", std::nullopt, "USB Root Hub", "{36FC9E60-C465-11CF-8056-444553540000}\\0001", {}});
        for (const Instance& instance : c.instances)
            Install(instance);

        char name[DEVICE_FILE_NAME_SIZE] = {};
        // A stale "not ready" must not survive a failed search: callers retry on it.
        SetLastError(ERROR_GEN_FAILURE);
        testing::internal::CaptureStdout();
        // The control value "\Device\CorvaneQmi0" yields "CorvaneQmi0", and a value without a
        // backslash is returned as it stands.
        const bool found = GetControlFileName(c.searched.c_str(), name);
        // Read right after the call, before anything else runs.
        const DWORD error = GetLastError();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(found, c.controlFile.has_value());
        if (c.controlFile) {
            EXPECT_STREQ(name, c.controlFile->c_str());
        } else {
            // A failed search sets ERROR_FILE_NOT_FOUND, replacing the ERROR_GEN_FAILURE set
            // before it.
            EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
        }
    }
    platform::RegistryClear();
}

TEST(ControlFileSearch, InstanceWithoutDriverKeyIsReported)
{
    platform::RegistryClear();
    Install({"VID_1E0E&PID_9001&MI_04\\6&1&0004", kAdapter, std::nullopt, std::nullopt, std::nullopt});
    char name[DEVICE_FILE_NAME_SIZE] = {};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GetControlFileName(kAdapter.c_str(), name));
    // The matching instance has no Driver value, so the search stops at it with this line and
    // returns false.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: cannot get device software key, retCode 2\n");
    platform::RegistryClear();
}

TEST(ServiceFileAccess, FailuresReportThemselvesWithoutADriver)
{
    platform::RegistryClear();
    // Starts at 7 so the test shows that the refused writes set it to 0.
    DWORD written = 7;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteServiceFile(INVALID_HANDLE_VALUE, nullptr, 0, &written));
    EXPECT_FALSE(WriteServiceFile(INVALID_HANDLE_VALUE, "x", 0, &written));
    // The registry is empty, so the control-file search fails, and its last error
    // ERROR_FILE_NOT_FOUND is what the caller sees.
    EXPECT_EQ(OpenServiceFile(kAdapter.c_str(), 1), INVALID_HANDLE_VALUE);
    const DWORD error = GetLastError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Write error: cannot get message to send.\n"
              "Write error: cannot get message to send.\n"
              "Error: couldn't retrieve control file, error 2\n");
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST(ParseBracketedBytes, ReadsTheNumbersBetweenTheFirstBrackets)
{
    struct Case {
        const char* text;
        uint8_t maxCount;
        std::vector<uint8_t> bytes;
        const char* rest;  // null: no bracket pair
    };
    // The cases show each number kept modulo 256: 300 becomes 44 and 256 becomes 0. A maxCount of
    // 2 stops after two numbers, yet the rest still starts after the closing bracket. A missing
    // closing bracket returns null with count 0.
    const std::vector<Case> cases = {
        {"[1 2 300]", 8, {1, 2, 44}, ""},
        {"data [7 8 9] tail [1]", 2, {7, 8}, " tail [1]"},
        {"[]", 8, {}, ""},
        {"[255 256 0]", 8, {255, 0, 0}, ""},
        {"no brackets", 8, {}, nullptr},
        {"[1 2", 8, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t bytes[8] = {};
        // Starts at 99 so the test shows that the count is set on every path, including the ones
        // with no bracket pair.
        uint8_t count = 99;
        const char* rest = ParseBracketedBytes(c.text, bytes, c.maxCount, count);
        ASSERT_EQ(rest == nullptr, c.rest == nullptr);
        if (rest != nullptr) {
            EXPECT_STREQ(rest, c.rest);
        }
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), c.bytes);
    }
}

std::string Dump(const std::string& data, unsigned int maxShown, const char* title)
{
    testing::internal::CaptureStdout();
    // maxShown limits the bytes shown, while data.size() is the total printed in the header, as in
    // "3/6".
    PrintDataBytes(data.data(), maxShown, static_cast<unsigned int>(data.size()), title);
    return testing::internal::GetCapturedStdout();
}

TEST(PrintDataBytes, FullLinesPartialLinesAndBlocks)
{
    const std::string header16 = "\r\n\t   --- <Rx> DATA 16/16 BYTES ---\r\n";
    // One full line: the offset, two groups of eight hex bytes split by three spaces, then the
    // characters, where the space and the newline both show as a dot.
    EXPECT_EQ(Dump("0123456789AB CD\n", 100, "Rx"),
              header16 + "  0000:  30 31 32 33 34 35 36 37   38 39 41 42 20 43 44 0A  |  0123456789AB.CD.\r\n" +
                  "\r\n\t   --- <Rx> END OF DATA BYTES(16/16B) ---\n");

    // Only the first bytes are shown; the last line is filled so its characters line up.
    EXPECT_EQ(Dump("AB\x01xyz", 3, "T"),
              std::string("\r\n\t   --- <T> DATA 3/6 BYTES ---\r\n") + "  0000:  41 42 01 " + std::string(15, ' ') +
                  "  " + std::string(24, ' ') + " |  AB.\r\n" + "\r\n\t   --- <T> END OF DATA BYTES(3/6B) ---\n");

    // Every 64 bytes a block ends with an empty line.
    const std::string dump = Dump(std::string(65, 'z'), 65, "B");
    const std::string fourthLine = "  0048:  " + std::string("7A 7A 7A 7A 7A 7A 7A 7A   7A 7A 7A 7A 7A 7A 7A 7A ") +
                                   " |  " + std::string(16, 'z') + "\r\n\r\n  0064:  7A ";
    EXPECT_NE(dump.find(fourthLine), std::string::npos) << dump;
}

}  // namespace
