#pragma once

#include <cstdint>
#include <string>

#include "qmi/wds/WDSProfileSettings.h"

// Changes the settings of one stored profile. The text begins with ProfileType and
// ProfileIndex; the settings follow in any order, the fields of a QoS TLV together and in
// their order. The two authentication TLVs are packed between the user name and the
// password and never printed.
class WDSModifyProfileSettingsReq : public WDSProfileSettings<WDSProfileIdentifier<Message>> {
public:
    WDSModifyProfileSettingsReq() : WDSProfileSettings(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot authProtocolTlv;
    uint8_t authProtocol = 0xFF;
    TlvSlot authPasswordTlv;
    std::string authPassword;
};

class WDSModifyProfileSettingsRsp : public ResponseMessage {
public:
    WDSModifyProfileSettingsRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
