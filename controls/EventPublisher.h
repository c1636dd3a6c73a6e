// A small in-process event framework for the controls, apart from the notice layer: events
// are counted objects, and an EventPublisher queues them and hands each to every handler
// registered for its dynamic type, in registration order.
//
//     class Watcher {
//     public:
//         void OnChange(const Rc::Pointer<Event>& event);
//     };
//     publisher.Subscribe(typeid(Rc::Heap<NetworksDataChange>),
//                         Delegate::Make<&Watcher::OnChange>(&watcher));
//     publisher.Post(new Rc::Heap<NetworksDataChange>(3));   // watcher.OnChange runs now
//
// Registrations travel through the queue like events, so a handler added while an event is
// being delivered sees only events queued after it; removals go to the front of the queue,
// so a removed handler sees no further event. Everything runs on the posting thread.
#pragma once

#include <deque>
#include <map>
#include <typeindex>
#include <typeinfo>

#include "Src/Mem/RefCount.h"

// Base of every event. Events are created as Rc::Heap<T> of their class.
class Event : public Rc::IRefCount {
public:
    virtual ~Event() = default;
};

// An object and one of its member functions taking the event.
class Delegate {
public:
    using Handler = void (*)(void* object, const Rc::Pointer<Event>& event);

    // The delegate calling object->*Method(event).
    template <auto Method, class Object>
    static Delegate Make(Object* object)
    {
        return Delegate(object, &Call<Object, Method>);
    }

    void operator()(const Rc::Pointer<Event>& event) const { m_handler(m_object, event); }

    // Equal when both the object and the member function are the same.
    bool operator==(const Delegate&) const = default;

private:
    Delegate(void* object, Handler handler) : m_object(object), m_handler(handler) {}

    template <class Object, auto Method>
    static void Call(void* object, const Rc::Pointer<Event>& event)
    {
        (static_cast<Object*>(object)->*Method)(event);
    }

    void* m_object;
    Handler m_handler;
};

// An event type and a handler: what a subscription or its removal names.
class HandlerEvent : public Event {
public:
    HandlerEvent(const std::type_info& type, const Delegate& delegate) : m_type(&type), m_delegate(delegate) {}
    const std::type_info& GetEventType() const { return *m_type; }
    const Delegate& GetDelegate() const { return m_delegate; }

private:
    const std::type_info* m_type;
    Delegate m_delegate;
};

// Asks the publisher to register the handler for the event type.
class SubscribeEvent : public HandlerEvent {
public:
    using HandlerEvent::HandlerEvent;
};

// Asks the publisher to remove every registration of the handler for the event type.
class UnsubscribeEvent : public HandlerEvent {
public:
    using HandlerEvent::HandlerEvent;
};

class EventPublisher {
public:
    // allowSeveral: whether a type may have more than one handler.
    explicit EventPublisher(bool allowSeveral);
    EventPublisher(const EventPublisher&) = delete;
    EventPublisher& operator=(const EventPublisher&) = delete;

    // Appends the event to the queue and dispatches. An event nobody handles is dropped; a
    // null event raises the pointer's NullPointerException when its turn comes.
    void Post(const Rc::Pointer<Event>& event);

    // Delivers the queued events in order; does nothing when called from a handler (the
    // running delivery takes the new events too).
    void Dispatch();

    // `type` is the type of the posted objects, e.g. typeid(Rc::Heap<NetworksDataChange>).
    // False when several handlers are not allowed and the type already has one; otherwise
    // posts the registration and returns true.
    bool Subscribe(const std::type_info& type, const Delegate& delegate);

    // Puts the removal at the front of the queue and dispatches.
    void Unsubscribe(const std::type_info& type, const Delegate& delegate);

private:
    void AddHandler(const Rc::Pointer<Event>& event);
    void RemoveHandler(const Rc::Pointer<Event>& event);

    bool m_allowSeveral;
    bool m_dispatching = false;
    std::multimap<std::type_index, Delegate> m_handlers;
    std::deque<Rc::Pointer<Event>> m_queue;
};
