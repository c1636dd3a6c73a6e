/*
 * Declares the request, whose single TLV byte defaults to 0 and is named by its member Def(), and
 * the response, which adds no members to ResponseMessage.
 */
#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Writes the module's automatic-connect setting: autoconnect_settings 1 on, 0 off.
class WDSSetAutoConnectSettingsReq : public Message {
public:
    WDSSetAutoConnectSettingsReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot autoconnectSettingsTlv;
    uint8_t autoconnectSettings = 0;
};

class WDSSetAutoConnectSettingsRsp : public ResponseMessage {
public:
    WDSSetAutoConnectSettingsRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
