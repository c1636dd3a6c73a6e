// The clock of window timers and of the message-pumping wait, replaceable by tests.
//
// The real clock runs Qt timers and waits in a nested event loop: the wait uses no CPU
// while idle and handles every other message (posted messages, timer ticks, input) as
// they come. A test sets a ManualClock, on which time moves only by Advance and by
// the waits themselves (a wait of n ms handles the messages already queued, then moves
// the clock n ms forward, firing the timers due on the way), so a test of a window that
// waits 1500 ms runs at once.
//
// A wait runs its whole time, whatever dialog opens or ends meanwhile, unless the program
// is ending: the modal loop of the program's main window (CDialog::DoModal of
// AfxGetMainWnd()) has ended (EndDialog) or PostQuitMessage asked for the end. Then every
// wait returns, in whichever loop it started, and a wait started afterwards returns at once:
// no wait holds up the end of the program, which the main window's loop could only reach
// once the waits nested in it had returned.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <map>
#include <memory>

class QEventLoop;

namespace ui {

namespace detail {

// The modal loop the program runs its main window in, from DoModal's start until the window
// has been destroyed; made and ended by CDialog only, on the UI thread.
class ProgramLoop {
public:
    ProgramLoop();
    ~ProgramLoop();
    ProgramLoop(const ProgramLoop&) = delete;
    ProgramLoop& operator=(const ProgramLoop&) = delete;

    // The main window has ended: every wait returns.
    void End();
    bool Ended() const { return ended_; }

private:
    ProgramLoop* outer_;
    bool ended_ = false;
};

// PostQuitMessage's request that the program end: every wait returns.
void AskQuit();
// Forgets that request, for a program that goes on after it (tests; see
// ui::test::ForgetQuit).
void ForgetQuit();

// Whether the program is ending: its main window's loop has ended, or its end was asked.
bool ProgramEnding();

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
    // early when the program ends).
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
    // Handles the queued messages, then Advance(ms); stops at the tick that ends the
    // program.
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
