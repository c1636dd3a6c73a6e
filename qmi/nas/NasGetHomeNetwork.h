#pragma once

#include <cstdint>
#include <string>

#include "qmi/core/Message.h"

// The home network: its country and network codes and its name.
class NasGetHomeNetworkReq : public Message {
public:
    NasGetHomeNetworkReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class NasGetHomeNetworkRsp : public ResponseMessage {
public:
    NasGetHomeNetworkRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsHomeNetworkPresent() const { return homeNetworkTlv.Present(); }
    // 0 when not received.
    uint16_t GetMobileCountryCode() const { return mobileCountryCode; }
    uint16_t GetMobileNetworkCode() const { return mobileNetworkCode; }
    // A copy of the name, byte for byte as received.
    std::string GetNetworkDesc() const { return networkDesc; }

private:
    TlvSlot homeNetworkTlv;
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
    std::string networkDesc;
};
