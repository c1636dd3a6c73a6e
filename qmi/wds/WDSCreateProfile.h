#pragma once

#include <cstdint>

#include "qmi/wds/WDSProfileSettings.h"

// Stores a new profile. The text begins with ProfileType; the settings follow in any
// order, the fields of a QoS TLV together and in their order.
class WDSCreateProfileReq : public WDSProfileSettings<Message> {
public:
    WDSCreateProfileReq() : WDSProfileSettings(Def()) {}
    static const MessageDef& Def();

    bool IsProfileTypePresent() const { return profileTypeTlv.Present(); }

private:
    TlvSlot profileTypeTlv;
    uint8_t profileType = 0xFF;
};

// The identifier under which the module stored the new profile.
class WDSCreateProfileRsp : public WDSProfileIdentifier<ResponseMessage> {
public:
    WDSCreateProfileRsp() : WDSProfileIdentifier(Def()) {}
    static const MessageDef& Def();
};
