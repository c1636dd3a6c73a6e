#pragma once

#include <string>

#include "qmi/core/Message.h"

// The module's firmware revision; the last request the main window sends on a new connection.
class DMSGetDeviceRevIdReq : public Message {
public:
    DMSGetDeviceRevIdReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetDeviceRevIdRsp : public ResponseMessage {
public:
    DMSGetDeviceRevIdRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsDeviceRevisionPresent() const { return deviceRevisionTlv.Present(); }
    // A copy of the text, byte for byte as received; empty when not received.
    std::string GetDeviceRevId() const { return deviceRevId; }

private:
    TlvSlot deviceRevisionTlv;
    std::string deviceRevId;
};
