#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Deletes one stored profile: the text is ProfileType, then ProfileIndex.
class WDSDeleteProfileReq : public Message {
public:
    WDSDeleteProfileReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint8_t GetProfileType() const { return profileType; }
    uint8_t GetProfileIndex() const { return profileIndex; }
    bool IsProfileIdentifierPresent() const { return profileIdentifierTlv.Present(); }

private:
    TlvSlot profileIdentifierTlv;
    uint8_t profileType = 0xFF;
    uint8_t profileIndex = 0xFF;
};

class WDSDeleteProfileRsp : public ResponseMessage {
public:
    WDSDeleteProfileRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
