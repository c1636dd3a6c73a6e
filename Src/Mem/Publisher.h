#pragma once

#include <list>

#include "Src/Mem/Notice.h"
#include "Src/Mem/TRCPointer.h"

template <class T>
class Subscriber;

// Synchronous publishing: Publish() calls Notify() of every subscriber, in the order of
// subscription, on the publishing thread, and returns when the last one has returned.
// The same subscriber may be in the list more than once (it is then notified as often).
// The list has no lock: subscribe and unsubscribe only while no thread can publish.
// The publisher does not own its subscribers and does not tell them when it goes away.
template <class T>
class Publisher {
public:
    virtual ~Publisher() = default;

    // Appends at the end, without looking for an entry already there.
    void AddSubscriber(Subscriber<T>* subscriber) { m_subscribers.push_back(subscriber); }

    // Removes every entry equal to `subscriber`; the others keep their order.
    void RemoveSubscriber(Subscriber<T>* subscriber) { m_subscribers.remove(subscriber); }

    void Publish(const T& item)
    {
        for (Subscriber<T>* subscriber : m_subscribers)
            subscriber->Notify(*this, item);
    }

private:
    std::list<Subscriber<T>*> m_subscribers;
};

// The receiving side. Notify() runs on whichever thread publishes, possibly on several at
// once, and must return quickly. Destroying a subscriber does not unsubscribe it.
template <class T>
class Subscriber {
public:
    virtual ~Subscriber() = default;

    virtual void Subscribe(Publisher<T>& publisher) { publisher.AddSubscriber(this); }

    virtual void Unsubscribe(Publisher<T>& publisher) { publisher.RemoveSubscriber(this); }

    virtual void Notify(Publisher<T>& publisher, const T& item) = 0;
};

class NoticePublisher : public Publisher<TRCPointer<Notice>> {
public:
    ~NoticePublisher() override = default;
};

class NoticeSubscriber : public Subscriber<TRCPointer<Notice>> {
public:
    ~NoticeSubscriber() override = default;
};
