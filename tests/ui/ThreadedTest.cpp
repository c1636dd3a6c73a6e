// Windows and other threads: messages posted from several threads, a message sent from
// another thread, and a message box asked for by a worker thread.
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/UiTesting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

// Application-defined message ids above WM_USER: one is posted, the other sent.
constexpr UINT WM_FROM_THREAD = WM_USER + 1;
constexpr UINT WM_ASK = WM_USER + 2;

class Receiver : public CWnd {
public:
    std::vector<std::pair<int, int>> received;  // (thread, sequence), UI thread only
    // Starts true and is set false if either handler ever runs off the UI thread.
    std::atomic<bool> handledOnUiThread{true};
    LRESULT OnFromThread(WPARAM thread, LPARAM sequence) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) handledOnUiThread = false;
        received.emplace_back(static_cast<int>(thread), static_cast<int>(sequence));
        return 0;
    }
    LRESULT OnAsk(WPARAM w, LPARAM) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) handledOnUiThread = false;
        // Answers twice the wparam, so 21 gives 42.
        return static_cast<LRESULT>(w) * 2;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Receiver, CWnd)
    ON_MESSAGE(WM_FROM_THREAD, &Receiver::OnFromThread)
    ON_MESSAGE(WM_ASK, &Receiver::OnAsk)
END_MESSAGE_MAP()

class ThreadedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(receiver.Create("Receiver", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)); }
    void TearDown() override { receiver.DestroyWindow(); }
    Receiver receiver;
};

TEST_F(ThreadedTest, MessagesPostedFromSeveralThreadsArriveOnTheUiThreadEachThreadsInOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    HWND hwnd = receiver.m_hWnd;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([hwnd, t] {
            for (int i = 0; i < kEach; ++i) PostMessageA(hwnd, WM_FROM_THREAD, static_cast<WPARAM>(t), i);
        });
    // 4 threads × 500 posts = 2000 messages; the wait allows up to 20000 ms, and the threads are
    // joined only after all of them have arrived.
    ASSERT_TRUE(ui::test::WaitUntil([&] { return receiver.received.size() == kThreads * kEach; }, 20000));
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(receiver.handledOnUiThread);
    // next[thread] starts at 0 and must match each message's sequence, so each thread's posts
    // arrive in order even though threads interleave; each ends at 500.
    std::map<int, int> next;
    for (auto [thread, sequence] : receiver.received) {
        EXPECT_EQ(sequence, next[thread]) << "thread " << thread;
        next[thread] = sequence + 1;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

TEST_F(ThreadedTest, AMessageSentFromAnotherThreadIsHandledOnTheUiThreadAndAnswered) {
    HWND hwnd = receiver.m_hWnd;
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // SendMessageA blocks the worker until the handler has run on the UI thread, which keeps
        // processing events while it waits.
        answer = SendMessageA(hwnd, WM_ASK, 21, 0);
        done = true;
    });
    ASSERT_TRUE(ui::test::WaitUntil([&] { return done.load(); }, 20000));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_TRUE(receiver.handledOnUiThread);
}

TEST(WorkerMessageBox, IsShownByTheUiThreadWithoutAnOwnerAndAnswersTheWorker) {
    // The recorder answers IDOK for every box it records.
    ui::test::MessageBoxRecorder boxes(IDOK);
    std::atomic<int> answer{0};
    std::thread worker([&] {
        answer = MessageBoxA(nullptr, "Application command failed\nCause: bad sim card.", "Application Error",
                             MB_ICONERROR);
    });
    // Waits for the box to be recorded, then joins the worker, whose call has returned IDOK.
    ASSERT_TRUE(boxes.WaitForCount(1, 20000));
    worker.join();
    EXPECT_EQ(answer.load(), IDOK);
    auto box = boxes.Boxes().at(0);
    EXPECT_TRUE(box.fromWorkerThread);
    // The null window passed gives the box no owner.
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.type, MB_ICONERROR);
}

}  // namespace
