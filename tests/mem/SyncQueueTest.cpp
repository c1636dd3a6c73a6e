/*
 * Tests SyncQueue<T> on one thread: Push, Front, Pop and TryPop keep first-in-first-out order. Pop
 * and TryPop on an empty queue change nothing. The thread that holds the lock can still call every
 * operation, and queued TRCPointer items hold references until they are popped or the queue ends.
 */
#include <string>

#include <gtest/gtest.h>

#include "Src/Mem/Notice.h"
#include "Src/Mem/SyncQueue.h"

namespace {

TEST(SyncQueue, FirstInFirstOut)
{
    SyncQueue<std::string> queue;
    EXPECT_TRUE(queue.Empty());
    queue.Push("one");
    queue.Push("two");
    queue.Push("three");
    EXPECT_FALSE(queue.Empty());

    EXPECT_EQ(queue.Front(), "one");
    queue.Pop();
    std::string taken;
    // TryPop moves the front into its argument, removes it and returns true.
    ASSERT_TRUE(queue.TryPop(taken));
    EXPECT_EQ(taken, "two");
    EXPECT_EQ(queue.Front(), "three");
    queue.Pop();
    EXPECT_TRUE(queue.Empty());

    queue.Pop();  // nothing to pop: nothing happens
    taken = "unchanged";
    // When empty, TryPop returns false and leaves its argument as it was.
    EXPECT_FALSE(queue.TryPop(taken));
    EXPECT_EQ(taken, "unchanged");
    EXPECT_TRUE(queue.Empty());
}

TEST(SyncQueue, HolderOfTheLockUsesEveryOperation)
{
    SyncQueue<int> queue;
    queue.Push(1);
    queue.Push(2);

    // Lock, then a Guard and calls that lock on their own, all on one thread: the test finishes
    // only if the holder can take the lock again.
    queue.Lock();
    {
        SyncQueue<int>::Guard guard(queue);
        int front = queue.Front();
        queue.Pop();
        EXPECT_EQ(front, 1);
        EXPECT_FALSE(queue.Empty());
    }
    queue.Push(3);
    queue.Unlock();

    EXPECT_EQ(queue.Front(), 2);
}

TEST(SyncQueue, QueuedNoticesHoldReferences)
{
    TRCPointer<Notice> first(NewStatusNotice("first\n", ST_ERROR));
    TRCPointer<Notice> second(NewStatusNotice("second\n", ST_ERROR));
    TRCPointer<Notice> taken;
    {
        SyncQueue<TRCPointer<Notice>> queue;
        queue.Push(first);
        queue.Push(second);
        // second is queued twice, so its count is 3: the caller's plus two entries.
        queue.Push(second);
        EXPECT_EQ(first.Get()->GetRefCount(), 2);
        EXPECT_EQ(second.Get()->GetRefCount(), 3);

        queue.Pop();
        EXPECT_EQ(first.Get()->GetRefCount(), 1);
        ASSERT_TRUE(queue.TryPop(taken));
        EXPECT_EQ(taken.Get(), second.Get());
        // TryPop moves the entry into taken, so the count stays at 3.
        EXPECT_EQ(second.Get()->GetRefCount(), 3);
    }
    // The queue went with one notice still in it.
    EXPECT_EQ(second.Get()->GetRefCount(), 2);
    EXPECT_EQ(first.Get()->GetRefCount(), 1);
}

}  // namespace
