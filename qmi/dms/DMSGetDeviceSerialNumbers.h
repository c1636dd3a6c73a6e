#pragma once

#include <string>

#include "qmi/core/Message.h"

// The module's serial numbers: ESN, IMEI and MEID, each sent only when the module has one.
class DMSGetDeviceSerialNumbersReq : public Message {
public:
    DMSGetDeviceSerialNumbersReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetDeviceSerialNumbersRsp : public ResponseMessage {
public:
    DMSGetDeviceSerialNumbersRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsEsnPresent() const { return esnTlv.Present(); }
    bool IsImeiPresent() const { return imeiTlv.Present(); }
    bool IsMeidPresent() const { return meidTlv.Present(); }
    // The texts as received; empty when not received.
    const std::string& GetEsn() const { return esn; }
    const std::string& GetImei() const { return imei; }
    const std::string& GetMeid() const { return meid; }

private:
    TlvSlot esnTlv;
    std::string esn;
    TlvSlot imeiTlv;
    std::string imei;
    TlvSlot meidTlv;
    std::string meid;
};
