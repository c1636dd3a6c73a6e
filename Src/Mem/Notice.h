#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "Src/Mem/IRCObject.h"
#include "Src/Mem/THeapObject.h"
#include "Src/Mem/TRCPointer.h"

// The message class of the QMI core. A message notice needs only its counting interface,
// so this library never needs Message to be complete; see MsgNotice.
class Message;

// Notice kinds (Notice::GetType).
inline constexpr uint8_t NT_MSG = 0;
inline constexpr uint8_t NT_STATUS = 1;
inline constexpr uint8_t NT_DEVICE = 2;

// Status notice levels (StatusNotice::GetLevel).
inline constexpr uint8_t ST_ERROR = 0;
inline constexpr uint8_t ST_WARNING = 1;

// Device notice states (DeviceNotice::GetState).
inline constexpr uint8_t DT_ADAPTER_LIST = 0;
inline constexpr uint8_t DT_CONNECTED = 1;
inline constexpr uint8_t DT_CONNECT_FAIL = 2;
inline constexpr uint8_t DT_DISCONNECTED = 3;
inline constexpr uint8_t DT_DETACHED = 4;

// The display names of the attached network adapters, in the device monitor's order.
using DeviceNameList = std::vector<std::string>;

// Base of the three notice kinds. Notices are filled by their constructors and never
// change afterwards, so they cross threads without locks; only their count changes.
// Objects exist only as THeapObject<...> made by the factories below; the destructors are
// protected because a notice ends only through its last Release().
class Notice : public IRCObject {
public:
    uint8_t GetType() const { return m_type; }

protected:
    explicit Notice(uint8_t type) : m_type(type) {}
    ~Notice() = default;

private:
    uint8_t m_type;
};

// A message sent or received. The notice holds one reference on its message for its whole
// life.
//
// The message is kept through its IRCObject interface, which needs nothing of Message; the
// two members that take or give a Message are templates whose default argument is Message,
// so they are compiled where the caller uses them, where Message is complete (any code that
// makes or reads a message notice includes the message header anyway). Message derives
// from IRCObject once and not virtually, so the stored IRCObject converts back exactly:
//     TRCPointer<Notice> n(NewMsgNotice(message));          // message: TRCPointer<Message>
//     TRCPointer<Message> m = msgNotice.Get()->GetMessage();
class MsgNotice : public Notice {
public:
    template <class M = Message>
    explicit MsgNotice(const TRCPointer<M>& message) : Notice(NT_MSG), m_message(message.Get())
    {
        static_assert(std::is_base_of_v<Message, M>, "a message notice carries a Message");
    }

    // A new counted pointer to the carried message (null if the notice was made with none).
    template <class M = Message>
    TRCPointer<M> GetMessage() const
    {
        static_assert(std::is_same_v<M, Message>, "the carried message is read as a Message");
        return TRCPointer<M>(static_cast<M*>(m_message.Get()));
    }

protected:
    ~MsgNotice() = default;

private:
    TRCPointer<IRCObject> m_message;
};

// A diagnostic text with its level (ST_ERROR or ST_WARNING).
class StatusNotice : public Notice {
public:
    StatusNotice(const std::string& text, uint8_t level);

    const std::string& GetText() const { return m_text; }
    uint8_t GetLevel() const { return m_level; }

protected:
    ~StatusNotice() = default;

private:
    std::string m_text;
    uint8_t m_level;
};

// A device event: the monitor's text, the device state (DT_*) and a copy of the list of
// attached network adapters taken when the notice was made.
class DeviceNotice : public Notice {
public:
    DeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& deviceNames);

    const std::string& GetText() const { return m_text; }
    uint8_t GetState() const { return m_state; }
    // A copy: changing it does not change the notice.
    DeviceNameList GetDeviceNames() const { return m_deviceNames; }

protected:
    ~DeviceNotice() = default;

private:
    std::string m_text;
    uint8_t m_state;
    DeviceNameList m_deviceNames;
};

// Factories: each returns a new notice with a count of 0 (null if no memory could be had);
// the caller wraps it at once in a TRCPointer<Notice>.
template <class M = Message>
MsgNotice* NewMsgNotice(const TRCPointer<M>& message)
{
    return new (std::nothrow) THeapObject<MsgNotice>(message);
}

StatusNotice* NewStatusNotice(const std::string& text, uint8_t level);

DeviceNotice* NewDeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& deviceNames);
