/*
 * Implements the message registry and its two ways of making a message. Each of the two creator
 * tables keeps a vector sorted by key: one is keyed by registered name, the other by MsgUID.
 * Inserting, erasing and finding all bisect to the same lower bound. CreateFromString splits a
 * request text into its name and body and finds the creator by name. CreateFromMsgBuf reads the
 * buffer's header into a MsgUID and finds the creator by key. When no creator is found or the
 * creator refuses, each path publishes a warning, with any secret words masked, and returns null.
 */
#include "qmi/core/MessageFactory.h"

#include <algorithm>
#include <sstream>

#include "Src/Mem/Trim.h"
#include "qmi/core/QmiNames.h"
#include "qmi/core/QmiStatus.h"

MessageFactory& MessageFactory::Instance()
{
    // A function-local static is built on its first call, so creators that register during the
    // static initialisation of other source files always find it constructed, whatever order those
    // files start in.
    static MessageFactory factory;
    return factory;
}

template <class Key>
auto MessageFactory::CreatorTable<Key>::LowerBound(const Key& key) const -> typename std::vector<Entry>::const_iterator
{
    // Entries stay sorted because Insert places each new one at this bound, so bisection finds the
    // first entry whose key is not less than `key`.
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& entry, const Key& k) { return entry.first < k; });
}

template <class Key>
void MessageFactory::CreatorTable<Key>::Insert(Key key, IMessageCreator* creator)
{
    const auto at = LowerBound(key);
    // An equal key already at the bound keeps its creator, so the first registration wins and
    // later duplicates are dropped.
    if (at == entries.end() || at->first != key)
        entries.emplace(at, std::move(key), creator);
}

template <class Key>
void MessageFactory::CreatorTable<Key>::Erase(const Key& key)
{
    const auto at = LowerBound(key);
    // A key that is absent is a no-op.
    if (at != entries.end() && at->first == key)
        entries.erase(at);
}

template <class Key>
IMessageCreator* MessageFactory::CreatorTable<Key>::Find(const Key& key) const
{
    const auto at = LowerBound(key);
    return at != entries.end() && at->first == key ? at->second : nullptr;
}

template <class Key>
std::vector<Key> MessageFactory::CreatorTable<Key>::Keys() const
{
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.push_back(entry.first);
    return keys;
}

void MessageFactory::RegisterByName(std::string name, IMessageCreator* creator)
{
    // A null creator is never stored, so Find returning null always means the name is unknown.
    if (creator != nullptr)
        byName.Insert(std::move(name), creator);
}

void MessageFactory::RegisterByUID(MsgUID key, IMessageCreator* creator)
{
    if (creator != nullptr)
        byUID.Insert(key, creator);
}

void MessageFactory::UnregisterByName(std::string name, IMessageCreator*)
{
    byName.Erase(name);
}

void MessageFactory::UnregisterByUID(MsgUID key, IMessageCreator*)
{
    byUID.Erase(key);
}

Message* MessageFactory::CreateFromString(const std::string& messageString)
{
    // The first '{' and the first '}' are taken. For "X { a 1 }", open is 2 and close is 8, so the
    // body is " a 1 ", trimmed to "a 1". If '}' comes before '{', the body runs to the end of the
    // text.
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

    IMessageCreator* const creator = byName.Find(name);
    if (creator == nullptr) {
        PublishWarning("Warning: unable to create message from string:\n\n" + MaskSecretValues(messageString) +
                       "\n\nThe message type, " + MaskSecretValues(name) +
                       ", cannot be matched to a known message.\n"
                       "Message string disregarded.\n\n");
        return nullptr;
    }
    // Only a refused build fills `progress`, and passing it to MaskSecretValues lets the repeated
    // text show the words that were accepted.
    BuildProgress progress;
    Message* message = creator->CreateFromString(body, progress);
    if (message == nullptr)
        PublishWarning("Unable to create message from string:\n\n" + MaskSecretValues(messageString, &progress) +
                       "\nMessage string disregarded.\n\n");
    return message;
}

Message* MessageFactory::CreateFromMsgBuf(MsgBuf& buffer)
{
    // The header is read from the start, however far earlier reads went. The service type comes
    // from the buffer's stamp, and the next bytes are read in order: control byte, transaction id,
    // message type. The transaction id serves only the warning.
    buffer.ResetIndex();
    const uint8_t serviceType = buffer.GetServiceType();
    const uint8_t controlType = buffer.ReadByte();
    const uint16_t transactionId = buffer.ReadWord();
    const uint16_t messageType = buffer.ReadWord();
    const MsgUID key = MakeMsgUID(serviceType, controlType, messageType);

    IMessageCreator* const creator = byUID.Find(key);
    if (creator == nullptr) {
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
    Message* message = creator->CreateFromMsgBuf(buffer);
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
    return byName.Keys();
}

std::vector<MsgUID> MessageFactory::GetRegisteredUIDs() const
{
    return byUID.Keys();
}
