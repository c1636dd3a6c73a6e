/*
 * Declares the autoconnect request, whose private setting defaults to 0 and has no getter. Also
 * declares the response, whose setting stays 0xFF until TLV 0x01 arrives.
 */
#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Reads the module's automatic-connect setting (0 off, any other value on).
class WDSGetAutoConnectSettingsReq : public Message {
public:
    WDSGetAutoConnectSettingsReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot autoconnectSettingsTlv;
    uint8_t autoconnectSettings = 0;
};

class WDSGetAutoConnectSettingsRsp : public ResponseMessage {
public:
    WDSGetAutoConnectSettingsRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsAutoconnectSettingPresent() const { return autoconnectSettingTlv.Present(); }
    // Check IsAutoconnectSettingPresent first. The unreceived default 0xFF is nonzero, so read
    // unchecked it would count as on.
    uint8_t GetAutoconnectSetting() const { return autoconnectSetting; }

private:
    TlvSlot autoconnectSettingTlv;
    uint8_t autoconnectSetting = 0xFF;
};
