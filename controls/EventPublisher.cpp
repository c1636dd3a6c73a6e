#include "controls/EventPublisher.h"

#include <vector>

EventPublisher::EventPublisher(bool allowSeveral) : m_allowSeveral(allowSeveral)
{
    // The publisher's own handlers are registered directly, not through the queue.
    m_handlers.emplace(typeid(Rc::Heap<SubscribeEvent>), Delegate::Make<&EventPublisher::AddHandler>(this));
    m_handlers.emplace(typeid(Rc::Heap<UnsubscribeEvent>), Delegate::Make<&EventPublisher::RemoveHandler>(this));
}

void EventPublisher::Post(const Rc::Pointer<Event>& event)
{
    m_queue.push_back(event);
    Dispatch();
}

void EventPublisher::Dispatch()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
    // A handler that throws leaves the publisher ready for the next delivery.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_dispatching};

    std::vector<Delegate> handlers;
    while (!m_queue.empty()) {
        const Rc::Pointer<Event> event = m_queue.front();
        m_queue.pop_front();
        // The handlers of this event are taken before any of them runs, so that one which
        // changes the table (the publisher's own) does not disturb the walk.
        const Event& current = *event;
        const auto range = m_handlers.equal_range(std::type_index(typeid(current)));
        handlers.clear();
        for (auto it = range.first; it != range.second; ++it)
            handlers.push_back(it->second);
        for (const Delegate& handler : handlers)
            handler(event);
    }
}

bool EventPublisher::Subscribe(const std::type_info& type, const Delegate& delegate)
{
    if (!m_allowSeveral && m_handlers.count(type) != 0)
        return false;
    Post(new Rc::Heap<SubscribeEvent>(type, delegate));
    return true;
}

void EventPublisher::Unsubscribe(const std::type_info& type, const Delegate& delegate)
{
    m_queue.push_front(new Rc::Heap<UnsubscribeEvent>(type, delegate));
    Dispatch();
}

void EventPublisher::AddHandler(const Rc::Pointer<Event>& event)
{
    const auto& subscribe = static_cast<const SubscribeEvent&>(*event);
    // A multimap inserts after the entries already held for the key.
    m_handlers.emplace(subscribe.GetEventType(), subscribe.GetDelegate());
}

void EventPublisher::RemoveHandler(const Rc::Pointer<Event>& event)
{
    const auto& unsubscribe = static_cast<const UnsubscribeEvent&>(*event);
    const auto range = m_handlers.equal_range(unsubscribe.GetEventType());
    for (auto it = range.first; it != range.second;)
        it = it->second == unsubscribe.GetDelegate() ? m_handlers.erase(it) : std::next(it);
}
