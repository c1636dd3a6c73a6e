// Device files and the device namespace.
#include "platform/DeviceFile.h"

#include "platform/Ascii.h"
#include "platform/DeviceNamespace.h"
#include "platform/KernelObjects.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

using namespace platform::detail;

namespace {

// Errors are coded with bit 32 set, so this coding needs a 64-bit Internal; with fewer bits,
// kFailed | error could not be told apart from STATUS_PENDING or from success.
static_assert(sizeof(ULONG_PTR) == 8, "the completion status coding needs a 64-bit OVERLAPPED::Internal");

// OVERLAPPED::Internal coding: STATUS_PENDING, 0 for success, or kFailed | error.
constexpr ULONG_PTR kFailed = ULONG_PTR{1} << 32;

// Success becomes 0 and any error gets bit 32, so no failure ever reads as STATUS_PENDING (0x103).
// For example, error 5 is stored as 0x1'00000005.
ULONG_PTR EncodeStatus(DWORD error) { return error == ERROR_SUCCESS ? 0 : (kFailed | error); }
// The cast to DWORD drops the kFailed bit again (0x1'00000005 gives 5). Only meaningful once the
// status is no longer STATUS_PENDING.
DWORD DecodeStatus(ULONG_PTR status) { return status == 0 ? ERROR_SUCCESS : static_cast<DWORD>(status); }

// This acquire load pairs with the release store in StoreStatus. A thread that sees a finished
// status therefore also sees InternalHigh and the output bytes written before it. The const_cast
// is needed because atomic_ref needs a non-const object.
ULONG_PTR LoadStatus(const OVERLAPPED* overlapped) {
    return std::atomic_ref<ULONG_PTR>(const_cast<OVERLAPPED*>(overlapped)->Internal).load(std::memory_order_acquire);
}
void StoreStatus(OVERLAPPED* overlapped, ULONG_PTR status) {
    std::atomic_ref<ULONG_PTR>(overlapped->Internal).store(status, std::memory_order_release);
}

class FileImpl;

// One registered device. The namespace map owns it; files reach it only through weak pointers.
struct DeviceEntry {
    std::string name;
    std::shared_ptr<platform::Device> device;
    std::mutex mutex;  // guards files and gone
    // Weak, so the entry does not keep closed files alive. Expired pointers are pruned on each
    // later open.
    std::vector<std::weak_ptr<FileImpl>> files;
    // Set by UnregisterDevice under `mutex`. CreateFileA checks it after the driver's Open, so a
    // file whose device was pulled out meanwhile is never handed out.
    bool gone = false;
};

struct Namespace {
    std::mutex mutex;
    // Keys are folded with ascii::Lower, so lookups ignore case. DeviceEntry::name keeps the
    // registered spelling.
    std::map<std::string, std::shared_ptr<DeviceEntry>> devices;  // by lower-case name
};

// Allocated once and never destroyed, so it stays valid even for calls made during static
// destruction.
Namespace& Devices() {
    static auto* ns = new Namespace;
    return *ns;
}

// Ids start at 1 and the atomic increment gives concurrent opens distinct ids.
std::atomic<std::uint64_t> gNextFileId{1};

// One read, write or control call. The request holds its file strongly, and the file's pending
// list holds the request until Finish removes it.
class RequestImpl : public platform::IoRequest {
public:
    // A synchronous request has no caller OVERLAPPED, so it writes into ownOverlapped_. Finish
    // therefore always has a status target. The caller's event handle is captured once, at issue.
    RequestImpl(platform::IoKind kind, DWORD code, std::vector<BYTE> input, void* output, DWORD capacity,
                OVERLAPPED* overlapped, std::shared_ptr<FileImpl> file)
        : kind_(kind), code_(code), input_(std::move(input)), output_(static_cast<BYTE*>(output)),
          capacity_(capacity), overlapped_(overlapped ? overlapped : &ownOverlapped_),
          event_(overlapped ? overlapped->hEvent : nullptr), issuer_(std::this_thread::get_id()),
          file_(std::move(file)) {}

    platform::IoKind Kind() const override { return kind_; }
    DWORD ControlCode() const override { return code_; }
    const std::vector<BYTE>& Input() const override { return input_; }
    DWORD OutputCapacity() const override { return capacity_; }
    platform::FileObjectPtr File() const override;
    bool IsDone() const override {
        std::lock_guard lock(mutex_);
        return done_;
    }

