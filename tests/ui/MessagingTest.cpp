// Sent and posted messages, timers by id and the message-pumping wait.
#include "platform/ui/Clock.h"
#include "platform/ui/testing/UiTesting.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <ctime>
#include <string>
#include <vector>

namespace {

// Three private message numbers above WM_USER, one for each of the handlers below.
constexpr UINT WM_DEPTH = WM_USER + 1;
constexpr UINT WM_NOTE = WM_USER + 2;
constexpr UINT WM_WAIT = WM_USER + 3;

class Probe : public CWnd {
public:
    std::vector<std::string> log;
    std::vector<std::pair<UINT_PTR, DWORD>> ticks;
    // TimerTest sets this so that OnTimer can stamp each tick with the manual clock's time; while
    // it is null, ticks are stamped 0.
    ui::Clock* clock = nullptr;
    bool postWhileDestroying = false;

    // Each level sends itself the next depth until depth 3, which returns 100. Every level adds 1
    // on the way out, so depth 0 returns 104.
    LRESULT OnDepth(WPARAM depth, LPARAM) {
        log.push_back("enter " + std::to_string(depth));
        // The current message is saved so the check below can show that a nested SendMessage
        // restores it.
        const MSG* before = GetCurrentMessage();
        LRESULT r = depth < 3 ? SendMessage(WM_DEPTH, depth + 1) : 100;
        // The message being handled is this one again once the nested one is done.
        EXPECT_EQ(GetCurrentMessage(), before);
        EXPECT_EQ(GetCurrentMessage()->wParam, depth);
        log.push_back("leave " + std::to_string(depth));
        return r + 1;
    }
    LRESULT OnNote(WPARAM w, LPARAM) {
        log.push_back("note " + std::to_string(w));
        return 0;
    }
    // The messages pumped for ms milliseconds run inside this handler, so messages already queued
    // are delivered between the two log lines.
    LRESULT OnWait(WPARAM ms, LPARAM) {
        log.push_back("wait begins");
        ui::PumpMessagesFor(static_cast<DWORD>(ms));
        log.push_back("wait ends");
        return 0;
    }
    void OnTimer(UINT_PTR id) { ticks.emplace_back(id, clock ? clock->Now() : 0); }
    // When flagged, this posts a note while the window still exists. The tests then expect that
    // note to be dropped once the window is gone.
    void OnDestroy() {
        if (postWhileDestroying) {
            EXPECT_TRUE(PostMessage(WM_NOTE, 99));
        }
        CWnd::OnDestroy();
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Probe, CWnd)
    ON_MESSAGE(WM_DEPTH, &Probe::OnDepth)
    ON_MESSAGE(WM_NOTE, &Probe::OnNote)
    ON_MESSAGE(WM_WAIT, &Probe::OnWait)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class MessagingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.Create("Probe", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0)); }
    void TearDown() override {
        probe.DestroyWindow();
        // Draining events after destruction keeps leftover posted messages from reaching the next
        // test.
        ui::test::ProcessEvents();
    }
    Probe probe;
};

TEST_F(MessagingTest, SendMessageIsReentrantAndReturnsEachHandlersResult) {
    EXPECT_EQ(probe.SendMessage(WM_DEPTH, 0), 104);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"enter 0", "enter 1", "enter 2", "enter 3", "leave 3", "leave 2",
                                                   "leave 1", "leave 0"}));
}

TEST_F(MessagingTest, PostedMessagesArriveLaterInPostingOrder) {
    for (WPARAM i = 0; i < 5; ++i) ASSERT_TRUE(probe.PostMessage(WM_NOTE, i));
    EXPECT_TRUE(probe.log.empty());
    ui::test::ProcessEvents();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"note 0", "note 1", "note 2", "note 3", "note 4"}));
}

TEST_F(MessagingTest, MessagesPostedToADestroyedWindowAreDropped) {
    HWND hwnd = probe.m_hWnd;
    ASSERT_TRUE(probe.PostMessage(WM_NOTE, 1));
    probe.postWhileDestroying = true;
    // Both the note posted before destruction and the one posted from OnDestroy must be dropped
    // once the window is gone.
    probe.DestroyWindow();
    EXPECT_FALSE(IsWindow(hwnd));
    // Posting to the dead handle fails at once.
    EXPECT_FALSE(PostMessageA(hwnd, WM_NOTE, 2, 0));
    ui::test::ProcessEvents();
    EXPECT_TRUE(probe.log.empty());
}

// A window that deletes itself when it goes, the way auto-deleting windows do.
class SelfDeleting : public Probe {
public:
    static int deleted;
    ~SelfDeleting() override { ++deleted; }
    // PostNcDestroy is the last call for the window, so the object is already deleted when
    // DestroyWindow returns.
    void PostNcDestroy() override { delete this; }
};
int SelfDeleting::deleted = 0;

