#pragma once

#include <cstdint>
#include <string>

#include "qmi/dms/DMSUimPinOperation.h"

// Unblocks a PIN with its PUK and sets a new PIN: PinId, PukValue, then NewPinValue.
class DMSUimUnblockPinReq : public Message {
public:
    DMSUimUnblockPinReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot pinUnblockInfoTlv;
    uint8_t pinId = 0xFF;
    std::string pukValue;
    std::string newPinValue;
};

class DMSUimUnblockPinRsp : public DMSUimPinOperationRsp {
public:
    DMSUimUnblockPinRsp() : DMSUimPinOperationRsp(Def()) {}
    static const MessageDef& Def();
};
