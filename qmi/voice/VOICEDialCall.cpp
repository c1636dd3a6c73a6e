/*
 * Defines the dial request and response of voice message 0x0020. The request carries the number to
 * dial in TLV 0x01 and an optional call type in TLV 0x10. The response carries the result code,
 * the call id as TLV 0x10 and an alpha id.
 */
#include "qmi/voice/VOICEDialCall.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICEDialCallReq::Def()
{
    using F = Fields<VOICEDialCallReq>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_VOICE, 0x0020, QMI_CTL_FLAG_REQUEST, "QMI_VOICE_DIAL_CALL_REQ",
        {F::Tlv(0x01, "CallNumberTlv", &Self::callNumberTlv,
                {F::String(&Self::callNumber, "CallNumber").NoNullWord().Setter(&Self::SetCallNumber)}),
         F::Tlv(0x10, "CallTypeTlv", &Self::callTypeTlv, {F::U8(&Self::callType, "CallType")})});
    return def;
}

// Stores the number given in the text form, except the word "NULL", which yields an empty number.
// Example: "NULL" gives "", and "5551234" is stored as given. It always returns true, so no value
// is refused.
bool VOICEDialCallReq::SetCallNumber(std::string& value)
{
    callNumber = value == "NULL" ? std::string() : value;
    return true;
}

const MessageDef& VOICEDialCallRsp::Def()
{
    using F = Fields<VOICEDialCallRsp>;
    using Self = F::Self;
    // AlphaText is a String8 whose length field is named AlphaLen. It follows the AlphaDcs byte
    // inside TLV 0x11.
    static const MessageDef def(
        QMI_SVC_VOICE, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_VOICE_DIAL_CALL_RSP",
        {F::ResultCodeTlv(), CallIdTlv<Self>(0x10),
         F::Tlv(0x11, "AlphaIdTlv", &Self::alphaIdTlv,
                {F::U8(&Self::alphaDcs, "AlphaDcs"),
                 F::String8(&Self::alphaText, "AlphaText").LengthName("AlphaLen").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(VOICEDialCallReq)
QMI_REGISTER_MESSAGE(VOICEDialCallRsp)
