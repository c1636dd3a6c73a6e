#pragma once

#include <cstdint>
#include <iosfwd>

#include "qmi/core/Message.h"

// Sets the IP family the client prefers (attribute IpFamilyPreference, optional).
class WDSSetClientIpFamilyPrefReq : public Message {
public:
    WDSSetClientIpFamilyPrefReq() : Message(Def()) {}
    static const MessageDef& Def();

    // The printed form has an empty line after its opening brace.
    std::ostream& Print(std::ostream& os) const override;

private:
    TlvSlot ipFamilyPreferenceTlv;
    uint8_t ipPreference = 0xFF;
};

class WDSSetClientIpFamilyPrefRsp : public ResponseMessage {
public:
    WDSSetClientIpFamilyPrefRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
