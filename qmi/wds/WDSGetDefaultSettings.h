#pragma once

#include <cstdint>

#include "qmi/wds/WDSProfileSettings.h"

// Reads the module's default settings of one profile type (the text is ProfileType).
class WDSGetDefaultSettingsReq : public Message {
public:
    WDSGetDefaultSettingsReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint8_t GetProfileType() const { return profileType; }
    bool IsProfileTypePresent() const { return profileTypeTlv.Present(); }

private:
    TlvSlot profileTypeTlv;
    uint8_t profileType = 0xFF;
};

// The default settings, under the TLV numbers of the create and modify requests; it carries
// no password.
class WDSGetDefaultSettingsRsp : public WDSProfileSettings<ResponseMessage> {
public:
    WDSGetDefaultSettingsRsp() : WDSProfileSettings(Def()) {}
    static const MessageDef& Def();
};
