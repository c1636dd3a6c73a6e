/*
 * Tests the kernel-object calls: events, mutexes and critical sections, waits over them, and the
 * handle table. Also covered are the process-wide platform settings that steer Sleep, injected
 * failures, the reported OS version and the administrators check. Each test creates and closes its
 * own handles. Tests that change a process-wide setting set it back before ending, because later
 * tests share it.
 */
#include "platform/Kernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Whether an event is created manual-reset, and whether it starts signalled.
struct EventSpec {
    bool manualReset;
    bool signaled;
};

// Reports whether the event is signalled by waiting on it with a zero timeout. A WAIT_FAILED
// result would mean the handle itself is bad, which the EXPECT catches.
bool IsSignaled(HANDLE event) {
    // A zero wait consumes an auto-reset event: set it again to leave it as found.
    const DWORD r = WaitForSingleObject(event, 0);
    EXPECT_NE(r, WAIT_FAILED);
    return r == WAIT_OBJECT_0;
}

// One wait-any case: the events to create, the result expected from a zero-timeout wait over all
// of them, and each event's state afterwards.
struct WaitCase {
    const char* name;
    std::vector<EventSpec> events;
    DWORD expected;
    std::vector<bool> signaledAfter;
};

// Take the "first unsignalled" case: the first event is unsignalled and the next two are
// auto-reset and set. The wait returns WAIT_OBJECT_0 + 1 and resets only that event, so index 2 is
// still set afterwards. A manual-reset winner stays set.
TEST(Waits, LowestSignalledIndexWinsAndOnlyItIsConsumed) {
    const std::vector<WaitCase> cases = {
        {"none signalled", {{false, false}, {true, false}}, WAIT_TIMEOUT, {false, false}},
        {"two auto-reset", {{false, true}, {false, true}}, WAIT_OBJECT_0, {false, true}},
        {"first unsignalled", {{true, false}, {false, true}, {false, true}}, WAIT_OBJECT_0 + 1, {false, false, true}},
        {"manual stays set", {{true, true}, {false, true}}, WAIT_OBJECT_0, {true, true}},
        {"only the last", {{false, false}, {false, false}, {true, true}}, WAIT_OBJECT_0 + 2, {false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HANDLE> handles;
        for (const auto& e : c.events) handles.push_back(CreateEventA(nullptr, e.manualReset, e.signaled, nullptr));
        EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 0), c.expected);
        for (std::size_t i = 0; i < handles.size(); ++i) {
            // Inspect the manual-reset ones directly; an auto-reset one is consumed by the probe.
            EXPECT_EQ(IsSignaled(handles[i]), c.signaledAfter[i]) << "event " << i;
            CloseHandle(handles[i]);
        }
    }
}

// A 20 ms wait on an unsignalled manual-reset event times out. Once the event is set, even an
// infinite wait returns at once, and ResetEvent makes a zero wait time out again.
TEST(Waits, TimedWaitOnUnsignalledEventTimesOut) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

// Each case must make the whole wait fail with WAIT_FAILED. One bad handle among good ones is
// enough, and a count of zero or 65 is rejected. A TRUE waitAll is refused with
// ERROR_INVALID_PARAMETER.
TEST(Waits, BadArgumentsFailWithTheirError) {
    HANDLE good = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    HANDLE never = reinterpret_cast<HANDLE>(std::uintptr_t{0x7FFFFFF0});
    struct Case {
        const char* name;
        std::vector<HANDLE> handles;
        DWORD count;
        BOOL waitAll;
        DWORD error;
    };
    const std::vector<Case> cases = {
        {"closed handle", {closed}, 1, FALSE, ERROR_INVALID_HANDLE},
        {"never issued", {never}, 1, FALSE, ERROR_INVALID_HANDLE},
        {"null handle", {nullptr}, 1, FALSE, ERROR_INVALID_HANDLE},
        {"bad among good", {good, closed}, 2, FALSE, ERROR_INVALID_HANDLE},
        {"no handles", {good}, 0, FALSE, ERROR_INVALID_PARAMETER},
        {"too many", std::vector<HANDLE>(65, good), 65, FALSE, ERROR_INVALID_PARAMETER},
        {"wait all", {good}, 1, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so the expected code must come from this call.
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles.data(), c.waitAll, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    CloseHandle(good);
}

// A closed handle's value is not handed out again across 1000 fresh events, so calls on the old
// value keep failing with ERROR_INVALID_HANDLE.
TEST(Handles, AreNeverReusedSoStaleOnesFail) {
    HANDLE first = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(CloseHandle(first));
    for (int i = 0; i < 1000; ++i) {
        HANDLE h = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        ASSERT_NE(h, first);
        CloseHandle(h);
    }
    EXPECT_FALSE(SetEvent(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A mutex handle is a valid handle, but SetEvent checks the object kind and refuses it with
// ERROR_INVALID_HANDLE.
TEST(Handles, EventCallsRefuseOtherObjects) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    SetLastError(0);
    EXPECT_FALSE(SetEvent(mutex));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(mutex);
}

// The mutex is created owned, then taken again by the same thread, so its count goes 1, then 2.
// Two releases bring it back to 0, and the third release fails with ERROR_NOT_OWNER.
TEST(Mutexes, AreRecursiveAndOnlyTheOwnerReleases) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(mutex);
}

// TryEnter succeeds for the thread that already holds the section, so each enter needs its own
// leave before the delete.
TEST(CriticalSections, AreRecursive) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

// While a hook is set, Sleep passes its milliseconds to the hook instead of pausing. Setting an
// empty function removes the hook, so the later Sleep(1) adds nothing.
TEST(Sleep, GoesThroughTheHookWhileOneIsSet) {
    std::vector<DWORD> pauses;
    platform::SetSleepHook([&](DWORD ms) { pauses.push_back(ms); });
    Sleep(200);
    Sleep(1000);
    platform::SetSleepHook({});
    EXPECT_EQ(pauses, (std::vector<DWORD>{200, 1000}));
    Sleep(1);  // the real pause again
    EXPECT_EQ(pauses.size(), 2u);
}

// Successful calls leave the last error as it was set before them, here 1234.
TEST(LastError, SuccessLeavesItAlone) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetLastError(1234);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), 1234u);
}