    // Worked case: capacity 4 with 6 bytes of data and success copies 4 bytes, reports 4, and
    // fails with ERROR_MORE_DATA. A failure error is kept as given.
    bool Complete(DWORD error, std::span<const BYTE> data) override {
        if (kind_ == platform::IoKind::Write)
            return CompleteWrite(error, static_cast<DWORD>(std::min<std::size_t>(data.size(), input_.size())));
        const std::size_t copied = std::min<std::size_t>(data.size(), capacity_);
        if (data.size() > capacity_ && error == ERROR_SUCCESS) error = ERROR_MORE_DATA;
        return Finish(error, data.first(copied));
    }
    bool CompleteWrite(DWORD error, DWORD bytesWritten) override {
        // On a read or control request this acts as Complete with no data.
        if (kind_ != platform::IoKind::Write) return Complete(error, {});
        bytes_ = static_cast<DWORD>(std::min<std::size_t>(bytesWritten, input_.size()));
        // bytesSet tells Finish to keep bytes_ instead of taking it from the (empty) data.
        return Finish(error, {}, true);
    }

    // Ends the request without the driver (cancel, close, pull-out).
    bool Abort(DWORD error) { return Finish(error, {}); }

    // Blocks until done (synchronous handles, GetOverlappedResult).
    void WaitDone() {
        std::unique_lock lock(mutex_);
        // The predicate covers a completion that happened before the wait began, and spurious
        // wakeups.
        cv_.wait(lock, [&] { return done_; });
    }
    // Outcome once done.
    DWORD Error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    DWORD Bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    // CancelForThread uses this to pick the calling thread's requests.
    std::thread::id Issuer() const { return issuer_; }
    const OVERLAPPED* Overlapped() const { return overlapped_; }

private:
    bool Finish(DWORD error, std::span<const BYTE> data, bool bytesSet = false);

    const platform::IoKind kind_;
    const DWORD code_;
    const std::vector<BYTE> input_;
    BYTE* const output_;
    const DWORD capacity_;
    // Status target for synchronous requests, which pass no OVERLAPPED.
    OVERLAPPED ownOverlapped_{};
    OVERLAPPED* const overlapped_;
    const HANDLE event_;
    const std::thread::id issuer_;
    // Keeps the file alive until the request is done; Finish signals this file and removes the
    // request from it.
    const std::shared_ptr<FileImpl> file_;

    // Guards done_, error_ and bytes_ and the writes into output_ and the OVERLAPPED.
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    DWORD error_ = ERROR_SUCCESS;
    DWORD bytes_ = 0;
};
using RequestPtr = std::shared_ptr<RequestImpl>;

// The object behind one open handle. Issue resets its signal before each request, and Finish sets
// it on each completion.
class FileImpl : public Signal, public platform::FileObject, public std::enable_shared_from_this<FileImpl> {
public:
    // The name is copied so DeviceName stays valid after the entry is gone.
    FileImpl(const std::shared_ptr<DeviceEntry>& entry, DWORD flags)
        : Signal(true, false), id_(gNextFileId.fetch_add(1)), name_(entry->name), entry_(entry), flags_(flags) {}

    std::uint64_t Id() const override { return id_; }
    const std::string& DeviceName() const override { return name_; }
    DWORD Flags() const override { return flags_; }
    bool IsOpen() const override {
        std::lock_guard lock(mutex_);
        return open_ && goneError_ == ERROR_SUCCESS;
    }
    bool Overlapped() const { return (flags_ & FILE_FLAG_OVERLAPPED) != 0; }
    // The driver, or nullptr once the device is unregistered and gone. Files hold their
    // device weakly, so a driver that keeps its files does not keep itself alive.
    std::shared_ptr<platform::Device> Driver() const {
        auto entry = entry_.lock();
        return entry ? entry->device : nullptr;
    }

