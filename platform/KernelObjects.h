// Internal to the platform layer: kernel objects, the handle table and the shared wait
// machinery. Not for use outside platform/.
#pragma once

#include "platform/Types.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

// A thread blocked in a wait; registered with every object it waits on.
struct Waiter {
    std::condition_variable cv;
};

// Guards the signal state of every waitable object and their waiter lists.
std::mutex& WaitMutex();

class KernelObject {
public:
    virtual ~KernelObject() = default;
    virtual bool IsWaitable() const { return false; }
    // The calls below are made with WaitMutex() held.
    virtual bool IsSignaledFor(std::thread::id thread) const {
        (void)thread;
        return false;
    }
    // Consumes the signal for the waiter that was granted it; returns true when the
    // object was an abandoned mutex.
    virtual bool Acquire(std::thread::id thread) {
        (void)thread;
        return false;
    }
    // Called (without locks) once its handle has been removed by CloseHandle.
    virtual void OnClose() {}

    // Wakes the waiters; WaitMutex() held.
    void NotifyWaiters() {
        for (Waiter* w : waiters_) w->cv.notify_one();
    }
    std::vector<Waiter*> waiters_;  // under WaitMutex()
};
using KernelObjectPtr = std::shared_ptr<KernelObject>;

// A manual-reset signal, shared by events, threads and files.
class Signal : public KernelObject {
public:
    explicit Signal(bool manualReset, bool initial) : manualReset_(manualReset), signaled_(initial) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaledFor(std::thread::id) const override { return signaled_; }
    bool Acquire(std::thread::id) override {
        if (!manualReset_) signaled_ = false;
        return false;
    }
    void Set() {
        std::lock_guard lock(WaitMutex());
        SetLocked();
    }
    void SetLocked() {
        signaled_ = true;
        NotifyWaiters();
    }
    void Reset() {
        std::lock_guard lock(WaitMutex());
        signaled_ = false;
    }

private:
    const bool manualReset_;
    bool signaled_;
};

// What CreateEventA makes; the only signal SetEvent and ResetEvent accept.
class Event final : public Signal {
public:
    using Signal::Signal;
};

// Every handle value handed out (kernel handles, registry keys, device sets) comes from
// here, so no value is ever used twice.
std::uintptr_t NewHandleValue();

HANDLE AddHandle(KernelObjectPtr object);
KernelObjectPtr FindHandle(HANDLE handle);
KernelObjectPtr RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// Waits for the first signalled object, as WaitForMultipleObjects does.
DWORD WaitForObjects(const std::vector<KernelObjectPtr>& objects, DWORD milliseconds);

}  // namespace platform::detail
