// Kernel objects and device I/O across threads.
#include "platform/DeviceFile.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "tests/platform/TestDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using platform_test::RegisteredDevice;

namespace {

// Every wait that must succeed uses this bound, so a missing signal makes the wait time out and
// the expectation fail instead of hanging the run.
constexpr DWORD kBound = 10000;  // generous bound for waits that must succeed

// Runs a callable on a platform thread; the handle signals when it returns.
HANDLE Start(std::function<DWORD()> body) {
    // The thread procedure takes one pointer, so the callable is moved to the heap and ownership
    // passes to the new thread.
    auto* heap = new std::function<DWORD()>(std::move(body));
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            // The unique_ptr deletes the callable once the body has returned, on the thread that
            // ran it.
            std::unique_ptr<std::function<DWORD()>> f(static_cast<std::function<DWORD()>*>(p));
            return (*f)();
        },
        heap, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    return thread;
}

// Waits at most kBound, reads the exit code and closes the handle; the handle must not be used
// after this call.
DWORD Finish(HANDLE thread) {
    EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    CloseHandle(thread);
    return code;
}

// Opens with no sharing; passing FILE_ATTRIBUTE_NORMAL instead of the default flag gives a handle
// whose reads block.
HANDLE OpenOverlapped(const std::string& path, DWORD flags = FILE_FLAG_OVERLAPPED) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
}

TEST(Threads, HandleSignalsWhenTheThreadEnds) {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = Start([go] {
        WaitForSingleObject(go, INFINITE);
        return DWORD{7};
    });
    // A zero timeout only polls: the thread is held at go, so its handle is unsignalled and its
    // exit code reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetEvent(go);
    const HANDLE set[] = {stop, thread};
    // stop is never set, so only the thread handle at index 1 can end the wait, giving
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, set, FALSE, kBound), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    EXPECT_EQ(Finish(thread), 7u);
    CloseHandle(go);
    CloseHandle(stop);
}

TEST(Threads, ASetEventWakesAWaiterOnAnotherThread) {
    HANDLE exitEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE dataEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The thread returns the index its wait chose, so the exit code tells which event woke it;
    // dataEvent sits at index 1.
    HANDLE thread = Start([=] {
        const HANDLE set[] = {exitEvent, dataEvent};
        return WaitForMultipleObjects(2, set, FALSE, INFINITE);
    });
    SetEvent(dataEvent);
    EXPECT_EQ(Finish(thread), WAIT_OBJECT_0 + 1);
    CloseHandle(exitEvent);
    CloseHandle(dataEvent);
}

