#pragma once

#include <cstdint>

#include "qmi/wds/WDSProfileSettings.h"

// Reads the stored settings of one profile: the text is ProfileType, then ProfileIndex.
class WDSGetProfileSettingsReq : public Message {
public:
    WDSGetProfileSettingsReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint8_t GetProfileType() const { return profileType; }
    uint8_t GetProfileIndex() const { return profileIndex; }

private:
    TlvSlot profileIdentifierTlv;
    uint8_t profileType = 0xFF;
    uint8_t profileIndex = 0xFF;
};

// The settings of the profile. Its TLV numbers differ from those of the create and modify
// requests for the IPv6 addresses (0x23, 0x24, 0x28), whose numbers 0x20 to 0x22 carry three
// flags here. The password is kept for the main window but never printed.
class WDSGetProfileSettingsRsp : public WDSProfileSettings<ResponseMessage> {
public:
    WDSGetProfileSettingsRsp() : WDSProfileSettings(Def()) {}
    static const MessageDef& Def();
};
