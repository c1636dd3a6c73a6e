#include "qmi/core/MessageFactory.h"

#include <sstream>

#include "Src/Mem/Trim.h"
#include "qmi/core/QmiNames.h"
#include "qmi/core/QmiStatus.h"

MessageFactory& MessageFactory::Instance()
{
    static MessageFactory factory;
    return factory;
}

void MessageFactory::RegisterByName(std::string name, IMessageCreator* creator)
{
    if (creator != nullptr)
        byName.emplace(std::move(name), creator);
}

void MessageFactory::RegisterByUID(MsgUID key, IMessageCreator* creator)
{
    if (creator != nullptr)
        byUID.emplace(key, creator);
}

void MessageFactory::UnregisterByName(std::string name, IMessageCreator*)
{
    byName.erase(name);
}

void MessageFactory::UnregisterByUID(MsgUID key, IMessageCreator*)
{
    byUID.erase(key);
}

Message* MessageFactory::CreateFromString(const std::string& messageString)
{
    const std::size_t open = messageString.find('{');
    const std::size_t close = messageString.find('}');
    if (open == std::string::npos || close == std::string::npos) {
        PublishWarning("Warning: unable to create message from string:\n\n" + MaskSecretValues(messageString) +
                       "\nBraces ('{}') around the message attributes are missing.\nMessage string disregarded.\n\n");
        return nullptr;
    }
    std::string name = messageString.substr(0, open);
    std::string body = close > open ? messageString.substr(open + 1, close - open - 1) : messageString.substr(open + 1);
    Trim(name);
    Trim(body);

    const auto found = byName.find(name);
    if (found == byName.end()) {
        PublishWarning("Warning: unable to create message from string:\n\n" + MaskSecretValues(messageString) +
                       "\n\nThe message type, " + name + ", cannot be matched to a known message.\n"
                       "Message string disregarded.\n\n");
        return nullptr;
    }
    Message* message = found->second->CreateFromString(body);
    if (message == nullptr)
        PublishWarning("Unable to create message from string:\n\n" + MaskSecretValues(messageString) +
                       "\nMessage string disregarded.\n\n");
    return message;
}

Message* MessageFactory::CreateFromMsgBuf(MsgBuf& buffer)
{
    buffer.ResetIndex();
    const uint8_t serviceType = buffer.GetServiceType();
    const uint8_t controlType = buffer.ReadByte();
    const uint16_t transactionId = buffer.ReadWord();
    const uint16_t messageType = buffer.ReadWord();
    const MsgUID key = MakeMsgUID(serviceType, controlType, messageType);

    const auto found = byUID.find(key);
    if (found == byUID.end()) {
        std::ostringstream text;
        text << "Warning: unable to create message from MsgBuf:\n";
        buffer.Print(text);
        text << "Message buffer cannot be matched to a known message.\n"
             << "  Service Type: " << QmiNameOr(QmiServiceNames, serviceType) << '\n'
             << "  Control Type: " << static_cast<unsigned int>(controlType) << '\n'
             << "  Transaction Id: " << transactionId << '\n'
             << "  Message Type: " << messageType << '\n'
             << "Message buffer disregarded.\n\n";
        PublishWarning(text.str());
        return nullptr;
    }
    Message* message = found->second->CreateFromMsgBuf(buffer);
    if (message == nullptr) {
        std::ostringstream text;
        text << "Unable to create message from MsgBuf:\n";
        buffer.Print(text);
        text << "Message buffer disregarded.\n\n";
        PublishWarning(text.str());
    }
    return message;
}

std::vector<std::string> MessageFactory::GetRegisteredNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : byName)
        names.push_back(entry.first);
    return names;
}

std::vector<MsgUID> MessageFactory::GetRegisteredUIDs() const
{
    std::vector<MsgUID> keys;
    for (const auto& entry : byUID)
        keys.push_back(entry.first);
    return keys;
}
