/*
 * Declares the get-call-info request, which takes its call id from VOICECallIdReq, and a response
 * with one presence test per TLV and a getter per field. The getters do no checking and return the
 * 0xFF or 0xFFFF defaults when their TLV did not arrive.
 */
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "qmi/voice/VOICEMessage.h"

// The information of one call, named by CallId.
class VOICEGetCallInfoReq : public VOICECallIdReq {
public:
    VOICEGetCallInfoReq() : VOICECallIdReq(Def()) {}
    static const MessageDef& Def();
};

// The call's state, type, direction and mode, its number, and its service option, voice
// privacy and OTASP status. A field of a TLV not received reads 0xFF (0xFFFF).
class VOICEGetCallInfoRsp : public ResponseMessage {
public:
    VOICEGetCallInfoRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    // Presence is kept per TLV, not per field: all five call-information getters depend on
    // IsCallInformationPresent.
    bool IsCallInformationPresent() const { return callInformationTlv.Present(); }
    bool IsNumberPresent() const { return numberTlv.Present(); }
    bool IsServiceOptionPresent() const { return serviceOptionTlv.Present(); }
    bool IsVoicePrivacyPresent() const { return voicePrivacyTlv.Present(); }
    bool IsOtaspStatusPresent() const { return otaspStatusTlv.Present(); }
    // A return of 0xFF may be a received 0xFF or a missing TLV; only the matching presence test
    // tells the two apart.
    uint8_t GetCallId() const { return callId; }
    uint8_t GetCallType() const { return callType; }
    uint8_t GetCallState() const { return callState; }
    uint8_t GetDirection() const { return direction; }
    uint8_t GetMode() const { return mode; }
    uint16_t GetServiceOption() const { return serviceOption; }
    uint8_t GetVoicePrivacy() const { return voicePrivacy; }
    uint8_t GetOtaspStatus() const { return otaspStatus; }

private:
    // These are private and are reached only through the Printer hooks that Def registers by
    // member pointer.
    void PrintServiceOption(std::ostream& os) const;
    void PrintVoicePrivacy(std::ostream& os) const;
    void PrintOtaspStatus(std::ostream& os) const;

    // Each TlvSlot comes before the fields its TLV fills, and Def binds both by member pointer. A
    // new field therefore needs an entry both here and in Def.
    TlvSlot callInformationTlv;
    uint8_t callId = 0xFF;
    uint8_t callState = 0xFF;
    uint8_t callType = 0xFF;
    uint8_t direction = 0xFF;
    uint8_t mode = 0xFF;
    TlvSlot numberTlv;
    // number and pi have no getters; they are filled and printed through the definition.
    std::string number;
    uint8_t pi = 0xFF;
    TlvSlot serviceOptionTlv;
    uint16_t serviceOption = 0xFFFF;
    TlvSlot voicePrivacyTlv;
    uint8_t voicePrivacy = 0xFF;
    TlvSlot otaspStatusTlv;
    uint8_t otaspStatus = 0xFF;
};
