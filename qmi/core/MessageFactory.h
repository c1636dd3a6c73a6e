#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Src/Mem/THeapObject.h"
#include "qmi/core/Message.h"
#include "qmi/core/MsgBuf.h"
#include "qmi/core/QmiTypes.h"

// Makes a message of one class: from a received buffer, or from the body of a request's
// text form. Null when the class refuses (a response built from text, a request unpacked);
// a refused body leaves in `progress` how far its build got.
class IMessageCreator {
public:
    virtual Message* CreateFromMsgBuf(MsgBuf& buffer) = 0;
    virtual Message* CreateFromString(const std::string& body, BuildProgress& progress) = 0;

protected:
    ~IMessageCreator() = default;
};

// The process-wide registry of message classes: creators by registered name (for request
// texts) and by MsgUID (for received buffers). Filled by the static creators during static
// initialisation and only read afterwards, so lookups need no lock.
class MessageFactory {
public:
    static MessageFactory& Instance();

    // The first creator of a name or key stays; later ones are ignored.
    void RegisterByName(std::string name, IMessageCreator* creator);
    void RegisterByUID(MsgUID key, IMessageCreator* creator);
    // Erase the entry of the name or key, whichever creator it holds.
    void UnregisterByName(std::string name, IMessageCreator* creator);
    void UnregisterByUID(MsgUID key, IMessageCreator* creator);

    // "<registered name> { <attribute> <value> ... }" to a new request (count 0), or null
    // with a warning.
    Message* CreateFromString(const std::string& messageString);
    // A received buffer stamped with its service type to a new message (count 0), or null
    // with a warning. The buffer stays the caller's.
    Message* CreateFromMsgBuf(MsgBuf& buffer);

    // What is registered, in key order.
    std::vector<std::string> GetRegisteredNames() const;
    std::vector<MsgUID> GetRegisteredUIDs() const;

    MessageFactory(const MessageFactory&) = delete;
    MessageFactory& operator=(const MessageFactory&) = delete;

private:
    MessageFactory() = default;

    // Creators sorted by key: filled once, then searched by bisection without a node to
    // chase per step.
    template <class Key>
    class CreatorTable {
    public:
        void Insert(Key key, IMessageCreator* creator);
        void Erase(const Key& key);
        IMessageCreator* Find(const Key& key) const;
        std::vector<Key> Keys() const;

    private:
        using Entry = std::pair<Key, IMessageCreator*>;
        typename std::vector<Entry>::const_iterator LowerBound(const Key& key) const;

        std::vector<Entry> entries;
    };

    CreatorTable<std::string> byName;
    CreatorTable<MsgUID> byUID;
};

// The creator of message class T. Two static instances per class register it, one by
// name and one by key (QMI_REGISTER_MESSAGE); each unregisters itself at exit.
template <class T>
class MessageCreator : public IMessageCreator {
public:
    explicit MessageCreator(std::string name) : name(std::move(name)), key(0)
    {
        MessageFactory::Instance().RegisterByName(this->name, this);
    }

    explicit MessageCreator(unsigned int key) : key(key) { MessageFactory::Instance().RegisterByUID(key, this); }

    virtual ~MessageCreator()
    {
        if (key != 0)
            MessageFactory::Instance().UnregisterByUID(key, this);
        else
            MessageFactory::Instance().UnregisterByName(name, this);
    }

    Message* CreateFromMsgBuf(MsgBuf& buffer) override
    {
        Message* message = new THeapObject<T>();
        return Keep(message, message->Unpack(buffer));
    }

    Message* CreateFromString(const std::string& body, BuildProgress& progress) override
    {
        Message* message = new THeapObject<T>();
        const bool built = message->BuildFromString(body);
        if (!built)
            progress = message->GetBuildProgress();
        return Keep(message, built);
    }

    MessageCreator(const MessageCreator&) = delete;
    MessageCreator& operator=(const MessageCreator&) = delete;

private:
    static Message* Keep(Message* message, bool made)
    {
        if (made)
            return message;
        message->AddRef();
        message->Release();  // back to 0: deletes it
        return nullptr;
    }

    std::string name;
    unsigned int key;
};

// Registers a class that has a table (static const MessageDef& Def()) under its registered
// name and its key. One line in the class's source file, at namespace scope.
#define QMI_REGISTER_MESSAGE(Class)                                                       \
    static MessageCreator<Class> Class##CreatorByName(Class::Def().registeredName);       \
    static MessageCreator<Class> Class##CreatorByUID(Class::Def().Key());