TEST_F(MessagingTest, AMessagePostedToAWindowThatDeletesItselfIsNeverDelivered) {
    auto* window = new SelfDeleting;
    ASSERT_TRUE(window->Create("Probe", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(window->PostMessage(WM_NOTE, 7));
    window->postWhileDestroying = true;
    window->DestroyWindow();
    EXPECT_EQ(SelfDeleting::deleted, 1);
    ui::test::ProcessEvents();  // the two posted notes are dropped (the sanitizers watch the object)
}

TEST_F(MessagingTest, TheWaitHandlesOtherMessagesInsideItWithoutSpinning) {
    // The note is queued behind the 300 ms wait, so it can only be logged inside that wait.
    probe.PostMessage(WM_WAIT, 300);
    probe.PostMessage(WM_NOTE, 1);
    std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(ui::test::WaitUntil([&] { return probe.log.size() >= 3 && probe.log.back() == "wait ends"; }))
        << ::testing::PrintToString(probe.log);
    double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_EQ(probe.log, (std::vector<std::string>{"wait begins", "note 1", "wait ends"}));
    // Checking for 250 rather than 300 leaves slack for timer precision.
    EXPECT_GE(wall.elapsed(), 250);
    // A spinning wait would use about as much processor time as it waits.
    EXPECT_LT(cpuMs, wall.elapsed() / 4.0) << "cpu " << cpuMs << " ms over " << wall.elapsed() << " ms";
}

TEST_F(MessagingTest, AWaitOfNoTimeReturnsAtOnceWithoutTakingAMessage) {
    probe.PostMessage(WM_NOTE, 1);
    // A zero wait returns before dispatching anything, so the note stays queued until
    // ProcessEvents.
    ui::PumpMessagesFor(0);
    EXPECT_TRUE(probe.log.empty());
    ui::test::ProcessEvents();
    EXPECT_EQ(probe.log, std::vector<std::string>{"note 1"});
}

class TimerTest : public MessagingTest {
protected:
    void SetUp() override {
        MessagingTest::SetUp();
        // The probe stamps its ticks with the same manual clock the fixture advances.
        probe.clock = &clock;
    }
    ui::ManualClock clock;
    // It is constructed from clock after clock, and members are destroyed in reverse order, so it
    // goes before the clock it refers to.
    ui::ScopedClock scoped{clock};
};

TEST_F(TimerTest, SettingARunningTimerRestartsItAndThereIsOnlyOneOfEachId) {
    probe.SetTimer(1020, 1500);
    clock.Advance(1000);
    probe.SetTimer(1020, 1500);  // restarts: next tick at 2500, not 1500
    EXPECT_EQ(clock.RunningTimers(), 1);
    clock.Advance(1000);
    EXPECT_TRUE(probe.ticks.empty());
    clock.Advance(500);
    ASSERT_EQ(probe.ticks.size(), 1u);
    EXPECT_EQ(probe.ticks[0], (std::pair<UINT_PTR, DWORD>{1020, 2500}));
    // Further ticks come at 4000 and 5500, so advancing to 5500 makes three in all.
    clock.Advance(3000);
    EXPECT_EQ(probe.ticks.size(), 3u);
}

TEST_F(TimerTest, KilledTimersStopAndTimersDieWithTheirWindow) {
    probe.SetTimer(4369, 3000);
    probe.SetTimer(1020, 1500);
    // Killing a running id returns true, and killing it again finds nothing.
    EXPECT_TRUE(probe.KillTimer(4369));
    EXPECT_FALSE(probe.KillTimer(4369));
    clock.Advance(3000);
    // Only timer 1020 ticks, at 1500 and at 3000.
    EXPECT_EQ(probe.ticks, (std::vector<std::pair<UINT_PTR, DWORD>>{{1020, 1500}, {1020, 3000}}));
    probe.DestroyWindow();
    // Destroying the window stops its remaining timer.
    EXPECT_EQ(clock.RunningTimers(), 0);
}

HWND g_procWindow = nullptr;
std::vector<std::pair<UINT, UINT_PTR>> g_procCalls;
// Killing the timer on its first call means that advancing 9000 ms gives one call, not three.
void CALLBACKProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    g_procWindow = hwnd;
    g_procCalls.emplace_back(message, id);
    CWnd::FromHandle(hwnd)->KillTimer(id);
}

TEST_F(TimerTest, ACallbackTimerCallsItsProcedureInsteadOfTheWindow) {
    g_procCalls.clear();
    probe.SetTimer(101, 3000, CALLBACKProc);
    clock.Advance(9000);
    EXPECT_EQ(g_procCalls, (std::vector<std::pair<UINT, UINT_PTR>>{{WM_TIMER, 101}}));
    EXPECT_EQ(g_procWindow, probe.m_hWnd);
    EXPECT_TRUE(probe.ticks.empty());
}

TEST_F(TimerTest, AWaitOnTheManualClockHandlesQueuedMessagesAndFiresTimersDueWithinIt) {
    probe.SetTimer(1020, 1500);
    probe.PostMessage(WM_NOTE, 1);
    // 1300 ms falls short of the 1500 ms timer, so only the queued note is handled.
    ui::PumpMessagesFor(1300);
    EXPECT_EQ(probe.log, std::vector<std::string>{"note 1"});
    EXPECT_TRUE(probe.ticks.empty());
    // 300 ms more reaches 1600, past the timer's 1500, so the timer fires once. The manual clock
    // has then moved by the full 1600.
    ui::PumpMessagesFor(300);
    EXPECT_EQ(probe.ticks.size(), 1u);
    EXPECT_EQ(clock.Now(), 1600u);
}

}  // namespace
