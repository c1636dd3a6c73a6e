/*
 * Declares the PIN-change request, whose one TLV carries the PIN id and both PIN texts, and its
 * response, which gets its accessors from the shared PIN-operation response.
 */
#pragma once

#include <cstdint>
#include <string>

#include "qmi/dms/DMSUimPinOperation.h"

// Changes a PIN: PinId, OldPinValue, then NewPinValue.
class DMSUimChangePinReq : public Message {
public:
    DMSUimChangePinReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot pinChangeInfoTlv;
    // Stays 0xFF until PinId is read into it.
    uint8_t pinId = 0xFF;
    std::string oldPinValue;
    std::string newPinValue;
};

class DMSUimChangePinRsp : public DMSUimPinOperationRsp {
public:
    DMSUimChangePinRsp() : DMSUimPinOperationRsp(Def()) {}
    static const MessageDef& Def();
};
