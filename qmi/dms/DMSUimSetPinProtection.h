#pragma once

#include <cstdint>
#include <string>

#include "qmi/dms/DMSUimPinOperation.h"

// Switches the check of a PIN on (ProtectionSetting 1) or off (0): PinId, ProtectionSetting,
// then PinValue.
class DMSUimSetPinProtectionReq : public Message {
public:
    DMSUimSetPinProtectionReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot pinProtectionInfoTlv;
    uint8_t pinId = 0xFF;
    uint8_t protectionSetting = 0xFF;
    std::string pinValue;
};

class DMSUimSetPinProtectionRsp : public DMSUimPinOperationRsp {
public:
    DMSUimSetPinProtectionRsp() : DMSUimPinOperationRsp(Def()) {}
    static const MessageDef& Def();
};
