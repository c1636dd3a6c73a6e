/*
 * Checks behaviour under concurrent use. Transaction ids drawn from several threads at once must
 * never collide or come out as zero. A status published on a worker thread must reach every
 * subscriber on that same thread before PublishStatus returns. Building requests from text and
 * creating responses from buffers on four threads together must not lose any message.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/core/TransactionId.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/TestMessages.h"
#include "transport/MessageManager.h"

namespace {

TEST(ThreadedTest, TransactionIdsDrawnAtOnceArePairwiseDifferent)
{
    constexpr int threads = 8;
    constexpr int draws = 4000;  // 32000 ids in all, fewer than one pass of the counter
    std::vector<std::vector<uint16_t>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&ids, t] {
            for (int i = 0; i < draws; ++i)
                ids[t].push_back(GetNextTransactionId());
        });
    for (std::thread& worker : workers)
        worker.join();
    // Gathering every list into one set drops duplicates, so the size reaches threads * draws only
    // if no id was handed out twice.
    std::set<uint16_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * draws));
    // Zero must never be handed out, whichever thread draws.
    EXPECT_EQ(all.count(0), 0u);
}

// Notify stores the delivering thread and counts notices. The thread field is read by the test
// only after join, which orders that read after the worker's write.
class ThreadRecorder : public NoticeSubscriber {
public:
    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>&) override
    {
        thread = std::this_thread::get_id();
        ++count;
    }
    std::thread::id thread;
    std::atomic<int> count{0};
};

TEST(ThreadedTest, StatusPublishedOnAWorkerReachesTheSubscriberOnThatWorker)
{
    ThreadRecorder first;
    ThreadRecorder second;
    first.Subscribe(MessageManager::Instance());
    second.Subscribe(MessageManager::Instance());
    std::thread::id worker;
    int seenBeforeReturn = 0;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        MessageManager::Instance().PublishStatus("Warning: test.\n\n", ST_WARNING);
        // This is read right after PublishStatus returns, so 2 means both subscribers were
        // notified synchronously, before the call came back.
        seenBeforeReturn = first.count + second.count;
    });
    thread.join();
    // Unsubscribing before these stack objects go out of scope keeps later publishes from reaching
    // them.
    first.Unsubscribe(MessageManager::Instance());
    second.Unsubscribe(MessageManager::Instance());
    EXPECT_EQ(seenBeforeReturn, 2);
    EXPECT_EQ(first.thread, worker);
    EXPECT_EQ(second.thread, worker);
}

// Requests are built on one thread while responses are created on another: the registry
// and the class tables are only read.
TEST(ThreadedTest, BuildingAndReceivingRunAtOnce)
{
    std::atomic<int> made{0};
    auto receive = [&made] {
        for (int i = 0; i < 500; ++i) {
            MsgBuf buffer = Received(TEST_SERVICE, "02 01 00 24 00 11 00 02 04 00 00 00 00 00 01 07 00 01 01 01 02 02 04 05");
            TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(buffer));
            made += message.IsNull() ? 0 : 1;
        }
    };
    auto build = [&made] {
        for (int i = 0; i < 500; ++i) {
            TRCPointer<Message> message(
                MessageFactory::Instance().CreateFromString("TEST_MODIFY_PROFILE_REQ { ProfileType 0 ProfileIndex 1 }"));
            made += message.IsNull() ? 0 : 1;
        }
    };
    std::thread a(receive), b(build), c(receive), d(build);
    a.join();
    b.join();
    c.join();
    d.join();
    // 4 threads of 500 creations each give 2000 only if no creation returned null.
    EXPECT_EQ(made, 2000);
}

}  // namespace
