#pragma once

// Shared pieces of the QoS tests: requests from their text form, messages from received
// bytes, QoS TLVs built from text or read from bytes, and their packed and printed forms.

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/qos/QosBranchTlv.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"

inline TRCPointer<Message> Build(const std::string& messageString)
{
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromString(messageString));
}

// A message made from a whole service message received on the QOS service file.
inline TRCPointer<Message> Receive(const std::string& hex)
{
    MsgBuf buffer = Received(QMI_SVC_QOS, hex);
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromMsgBuf(buffer));
}

// A message of class T made directly, not through the registry, from the body of its text.
template <class T>
TRCPointer<Message> BuildDirectly(const std::string& body)
{
    TRCPointer<Message> message(new THeapObject<T>());
    if (!message.Get()->BuildFromString(body))
        return TRCPointer<Message>();
    return message;
}

template <class T>
TRCPointer<Message> ReceiveDirectly(const std::string& hex)
{
    TRCPointer<Message> message(new THeapObject<T>());
    MsgBuf buffer = Received(QMI_SVC_QOS, hex);
    if (!message.Get()->Unpack(buffer))
        return TRCPointer<Message>();
    return message;
}

template <class T>
const T& As(const TRCPointer<Message>& message)
{
    const T* object = dynamic_cast<const T*>(message.Get());
    if (object == nullptr)
        throw std::runtime_error("the message is not of the expected class");
    return *object;
}

inline std::string Printed(const Message& message)
{
    std::ostringstream os;
    message.Print(os);
    return os.str();
}

// The packed request from its message id on (the transaction id differs from run to run).
inline std::string PackedAfterTxId(const Message& message)
{
    const MsgBuf* buffer = message.GetMsgBuf();
    if (buffer == nullptr || buffer->GetSize() < 3)
        return "(none)";
    return Hex(buffer->GetData() + 3, buffer->GetSize() - 3);
}

// A QoS branch TLV of class B built from a text; null when the build fails. `rest` gets
// the word the branch left in the stream.
template <class B>
std::unique_ptr<B> BuildTlv(const std::string& text, std::string* rest = nullptr, uint8_t type = 0x10)
{
    auto tlv = std::make_unique<B>(type);
    std::istringstream in(text);
    if (!tlv->BuildFromStream(in))
        return nullptr;
    if (rest != nullptr)
        in >> *rest;
    return tlv;
}

// A QoS branch TLV of class B read from bytes that begin with its length.
template <class B>
std::unique_ptr<B> ReadTlv(const std::string& hex, uint8_t type = 0x10)
{
    auto tlv = std::make_unique<B>(type);
    const std::vector<uint8_t> bytes = Bytes(hex);
    MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    tlv->Unpack(buffer);
    return tlv;
}

// A hexadecimal text as Hex writes it (one blank between bytes).
inline std::string Spaced(const std::string& hex)
{
    const std::vector<uint8_t> bytes = Bytes(hex);
    return Hex(bytes.data(), bytes.size());
}

inline std::string PackedTlv(QosBranchTlv& tlv)
{
    MsgBuf out(static_cast<unsigned int>(tlv.ValueSize() + 3));
    if (!tlv.Pack(out) || !out.AtEnd())
        return "(not packed)";
    return Hex(&out);
}

inline std::string PrintedTlv(QosBranchTlv& tlv)
{
    std::ostringstream os;
    tlv.Print(os);
    return os.str();
}
