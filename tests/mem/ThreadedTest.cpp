#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/Logger.h"
#include "Src/Mem/Notice.h"
#include "Src/Mem/Publisher.h"
#include "Src/Mem/SyncQueue.h"
#include "tests/support/TempWorkDir.h"
#include "TestMessage.h"

namespace {

constexpr auto kWaitBound = std::chrono::seconds(10);

void RunThreads(int count, const std::function<void(int)>& body)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(body, i);
    for (std::thread& t : threads)
        t.join();
}

TEST(ThreadedRefCount, SharedObjectIsDeletedOnceAfterTheLastHolder)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    for (int repeat = 0; repeat < 5; ++repeat) {
        std::atomic<int> destroyed{0};
        std::atomic<int> wrongReads{0};
        TRCPointer<Message> original = NewTestMessage(42, &destroyed);
        std::vector<TRCPointer<Message>> handed(kThreads, original);  // one for each thread
        original.Reset();
        std::latch start(kThreads);

        RunThreads(kThreads, [&](int index) {
            TRCPointer<Message> mine = std::move(handed[index]);
            start.arrive_and_wait();
            TRCPointer<Message> other;
            for (int i = 0; i < kRounds; ++i) {
                TRCPointer<Message> copy(mine);
                other = copy;
                if (other.Get()->Payload() != 42 || copy.Get()->GetRefCount() < 3)
                    ++wrongReads;
                other.Reset();
            }
            // The last thread to get here frees the object; the others must not.
        });
        EXPECT_EQ(wrongReads, 0);
        EXPECT_EQ(destroyed, 1);
    }
}

// A subscriber that hands each notice over to the thread that waits for it.
class QueueingSubscriber : public NoticeSubscriber {
public:
    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        m_queue.Push(notice);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_pushed;
        m_arrived.notify_all();
    }

    // Waits (bounded) until `count` notices have arrived in all.
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, kWaitBound, [&] { return m_pushed >= count; });
    }

    SyncQueue<TRCPointer<Notice>>& Queue() { return m_queue; }

private:
    SyncQueue<TRCPointer<Notice>> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    int m_pushed = 0;
};

TEST(ThreadedNotices, NoticesPublishedOnAWorkerReachTheSubscriberIntact)
{
    std::atomic<int> destroyed{0};
    NoticePublisher publisher;
    QueueingSubscriber subscriber;
    subscriber.Subscribe(publisher);

    std::thread worker([&] {
        TRCPointer<Notice> status(NewStatusNotice("Error: Read failed.\n    Channel: WDS\n\n", ST_ERROR));
        publisher.Publish(status);
        TRCPointer<Notice> device(NewDeviceNotice("Adapters\n", DT_ADAPTER_LIST, {"Wireless Ethernet Adapter #2"}));
        publisher.Publish(device);
        publisher.Publish(TRCPointer<Notice>(NewMsgNotice(NewTestMessage(99, &destroyed))));
    });
    ASSERT_TRUE(subscriber.WaitFor(3));
    worker.join();

    TRCPointer<Notice> notice;
    ASSERT_TRUE(subscriber.Queue().TryPop(notice));
    TRCPointer<StatusNotice> status = TRCPointerCast<StatusNotice>(notice);
    ASSERT_FALSE(status.IsNull());
    EXPECT_EQ(status.Get()->GetText(), "Error: Read failed.\n    Channel: WDS\n\n");
    EXPECT_EQ(status.Get()->GetLevel(), ST_ERROR);

    ASSERT_TRUE(subscriber.Queue().TryPop(notice));
    TRCPointer<DeviceNotice> device = TRCPointerCast<DeviceNotice>(notice);
    ASSERT_FALSE(device.IsNull());
    EXPECT_EQ(device.Get()->GetDeviceNames(), DeviceNameList{"Wireless Ethernet Adapter #2"});

    ASSERT_TRUE(subscriber.Queue().TryPop(notice));
    TRCPointer<MsgNotice> msg = TRCPointerCast<MsgNotice>(notice);
    ASSERT_FALSE(msg.IsNull());
    EXPECT_EQ(msg.Get()->GetMessage().Get()->Payload(), 99);
    EXPECT_FALSE(subscriber.Queue().TryPop(notice));

    notice.Reset();
    msg.Reset();
    EXPECT_EQ(destroyed, 1);  // the queue held the last other reference
}