    // Adds a new request; ERROR_SUCCESS or the error the request fails with at once.
    DWORD Add(const RequestPtr& request) {
        std::lock_guard lock(mutex_);
        // A closed handle reports ERROR_INVALID_HANDLE even when its device is also gone.
        if (!open_) return ERROR_INVALID_HANDLE;
        if (goneError_ != ERROR_SUCCESS) return goneError_;
        pending_.push_back(request);
        return ERROR_SUCCESS;
    }
    void Remove(const RequestImpl* request) {
        std::lock_guard lock(mutex_);
        // Matched by pointer identity; removing a request that is not listed does nothing.
        std::erase_if(pending_, [request](const RequestPtr& p) { return p.get() == request; });
    }
    RequestPtr FindPending(const OVERLAPPED* overlapped) {
        // Matches the caller's OVERLAPPED pointer. Synchronous requests use their own OVERLAPPED,
        // so they never match.
        std::lock_guard lock(mutex_);
        for (const auto& p : pending_)
            if (p->Overlapped() == overlapped) return p;
        return nullptr;
    }

    // Aborts the calling thread's pending requests and tells the driver.
    void CancelForThread() {
        // The driver is looked up before any lock is taken. Aborting happens after mutex_ is
        // released, because Abort reaches Finish, whose Remove locks mutex_ again.
        auto driver = Driver();
        const auto self = std::this_thread::get_id();
        std::vector<RequestPtr> mine;
        {
            std::lock_guard lock(mutex_);
            for (const auto& p : pending_)
                if (p->Issuer() == self) mine.push_back(p);
        }
        AbortAndTell(mine, ERROR_OPERATION_ABORTED, driver);
    }

    // open_ is cleared first so concurrent Adds fail at once. A gone device gets neither Cancelled
    // nor Closed. Closed comes only after every pending request is aborted.
    void OnClose() override {
        std::vector<RequestPtr> all;
        bool present;
        {
            std::lock_guard lock(mutex_);
            open_ = false;
            all = pending_;
            present = goneError_ == ERROR_SUCCESS;
        }
        auto driver = present ? Driver() : nullptr;
        AbortAndTell(all, ERROR_OPERATION_ABORTED, driver);
        if (driver) driver->Closed(shared_from_this());
    }

    // The device was unregistered: fail everything now and later with `error`.
    void DeviceGone(DWORD error) {
        std::vector<RequestPtr> all;
        {
            std::lock_guard lock(mutex_);
            goneError_ = error;
            all = pending_;
        }
        // No driver is passed, since the platform makes no new call into an unregistered device.
        AbortAndTell(all, error, nullptr);
    }

private:
    // Aborts the requests, telling `driver` (when given) of each one this call aborted.
    static void AbortAndTell(const std::vector<RequestPtr>& requests, DWORD error,
                             const std::shared_ptr<platform::Device>& driver) {
        // Abort returns true only for the call that finished the request. A request the driver
        // already completed is therefore never reported as Cancelled.
        for (const auto& request : requests)
            if (request->Abort(error) && driver) driver->Cancelled(request);
    }

