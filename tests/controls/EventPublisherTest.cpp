/*
 * Tests the reference-counted Rc::Pointer and the EventPublisher that hands posted events to
 * handlers registered for their type. Each Recorder appends "<tag>:<event name>" to a log shared
 * by the test, and every test compares that log with the exact expected sequence. Handlers are
 * keyed by the type_info of the posted object's dynamic type, which for New's events is
 * Rc::Heap<Named>. The tests then pin down delivery order, re-entrant posting and subscribing,
 * when events are released, and how the publisher recovers after a throw.
 */
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/RefCount.h"
#include "controls/EventPublisher.h"

namespace {

// An event with a name, counting its destructions.
class Named : public Event {
public:
    // `destroyed`, when not null, is incremented once per destruction, so the release tests can
    // count how many events have died.
    Named(std::string name, int* destroyed = nullptr) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~Named() override
    {
        if (m_destroyed != nullptr)
            ++*m_destroyed;
    }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    int* m_destroyed;
};

class Other : public Event {};

// Posted objects are Rc::Heap<Named>, so handlers for named events must be subscribed under this
// type; typeid(Named) receives nothing.
const std::type_info& NAMED = typeid(Rc::Heap<Named>);

// The raw pointer converts to an Rc::Pointer, which takes the first reference.
Rc::Pointer<Event> New(const std::string& name, int* destroyed = nullptr)
{
    return new Rc::Heap<Named>(name, destroyed);
}

// A handler object that writes "<tag>:<event name>" to a shared log and may run an action
// of the test's when it sees an event.
class Recorder {
public:
    Recorder(std::string tag, std::vector<std::string>& log) : m_tag(std::move(tag)), m_log(log) {}

    void OnEvent(const Rc::Pointer<Event>& event)
    {
        // The unchecked cast relies on OnEvent being subscribed only for named events; Other
        // events go to OnOther.
        const auto& named = static_cast<const Named&>(*event);
        m_log.push_back(m_tag + ":" + named.Name());
        // The action runs after the log entry, so anything it logs or posts follows
        // "<tag>:<name>".
        if (action)
            action(named.Name());
    }
    void OnOther(const Rc::Pointer<Event>&) { m_log.push_back(m_tag + ":other"); }

    // Each call makes a fresh Delegate, but delegates for the same object and member compare
    // equal, which Unsubscribe depends on.
    Delegate Handler() { return Delegate::Make<&Recorder::OnEvent>(this); }

