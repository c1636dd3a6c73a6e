#pragma once

// A stand-in for the QMI core's Message: a counted class with its own virtual destructor,
// which notices refer to only through IRCObject. Each object counts its destruction.

#include <atomic>

#include "Src/Mem/IRCObject.h"
#include "Src/Mem/THeapObject.h"
#include "Src/Mem/TRCPointer.h"

class Message : public IRCObject {
public:
    Message(int payload, std::atomic<int>* destroyed) : m_payload(payload), m_destroyed(destroyed) {}
    virtual ~Message()
    {
        if (m_destroyed != nullptr)
            ++*m_destroyed;
    }
    int Payload() const { return m_payload; }

private:
    int m_payload;
    std::atomic<int>* m_destroyed;
};

// A concrete message class, as a response class would be.
class TestResponse : public Message {
public:
    using Message::Message;

protected:
    ~TestResponse() override = default;
};

inline TRCPointer<Message> NewTestMessage(int payload, std::atomic<int>* destroyed)
{
    return TRCPointer<Message>(new THeapObject<TestResponse>(payload, destroyed));
}