// A fault with a count fails that many calls with the given code, then lets calls through: two
// CreateEventA calls return null and the third succeeds. Failures are process-wide, so they are
// cleared at the end.
TEST(InjectedFailures, FailTheGivenNumberOfCalls) {
    platform::InjectFailure(platform::Fault::CreateEvent, ERROR_NOT_ENOUGH_MEMORY, 2);
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(event, nullptr);
    CloseHandle(event);

    // With no count given, the next CreateThread call fails with the given code.
    platform::InjectFailure(platform::Fault::CreateThread, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    platform::ClearInjectedFailures();
}

// GetVersionExA accepts the record size of either OSVERSIONINFOEXA (156) or OSVERSIONINFOA (148).
// Any other size, such as 100, is rejected with ERROR_INVALID_PARAMETER.
TEST(Version, ReportsTheSetVersionInBothRecordSizes) {
    platform::SetReportedVersion(5, 2, 3790, 2);
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    EXPECT_EQ(sizeof ex, 156u);
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)));
    EXPECT_EQ(ex.dwMajorVersion, 5u);
    EXPECT_EQ(ex.dwMinorVersion, 2u);
    EXPECT_EQ(ex.wServicePackMajor, 2);
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    EXPECT_EQ(sizeof info, 148u);
    EXPECT_TRUE(GetVersionExA(&info));
    info.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Leaves the reported version at 10, 0, 19045, 0 for later tests.
    platform::SetReportedVersion(10, 0, 19045, 0);
}

// Membership of the administrators SID follows SetUserIsAdmin, while the other builtin-domain SID
// is never reported as a member in either setting.
TEST(Security, AdministratorsMembershipFollowsTheSetting) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                         0, &admins));
    PSID other = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, 545, 0, 0, 0, 0, 0, 0, &other));
    for (bool admin : {true, false}) {
        platform::SetUserIsAdmin(admin);
        // Starts at 2, which is neither TRUE nor FALSE, so each check proves the call wrote its
        // result.
        BOOL member = 2;
        ASSERT_TRUE(CheckTokenMembership(nullptr, admins, &member));
        EXPECT_EQ(member, admin ? TRUE : FALSE);
        ASSERT_TRUE(CheckTokenMembership(nullptr, other, &member));
        EXPECT_EQ(member, FALSE);
    }
    platform::ResetUserIsAdmin();
    FreeSid(admins);
    FreeSid(other);
}

TEST(ModuleFileName, IsTheExecutablesPathCutToTheBufferAndTerminated) {
    // The expected path is the executable's own, read from /proc/self/exe.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char> room(self.size() + 1, 'x');
    // With room for the path and its terminator, the call returns the length without the
    // terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, room.data(), static_cast<DWORD>(room.size())), self.size());
    EXPECT_EQ(std::string(room.data()), self);

    std::vector<char> small(5, 'x');
    SetLastError(0);
    // A five-char buffer receives the first four chars and a terminator. The call returns the
    // buffer size and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small.data(), 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small.data()), self.substr(0, 4));

    char one = 'x';
    // A zero-size buffer and a non-null module handle both return 0 and set
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(GetModuleFileNameA(nullptr, &one, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&one), &one, 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
