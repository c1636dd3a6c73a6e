/*
 * Defines the get-call-info request (id 0x0024, call id only) and its five-TLV response, and
 * registers both. Each TLV is bound by member pointer to the response's fields, so parsing fills
 * those fields directly. The service option, voice privacy and OTASP status TLVs print through
 * member printers. These printers share PrintWithLength, which writes the length the TLV arrived
 * with before its value. The call information and number TLVs use the definition's own printing.
 */
#include "qmi/voice/VOICEGetCallInfo.h"

#include <ostream>

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICEGetCallInfoReq::Def()
{
    static const MessageDef def(QMI_SVC_VOICE, 0x0024, QMI_CTL_FLAG_REQUEST, "QMI_VOICE_GET_CALL_INFO_REQ",
                                {CallIdTlv<VOICEGetCallInfoReq>()});
    return def;
}

// After the result code come the call information at 0x01 (id, state, type, direction, mode, one
// byte each and in that order), then the number at 0x10 (a string with a length named NumberLen,
// then a PI byte), then 0x11 to 0x13, whose printing goes to the member functions.
const MessageDef& VOICEGetCallInfoRsp::Def()
{
    using F = Fields<VOICEGetCallInfoRsp>;
    using Self = F::Self;
    // The label lines after the call information's are indented by one blank.
    static const MessageDef def(
        QMI_SVC_VOICE, 0x0024, QMI_CTL_FLAG_RESPONSE, "QMI_VOICE_GET_CALL_INFO_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "CallInformationTlv", &Self::callInformationTlv,
                {F::U8(&Self::callId, "CallId"), F::U8(&Self::callState, "CallState"),
                 F::U8(&Self::callType, "CallType"), F::U8(&Self::direction, "Direction"), F::U8(&Self::mode, "Mode")}),
         F::Tlv(0x10, "NumberTlv", &Self::numberTlv,
                {F::String8(&Self::number, "Number").LengthName("NumberLen").NoNullWord(), F::U8(&Self::pi, "PI")})
             .PrintAs(" NumberTlv"),
         F::Tlv(0x11, "ServiceOptionTlv", &Self::serviceOptionTlv, {F::U16(&Self::serviceOption, "ServiceOption")})
             .Printer(&Self::PrintServiceOption),
         F::Tlv(0x12, "VoicePrivacyTlv", &Self::voicePrivacyTlv, {F::U8(&Self::voicePrivacy, "VoicePrivacy")})
             .Printer(&Self::PrintVoicePrivacy),
         F::Tlv(0x13, "OtaspStatusTlv", &Self::otaspStatusTlv, {F::U8(&Self::otaspStatus, "OtaspStatus")})
             .Printer(&Self::PrintOtaspStatus)});
    return def;
}

namespace {

// A TLV of one number that prints the length it was received with before its value.
void PrintWithLength(std::ostream& os, const char* name, const TlvSlot& slot, unsigned int value)
{
    // Example: a service option TLV received with length 2 and value 3 prints " ServiceOptionTlv",
    // "    ServiceOptionLen 2" and "    ServiceOption 3" on three lines. The length is slot.length
    // as received, not the width of the field. Because the value is passed as unsigned int, the
    // 8-bit fields print as numbers, not characters.
    os << ' ' << name << "Tlv\n    " << name << "Len " << slot.length << "\n    " << name << ' ' << value << '\n';
}

}  // namespace

// Each printer passes its own slot, so the printed length is that TLV's own.
void VOICEGetCallInfoRsp::PrintServiceOption(std::ostream& os) const
{
    PrintWithLength(os, "ServiceOption", serviceOptionTlv, serviceOption);
}

void VOICEGetCallInfoRsp::PrintVoicePrivacy(std::ostream& os) const
{
    PrintWithLength(os, "VoicePrivacy", voicePrivacyTlv, voicePrivacy);
}

void VOICEGetCallInfoRsp::PrintOtaspStatus(std::ostream& os) const
{
    PrintWithLength(os, "OtaspStatus", otaspStatusTlv, otaspStatus);
}

QMI_REGISTER_MESSAGE(VOICEGetCallInfoReq)
QMI_REGISTER_MESSAGE(VOICEGetCallInfoRsp)
