#pragma once

#include <string>

#include "qmi/core/Message.h"

// The module's model.
class DMSGetDeviceModelIdReq : public Message {
public:
    DMSGetDeviceModelIdReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetDeviceModelIdRsp : public ResponseMessage {
public:
    DMSGetDeviceModelIdRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsDeviceModelPresent() const { return deviceModelTlv.Present(); }
    // A copy of the text, byte for byte as received; empty when not received.
    std::string GetDeviceModelId() const { return deviceModelId; }

private:
    TlvSlot deviceModelTlv;
    std::string deviceModelId;
};
