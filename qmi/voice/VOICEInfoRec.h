/*
 * Declares the information-record indication's fields, each group placed after the TlvSlot it
 * belongs to. It offers a presence test for each TLV but no value getters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "qmi/core/Message.h"

// Information records of a call: a signal, the caller's number and name, display texts
// and call waiting.
class VOICEInfoRecInd : public Message {
public:
    // Every instance is built from the one static definition returned by Def().
    VOICEInfoRecInd() : Message(Def()) {}
    static const MessageDef& Def();

    // Example: a record carrying only 0x01 and 0x15 makes IsCallIdPresent and IsCallWaitingPresent
    // true and the other five tests false.
    bool IsCallIdPresent() const { return callIdTlv.Present(); }
    bool IsSignalInformationPresent() const { return signalInformationTlv.Present(); }
    bool IsCallerIdInformationPresent() const { return callerIdInformationTlv.Present(); }
    bool IsDisplayInformationPresent() const { return displayInformationTlv.Present(); }
    bool IsExtendedDisplayInformationPresent() const { return extendedDisplayInformationTlv.Present(); }
    bool IsCallerNameInformationPresent() const { return callerNameInformationTlv.Present(); }
    bool IsCallWaitingPresent() const { return callWaitingTlv.Present(); }

private:
    // Byte fields whose TLV is absent stay at 0xFF, and strings stay empty.
    TlvSlot callIdTlv;
    uint8_t callId = 0xFF;
    TlvSlot signalInformationTlv;
    uint8_t signalType = 0xFF;
    uint8_t signalPitch = 0xFF;
    uint8_t signal = 0xFF;
    TlvSlot callerIdInformationTlv;
    std::string callerId;
    uint8_t pi = 0xFF;
    TlvSlot displayInformationTlv;
    std::string displayBuffer;
    TlvSlot extendedDisplayInformationTlv;
    std::string extendedDisplayBuffer;
    TlvSlot callerNameInformationTlv;
    std::string callerName;
    TlvSlot callWaitingTlv;
    uint8_t callWaiting = 0xFF;
};
