/*
 * Tests the intrusive count that THeapObject and TRCPointer keep on IRCObject objects. A new
 * object counts zero, each TRCPointer copy adds one, and dropping the last pointer deletes the
 * object once, in any order. It covers AddRef and Release called directly, resetting or assigning
 * a pointer to what it already holds, and replacing a pointer with an object only the old one kept
 * alive. Assignment shares the object and a move leaves its source null. TRCPointerCast yields
 * null for a wrong class or a null input and otherwise another owning reference.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Src/Mem/Notice.h"
#include "Src/Mem/THeapObject.h"
#include "Src/Mem/TRCPointer.h"
#include "TestMessage.h"

namespace {

TEST(RefCount, FreshObjectCountsFromZeroAndLastPointerDeletesIt)
{
    // Every order in which three pointers to one object can be dropped.
    std::array<int, 3> order = {0, 1, 2};
    // Starting from the sorted {0, 1, 2}, next_permutation visits all six drop orders and then
    // returns false.
    do {
        std::atomic<int> destroyed{0};
        auto* object = new THeapObject<TestResponse>(1, &destroyed);
        EXPECT_EQ(object->GetRefCount(), 0);

        // unique_ptr lets each TRCPointer be destroyed at a moment the permutation chooses.
        std::array<std::unique_ptr<TRCPointer<Message>>, 3> pointers;
        pointers[0] = std::make_unique<TRCPointer<Message>>(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        pointers[1] = std::make_unique<TRCPointer<Message>>(*pointers[0]);
        pointers[2] = std::make_unique<TRCPointer<Message>>(*pointers[1]);
        EXPECT_EQ(object->GetRefCount(), 3);

        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(destroyed, 0);
            // destroyed is checked before each reset, so the first two drops must not delete and
            // only the third may.
            pointers[order[i]].reset();
        }
        EXPECT_EQ(destroyed, 1);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(RefCount, AddRefThenReleaseDeletesAndReturnsZero)
{
    std::atomic<int> destroyed{0};
    auto* object = new THeapObject<TestResponse>(1, &destroyed);
    // AddRef and Release return the new count; Release reaching zero deletes the object, so it is
    // not touched afterwards.
    EXPECT_EQ(object->AddRef(), 1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, ResettingToTheHeldObjectChangesNothing)
{
    std::atomic<int> destroyed{0};
    TRCPointer<Message> pointer = NewTestMessage(1, &destroyed);
    Message* object = pointer.Get();

    // Resetting to the held object must not release first, or the count would hit zero and delete
    // it.
    pointer.Reset(object);
    TRCPointer<Message>& same = pointer;
    // Self-assignment through a reference must leave the count at 1.
    pointer = same;
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);

    TRCPointer<Message> empty;
    // Reset(nullptr) on an empty pointer is allowed and leaves it null.
    empty.Reset(nullptr);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_FALSE(pointer.IsNull());
}

// A counted node that keeps its successor alive: resetting a pointer from a node to its
// successor, when the node is the only holder of the successor, must take the successor
// before letting go of the node.
class Node : public IRCObject {
public:
    explicit Node(std::atomic<int>* destroyed) : m_destroyed(destroyed) {}
    // Counts each deletion, so the test sees when the first node goes.
    virtual ~Node() { ++*m_destroyed; }
    TRCPointer<Node> next;

private:
    std::atomic<int>* m_destroyed;
};

TEST(RefCount, ReplacingWithAnObjectOnlyTheOldOneKeepsAlive)
{
    struct Case {
        const char* name;
        std::function<void(TRCPointer<Node>&)> moveToNext;
    };
    // Three ways to move head onto its successor; each must take its reference to second before it
    // releases the first node.
    const Case cases[] = {
        {"Reset", [](TRCPointer<Node>& p) { p.Reset(p.Get()->next.Get()); }},
        {"copy assignment", [](TRCPointer<Node>& p) { p = p.Get()->next; }},
        {"move assignment", [](TRCPointer<Node>& p) { p = std::move(p.Get()->next); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> destroyed{0};
        TRCPointer<Node> head(new THeapObject<Node>(&destroyed));
        Node* second = new THeapObject<Node>(&destroyed);
        // second is now held only by the first node's next, count 1.
        head.Get()->next.Reset(second);

        c.moveToNext(head);
        EXPECT_EQ(destroyed, 1);  // the first node
        ASSERT_EQ(head.Get(), second);
        // Count 1: head alone, since the first node and its next are gone.
        EXPECT_EQ(second->GetRefCount(), 1);

        head.Reset();
        EXPECT_EQ(destroyed, 2);
    }
}

TEST(RefCount, AssignmentSharesTheObject)
{
    std::atomic<int> destroyed{0};
    TRCPointer<Message> first = NewTestMessage(1, &destroyed);
    TRCPointer<Message> second = NewTestMessage(2, &destroyed);

    second = first;  // the second message goes, the first is now held twice
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(first.Get()->GetRefCount(), 2);

    // Moving hands the reference over: the source becomes null and the count stays 2.
    TRCPointer<Message> moved = std::move(second);
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(first.Get()->GetRefCount(), 2);
    first.Reset();
    moved.Reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCountCast, YieldsAnOwningPointerOfTheTargetClassOrNull)
{
    std::atomic<int> destroyed{0};
    // The temporary message pointer ends here, so the notice holds the message's only reference.
    TRCPointer<Notice> notice(NewMsgNotice(NewTestMessage(1, &destroyed)));
    Notice* object = notice.Get();

    EXPECT_TRUE(TRCPointerCast<StatusNotice>(notice).IsNull());
    EXPECT_TRUE(TRCPointerCast<DeviceNotice>(notice).IsNull());
    EXPECT_TRUE(TRCPointerCast<MsgNotice>(TRCPointer<Notice>()).IsNull());
    // Casts that fail or start from null take no reference, so the count stays 1.
    EXPECT_EQ(object->GetRefCount(), 1);

    TRCPointer<MsgNotice> msgNotice(TRCPointerCast<MsgNotice>(notice));
    ASSERT_FALSE(msgNotice.IsNull());
    EXPECT_EQ(static_cast<Notice*>(msgNotice.Get()), object);
    // A successful cast adds an owning reference: 1 becomes 2.
    EXPECT_EQ(object->GetRefCount(), 2);

    // The cast result keeps the notice (and so its message) alive on its own.
    notice.Reset();
    EXPECT_EQ(msgNotice.Get()->GetMessage().Get()->Payload(), 1);
    msgNotice.Reset();
    // destroyed counts only the message, which goes once the last notice reference does.
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountCast, DownCastsMessagesToTheirConcreteClass)
{
    std::atomic<int> destroyed{0};
    TRCPointer<Message> message = NewTestMessage(5, &destroyed);
    // A cast from the Message base down to the concrete TestResponse; the count rises to 2.
    TRCPointer<TestResponse> response = TRCPointerCast<TestResponse>(message);
    ASSERT_FALSE(response.IsNull());
    EXPECT_EQ(response.Get()->Payload(), 5);
    EXPECT_EQ(message.Get()->GetRefCount(), 2);
}

}  // namespace
