#pragma once

#include <string>

#include "qmi/core/Message.h"

// The SIM's telephone number.
class DMSGetMsisdnReq : public Message {
public:
    DMSGetMsisdnReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetMsisdnRsp : public ResponseMessage {
public:
    DMSGetMsisdnRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsVoiceNumberPresent() const { return voiceNumberTlv.Present(); }
    // A copy of the text, byte for byte as received; empty when not received.
    std::string GetVoiceNumber() const { return voiceNumber; }

private:
    TlvSlot voiceNumberTlv;
    std::string voiceNumber;
};
