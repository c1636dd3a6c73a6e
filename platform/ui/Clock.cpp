/*
 * Keeps the program-ending state that every wait checks, and implements both clocks. File-scope
 * globals hold a chain of ProgramLoop objects, the quit flag and the list of running nested waits;
 * ending the main loop or asking to quit sets the state and quits each running wait. RealClock
 * drives Qt timers owned by its Impl and waits in a nested QEventLoop. ManualClock keeps its own
 * time and fires its timers in order as it advances. CurrentClock hands out the clock a test set
 * through SetClock, else one real clock.
 */
#include "platform/ui/Clock.h"

#include "platform/ui/WindowHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace ui {

namespace detail {

namespace {
ProgramLoop* g_program = nullptr;
bool g_quitAsked = false;
// The real-clock waits running, innermost last: the program's end quits them all.
std::vector<QEventLoop*> g_waits;

void QuitWaits() {
    for (QEventLoop* wait : g_waits) wait->quit();
}
}  // namespace

// Each loop links to the one it replaced, so loops must end in reverse order of creation for
// g_program to be restored correctly.
ProgramLoop::ProgramLoop() : outer_(g_program) {
    g_program = this;
}

ProgramLoop::~ProgramLoop() {
    g_program = outer_;
}

void ProgramLoop::End() {
    ended_ = true;
    QuitWaits();
}

void AskQuit() {
    g_quitAsked = true;
    QuitWaits();
}

void ForgetQuit() {
    g_quitAsked = false;
}

bool ProgramEnding() {
    return g_quitAsked || (g_program && g_program->Ended());
}

}  // namespace detail

struct RealClock::Impl {
    double scale;
    QElapsedTimer elapsed;
    int next = 1;
    std::unordered_map<int, QTimer*> timers;
    QObject owner;
};

RealClock::RealClock(double scale) : d(std::make_unique<Impl>()) {
    // A non-positive scale counts as 1. With 0.5, a 1500 ms timer fires after 750 real ms, and Now
    // reads 2000 after 1000 real ms.
    d->scale = scale > 0 ? scale : 1.0;
    d->elapsed.start();
}

RealClock::~RealClock() = default;

DWORD RealClock::Now() {
    return static_cast<DWORD>(d->elapsed.elapsed() / d->scale);
}

int RealClock::Start(DWORD ms, std::function<void()> tick) {
    int token = d->next++;
    auto* timer = new QTimer(&d->owner);
    // The interval is clamped to the largest int before rounding, so 4000000000 ms at scale 1
    // becomes 2147483647.
    timer->setInterval(static_cast<int>(std::lround(std::min<double>(ms * d->scale, 0x7FFFFFFF))));
    // Using the timer as context ends the connection when the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    d->timers[token] = timer;
    timer->start();
    return token;
}

void RealClock::Stop(int token) {
    auto it = d->timers.find(token);
    if (it == d->timers.end()) return;
    it->second->stop();
    // deleteLater lets a tick stop its own timer without deleting the sender inside its signal; an
    // unknown token returns early, so a second Stop is harmless.
    it->second->deleteLater();
    d->timers.erase(it);
}

void RealClock::Pump(DWORD ms) {
    if (ms == 0 || !QCoreApplication::instance() || detail::ProgramEnding()) return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    deadline.start(static_cast<int>(std::lround(std::min<double>(ms * d->scale, 0x7FFFFFFF))));
    detail::WakeEventLoop();
    // The loop is registered so that the program's end quits this wait too, and removed once exec
    // returns, however the wait ended.
    detail::g_waits.push_back(&loop);
    // exec returns at once when the application has been asked to quit.
    loop.exec();
    std::erase(detail::g_waits, &loop);
}

int ManualClock::Start(DWORD ms, std::function<void()> tick) {
    int token = next_++;
    // The first tick is due ms after now; the period is at least 1, so a 0 ms timer cannot keep
    // firing at the same instant without end.
    timers_[token] = Timer{now_ + ms, std::max<DWORD>(ms, 1), std::move(tick)};
    return token;
}

void ManualClock::Stop(int token) {
    timers_.erase(token);
}

void ManualClock::Pump(DWORD ms) {
    if (detail::ProgramEnding()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!detail::ProgramEnding()) AdvanceUntil(ms, detail::ProgramEnding);
}

void ManualClock::Advance(DWORD ms) {
    AdvanceUntil(ms, [] { return false; });
}

// Each round picks the earliest timer due by target, comparing through signed differences so a
// wrapped DWORD still orders correctly; ties go to the lowest token. For example, from now 0 with
// token 1 every 400 ms and token 2 every 1000 ms, Advance(1000) fires token 1 at 400 and 800, then
// token 2 at 1000, and leaves now at 1000.
void ManualClock::AdvanceUntil(DWORD ms, const std::function<bool()>& stop) {
    const DWORD target = now_ + ms;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (static_cast<int32_t>(it->second.due - target) <= 0 &&
                (next == timers_.end() || static_cast<int32_t>(it->second.due - next->second.due) < 0))
                next = it;
        if (next == timers_.end()) break;
        // Time never goes back, because a nested wait in an earlier tick may already have moved it
        // past this due time.
        if (static_cast<int32_t>(next->second.due - now_) > 0) now_ = next->second.due;
        // The timer is rescheduled before its tick runs, so a tick that stops its own timer erases
        // an entry that is already up to date.
        next->second.due += next->second.period;
        std::function<void()> tick = next->second.tick;  // the tick may stop its own timer
        tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (static_cast<int32_t>(now_ - target) > 0) return;  // a nested wait went further
        if (stop()) return;
    }
    if (static_cast<int32_t>(target - now_) > 0) now_ = target;
}

namespace {
Clock* g_clock = nullptr;
}

Clock& CurrentClock() {
    if (g_clock) return *g_clock;
    static RealClock* real = new RealClock();  // kept to the end: timers may run until exit
    return *real;
}

Clock* SetClock(Clock* clock) {
    Clock* previous = g_clock;
    g_clock = clock;
    return previous;
}

void PumpMessagesFor(DWORD ms) {
    if (ms == 0) return;
    CurrentClock().Pump(ms);
}

}  // namespace ui
