/*
 * Emulates a set of Win32 kernel calls on top of standard C++ threads and POSIX. Handle values map
 * to shared kernel objects in one table with its own lock; waits resolve handles first, then check
 * and block under the single process-wide WaitMutex, which guards every object's wait state
 * (waiter lists, mutex owner and count, abandonment). Mutexes are recursive, are tracked per
 * thread, and are abandoned when their owner ends. Thread handles signal when the start routine
 * returns. The last error is per thread. Sleep hooks, injected failures, the reported version and
 * an admin override all live in one Settings record, each access under its mutex.
 */
#include "platform/Kernel.h"

#include "platform/KernelObjects.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace platform::detail {

// Process-wide state is created once and never destroyed, so that threads still
// running while the process exits never meet a destroyed mutex.
std::mutex& WaitMutex() {
    // Leaked on purpose; the pointer is built once, on the first call, under the thread-safe
    // static initialisation the language guarantees.
    static auto* mutex = new std::mutex;
    return *mutex;
}

namespace {

// Maps integer handle values to the objects behind them. Its mutex is separate from WaitMutex, so
// lookups never need the wait lock.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, KernelObjectPtr> objects;
};

HandleTable& Handles() {
    static auto* table = new HandleTable;
    return *table;
}

// Handle values start at 0x1000 and step by 4, so no value is 0 and none repeats until the counter
// wraps.
std::atomic<std::uintptr_t> gNextHandle{0x1000};

}  // namespace

// The device store's HDEVINFO values come from this counter too, so they never equal a kernel
// handle value, and CloseHandle on one of them fails with ERROR_INVALID_HANDLE.
std::uintptr_t NewHandleValue() { return gNextHandle.fetch_add(4); }

HANDLE AddHandle(KernelObjectPtr object) {
    const std::uintptr_t value = NewHandleValue();
    auto& table = Handles();
    std::lock_guard lock(table.mutex);
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

// Returns a shared pointer, so the object stays alive for the caller even if another thread closes
// the handle meanwhile.
KernelObjectPtr FindHandle(HANDLE handle) {
    auto& table = Handles();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

// Moves the object out before erasing, so the caller receives the table's reference and the object
// is not destroyed inside the lock.
KernelObjectPtr RemoveHandle(HANDLE handle) {
    auto& table = Handles();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end()) return nullptr;
    KernelObjectPtr object = std::move(it->second);
    table.objects.erase(it);
    return object;
}

// Waits until the first of `objects` can be acquired by this thread, checking them in index order
// so that the lowest signalled index wins. The deadline is computed once, so each pass after a
// wake waits only for the time that remains.
DWORD WaitForObjects(const std::vector<KernelObjectPtr>& objects, DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto self = std::this_thread::get_id();
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Lives on this stack frame; its address goes into each object's waiters_ and must come out
    // again before any return.
    Waiter waiter;
    bool registered = false;
    bool timedOut = false;
    // Checking, acquiring and registering all happen under WaitMutex, so no signal can arrive
    // between a failed check and the wait that follows it.
    std::unique_lock lock(WaitMutex());
    // Removes the waiter from every object on every exit path; it does nothing if the loop never
    // registered it.
    auto unregister = [&] {
        if (!registered) return;
        for (const auto& object : objects) std::erase(object->waiters_, &waiter);
    };
    for (;;) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsSignaledFor(self)) {
                // Acquire reports whether the object was abandoned. Example: index 2, abandoned,
                // gives WAIT_ABANDONED_0 + 2; otherwise WAIT_OBJECT_0 + 2.
                const bool abandoned = objects[i]->Acquire(self);
                unregister();
                return static_cast<DWORD>(i) + (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0);
            }
        }
        // A timeout of 0 checks the objects once and never blocks. After a timed-out wait the loop
        // checks one last time before it returns WAIT_TIMEOUT.
        if (milliseconds == 0 || timedOut) {
            unregister();
            return WAIT_TIMEOUT;
        }
        // Registers only when it must block, so a wait that is satisfied at once never touches
        // waiters_.
        if (!registered) {
            for (const auto& object : objects) object->waiters_.push_back(&waiter);
            registered = true;
        }
        // Any wake, spurious ones included, just goes round the loop again and rechecks every
        // object.
        if (milliseconds == INFINITE)
            waiter.cv.wait(lock);
        else if (waiter.cv.wait_until(lock, deadline) == std::cv_status::timeout)
            timedOut = true;
    }
}

}  // namespace platform::detail

