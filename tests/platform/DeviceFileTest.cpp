/*
 * Drives a simulated Windows device layer through the plain Win32 calls. A RegisteredDevice puts a
 * test driver under a name, and CreateFileA on "\\.\name" reaches it. ReadFile, WriteFile,
 * DeviceIoControl, CancelIo and CloseHandle then become requests the driver handles. The driver
 * answers at once through its answer callback, or leaves the request pending for the test to take
 * with TakePending or WaitPending and complete later. The driver's opened, closed and cancelled
 * counters show what reached it. Last errors, events and OVERLAPPED results show what the caller
 * saw.
 */
#include "platform/DeviceFile.h"
#include "platform/DeviceNamespace.h"
#include "tests/platform/TestDevice.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

using platform_test::RegisteredDevice;

namespace {

// Turns text into the byte vector the driver answers with.
std::vector<BYTE> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

HANDLE OpenOverlapped(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
}

// Without FILE_FLAG_OVERLAPPED, reads, writes and control requests return only once the driver has
// answered.
HANDLE OpenSynchronous(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(DeviceOpen, ResolvesRegisteredNamesOnly) {
    RegisteredDevice device("OpenCtl");
    HANDLE h = OpenSynchronous("\\\\.\\openctl");  // names compare without case
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(device->OpenedCount(), 1u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(device->ClosedCount(), 1u);

    // An unknown name, a name without the "\\.\" prefix, the prefix alone and an empty path all
    // fail with ERROR_FILE_NOT_FOUND.
    for (const char* name : {"\\\\.\\NoSuchDevice", "OpenCtl", "\\\\.\\", ""}) {
        SCOPED_TRACE(name);
        // Clearing the last error first means a stale ERROR_FILE_NOT_FOUND cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(OpenSynchronous(name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
}

// Names compare without case in every locale, as Windows compares them, also when the device
// was registered in another locale (the simulated module registers its files before the
// program takes its locale from the environment): in Turkish and Azerbaijani the C library's
// 'I' and 'i' are not one letter's two cases.
TEST(DeviceOpen, NamesCompareWithoutCaseInEveryLocale) {
    for (const char* registeredIn : test::kNameLocales) {
        for (const char* openedIn : test::kNameLocales) {
            // The optional lets the registration happen under one locale, inside the inner scope,
            // and outlive that scope into the opening locale.
            std::optional<RegisteredDevice> device;
            {
                test::ThreadLocale locale(registeredIn);
                device.emplace("Wireless_Ctl_I");
            }
            test::ThreadLocale locale(openedIn);
            for (const char* path : {"\\\\.\\WIRELESS_CTL_I", "\\\\.\\wireless_ctl_i", "\\\\.\\Wireless_Ctl_I"}) {
                SCOPED_TRACE(std::string(registeredIn) + " then " + openedIn + ": " + path);
                HANDLE h = OpenSynchronous(path);
                EXPECT_NE(h, INVALID_HANDLE_VALUE);
                if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
            }
            device.reset();  // unregistered in the second locale
            // Unregistering must find the name by its folded form even when the current locale
            // differs from the one it was registered in.
            EXPECT_FALSE(platform::IsDeviceRegistered("WIRELESS_CTL_I")) << registeredIn << " then " << openedIn;
        }
    }
}

TEST(DeviceOpen, DriverRefusalBecomesTheLastError) {
    RegisteredDevice device("Refusing");
    // A nonzero openError makes the driver refuse the open, and CreateFileA reports that error as
    // the last error.
    device->openError = ERROR_GEN_FAILURE;
    EXPECT_EQ(OpenOverlapped(device.Path()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
}

// How the test ends a read that pended.
enum class Ending { CompleteNow, DriverLater, CancelIo, CloseHandle, FailNow, TooLong };

// One row per way a read can end. bufferStart "\xEE" means the 0xEE fill was never overwritten.
// cancelledTold is how many cancels reached the driver.
struct ReadCase {
    const char* name;
    Ending ending;
    BOOL readResult;
    DWORD readError;        // last error after a FALSE ReadFile
    BOOL overlappedResult;  // GetOverlappedResult(wait) once it ended
    DWORD overlappedError;
    DWORD bytes;
    std::string bufferStart;  // the buffer's first bytes afterwards
    std::size_t cancelledTold;
};

TEST(OverlappedRead, CompletesNowPendsOrIsAborted) {
    const std::vector<ReadCase> cases = {
        {"completes at once", Ending::CompleteNow, TRUE, 0, TRUE, 0, 3, "abc", 0},
        {"fails at once", Ending::FailNow, FALSE, ERROR_GEN_FAILURE, FALSE, ERROR_GEN_FAILURE, 0, "\xEE", 0},
        {"pends, driver completes", Ending::DriverLater, FALSE, ERROR_IO_PENDING, TRUE, 0, 5, "hello", 0},
        {"pends, CancelIo", Ending::CancelIo, FALSE, ERROR_IO_PENDING, FALSE, ERROR_OPERATION_ABORTED, 0, "\xEE", 1},
        {"pends, handle closed", Ending::CloseHandle, FALSE, ERROR_IO_PENDING, FALSE, ERROR_OPERATION_ABORTED, 0,
         "\xEE", 1},
        {"answer longer than buffer", Ending::TooLong, FALSE, ERROR_MORE_DATA, FALSE, ERROR_MORE_DATA, 8, "01234567",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisteredDevice device("ReadDev");
        // Only the endings that finish at once get an answer callback. Without one the read pends,
        // and TakePending hands it to the test.
        if (c.ending == Ending::CompleteNow)
            device->answer = [](const platform::IoRequestPtr& r) { return r->Complete(0, Bytes("abc")); };
        if (c.ending == Ending::FailNow)
            device->answer = [](const platform::IoRequestPtr& r) { return r->Complete(ERROR_GEN_FAILURE); };
        // The ten-byte answer overflows the eight-byte buffer. The first 8 bytes are copied and
        // the read fails at once with ERROR_MORE_DATA.
        if (c.ending == Ending::TooLong)
            device->answer = [](const platform::IoRequestPtr& r) { return r->Complete(0, Bytes("0123456789")); };
        HANDLE file = OpenOverlapped(device.Path());
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // The manual-reset event starts signalled, so a pended read that did not reset it would
        // fail the WAIT_TIMEOUT check below.
        HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);  // set: the read must reset it
        OVERLAPPED ov{};
        ov.hEvent = event;
        std::array<BYTE, 8> buffer;
        buffer.fill(0xEE);
        DWORD read = 77;

        SetLastError(0);
        EXPECT_EQ(ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, &ov), c.readResult);
        if (!c.readResult) {
            EXPECT_EQ(GetLastError(), c.readError);
        }
        const bool pended = c.readError == ERROR_IO_PENDING;
        EXPECT_EQ(WaitForSingleObject(event, 0), pended ? WAIT_TIMEOUT : WAIT_OBJECT_0);
        if (pended) {
            DWORD bytes = 0;
            // A non-waiting GetOverlappedResult on a read still in flight fails with
            // ERROR_IO_INCOMPLETE.
            EXPECT_FALSE(GetOverlappedResult(file, &ov, &bytes, FALSE));
            EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
            EXPECT_FALSE(HasOverlappedIoCompleted(&ov));
        }

        // TakePending answers null when nothing pends, so the request exists exactly in the pended
        // cases.
        auto request = device->TakePending();
        EXPECT_EQ(request != nullptr, pended);
        if (c.ending == Ending::DriverLater) {
            EXPECT_TRUE(request->Complete(0, Bytes("hello")));
        }
        if (c.ending == Ending::CancelIo) {
            EXPECT_TRUE(CancelIo(file));
        }
        if (c.ending == Ending::CloseHandle) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // Whatever ended the read, the event is signalled and the OVERLAPPED no longer shows it as
        // pending.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(HasOverlappedIoCompleted(&ov));

        if (c.ending == Ending::CancelIo || c.ending == Ending::CloseHandle) {
            // A late answer from the driver reaches nobody.
            EXPECT_FALSE(request->Complete(0, Bytes("late")));
            EXPECT_TRUE(request->IsDone());
        }
        // After CloseHandle the handle can no longer be passed to GetOverlappedResult, so that
        // case checks only the buffer and the counters.
        if (c.ending != Ending::CloseHandle) {
            DWORD bytes = 99;
            SetLastError(0);
            EXPECT_EQ(GetOverlappedResult(file, &ov, &bytes, TRUE), c.overlappedResult);
            if (!c.overlappedResult) {
            EXPECT_EQ(GetLastError(), c.overlappedError);
        }
            EXPECT_EQ(bytes, c.bytes);
            EXPECT_TRUE(CloseHandle(file));
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), c.bufferStart.size()), c.bufferStart);
        EXPECT_EQ(device->CancelledCount(), c.cancelledTold);
        // Each row closes the handle exactly once, either at the CloseHandle ending or after the
        // result check.
        EXPECT_EQ(device->ClosedCount(), 1u);
        CloseHandle(event);
    }
}

TEST(OverlappedIo, AReadAndAControlRequestPendTogether) {
    RegisteredDevice device("TwoPending");
    HANDLE file = OpenOverlapped(device.Path());
    HANDLE readEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE ioctlEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED readOv{}, ioctlOv{};
    readOv.hEvent = readEvent;
    ioctlOv.hEvent = ioctlEvent;
    std::array<BYTE, 16> readBuffer{};
    DWORD mask = 0;
    EXPECT_FALSE(ReadFile(file, readBuffer.data(), 16, nullptr, &readOv));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    const DWORD code = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, METHOD_BUFFERED, FILE_ANY_ACCESS);
    // CTL_CODE packs (0x22 << 16) | (0 << 14) | (0x801 << 2) | 0, which is 0x220000 + 0x2004 =
    // 0x222004.
    EXPECT_EQ(code, 0x222004u);
    EXPECT_FALSE(DeviceIoControl(file, code, nullptr, 0, &mask, sizeof mask, nullptr, &ioctlOv));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);

    // WaitPending(2) returns the two requests in the order they were issued: the read first, then
    // the control request.
    auto pending = device->WaitPending(2);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->Kind(), platform::IoKind::Read);
    EXPECT_EQ(pending[1]->Kind(), platform::IoKind::Control);
    EXPECT_EQ(pending[1]->ControlCode(), code);
    // The output capacity is the caller's sizeof mask, 4 bytes.
    EXPECT_EQ(pending[1]->OutputCapacity(), 4u);
    const BYTE detached[4] = {1, 0, 0, 0};
    EXPECT_TRUE(pending[1]->Complete(0, detached));

