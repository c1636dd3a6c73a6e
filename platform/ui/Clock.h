// The clock of window timers and of the message-pumping wait, replaceable by tests.
//
// The real clock runs Qt timers and waits in a nested event loop: the wait uses no CPU
// while idle and handles every other message (posted messages, timer ticks, input) as
// they come. A test sets a ManualClock, on which time moves only by Advance and by
// the waits themselves (a wait of n ms handles the messages already queued, then moves
// the clock n ms forward, firing the timers due on the way), so a test of a window that
// waits 1500 ms runs at once.
//
// A wait belongs to the modal loop it starts in (CDialog::DoModal's, the innermost one
// running): once that loop has been ended (EndDialog) the wait returns, and a wait started
// after that returns at once. So no wait holds up the end of a dialog, nor, for the main
// window, the end of the program: its close is taken in the wait, and the dialog's loop
// could only return once the wait did.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;

namespace ui {

namespace detail {

// A modal loop of the window layer, from DoModal's start until its dialog has been
// destroyed; made and ended by CDialog only, on the UI thread.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // The dialog has ended: the waits that belong to this loop return.
    void End();
    bool Ended() const { return ended_; }
    // A real-clock wait running in this loop, quit when it ends; forgotten once it returns.
    void Watch(QEventLoop* wait) { waits_.push_back(wait); }
    void Forget(QEventLoop* wait) { std::erase(waits_, wait); }

    // The innermost modal loop running, or null.
    static ModalLoop* Innermost();

private:
    ModalLoop* outer_;
    bool ended_ = false;
    std::vector<QEventLoop*> waits_;
};

}  // namespace detail

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start.
    virtual DWORD Now() = 0;
    // A repeating timer of `ms` milliseconds; `tick` runs on the UI thread. Returns a
    // token for Stop.
    virtual int Start(DWORD ms, std::function<void()> tick) = 0;
    virtual void Stop(int token) = 0;
    // Handles window messages for `ms` milliseconds, then returns (at once for 0, and
    // early when the application quits or the modal loop it belongs to ends).
    virtual void Pump(DWORD ms) = 0;
};

// Qt timers and nested event loops; `scale` multiplies every duration (tests may speed
// real time up).
class RealClock : public Clock {
public:
    explicit RealClock(double scale = 1.0);
    ~RealClock() override;
    DWORD Now() override;
    int Start(DWORD ms, std::function<void()> tick) override;
    void Stop(int token) override;
    void Pump(DWORD ms) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Time that moves only when told to (tests).
class ManualClock : public Clock {
public:
    DWORD Now() override { return now_; }
    int Start(DWORD ms, std::function<void()> tick) override;
    void Stop(int token) override;
    // Handles the queued messages, then Advance(ms); stops at the tick that ends the modal
    // loop it belongs to.
    void Pump(DWORD ms) override;
    // Moves time forward, firing due timers in time order and handling the messages each
    // tick queues before the next.
    void Advance(DWORD ms);
    int RunningTimers() const { return static_cast<int>(timers_.size()); }

private:
    // Advance, which returns after the tick at which `stop` becomes true.
    void AdvanceUntil(DWORD ms, const std::function<bool()>& stop);

    struct Timer {
        DWORD due;
        DWORD period;
        std::function<void()> tick;
    };
    DWORD now_ = 0;
    int next_ = 1;
    std::map<int, Timer> timers_;
};

// The clock in use (the real one unless a test set another).
Clock& CurrentClock();
// Sets the clock (null restores the real one); returns the previous one set (null for
// the real one). Timers already running stay on the clock they started on.
Clock* SetClock(Clock* clock);

// Sets a clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(SetClock(&clock)) {}
    ~ScopedClock() { SetClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// Waits about `ms` milliseconds while handling the window messages of the UI thread
// (the program's message-pumping wait), on the current clock.
void PumpMessagesFor(DWORD ms);

}  // namespace ui