using namespace platform::detail;

namespace {

// Per thread, so one thread's failures never overwrite another's error.
thread_local DWORD tLastError = ERROR_SUCCESS;

// ---- mutexes ----------------------------------------------------------------------

class MutexObject;

// The mutexes the current thread holds, abandoned when the thread ends.
struct OwnedMutexes {
    // Weak pointers: the list never keeps a mutex alive after its last handle and waits are gone.
    std::vector<std::weak_ptr<MutexObject>> held;
    ~OwnedMutexes();
    void AbandonAll();
};
// Its destructor runs when the thread ends and abandons whatever mutexes the thread still holds.
thread_local OwnedMutexes tOwned;

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
public:
    bool IsWaitable() const override { return true; }
    // The owner counts as signalled, which lets the owning thread acquire the mutex again
    // recursively.
    bool IsSignaledFor(std::thread::id thread) const override { return count_ == 0 || owner_ == thread; }
    // Called under WaitMutex. Only the first acquisition records the owner and adds the mutex to
    // the calling thread's list. The abandoned flag is reported once and then cleared, so only the
    // first thread to acquire after an abandonment sees it.
    bool Acquire(std::thread::id thread) override {
        if (count_++ == 0) {
            owner_ = thread;
            tOwned.held.push_back(weak_from_this());
        }
        const bool abandoned = abandoned_;
        abandoned_ = false;
        return abandoned;
    }
    // WaitMutex() held.
    bool Release(std::thread::id thread) {
        // A thread that does not own the mutex cannot release it; ReleaseMutex turns the false
        // result into ERROR_NOT_OWNER.
        if (count_ == 0 || owner_ != thread) return false;
        // Each Acquire needs its own Release; the mutex frees only when the count reaches 0.
        // Example: acquired twice, the first Release leaves count 1 and the owner unchanged.
        if (--count_ == 0) {
            owner_ = {};
            auto& held = tOwned.held;
            // Runs on the owner's thread, so this prunes the owner's own tOwned list. It drops
            // this mutex and any expired entries.
            held.erase(std::remove_if(held.begin(), held.end(),
                                      [this](const std::weak_ptr<MutexObject>& w) {
                                          auto p = w.lock();
                                          return !p || p.get() == this;
                                      }),
                       held.end());
            NotifyWaiters();
        }
        return true;
    }
    // WaitMutex() held.
    void Abandon(std::thread::id thread) {
        // Clears every recursive count at once, so the next thread to acquire the mutex gets it
        // free, with abandoned reported.
        if (count_ == 0 || owner_ != thread) return;
        count_ = 0;
        owner_ = {};
        abandoned_ = true;
        NotifyWaiters();
    }

private:
    std::thread::id owner_;
    unsigned count_ = 0;
    bool abandoned_ = false;
};

// Takes WaitMutex itself, so it must not be called with WaitMutex already held.
void OwnedMutexes::AbandonAll() {
    if (held.empty()) return;
    std::lock_guard lock(WaitMutex());
    const auto self = std::this_thread::get_id();
    for (auto& w : held)
        if (auto m = w.lock()) m->Abandon(self);
    held.clear();
}

// For threads that end without calling AbandonAll first. On threads from CreateThread the list is
// already empty by this point.
OwnedMutexes::~OwnedMutexes() { AbandonAll(); }

// ---- threads ----------------------------------------------------------------------

