/*
 * Declares the verify PIN request and its response, each passing its static Def() to the base
 * constructor; the response takes its retries getters from the shared PIN operation base.
 */
#pragma once

#include <cstdint>
#include <string>

#include "qmi/dms/DMSUimPinOperation.h"

// Verifies a PIN: PinId, then PinValue.
class DMSUimVerifyPinReq : public Message {
public:
    DMSUimVerifyPinReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot pinValueTlv;
    uint8_t pinId = 0xFF;
    std::string pinValue;
};

class DMSUimVerifyPinRsp : public DMSUimPinOperationRsp {
public:
    DMSUimVerifyPinRsp() : DMSUimPinOperationRsp(Def()) {}
    static const MessageDef& Def();
};
