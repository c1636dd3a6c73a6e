#pragma once

// Shared pieces of the WDS message tests: building requests from their text form, making
// messages from received bytes, their printed form, and the warnings published meanwhile.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/Publisher.h"
#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "sim/QmiCodec.h"
#include "transport/MessageManager.h"

// Collects the texts of the status notices published while it lives.
class StatusCapture : public NoticeSubscriber {
public:
    StatusCapture() { Subscribe(MessageManager::Instance()); }
    ~StatusCapture() override { Unsubscribe(MessageManager::Instance()); }

    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        if (notice.Get()->GetType() == NT_STATUS)
            texts.push_back(static_cast<StatusNotice*>(notice.Get())->GetText());
    }

    std::vector<std::string> texts;
};

inline TRCPointer<Message> Build(const std::string& messageString)
{
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromString(messageString));
}

// A message made from bytes received on the WDS service file.
inline TRCPointer<Message> Receive(const sim::Bytes& bytes)
{
    MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    buffer.SetServiceType(QMI_SVC_WDS);
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromMsgBuf(buffer));
}

inline sim::Bytes PackedBytes(const Message& message)
{
    const MsgBuf* buffer = message.GetMsgBuf();
    if (buffer == nullptr)
        return {};
    return sim::Bytes(buffer->GetData(), buffer->GetData() + buffer->GetSize());
}

inline std::string Printed(const Message& message)
{
    std::ostringstream os;
    message.Print(os);
    return os.str();
}

template <class T>
T& As(const TRCPointer<Message>& message)
{
    T* object = dynamic_cast<T*>(message.Get());
    if (object == nullptr)
        throw std::runtime_error("the message is not of the expected class");
    return *object;
}
