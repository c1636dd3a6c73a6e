#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// An event of one call: its id and the event, with the end reason, the call type and the
// retry order where the module gives them.
class VOICECallStatusInd : public Message {
public:
    VOICECallStatusInd() : Message(Def()) {}
    static const MessageDef& Def();

    bool IsCallStatusPresent() const { return callStatusTlv.Present(); }
    bool IsCallEndReasonPresent() const { return callEndReasonTlv.Present(); }
    bool IsCallTypePresent() const { return callTypeTlv.Present(); }
    bool IsRetryOrderInformationPresent() const { return retryOrderInformationTlv.Present(); }

private:
    TlvSlot callStatusTlv;
    uint8_t callId = 0xFF;
    uint8_t callEvent = 0xFF;
    TlvSlot callEndReasonTlv;
    uint16_t callEndReason = 0xFFFF;
    TlvSlot callTypeTlv;
    uint8_t callType = 0xFF;
    TlvSlot retryOrderInformationTlv;
    uint8_t retryDelayType = 0xFF;
    uint16_t srvOpt = 0xFFFF;
    uint8_t infiniteDelay = 0xFF;
    uint16_t retryDelayInMs = 0xFFFF;
};