    std::function<void(const std::string&)> action;

private:
    std::string m_tag;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

TEST(RcPointer, CountsReferencesAndKeepsTheHeldObjectOnSelfAssignment)
{
    int destroyed = 0;
    auto* raw = new Rc::Heap<Named>("a", &destroyed);
    {
        Rc::Pointer<Event> first(raw);
        Rc::Pointer<Event> second = first;
        EXPECT_EQ(raw->GetRefCount(), 2);
        // Reassigning the pointer already held must leave the count at 2, neither releasing nor
        // adding a reference.
        second = raw;  // the pointer already held
        EXPECT_EQ(raw->GetRefCount(), 2);
        second = nullptr;
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(&*first, raw);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RcPointer, DereferencingNullRaisesASystemExceptionNamingTheType)
{
    const Rc::Pointer<Event> null;
    try {
        (void)*null;
        FAIL() << "nothing was thrown";
    } catch (const System::Exception& e) {
        // Comparing typeid rejects subclasses: the thrown object must be exactly a
        // System::Exception.
        EXPECT_EQ(typeid(e), typeid(System::Exception)) << "the raise throws the System::Exception copy";
        EXPECT_STREQ(e.what(), "NULL class Event pointer");
        // The pattern accepts any path prefix and line number, fixing only the file name and the
        // operator's signature.
        const std::regex location(R"(.*Src/Mem/RefCount\.h\(\d+\) : Rc::Pointer<class Event>::operator \*)");
        EXPECT_TRUE(std::regex_match(e.GetLocation(), location)) << e.GetLocation();
    }
    EXPECT_THROW(null->GetRefCount(), System::Exception);
}

// A publisher allowing several handlers, and two recorders writing to one log.
class Publishing : public ::testing::Test {
protected:
    Log log;
    Recorder a{"a", log};
    Recorder b{"b", log};
    // true allows several handlers per event type; the false case has its own test below.
    EventPublisher publisher{true};
};

TEST_F(Publishing, DeliversEachEventToItsTypesHandlersInRegistrationOrder)
{
    Recorder c("c", log);
    EXPECT_TRUE(publisher.Subscribe(NAMED, a.Handler()));
    EXPECT_TRUE(publisher.Subscribe(NAMED, b.Handler()));
    EXPECT_TRUE(publisher.Subscribe(typeid(Rc::Heap<Other>), Delegate::Make<&Recorder::OnOther>(&c)));
    // The posted objects are Rc::Heap instantiations: a handler for the plain class gets none.
    EXPECT_TRUE(publisher.Subscribe(typeid(Named), c.Handler()));

    publisher.Post(New("1"));
    publisher.Post(new Rc::Heap<Other>());
    publisher.Post(New("2"));
    // Trace: "1" reaches a then b, the Other event reaches only c's OnOther, "2" reaches a then b;
    // c's typeid(Named) handler never fires.
    EXPECT_EQ(log, (Log{"a:1", "b:1", "c:other", "a:2", "b:2"}));
}

TEST_F(Publishing, EventsPostedByAHandlerFollowTheCurrentOne)
{
    publisher.Subscribe(NAMED, a.Handler());
    publisher.Subscribe(NAMED, b.Handler());
    a.action = [&](const std::string& name) {
        if (name == "1") {
            publisher.Post(New("2"));
            publisher.Post(New("3"));
            log.push_back("posted");
        }
    };
    publisher.Post(New("1"));
    // Events posted inside a handler wait until every handler has had the current event: "posted"
    // falls between a:1 and b:1.
    EXPECT_EQ(log, (Log{"a:1", "posted", "b:1", "a:2", "b:2", "a:3", "b:3"}));
}

TEST_F(Publishing, AHandlerAddedDuringDeliveryGetsOnlyLaterEvents)
{
    Recorder late("late", log);
    publisher.Subscribe(NAMED, a.Handler());
    a.action = [&](const std::string& name) {
        if (name == "1") {
            publisher.Post(New("queued before"));
            publisher.Subscribe(NAMED, late.Handler());
            publisher.Post(New("queued after"));
        }
    };
    publisher.Post(New("1"));
    // Both queued events are delivered after late subscribes, yet late receives only the one
    // posted after its subscription.
    EXPECT_EQ(log, (Log{"a:1", "a:queued before", "a:queued after", "late:queued after"}));
}

TEST_F(Publishing, AHandlerRemovedDuringDeliveryGetsNothingMore)
{
    publisher.Subscribe(NAMED, a.Handler());
    publisher.Subscribe(NAMED, b.Handler());
    a.action = [&](const std::string& name) {
        if (name == "1") {
            publisher.Post(New("queued before"));
            publisher.Unsubscribe(NAMED, b.Handler());
        }
    };
    publisher.Post(New("1"));
    // b still gets the event being delivered, but not the one queued before its removal.
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:queued before"}));
}

TEST_F(Publishing, UnsubscribingRemovesEveryRegistrationOfTheDelegateForThatType)
{
    publisher.Subscribe(NAMED, a.Handler());
    publisher.Subscribe(NAMED, b.Handler());
    // A duplicate registration is kept, so a receives each named event twice.
    publisher.Subscribe(NAMED, a.Handler());
    publisher.Subscribe(typeid(Rc::Heap<Other>), Delegate::Make<&Recorder::OnOther>(&a));
    publisher.Post(New("1"));
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:1"}));

    log.clear();
    // Removes both of a's named-event registrations but leaves its Other registration alone.
    publisher.Unsubscribe(NAMED, a.Handler());
    publisher.Post(New("2"));
    publisher.Post(new Rc::Heap<Other>());
    EXPECT_EQ(log, (Log{"b:2", "a:other"}));

    // Another object's delegate with the same member function is a different delegate.
    Recorder a2("a2", log);
    EXPECT_FALSE(a.Handler() == a2.Handler());
    EXPECT_TRUE(a.Handler() == a.Handler());
    EXPECT_FALSE(a.Handler() == Delegate::Make<&Recorder::OnOther>(&a));
}

TEST(EventPublisher, WithoutSeveralHandlersASecondSubscriptionIsRefused)
{
    Log log;
    Recorder a("a", log), b("b", log);
    EventPublisher publisher(false);
    EXPECT_TRUE(publisher.Subscribe(NAMED, a.Handler()));
    // The refusal applies per type: a first handler for another type is still accepted.
    EXPECT_FALSE(publisher.Subscribe(NAMED, b.Handler()));
    EXPECT_TRUE(publisher.Subscribe(typeid(Rc::Heap<Other>), Delegate::Make<&Recorder::OnOther>(&b)));
    publisher.Post(New("1"));
    EXPECT_EQ(log, (Log{"a:1"}));
}

TEST_F(Publishing, EventsAreReleasedOnceDeliveredOrWhenNobodyHandlesThem)
{
    int destroyed = 0;
    publisher.Post(New("unhandled", &destroyed));
    // With no handler, Post releases the event before returning.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.empty());

    publisher.Subscribe(NAMED, a.Handler());
    Rc::Pointer<Event> kept = New("kept", &destroyed);
    publisher.Post(kept);
    publisher.Post(New("dropped", &destroyed));
    EXPECT_EQ(destroyed, 2);
    // After delivery only `kept` holds the event; a count above 1 would mean the publisher still
    // holds a reference.
    EXPECT_EQ(kept->GetRefCount(), 1);  // the publisher holds no reference any more
}

TEST_F(Publishing, ANullEventOrAThrowingHandlerLeavesThePublisherWorking)
{
    publisher.Subscribe(NAMED, a.Handler());

    // A null event throws out of Post, and the following post must still be delivered.
    EXPECT_THROW(publisher.Post(Rc::Pointer<Event>()), System::Exception);
    publisher.Post(New("after null"));

    a.action = [](const std::string& name) {
        if (name == "boom")
            throw std::runtime_error("handler failed");
    };
    // The handler's exception propagates out of Post, and later posts must still reach a.
    EXPECT_THROW(publisher.Post(New("boom")), std::runtime_error);
    publisher.Post(New("after boom"));
    EXPECT_EQ(log, (Log{"a:after null", "a:boom", "a:after boom"}));
}

}  // namespace
