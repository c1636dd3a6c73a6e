#pragma once

#include "qmi/wds/WDSProfileSettings.h"

// Reads the stored settings of one profile: the text is ProfileType, then ProfileIndex.
class WDSGetProfileSettingsReq : public WDSProfileIdentifier<Message> {
public:
    WDSGetProfileSettingsReq() : WDSProfileIdentifier(Def()) {}
    static const MessageDef& Def();
};

// The settings of the profile. Its TLV numbers differ from those of the create and modify
// requests for the IPv6 addresses (0x23, 0x24, 0x28), whose numbers 0x20 to 0x22 carry three
// flags here. The password is kept for the main window but never printed.
class WDSGetProfileSettingsRsp : public WDSProfileSettings<ResponseMessage> {
public:
    WDSGetProfileSettingsRsp() : WDSProfileSettings(Def()) {}
    static const MessageDef& Def();
};
