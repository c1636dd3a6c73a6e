// DeviceManager's searches on its snapshot of the device store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeviceStore.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/Runtime.h"
#include "transport/DeviceManager.h"

namespace {

// {6BDD1FC6-810F-11D0-BEC7-08002BE2092F}, a class marked as not for display.
constexpr GUID kHiddenClass = {0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};

// Builds a network-class device whose friendly name, description and instance-id tail are all the
// given text, so a search matches whichever of those fields it reads. An empty text leaves both
// name fields empty, which the nameless case below uses so that only the class name is left to
// match.
platform::DeviceInfo Device(const std::string& friendlyName, const GUID& cls = GUID_DEVCLASS_NET)
{
    platform::DeviceInfo d;
    d.classGuid = cls;
    d.className = "Net";
    d.instanceId = "USB\\VID_1E0E&PID_9001&MI_04\\" + friendlyName;
    d.friendlyName = friendlyName;
    d.description = friendlyName;
    return d;
}

class DeviceManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from an empty device store and registry, and TearDown clears both
        // again, so no device or key reaches the next test.
        platform::ClearDevices();
        platform::RegistryClear();
        // The NoDisplayClass value makes every device of kHiddenClass count as hidden, which the
        // "Filter" device in the first test relies on. The network class key is created without
        // that value, so its devices stay visible.
        platform::RegistrySetString(platform::ClassKeyPath(kHiddenClass), "NoDisplayClass", "");
        platform::RegistryCreateKey(platform::ClassKeyPath(GUID_DEVCLASS_NET));
    }
    void TearDown() override
    {
        platform::ClearDevices();
        platform::RegistryClear();
    }
};

// Runs a search with the standard output caught (it prints a line per match).
int Find(DeviceManager& manager, const char* text, bool includeHidden = false)
{
    testing::internal::CaptureStdout();
    const int found = manager.FindDeviceEx(includeHidden, text);
    // The captured text is thrown away because only the count is checked. The capture still has to
    // be ended here, since gtest allows only one stdout capture at a time.
    testing::internal::GetCapturedStdout();
    return found;
}

TEST_F(DeviceManagerTest, SearchesTheVisibleDevicesOfItsSnapshot)
{
    // Four devices exist before the snapshot: one visible match, one flagged hidden, one visible
    // but in the hidden class, and one with no names whose class name "Modem" is its only text. So
    // the adapter text finds 1 visible or 3 with hidden, and "" finds the 2 visible ones.
    platform::AddDevice(Device("Corvane HSPA Wireless Ethernet Adapter"));
    platform::DeviceInfo hidden = Device("WAN Miniport (Wireless Ethernet Adapter)");
    hidden.hidden = true;
    platform::AddDevice(hidden);
    platform::AddDevice(Device("Wireless Ethernet Adapter Filter", kHiddenClass));
    platform::DeviceInfo nameless = Device("");
    nameless.className = "Modem";
    platform::AddDevice(nameless);

    // The manager takes its snapshot when it is constructed, so the device added on the next line
    // is never searched, even with hidden devices included.
    DeviceManager manager;
    platform::AddDevice(Device("Late Wireless Ethernet Adapter"));  // after the snapshot

    struct Case {
        const char* text;
        bool includeHidden;
        int found;
    };
    const std::vector<Case> cases = {
        {"Wireless Ethernet Adapter", false, 1},  // contained in the middle; hidden ones left out
        {"Wireless Ethernet Adapter", true, 3},
        {"wireless ethernet adapter", false, 0},  // case-sensitive
        {"Modem", false, 1},                      // no names: the class name stands in
        {"", false, 2},                           // every visible device
        {"Late", true, 0},                        // arrived after the snapshot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Find(manager, c.text, c.includeHidden), c.found);
    }
    // FindDevice's whole output is this one echo line, unlike FindDeviceEx, which prints a line
    // per match.
    testing::internal::CaptureStdout();
    manager.FindDevice("HSPA");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "find device = HSPA\n");
}

TEST_F(DeviceManagerTest, DisabledTestReadsTheFirstFoundDeviceLive)
{
    const DEVINST first = platform::AddDevice(Device("Corvane Wireless Ethernet Adapter #1"));
    const DEVINST second = platform::AddDevice(Device("Corvane Wireless Ethernet Adapter #2"));
    DeviceManager manager;
    EXPECT_FALSE(manager.IsDeviceDisabled());  // nothing searched yet
    ASSERT_EQ(Find(manager, "Wireless Ethernet Adapter"), 2);

    // Only the second found device is disabled here and the answer stays false: IsDeviceDisabled
    // reads the live status of the first found device alone.
    platform::SetDeviceStatus(second, DN_DRIVER_LOADED | DN_HAS_PROBLEM, CM_PROB_DISABLED);
    EXPECT_FALSE(manager.IsDeviceDisabled());
    platform::SetDeviceStatus(first, DN_DRIVER_LOADED | DN_HAS_PROBLEM, 10);
    EXPECT_FALSE(manager.IsDeviceDisabled());  // a problem, but not "disabled"
    // Once the first device carries CM_PROB_DISABLED, the same read turns true without any new
    // search.
    platform::SetDeviceStatus(first, DN_DRIVER_LOADED | DN_HAS_PROBLEM, CM_PROB_DISABLED);
    EXPECT_TRUE(manager.IsDeviceDisabled());

    // The found devices can be enabled and disabled through the class installer.
    EXPECT_EQ(manager.EnableDevices(), 0);
    EXPECT_FALSE(manager.IsDeviceDisabled());
    EXPECT_EQ(manager.DisableDevices(), 0);
    EXPECT_TRUE(manager.IsDeviceDisabled());
    EXPECT_EQ(Find(manager, "no such device"), 0);
    // After a search that matched nothing has emptied the found list, EnableDevices returns 2
    // instead of the 0 it gave with two devices found.
    EXPECT_EQ(manager.EnableDevices(), 2);
}

TEST_F(DeviceManagerTest, WithoutASnapshotNothingIsFound)
{
    platform::AddDevice(Device("Corvane Wireless Ethernet Adapter"));
    platform::DebugOutputCapture debug;
    // The failure is injected before construction, so the manager is built without a snapshot. The
    // debug text is compared exactly, letter for letter, as the manager writes it.
    platform::InjectFailure(platform::Fault::SetupDiGetClassDevs, ERROR_NOT_ENOUGH_MEMORY);
    DeviceManager manager;
    EXPECT_EQ(debug.Text(), "Enable: critial error!, SetupDigetClassDevs failed!\n");
    EXPECT_EQ(Find(manager, "Wireless"), 0);
    EXPECT_FALSE(manager.IsDeviceDisabled());
    // With no snapshot, DisableDevices returns 1, a different code from the empty found list
    // above.
    EXPECT_EQ(manager.DisableDevices(), 1);
}

TEST_F(DeviceManagerTest, RemovedDeviceIsSkippedWithADebugLine)
{
    const DEVINST gone = platform::AddDevice(Device("Corvane Wireless Ethernet Adapter"));
    platform::AddDevice(Device("Other Wireless Ethernet Adapter"));
    DeviceManager manager;
    // The device disappears after the snapshot but before the search. The search skips it, counts
    // only the other match and writes a debug line. The capture starts after the removal, so only
    // the search's own output is checked.
    platform::RemoveDevice(gone);
    platform::DebugOutputCapture debug;
    EXPECT_EQ(Find(manager, "Wireless"), 1);
    EXPECT_NE(debug.Text().find("Enable: Get_DevNode_Status FAILURE: "), std::string::npos) << debug.Text();
}

}  // namespace