TEST(Threads, OneSetOfAnAutoResetEventReleasesOneWaiter) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE first = Start([=] { return WaitForSingleObject(event, INFINITE); });
    HANDLE second = Start([=] { return WaitForSingleObject(event, INFINITE); });
    SetEvent(event);
    const HANDLE both[] = {first, second};
    // done is the index of the one waiter the single SetEvent released; both[1 - done] is the
    // other, e.g. done 1 gives first.
    const DWORD done = WaitForMultipleObjects(2, both, FALSE, kBound);
    ASSERT_LE(done, WAIT_OBJECT_0 + 1);
    HANDLE other = both[1 - done];
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);  // the signal went to one waiter only
    // A second set releases the remaining waiter, so both threads end with WAIT_OBJECT_0.
    SetEvent(event);
    EXPECT_EQ(Finish(other), WAIT_OBJECT_0);
    EXPECT_EQ(Finish(both[done]), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST(Mutexes, ExcludeOtherThreadsAndAreAbandonedWhenTheOwnerEnds) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = Start([=] {
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(taken);
        return DWORD{0};  // ends holding it
    });
    ASSERT_EQ(WaitForSingleObject(taken, kBound), WAIT_OBJECT_0);
    EXPECT_EQ(Finish(thread), 0u);
    // The owner ended without ReleaseMutex, so this wait acquires the mutex but reports
    // WAIT_ABANDONED_0.
    EXPECT_EQ(WaitForSingleObject(mutex, kBound), WAIT_ABANDONED_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // free again, not abandoned
    // The main thread still holds the mutex from the poll above, so another thread's poll times
    // out; the ReleaseMutex below drops that hold.
    EXPECT_EQ(Finish(Start([=] { return WaitForSingleObject(mutex, 0); })), WAIT_TIMEOUT);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    CloseHandle(taken);
}

TEST(CriticalSections, SerialiseThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    int counter = 0;
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(Start([&] {
            for (int i = 0; i < 5000; ++i) {
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
            }
            return DWORD{0};
        }));
    for (HANDLE t : threads) Finish(t);
    // Four threads of 5000 increments; a lost update between threads would show as a smaller
    // count.
    EXPECT_EQ(counter, 20000);
    DeleteCriticalSection(&section);
}

TEST(DeviceThreads, GetOverlappedResultWaitsForALateCompletion) {
    RegisteredDevice device("LateCompletion");
    HANDLE file = OpenOverlapped(device.Path());
    OVERLAPPED ov{};
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::array<BYTE, 32> buffer{};
    // With no answer set the test device keeps every request pending, so the overlapped read fails
    // with ERROR_IO_PENDING.
    ASSERT_FALSE(ReadFile(file, buffer.data(), 32, nullptr, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    std::thread driver([&] {
        auto pending = device->WaitPending(1);
        const BYTE answer[] = {1, 2, 3};
        // Status 0 with three bytes finishes the read; the bytes land in the caller's buffer, as
        // buffer[2] checks.
        pending.at(0)->Complete(0, answer);
    });
    DWORD bytes = 0;
    // Waiting with TRUE blocks until the driver thread completes the request, then gives the
    // transferred count.
    EXPECT_TRUE(GetOverlappedResult(file, &ov, &bytes, TRUE));
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(buffer[2], 3);
    driver.join();
    CloseHandle(ov.hEvent);
    CloseHandle(file);
}

TEST(DeviceThreads, CancelIoAbortsOnlyTheCallingThreadsRequests) {
    RegisteredDevice device("PerThreadCancel");
    HANDLE file = OpenOverlapped(device.Path());
    OVERLAPPED ioctlOv{};
    ioctlOv.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD mask = 0;
    // The control request is issued from the main thread with mask as its 4-byte output and stays
    // pending.
    ASSERT_FALSE(DeviceIoControl(file, 0x222004, nullptr, 0, &mask, 4, nullptr, &ioctlOv));

    HANDLE reader = Start([&] {
        OVERLAPPED ov{};
        ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        BYTE buffer[16];
        ReadFile(file, buffer, sizeof buffer, nullptr, &ov);
        // Waiting for two pending requests ensures both the control request and this read reached
        // the device before cancelling.
        device->WaitPending(2);
        // CancelIo aborts only requests issued by the calling thread, so the main thread's control
        // request survives.
        CancelIo(file);
        DWORD bytes = 0;
        const BOOL ok = GetOverlappedResult(file, &ov, &bytes, TRUE);
        const DWORD error = GetLastError();
        CloseHandle(ov.hEvent);
        return ok ? DWORD{0} : error;
    });
    EXPECT_EQ(Finish(reader), ERROR_OPERATION_ABORTED);
    EXPECT_EQ(WaitForSingleObject(ioctlOv.hEvent, 0), WAIT_TIMEOUT);  // still pending
    auto left = device->TakePending();
    ASSERT_NE(left, nullptr);
    // The aborted read left the queue through Cancelled, so the one request still pending is the
    // control request.
    EXPECT_EQ(left->Kind(), platform::IoKind::Control);
    const BYTE detached[] = {1, 0, 0, 0};
    // Completing it writes the four bytes into mask, which then reads 1.
    EXPECT_TRUE(left->Complete(0, detached));
    DWORD bytes = 0;
    EXPECT_TRUE(GetOverlappedResult(file, &ioctlOv, &bytes, TRUE));
    EXPECT_EQ(mask, 1u);
    CloseHandle(ioctlOv.hEvent);
    CloseHandle(file);
}

TEST(DeviceThreads, SynchronousReadWaitsAndCloseAbortsIt) {
    RegisteredDevice device("SyncRead");
    // Without FILE_FLAG_OVERLAPPED, ReadFile blocks until the device answers.
    HANDLE file = OpenOverlapped(device.Path(), FILE_ATTRIBUTE_NORMAL);
    std::thread driver([&] {
        device->WaitPending(1);
        const BYTE answer[] = {'o', 'k'};
        device->TakePending()->Complete(0, answer);
    });
    char buffer[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "ok");
    driver.join();

    HANDLE reader = Start([&] {
        char b[8];
        DWORD n = 0;
        return ReadFile(file, b, sizeof b, &n, nullptr) ? DWORD{0} : GetLastError();
    });
    // Closing only once the read pends ensures the close, not an early failure, ends the blocked
    // read with ERROR_OPERATION_ABORTED.
    device->WaitPending(1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(Finish(reader), ERROR_OPERATION_ABORTED);
}

TEST(DeviceThreads, ACompletionRacingACancelNeverWritesAfterTheAbort) {
    RegisteredDevice device("Race");
    HANDLE file = OpenOverlapped(device.Path());
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    int aborted = 0, completed = 0;
    // Repeated rounds let the driver thread's completion and this thread's cancel land in either
    // order; both outcomes are counted.
    for (int round = 0; round < 300; ++round) {
        // A fresh heap buffer per round can be freed right after the result is read.
        auto buffer = std::make_unique<std::array<BYTE, 16>>();
        buffer->fill(0xEE);
        OVERLAPPED ov{};
        ov.hEvent = event;
        ASSERT_FALSE(ReadFile(file, buffer->data(), 16, nullptr, &ov));
        auto request = device->WaitPending(1).at(0);
        // Taking it off the queue leaves the driver thread's Complete as the only thing racing the
        // cancel.
        device->TakePending();
        std::thread driver([request] {
            const BYTE answer[16] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                     0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
            request->Complete(0, answer);
        });
        CancelIo(file);
        DWORD bytes = 0;
        const BOOL ok = GetOverlappedResult(file, &ov, &bytes, TRUE);
        // The copy is taken before freeing, so the checks see exactly what was written up to the
        // reported result.
        const std::array<BYTE, 16> seen = *buffer;
        buffer.reset();  // any later write would hit freed memory
        driver.join();
        // A completed read must have delivered all 16 bytes; an aborted one must leave the 0xEE
        // fill untouched at both ends.
        if (ok) {
            ++completed;
            EXPECT_EQ(bytes, 16u);
            EXPECT_EQ(seen[15], 0x11);
        } else {
            ++aborted;
            EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
            EXPECT_EQ(seen[0], 0xEE);
            EXPECT_EQ(seen[15], 0xEE);
        }
    }
    EXPECT_EQ(aborted + completed, 300);
    CloseHandle(event);
    CloseHandle(file);
}

TEST(RegistryThreads, AWatchingThreadSeesEachChangeOnceRearmed) {
    platform::RegistryClear();
    const std::string watched = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
    platform::RegistryCreateKey(watched);
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Auto-reset and set once per arming, so each wait on it pairs with exactly one
    // RegNotifyChangeKeyValue call.
    HANDLE armed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> wakes{0};
    HANDLE monitor = Start([&] {
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, watched.c_str(), 0, KEY_READ, &key);
        HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        for (;;) {
            // The watch covers the whole subtree and signals changed once, so it is registered
            // again on each pass.
            RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE);
            SetEvent(armed);
            const HANDLE set[] = {stop, changed};
            // Only the changed event at index 1 continues the loop; stop or any failure ends it.
            if (WaitForMultipleObjects(2, set, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) break;
            ++wakes;
        }
        CloseHandle(changed);
        RegCloseKey(key);
        return DWORD{0};
    });
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(WaitForSingleObject(armed, kBound), WAIT_OBJECT_0);
        // Each write happens only after the monitor has re-armed, so every change meets a live
        // watch; the value lies two keys below the watched one.
        platform::RegistrySetString(watched + "\\deep\\er", "COM" + std::to_string(i), "x");
    }
    // Waiting for the fourth arming ensures the third wake was counted before stop is set.
    ASSERT_EQ(WaitForSingleObject(armed, kBound), WAIT_OBJECT_0);
    SetEvent(stop);
    Finish(monitor);
    // The first change also created the two keys: one wake per armed watch all the same.
    EXPECT_EQ(wakes.load(), 3);
    CloseHandle(stop);
    CloseHandle(armed);
    platform::RegistryClear();
}

}  // namespace