    const HANDLE both[] = {readEvent, ioctlEvent};
    // Completing only the control request signals only its event, so the wait returns index 1
    // while the read still pends.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    DWORD bytes = 0;
    EXPECT_TRUE(GetOverlappedResult(file, &ioctlOv, &bytes, TRUE));
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(mask, 1u);
    EXPECT_FALSE(GetOverlappedResult(file, &readOv, &bytes, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);

    // Closing the handle ends the pending read, and the driver is told of that one cancel.
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(HasOverlappedIoCompleted(&readOv));
    EXPECT_EQ(device->CancelledCount(), 1u);
    CloseHandle(readEvent);
    CloseHandle(ioctlEvent);
}

TEST(OverlappedIo, WithoutEventTheFileHandleSignalsCompletion) {
    RegisteredDevice device("NoEvent");
    HANDLE file = OpenOverlapped(device.Path());
    OVERLAPPED ov{};
    BYTE buffer[4];
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, nullptr, &ov));
    // With no event in the OVERLAPPED, the file handle itself is unsignalled while the read pends
    // and signalled once the driver completes it.
    EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_TIMEOUT);
    device->TakePending()->Complete(0, Bytes("xy"));
    EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_OBJECT_0);
    DWORD bytes = 0;
    EXPECT_TRUE(GetOverlappedResult(file, &ov, &bytes, TRUE));
    EXPECT_EQ(bytes, 2u);
    CloseHandle(file);
}