TEST(ThreadedSyncQueue, EachProducersItemsComeOutInOrder)
{
    constexpr int kProducers = 6;
    constexpr int kItems = 5000;
    SyncQueue<std::pair<int, int>> queue;
    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool inOrder = true;

    std::thread consumer([&] {
        std::pair<int, int> item;
        while (received < kProducers * kItems) {
            if (!queue.TryPop(item)) {
                std::this_thread::yield();
                continue;
            }
            inOrder = inOrder && item.second == next[item.first];
            next[item.first] = item.second + 1;
            ++received;
        }
    });
    RunThreads(kProducers, [&](int producer) {
        for (int i = 0; i < kItems; ++i)
            queue.Push({producer, i});
    });
    consumer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.Empty());
}

TEST(ThreadedSyncQueue, FrontReferenceSurvivesPushesFromOtherThreads)
{
    SyncQueue<std::string> queue;
    queue.Push("oldest");
    const std::string& front = queue.Front();
    RunThreads(4, [&](int producer) {
        for (int i = 0; i < 10000; ++i)
            queue.Push("item " + std::to_string(producer) + "." + std::to_string(i));
    });
    EXPECT_EQ(front, "oldest");
}

class ThreadedLogger : public TempWorkDir {};

// Every thread logs numbered lines of one fixed length while the file crosses the cap: the
// file must be emptied exactly once, by the first line that finds it above the cap, and keep
// every line logged from then on, whole and in each thread's order.
TEST_F(ThreadedLogger, ConcurrentLinesAreNeitherLostNorInterleaved)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    constexpr std::size_t kLineBytes = 11 + 24 + 4 + 10 + 2;  // prefix, "tNN-NNNNN " text, CR LF
    constexpr std::size_t kLinesBeforeCap = 100;
    const std::size_t prefill = Logger::SIZE_CAP - kLinesBeforeCap * kLineBytes + 7;
    WriteFile(Logger::FILE_NAME, std::string(prefill, 'o'));

    std::latch start(kThreads);
    RunThreads(kThreads, [&](int thread) {
        start.arrive_and_wait();
        for (int i = 0; i < kLines; ++i)
            Logger::Instance().Log("t%02d-%05d \n", thread, i);
    });

    // Line n (from 0) finds prefill + n * kLineBytes bytes: the first to find more than the
    // cap is line kLinesBeforeCap, which empties the file and stays as its first line.
    const std::size_t linesBeforeEmptying = kLinesBeforeCap;
    const std::string stored = ReadFile(Logger::FILE_NAME);
    ASSERT_EQ(stored.size(), (kThreads * kLines - linesBeforeEmptying) * kLineBytes);

    const std::regex line(R"(\[Corvane\]-\[.{24} \] :t(\d\d)-(\d{5}) )");
    std::map<int, std::vector<int>> seen;
    for (std::size_t at = 0; at < stored.size(); at += kLineBytes) {
        const std::string one = stored.substr(at, kLineBytes);
        std::smatch match;
        const std::string body = one.substr(0, kLineBytes - 2);
        ASSERT_TRUE(std::regex_match(body, match, line) && one.substr(kLineBytes - 2) == "\r\n")
            << "line at " << at << ": " << testing::PrintToString(one);
        seen[std::stoi(match[1])].push_back(std::stoi(match[2]));
    }
    // Each thread's lines: a run of consecutive numbers ending with its last line.
    for (auto& [thread, numbers] : seen) {
        SCOPED_TRACE(thread);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.back(), kLines - 1);
        for (std::size_t i = 1; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], numbers[i - 1] + 1);
    }
}

}  // namespace
