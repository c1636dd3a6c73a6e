#pragma once

#include <string>

#include "qmi/core/Message.h"

// The module's manufacturer.
class DMSGetDeviceMfrReq : public Message {
public:
    DMSGetDeviceMfrReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetDeviceMfrRsp : public ResponseMessage {
public:
    DMSGetDeviceMfrRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsDeviceManufacturerPresent() const { return deviceManufacturerTlv.Present(); }
    // A copy of the text, byte for byte as received; empty when not received.
    std::string GetDeviceManufacturer() const { return deviceManufacturer; }

private:
    TlvSlot deviceManufacturerTlv;
    std::string deviceManufacturer;
};
