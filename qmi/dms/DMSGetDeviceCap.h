#pragma once

#include <cstdint>
#include <vector>

#include "qmi/core/Message.h"

// What the module can do: its channel rates, data services, SIM capability and radio
// interfaces.
class DMSGetDeviceCapReq : public Message {
public:
    DMSGetDeviceCapReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetDeviceCapRsp : public ResponseMessage {
public:
    DMSGetDeviceCapRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsDeviceCapabilitiesPresent() const { return deviceCapabilitiesTlv.Present(); }
    // 2 when the module has a SIM; 0xFF when the capabilities were not received.
    uint8_t GetSimCapability() const { return simCapability; }
    // A copy of the radio interfaces (QmiRadioIfNames); empty when not received.
    std::vector<uint8_t> GetRadioIfs() const { return radioIfs; }

private:
    TlvSlot deviceCapabilitiesTlv;
    uint32_t maxTxChannelRate = 0;
    uint32_t maxRxChannelRate = 0;
    uint8_t dataServiceCapability = 0xFF;
    uint8_t simCapability = 0xFF;
    uint8_t numRadioIfs = 0;
    std::vector<uint8_t> radioIfs;
};
