/*
 * Declares the all-call-status indication: one TLV slot for its presence, the received count and
 * the list of calls, each call a plain group of one-byte fields.
 */
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "qmi/core/Message.h"

// One call of the list.
struct VOICECallInformation : FieldHost {
    // Every call field starts at 0xFF, the value kept when the entry does not fill it.
    uint8_t callId = 0xFF;
    uint8_t callState = 0xFF;
    uint8_t callType = 0xFF;
    uint8_t direction = 0xFF;
    uint8_t mode = 0xFF;
    uint8_t isMpty = 0xFF;
    uint8_t als = 0xFF;
};

// Every call the module knows of.
class VOICEAllCallStatusInd : public Message {
public:
    VOICEAllCallStatusInd() : Message(Def()) {}
    static const MessageDef& Def();

    bool IsArrayOfCallInformationPresent() const { return arrayOfCallInformationTlv.Present(); }

private:
    void PrintArrayOfCallInformation(std::ostream& os) const;

    // Records whether TLV 0x01 was received; IsArrayOfCallInformationPresent reads it.
    TlvSlot arrayOfCallInformationTlv;
    uint8_t numCalls = 0;
    std::vector<VOICECallInformation> calls;
};