class ThreadObject : public Signal {
public:
    // Set only after the start routine returns, so a wait on the thread handle completes when the
    // thread has finished.
    ThreadObject() : Signal(true, false) {}
    // STILL_ACTIVE until the thread stores its real code.
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

// Shared by CreateThread and by the lazy ids in GetCurrentThreadId, so no two threads get the same
// id.
std::atomic<DWORD> gNextThreadId{1};
thread_local DWORD tThreadId = 0;

// ---- sleep, faults, version, admin ------------------------------------------------

struct Settings {
    std::mutex mutex;
    platform::SleepHook sleepHook;
    // One (remaining count, error) pair for each Fault, indexed by the enumerator's value.
    std::array<std::pair<int, DWORD>, 6> faults{};
    // An ordinary desktop version: nothing in the program treats it specially.
    DWORD major = 10, minor = 0, build = 19045;
    WORD servicePack = 0;
    // -1 means decide from the effective user id; 0 or 1 forces the answer.
    int adminOverride = -1;
};

Settings& GetSettings() {
    static auto* settings = new Settings;
    return *settings;
}

// Only the first `count` entries of `sub` are meaningful.
struct SidObject {
    SID_IDENTIFIER_AUTHORITY authority;
    BYTE count;
    DWORD sub[8];
};

// Unlike the device store's Fail, this only sets the error; callers return their own failure
// value.
void Fail(DWORD error) { tLastError = error; }

}  // namespace

// ---- last error -------------------------------------------------------------------

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

// ---- handles ----------------------------------------------------------------------

