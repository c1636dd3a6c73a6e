/*
 * Tests Publisher<T> with a subscriber that records its name, the calling publisher and the item
 * into vectors owned by the fixture. Each Subscribe call adds one entry, and Publish calls Notify
 * once per entry, in subscription order. Unsubscribe drops every entry of that subscriber and
 * leaves the others in place. The last test checks that NoticePublisher delivers the
 * TRCPointer<Notice> without adding a reference of its own.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/Publisher.h"

namespace {

using Delivery = std::pair<std::string, const void*>;  // who was notified, by which publisher

// The log and items are references into the fixture, so the calls of all subscribers land in one
// shared order.
class RecordingSubscriber : public Subscriber<int> {
public:
    RecordingSubscriber(std::string name, std::vector<Delivery>& log, std::vector<int>& items)
        : m_name(std::move(name)), m_log(log), m_items(items)
    {
    }
    void Notify(Publisher<int>& publisher, const int& item) override
    {
        m_log.emplace_back(m_name, &publisher);
        m_items.push_back(item);
    }

private:
    std::string m_name;
    std::vector<Delivery>& m_log;
    std::vector<int>& m_items;
};

class PublisherTest : public ::testing::Test {
protected:
    // These vectors are declared before the subscribers that bind references to them, so they are
    // built first and destroyed last.
    std::vector<Delivery> log;
    std::vector<int> items;
    RecordingSubscriber a{"a", log, items};
    RecordingSubscriber b{"b", log, items};
    RecordingSubscriber c{"c", log, items};
    Publisher<int> publisher;
};

TEST_F(PublisherTest, NotifiesInSubscriptionOrderIncludingDuplicates)
{
    publisher.Publish(1);  // nobody listens yet
    EXPECT_TRUE(log.empty());

    a.Subscribe(publisher);
    b.Subscribe(publisher);
    // The second Subscribe of a adds a second entry rather than being merged, so a is notified
    // twice per item.
    a.Subscribe(publisher);
    publisher.Publish(2);
    EXPECT_EQ(log, (std::vector<Delivery>{{"a", &publisher}, {"b", &publisher}, {"a", &publisher}}));
    EXPECT_EQ(items, (std::vector<int>{2, 2, 2}));
}

TEST_F(PublisherTest, UnsubscribeRemovesEveryEntryOfThatSubscriberOnly)
{
    a.Subscribe(publisher);
    b.Subscribe(publisher);
    a.Subscribe(publisher);
    c.Subscribe(publisher);

    // Both entries of a go, while b and c keep their places.
    a.Unsubscribe(publisher);
    RecordingSubscriber never("never", log, items);
    // Unsubscribing one that never subscribed changes nothing.
    never.Unsubscribe(publisher);
    publisher.Publish(3);
    EXPECT_EQ(log, (std::vector<Delivery>{{"b", &publisher}, {"c", &publisher}}));
}

TEST_F(PublisherTest, SubscriberTellsPublishersApart)
{
    Publisher<int> other;
    a.Subscribe(publisher);
    a.Subscribe(other);
    other.Publish(4);
    publisher.Publish(5);
    // The publisher argument is what tells a subscriber which of its publishers called.
    EXPECT_EQ(log, (std::vector<Delivery>{{"a", &other}, {"a", &publisher}}));
    EXPECT_EQ(items, (std::vector<int>{4, 5}));
}

// The notice instances pass the counted pointer by reference: no copy is taken unless the
// subscriber keeps one.
TEST(NoticePublisher, DeliversTheNoticeWithoutCopyingIt)
{
    class Keeper : public NoticeSubscriber {
    public:
        void Notify(Publisher<TRCPointer<Notice>>& publisher, const TRCPointer<Notice>& notice) override
        {
            from = &publisher;
            // Count during delivery: 1 means only the caller's pointer holds the notice, so
            // Publish made no copy.
            countSeen = notice.Get()->GetRefCount();
            // Keeping a copy is up to the subscriber; once the caller's pointer leaves its scope
            // this copy is the only reference.
            kept = notice;
        }
        Publisher<TRCPointer<Notice>>* from = nullptr;
        int32_t countSeen = 0;
        TRCPointer<Notice> kept;
    };

    NoticePublisher publisher;
    Keeper keeper;
    keeper.Subscribe(publisher);
    {
        // The inner scope ends the caller's pointer before the checks below.
        TRCPointer<Notice> notice(NewStatusNotice("Error: lost\n", ST_ERROR));
        publisher.Publish(notice);
    }
    EXPECT_EQ(keeper.from, &publisher);
    EXPECT_EQ(keeper.countSeen, 1);
    ASSERT_FALSE(keeper.kept.IsNull());
    EXPECT_EQ(keeper.kept.Get()->GetRefCount(), 1);
    EXPECT_EQ(TRCPointerCast<StatusNotice>(keeper.kept).Get()->GetText(), "Error: lost\n");
}

}  // namespace
