// Kernel objects: events, threads, mutexes, critical sections, waits, the per-thread
// last-error code and Sleep, shaped like their Win32 namesakes.
//
// Handle values are small integers cast to HANDLE; a value is never handed out twice
// in the life of the process, so a stale handle fails with ERROR_INVALID_HANDLE
// instead of reaching another object. Every call that fails sets the calling thread's
// last error; calls that succeed leave it alone.
#pragma once

#include "platform/Types.h"

#include <functional>

// ---- last error -------------------------------------------------------------------
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- handles ----------------------------------------------------------------------
// Closes any kernel handle: event, mutex, thread, device file. Closing a device file
// completes its pending operations as aborted (ERROR_OPERATION_ABORTED) first.
BOOL CloseHandle(HANDLE handle);

// ---- events -----------------------------------------------------------------------
// Returns nullptr on failure (the name must be null: named objects are not offered).
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// ---- mutexes (recursive; waitable) ------------------------------------------------
// A mutex whose owner thread ends without releasing it is abandoned: the next wait
// takes it and returns WAIT_ABANDONED_0 + index.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);  // ERROR_NOT_OWNER when the caller does not hold it

// ---- waits ------------------------------------------------------------------------
// Events, mutexes, threads (signalled once ended) and device files are waitable.
// WaitForMultipleObjects waits for any one object (waitAll must be FALSE): the lowest
// signalled index wins and only that object is consumed (an auto-reset event is reset,
// a mutex taken). Returns WAIT_OBJECT_0 + index, WAIT_ABANDONED_0 + index, WAIT_TIMEOUT,
// or WAIT_FAILED with the last error set (ERROR_INVALID_HANDLE for a bad handle,
// ERROR_INVALID_PARAMETER for a bad count or waitAll).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// ---- threads ----------------------------------------------------------------------
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
inline constexpr DWORD STILL_ACTIVE = 259;

// Starts a thread running start(parameter). The returned handle becomes signalled when
// the thread ends; closing it does not stop the thread. creationFlags must be 0.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);  // STILL_ACTIVE while it runs
DWORD GetCurrentThreadId();

// ---- critical sections (recursive) --------------------------------------------------
struct CRITICAL_SECTION {
    void* impl;  // owned by InitializeCriticalSection / DeleteCriticalSection
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);

// ---- time ---------------------------------------------------------------------------
// Sleeps through the hook when one is set (see platform::SetSleepHook).
void Sleep(DWORD milliseconds);
// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();

// ---- modules -----------------------------------------------------------------------
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
inline constexpr DWORD MAX_PATH = 260;

// The full path of the running executable (`module` must be null: the program has no
// other modules). Copies at most size - 1 characters and the terminating zero; returns
// the characters copied without the zero. A path that does not fit is cut and
// terminated, and the call returns `size` with ERROR_INSUFFICIENT_BUFFER. 0 on failure
// (ERROR_INVALID_PARAMETER for a module handle or an empty buffer).
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// ---- version and security ------------------------------------------------------------
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;  // 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;  // 156
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// Takes an OSVERSIONINFOA or OSVERSIONINFOEXA, told apart by dwOSVersionInfoSize (148 or
// 156; any other size fails with ERROR_INVALID_PARAMETER). Reports the version set by
// platform::SetReportedVersion (10.0, build 19045, no service pack, by default: a version
// the program treats as ordinary).
BOOL GetVersionExA(OSVERSIONINFOA* info);

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;
using PSID = void*;
inline constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 32;
inline constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 544;
#define SECURITY_NT_AUTHORITY {0, 0, 0, 0, 0, 5}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6,
                              DWORD sub7, PSID* sid);
PSID FreeSid(PSID sid);  // returns nullptr
// tokenHandle must be null (the calling process). The built-in Administrators group
// (NT authority, 32, 544) counts as held when the process runs as root, unless
// platform::SetUserIsAdmin says otherwise.
BOOL CheckTokenMembership(HANDLE tokenHandle, PSID sid, BOOL* isMember);

namespace platform {

// Replaces Sleep's real pause: the hook receives the milliseconds asked for and is the
// whole of Sleep while set. Pass an empty function to restore the real pause. Returns
// the hook it replaced. Process-wide.
using SleepHook = std::function<void(DWORD milliseconds)>;
SleepHook SetSleepHook(SleepHook hook);

// Calls that tests can make fail: the next `count` calls of the kind fail with `error`
// (on whatever thread makes them). ClearInjectedFailures() forgets all of them.
enum class Fault {
    CreateEvent,            // CreateEventA returns nullptr
    CreateThread,           // CreateThread returns nullptr
    CreateMutex,            // CreateMutexA returns nullptr
    CancelIo,               // CancelIo returns FALSE without cancelling
    RegNotifyChangeKeyValue,
    SetupDiGetClassDevs,    // SetupDiGetClassDevsA returns INVALID_HANDLE_VALUE
};
void InjectFailure(Fault call, DWORD error, int count = 1);
void ClearInjectedFailures();
// True (and the error set as last error) when an injected failure of this kind is due.
bool TakeInjectedFailure(Fault call);

// What GetVersionExA reports.
void SetReportedVersion(DWORD major, DWORD minor, DWORD build, WORD servicePackMajor);
// Overrides the Administrators-membership answer; reset with ResetUserIsAdmin.
void SetUserIsAdmin(bool isAdmin);
void ResetUserIsAdmin();

}  // namespace platform