    const std::uint64_t id_;
    const std::string name_;
    const std::weak_ptr<DeviceEntry> entry_;
    const DWORD flags_;
    mutable std::mutex mutex_;
    bool open_ = true;
    DWORD goneError_ = ERROR_SUCCESS;
    std::vector<RequestPtr> pending_;
};

platform::FileObjectPtr RequestImpl::File() const { return file_; }

// The first call wins through done_; later completions or aborts return false and touch neither
// the buffer nor the OVERLAPPED.
bool RequestImpl::Finish(DWORD error, std::span<const BYTE> data, bool bytesSet) {
    {
        std::lock_guard lock(mutex_);
        if (done_) return false;
        if (!data.empty()) std::memcpy(output_, data.data(), data.size());
        if (!bytesSet) bytes_ = static_cast<DWORD>(data.size());
        error_ = error;
        // InternalHigh is written before the release store of the status, so a reader that sees
        // completion also sees the byte count.
        overlapped_->InternalHigh = bytes_;
        StoreStatus(overlapped_, EncodeStatus(error));
        done_ = true;
        // Signal while still holding the request, so that nothing reaches the caller's
        // event after the caller may have seen the outcome and closed it.
        if (event_ != nullptr)
            if (auto event = FindHandleAs<Event>(event_)) event->Set();
        // Waiters on the file handle cover an OVERLAPPED without an event.
        file_->Set();
        cv_.notify_all();
    }
    // Removal comes after the request's lock is released. Until this point the pending list keeps
    // the request reachable for FindPending.
    file_->Remove(this);
    return true;
}

// Sets ERROR_INVALID_HANDLE whenever the handle does not resolve to a FileImpl.
std::shared_ptr<FileImpl> FindFile(HANDLE handle) {
    auto file = FindHandleAs<FileImpl>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Runs one operation: hands it to the driver and reports it the Win32 way.
BOOL Issue(const std::shared_ptr<FileImpl>& file, platform::IoKind kind, DWORD code, std::vector<BYTE> input,
           void* output, DWORD capacity, LPDWORD transferred, LPOVERLAPPED overlapped) {
    const bool asynchronous = file->Overlapped();
    if (asynchronous && overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!asynchronous && transferred == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Zeroed first, so every failure path reports 0 bytes.
    if (transferred != nullptr) *transferred = 0;
    // A synchronous handle ignores any OVERLAPPED the caller passes.
    OVERLAPPED* tracked = asynchronous ? overlapped : nullptr;
    if (tracked != nullptr) {
        // Reset before submitting, so an event left set by an earlier operation does not look like
        // this one's completion.
        if (tracked->hEvent != nullptr)
            if (auto event = FindHandleAs<Event>(tracked->hEvent)) event->Reset();
        tracked->InternalHigh = 0;
        // Marked pending before the driver sees the request. A completion made inside Submit then
        // overwrites it, never the reverse.
        StoreStatus(tracked, STATUS_PENDING);
    }
    file->Reset();
    auto request = std::make_shared<RequestImpl>(kind, code, std::move(input), output, capacity, tracked, file);
    if (const DWORD error = file->Add(request); error != ERROR_SUCCESS) {
        // A refused request still stores its outcome, so GetOverlappedResult does not find it
        // pending.
        if (tracked != nullptr) StoreStatus(tracked, EncodeStatus(error));
        SetLastError(error);
        return FALSE;
    }
    // A concurrent close or unregister may already have aborted the request after Add; it is then
    // never submitted.
    if (!request->IsDone()) {
        if (auto driver = file->Driver())
            driver->Submit(request);
        else
            request->Abort(ERROR_DEVICE_NOT_CONNECTED);
    }
    // An overlapped request the driver completed inside Submit falls through and is reported at
    // once as TRUE or its error.
    if (!asynchronous) {
        request->WaitDone();
    } else if (!request->IsDone()) {
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    if (transferred != nullptr) *transferred = request->Bytes();
    if (const DWORD error = request->Error(); error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// A size of 0 gives an empty vector.
std::vector<BYTE> Copy(LPCVOID data, DWORD size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
}

}  // namespace

// Any stored outcome counts as completed, failures included.
bool HasOverlappedIoCompleted(const OVERLAPPED* overlapped) { return LoadStatus(overlapped) != STATUS_PENDING; }

// Only the name and flagsAndAttributes are used; access, sharing, disposition and template are
// ignored.
HANDLE CreateFileA(LPCSTR fileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD flagsAndAttributes, HANDLE) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Four characters; sizeof counts the terminating NUL, hence the - 1. For example, "\\.\COM3"
    // is looked up as "com3".
    constexpr char kPrefix[] = "\\\\.\\";
    const std::string path(fileName);
    std::shared_ptr<DeviceEntry> entry;
    if (path.rfind(kPrefix, 0) == 0) {
        auto& ns = Devices();
        std::lock_guard lock(ns.mutex);
        auto it = ns.devices.find(platform::ascii::Lower(path.substr(sizeof kPrefix - 1)));
        if (it != ns.devices.end()) entry = it->second;
    }
    if (!entry) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<FileImpl>(entry, flagsAndAttributes);
    // Open runs without the namespace lock; the local entry pointer keeps the device alive. On
    // refusal the file is dropped and no handle is made.
    if (const DWORD error = entry->device->Open(file); error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    {
        std::lock_guard lock(entry->mutex);
        if (entry->gone) {  // pulled out while it was being opened
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        std::erase_if(entry->files, [](const std::weak_ptr<FileImpl>& w) { return w.expired(); });
        entry->files.push_back(file);
    }
    return AddHandle(file);
}

namespace {
// The file of a read or write whose buffer is usable; nullptr with the last error set.
std::shared_ptr<FileImpl> FindFileFor(HANDLE handle, LPCVOID buffer, DWORD size) {
    auto file = FindFile(handle);
    // A null buffer is accepted when the size is 0.
    if (file && buffer == nullptr && size != 0) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    return file;
}
}  // namespace

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    auto file = FindFileFor(handle, buffer, bytesToRead);
    if (!file) return FALSE;
    return Issue(file, platform::IoKind::Read, 0, {}, buffer, bytesToRead, bytesRead, overlapped);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    auto file = FindFileFor(handle, buffer, bytesToWrite);
    if (!file) return FALSE;
    // The caller's bytes are copied at issue, so the platform never reads the caller's buffer
    // later.
    return Issue(file, platform::IoKind::Write, 0, Copy(buffer, bytesToWrite), nullptr, 0, bytesWritten, overlapped);
}

BOOL DeviceIoControl(HANDLE handle, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
    auto file = FindFile(handle);
    if (!file) return FALSE;
    // Unlike ReadFile and WriteFile, a null buffer with a nonzero size fails here with
    // ERROR_INVALID_PARAMETER.
    if ((inBuffer == nullptr && inBufferSize != 0) || (outBuffer == nullptr && outBufferSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Issue(file, platform::IoKind::Control, ioControlCode, Copy(inBuffer, inBufferSize), outBuffer,
                 outBufferSize, bytesReturned, overlapped);
}

BOOL GetOverlappedResult(HANDLE handle, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait) {
    auto file = FindFile(handle);
    if (!file) return FALSE;
    if (overlapped == nullptr || bytesTransferred == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Waiting uses the request's own condition variable, not the OVERLAPPED's event.
    if (LoadStatus(overlapped) == STATUS_PENDING) {
        if (!wait) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // The request leaves the pending list only after it stored its outcome, so a
        // request not found here has completed.
        if (auto request = file->FindPending(overlapped)) request->WaitDone();
        if (LoadStatus(overlapped) == STATUS_PENDING) {  // never issued on this file
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    const DWORD error = DecodeStatus(LoadStatus(overlapped));
    *bytesTransferred = static_cast<DWORD>(overlapped->InternalHigh);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CancelIo(HANDLE handle) {
    auto file = FindFile(handle);
    if (!file) return FALSE;
    // When an injected CancelIo failure is taken, the call returns FALSE without cancelling
    // anything.
    if (platform::TakeInjectedFailure(platform::Fault::CancelIo)) return FALSE;
    file->CancelForThread();
    return TRUE;
}

namespace platform {

bool RegisterDevice(const std::string& name, std::shared_ptr<Device> device) {
    // The length limit counts bytes.
    if (name.empty() || name.size() > 255 || !device) return false;
    auto entry = std::make_shared<DeviceEntry>();
    entry->name = name;
    entry->device = std::move(device);
    auto& ns = Devices();
    std::lock_guard lock(ns.mutex);
    // emplace fails on an existing lower-case key, so "Foo" and "FOO" cannot both be registered.
    return ns.devices.emplace(platform::ascii::Lower(name), std::move(entry)).second;
}

bool UnregisterDevice(const std::string& name, DWORD error) {
    std::shared_ptr<DeviceEntry> entry;
    {
        auto& ns = Devices();
        std::lock_guard lock(ns.mutex);
        auto it = ns.devices.find(platform::ascii::Lower(name));
        // Erased under the namespace lock first, so no new open can find the device.
        if (it == ns.devices.end()) return false;
        entry = std::move(it->second);
        ns.devices.erase(it);
    }
    std::vector<std::shared_ptr<FileImpl>> files;
    {
        std::lock_guard lock(entry->mutex);
        // Setting gone under the entry lock makes a CreateFileA between its Open and its
        // registration refuse the file. Files already listed are failed outside every lock.
        entry->gone = true;
        for (auto& w : entry->files)
            if (auto f = w.lock()) files.push_back(std::move(f));
        entry->files.clear();
    }
    for (auto& file : files) file->DeviceGone(error);
    return true;
}

bool IsDeviceRegistered(const std::string& name) {
    auto& ns = Devices();
    std::lock_guard lock(ns.mutex);
    // The name is folded like every key, so any spelling of a registered name matches.
    return ns.devices.count(platform::ascii::Lower(name)) != 0;
}

}  // namespace platform
