#pragma once

// Shared pieces of the message class tests: building requests from their text form, making
// messages from received bytes, their printed form, the warnings published meanwhile, and
// the runners of the tables of requests, refused texts and received messages.

#include <functional>
#include <sstream>
#include <stdexcept>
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

// A message made from bytes received on the file of `service`.
inline TRCPointer<Message> ReceiveOn(uint8_t service, const sim::Bytes& bytes)
{
    MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    buffer.SetServiceType(service);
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

// A request's text form, its packed bytes and its printed form.
struct RequestCase {
    std::string text;
    // The packed request after its control flags and transaction id: message id, TLV
    // length and TLVs.
    std::string bytes;
    std::string printed;  // empty: not compared
};

inline void ExpectRequests(const std::vector<RequestCase>& cases)
{
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCapture status;
        TRCPointer<Message> request = Build(c.text);
        ASSERT_FALSE(request.IsNull());
        EXPECT_TRUE(status.texts.empty()) << status.texts.front();

        const uint16_t tx = request.Get()->Message::GetTransactionId();
        sim::Bytes expected{0x00, static_cast<uint8_t>(tx & 0xFF), static_cast<uint8_t>(tx >> 8)};
        for (uint8_t b : sim::FromHex(c.bytes))
            expected.push_back(b);
        EXPECT_EQ(sim::HexString(PackedBytes(*request.Get())), sim::HexString(expected));
        EXPECT_EQ(request.Get()->GetLength() + 7u, expected.size());
        if (!c.printed.empty()) {
            EXPECT_EQ(Printed(*request.Get()), c.printed);
        }
    }
}

// A text the factory refuses, and the first warning it publishes.
struct RefusedCase {
    std::string text;
    std::string warning;
};

inline void ExpectRefused(const std::vector<RefusedCase>& cases)
{
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCapture status;
        EXPECT_TRUE(Build(c.text).IsNull());
        ASSERT_FALSE(status.texts.empty());
        EXPECT_EQ(status.texts.front(), c.warning);
    }
}

// A received message, what its accessors answer, its printed form and the warnings its
// unpacking publishes.
struct ReceivedCase {
    const char* name;
    std::string bytes;  // the whole service message
    std::function<void(const TRCPointer<Message>&)> check;
    std::string printed;  // empty: not compared
    std::vector<std::string> warnings;
};

template <class T>
std::function<void(const TRCPointer<Message>&)> Check(std::function<void(const T&)> check)
{
    return [check](const TRCPointer<Message>& message) { check(As<T>(message)); };
}

inline void ExpectReceived(uint8_t service, const std::vector<ReceivedCase>& cases)
{
    for (const ReceivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatusCapture status;
        TRCPointer<Message> message = ReceiveOn(service, sim::FromHex(c.bytes));
        ASSERT_FALSE(message.IsNull());
        c.check(message);
        if (!c.printed.empty()) {
            EXPECT_EQ(Printed(*message.Get()), c.printed);
        }
        EXPECT_EQ(status.texts, c.warnings);
    }
}

// The warnings of unpacking.
inline std::string UnknownTlv(const char* type)
{
    return std::string("Warning: unknown tlv found:\nUnknown tlv type '") + type + "' found.\n\n";
}

inline std::string ShortTlv(const char* label, const char* type, unsigned int size)
{
    return std::string("Warning: unable to unpack tlv:\nTlv '") + label + "' (type " + type + ") holds " +
           std::to_string(size) + " bytes, too few for its fields.\nTlv disregarded.\n\n";
}
