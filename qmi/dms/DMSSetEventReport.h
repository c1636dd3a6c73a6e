#pragma once

#include <cstdint>

#include "qmi/core/Message.h"
#include "qmi/dms/DMSStateTlvs.h"

// Asks the module to report power and PIN state changes, and the battery level when it
// leaves its limits. Every attribute is optional and they come in any order, except that
// BatteryLvlUpperLimit comes right after BatteryLvlLowerLimit.
class DMSSetEventReportReq : public Message {
public:
    DMSSetEventReportReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot powerStateReportingTlv;
    uint8_t reportPowerState = 0xFF;
    TlvSlot batteryLvlReportLimitsTlv;
    uint8_t batteryLvlLowerLimit = 0xFF;
    uint8_t batteryLvlUpperLimit = 0xFF;
    TlvSlot pinStateReportingTlv;
    uint8_t reportPinState = 0xFF;
};

class DMSSetEventReportRsp : public ResponseMessage {
public:
    DMSSetEventReportRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};

// What the module reports on its own: the power state (TLV 0x10) and the states of PIN1
// and PIN2.
class DMSEventReportInd : public DMSPinStatusTlvs<DMSPowerStateTlv<Message>> {
public:
    DMSEventReportInd() : DMSPinStatusTlvs(Def()) {}
    static const MessageDef& Def();
};