TEST(OverlappedIo, NeedsAnOverlappedRecord) {
    RegisteredDevice device("NeedsOv");
    HANDLE file = OpenOverlapped(device.Path());
    BYTE buffer[4];
    DWORD read = 0;
    // An overlapped handle refuses a read without an OVERLAPPED record, failing with
    // ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(file);
}

TEST(Write, DriverGetsACopyAndReportsTheCountWritten) {
    RegisteredDevice device("Writer");
    std::vector<BYTE> seen;
    device->answer = [&](const platform::IoRequestPtr& r) {
        seen = r->Input();
        // The driver reports 100 bytes written, but the count the caller gets is cut to the 3 it
        // gave.
        return r->CompleteWrite(0, 100);  // more than given: cut to the input's size
    };
    HANDLE file = OpenSynchronous(device.Path());
    const char data[] = "\x01\x02\x03";
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, data, 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(seen, (std::vector<BYTE>{1, 2, 3}));
    CloseHandle(file);
}

TEST(ControlRequest, AnswerIsCutToTheCallersBuffer) {
    RegisteredDevice device("Control");
    device->answer = [](const platform::IoRequestPtr& r) {
        // The driver checks that the input is exactly the one byte 2. Any other input fails with
        // ERROR_INVALID_PARAMETER.
        if (r->Input() != std::vector<BYTE>{2}) return r->Complete(ERROR_INVALID_PARAMETER);
        return r->Complete(0, Bytes("ServiceFileWithALongName"));
    };
    HANDLE file = OpenSynchronous(device.Path());
    BYTE type = 2;
    char name[8];
    std::memset(name, 'Z', sizeof name);
    DWORD returned = 0;
    // Only 6 of the 8 name bytes are offered as output. The longer answer fills those 6, reports 6
    // returned and fails with ERROR_MORE_DATA, and the last two 'Z' bytes are left alone.
    EXPECT_FALSE(DeviceIoControl(file, 0x223430, &type, 1, name, 6, &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(returned, 6u);
    EXPECT_EQ(std::string(name, 8), "ServicZZ");
    CloseHandle(file);
}

TEST(PullOut, FailsPendingAndLaterIoButKeepsTheHandle) {
    auto device = std::make_shared<platform_test::TestDevice>();
    ASSERT_TRUE(platform::RegisterDevice("Pulled", device));
    // A second registration of the same name in another case is refused.
    EXPECT_FALSE(platform::RegisterDevice("PULLED", device));  // taken
    HANDLE file = OpenOverlapped("\\\\.\\Pulled");
    OVERLAPPED ov{};
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    BYTE buffer[4];
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, nullptr, &ov));
    auto request = device->TakePending();

    // Unregistering fails the pending read with ERROR_DEVICE_NOT_CONNECTED. The driver's later
    // Complete is refused.
    EXPECT_TRUE(platform::UnregisterDevice("Pulled"));
    EXPECT_FALSE(platform::IsDeviceRegistered("Pulled"));
    DWORD bytes = 0;
    EXPECT_FALSE(GetOverlappedResult(file, &ov, &bytes, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(request->Complete(0, Bytes("x")));

    // The handle survives the removal. Further reads on it fail with ERROR_DEVICE_NOT_CONNECTED,
    // and new opens of the name fail with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, nullptr, &ov));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(OpenOverlapped("\\\\.\\Pulled"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(device->ClosedCount(), 0u);  // nothing reaches a removed driver
    // Once closed, the handle is no longer known, and the read fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, nullptr, &ov));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(ov.hEvent);
}

}  // namespace
