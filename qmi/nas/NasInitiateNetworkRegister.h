#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Registers with a network: RegisterAction first; for a manual registration then
// MobileCountryCode, MobileNetworkCode and RadioAccessTech, together and in this order.
class NasInitiateNetworkRegisterReq : public Message {
public:
    NasInitiateNetworkRegisterReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot registerActionTlv;
    uint8_t registerAction = 0;
    TlvSlot manualNetworkRegisterInfoTlv;
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
    uint8_t radioAccessTech = 0;
};

class NasInitiateNetworkRegisterRsp : public ResponseMessage {
public:
    NasInitiateNetworkRegisterRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