BOOL CloseHandle(HANDLE handle) {
    // Unknown handles, and handles closed twice, fail with ERROR_INVALID_HANDLE.
    KernelObjectPtr object = RemoveHandle(handle);
    if (!object) {
        Fail(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Runs after the handle is gone from the table. The object itself lives on while any wait or
    // thread still holds it.
    object->OnClose();
    return TRUE;
}

// ---- events -----------------------------------------------------------------------

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    // An injected failure returns null; TakeInjectedFailure has already set the last error.
    if (platform::TakeInjectedFailure(platform::Fault::CreateEvent)) return nullptr;
    // Named objects are not supported at all.
    if (name != nullptr) {
        Fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return AddHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

namespace {
std::shared_ptr<Event> FindEvent(HANDLE handle) {
    auto event = FindHandleAs<Event>(handle);
    // FindHandleAs fails for a handle of another kind too, such as a mutex passed to SetEvent, and
    // that also reports ERROR_INVALID_HANDLE.
    if (!event) Fail(ERROR_INVALID_HANDLE);
    return event;
}
}  // namespace

BOOL SetEvent(HANDLE event) {
    auto signal = FindEvent(event);
    if (!signal) return FALSE;
    signal->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto signal = FindEvent(event);
    if (!signal) return FALSE;
    signal->Reset();
    return TRUE;
}

// ---- mutexes ----------------------------------------------------------------------

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    if (platform::TakeInjectedFailure(platform::Fault::CreateMutex)) return nullptr;
    if (name != nullptr) {
        Fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>();
    // The creating thread owns the mutex at once, and it is recorded in that thread's list so it
    // is abandoned if the thread ends still holding it.
    if (initialOwner) {
        std::lock_guard lock(WaitMutex());
        mutex->Acquire(std::this_thread::get_id());
    }
    return AddHandle(mutex);
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = FindHandleAs<MutexObject>(handle);
    if (!mutex) {
        Fail(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Ownership checks and changes need WaitMutex, the same lock waits use.
    std::lock_guard lock(WaitMutex());
    if (!mutex->Release(std::this_thread::get_id())) {
        Fail(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

// ---- waits ------------------------------------------------------------------------

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // Shares all of the multiple-object wait's checks and return values; index 0 is the only
    // possible one.
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    // Waiting for all objects (waitAll) is not supported and is rejected like any other bad
    // argument.
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr || waitAll) {
        Fail(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<KernelObjectPtr> objects;
    objects.reserve(count);
    // Every handle must be valid and waitable before any wait begins; one bad handle fails the
    // whole call and nothing is acquired.
    for (DWORD i = 0; i < count; ++i) {
        auto object = FindHandle(handles[i]);
        if (!object || !object->IsWaitable()) {
            Fail(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return WaitForObjects(objects, milliseconds);
}

// ---- threads ----------------------------------------------------------------------

DWORD GetCurrentThreadId() {
    // Threads not started by CreateThread get an id the first time they ask for one.
    if (tThreadId == 0) tThreadId = gNextThreadId.fetch_add(1);
    return tThreadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    if (platform::TakeInjectedFailure(platform::Fault::CreateThread)) return nullptr;
    // Only immediate start is supported; any creation flag is rejected.
    if (start == nullptr || creationFlags != 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    // Taken before the thread starts and set inside it, so GetCurrentThreadId in the new thread
    // matches *threadId.
    const DWORD id = gNextThreadId.fetch_add(1);
    try {
        // The lambda holds the object, so the exit code and signal outlive a CloseHandle on the
        // thread handle.
        std::thread([object, start, parameter, id] {
            tThreadId = id;
            const DWORD code = start(parameter);
            // Abandons held mutexes before setting the exit code and signal, so a thread woken by
            // this handle already finds those mutexes abandoned and reads the final exit code.
            tOwned.AbandonAll();
            object->exitCode.store(code);
            object->Set();
        }).detach();
    } catch (const std::system_error&) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) *threadId = id;
    return AddHandle(object);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = FindHandleAs<ThreadObject>(thread);
    if (!object || exitCode == nullptr) {
        // A bad handle is reported before a null output pointer.
        Fail(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->exitCode.load();
    return TRUE;
}

// ---- critical sections ------------------------------------------------------------

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    // Sets impl to null so the section must be initialised again before any further use.
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

// A recursive mutex, so the owning thread can enter the section again; each entry needs its own
// leave.
void EnterCriticalSection(LPCRITICAL_SECTION section) { static_cast<std::recursive_mutex*>(section->impl)->lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

// ---- time ---------------------------------------------------------------------------

void Sleep(DWORD milliseconds) {
    // The hook is copied out and run without the settings lock, so it may itself change settings.
    platform::SleepHook hook;
    {
        auto& settings = GetSettings();
        std::lock_guard lock(settings.mutex);
        hook = settings.sleepHook;
    }
    // With a hook set, Sleep only calls it and never blocks; a hook can use this to pass time
    // without waiting.
    if (hook) {
        hook(milliseconds);
        return;
    }
    if (milliseconds == INFINITE) {
        // Sleeping forever: wait on nothing that can ever be signalled.
        auto never = std::make_shared<Signal>(true, false);
        // The signal exists only here and is in no handle table, so nothing can ever set it and
        // the wait never returns.
        WaitForObjects({never}, INFINITE);
        return;
    }
    // Sleep(0) gives up the rest of the time slice instead of sleeping.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    // steady_clock's epoch is unspecified, so only differences between results mean anything; the
    // cast to DWORD wraps the count.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// ---- modules -----------------------------------------------------------------------

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    // Only the current program (module null) is supported.
    if (module != nullptr || fileName == nullptr || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::array<char, 4096> path{};
    // readlink does not add a terminating zero; the length it returns is used instead.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // A result that fills the whole 4096-byte buffer may have been cut short, so it counts as a
    // failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(length);
    // Room is left for the zero. Example: a 20-character path and size 10 copy 9 characters, then
    // return 10 with ERROR_INSUFFICIENT_BUFFER.
    const std::size_t copied = std::min<std::size_t>(n, size - 1);
    std::copy_n(path.data(), copied, fileName);
    fileName[copied] = '\0';
    if (copied < n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

// ---- version and security ------------------------------------------------------------

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    // Both the plain and the extended structure sizes are accepted; the size field decides which
    // fields are written.
    if (info == nullptr ||
        (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA))) {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    info->dwMajorVersion = settings.major;
    info->dwMinorVersion = settings.minor;
    info->dwBuildNumber = settings.build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Empty unless a service pack is set; then, for example, "Service Pack 2".
    std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), '\0');
    if (settings.servicePack != 0)
        std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "Service Pack %u",
                      static_cast<unsigned>(settings.servicePack));
    // Only the extended structure has these fields; writing them for the plain size would go past
    // the caller's structure.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
        auto* ex = reinterpret_cast<OSVERSIONINFOEXA*>(info);
        ex->wServicePackMajor = settings.servicePack;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0x100;  // single user
        ex->wProductType = 1;    // workstation
        ex->wReserved = 0;
    }
    return TRUE;
}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid) {
    // At most 8 sub-authorities, the size of SidObject's array; unused ones are stored but never
    // read.
    if (authority == nullptr || sid == nullptr || subAuthorityCount == 0 || subAuthorityCount > 8) {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* object = new SidObject{*authority, subAuthorityCount, {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7}};
    *sid = object;
    return TRUE;
}

PSID FreeSid(PSID sid) {
    // Pairs with AllocateAndInitializeSid; it always returns null.
    delete static_cast<SidObject*>(sid);
    return nullptr;
}

BOOL CheckTokenMembership(HANDLE tokenHandle, PSID sid, BOOL* isMember) {
    // Only a null token, which means the calling thread's own, is accepted.
    if (tokenHandle != nullptr || sid == nullptr || isMember == nullptr) {
        Fail(tokenHandle != nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* s = static_cast<const SidObject*>(sid);
    const SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    // Only the builtin Administrators group can match: NT authority, exactly two sub-authorities,
    // builtin domain then the admins alias. Any other SID reports not a member.
    const bool isAdminsGroup = std::equal(std::begin(s->authority.Value), std::end(s->authority.Value),
                                          std::begin(nt.Value)) &&
                               s->count == 2 && s->sub[0] == SECURITY_BUILTIN_DOMAIN_RID &&
                               s->sub[1] == DOMAIN_ALIAS_RID_ADMINS;
    // Running as root counts as admin unless SetUserIsAdmin has forced the answer.
    bool admin = ::geteuid() == 0;
    {
        auto& settings = GetSettings();
        std::lock_guard lock(settings.mutex);
        if (settings.adminOverride >= 0) admin = settings.adminOverride != 0;
    }
    *isMember = (isAdminsGroup && admin) ? TRUE : FALSE;
    return TRUE;
}

namespace platform {

// Returns the previous hook, so a caller can put it back later.
SleepHook SetSleepHook(SleepHook hook) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    SleepHook previous = std::move(settings.sleepHook);
    settings.sleepHook = std::move(hook);
    return previous;
}

// The next `count` calls of `call` fail with `error`. Example: count 2 fails two calls, and the
// third succeeds. A count of 0 or less disarms the fault.
void InjectFailure(Fault call, DWORD error, int count) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    // The array has 6 entries and `call` indexes it with no bounds check.
    settings.faults[static_cast<std::size_t>(call)] = {count, error};
}

void ClearInjectedFailures() {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.faults.fill({0, 0});
}

// Called at the start of each faultable function. It spends one of the armed failures and sets
// this thread's last error, so the caller only has to return its own failure value.
bool TakeInjectedFailure(Fault call) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    auto& [count, error] = settings.faults[static_cast<std::size_t>(call)];
    if (count <= 0) return false;
    --count;
    tLastError = error;
    return true;
}

// The values are what GetVersionExA reports from then on; a servicePackMajor of 0 leaves
// szCSDVersion empty.
void SetReportedVersion(DWORD major, DWORD minor, DWORD build, WORD servicePackMajor) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.major = major;
    settings.minor = minor;
    settings.build = build;
    settings.servicePack = servicePackMajor;
}

void SetUserIsAdmin(bool isAdmin) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.adminOverride = isAdmin ? 1 : 0;
}

void ResetUserIsAdmin() {
    // Goes back to deciding from the effective user id.
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.adminOverride = -1;
}

}  // namespace platform
