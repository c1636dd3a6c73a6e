/*
 * Defines the VOICE information-record indication, id 0x0026 with the indication flag, and
 * registers it. The indication has seven optional TLVs, 0x01 to 0x15, bound by member pointer to
 * VOICEInfoRecInd's fields. Unlike the responses, it has no result code TLV. Each TLV after the
 * call id prints under the label given by PrintAs.
 */
#include "qmi/voice/VOICEInfoRec.h"

#include "qmi/core/MessageFactory.h"

// The caller-id TLV prints as " UnpackCallerIdInformationTlv", which differs from its TLV name.
// Caller id is a String8 with a length named CallerIdLen and a PI byte after it. The display,
// extended display and caller name are F::String fields with no length name.
const MessageDef& VOICEInfoRecInd::Def()
{
    using F = Fields<VOICEInfoRecInd>;
    using Self = F::Self;
    // The label lines after the call id's are indented by one blank.
    static const MessageDef def(
        QMI_SVC_VOICE, 0x0026, QMI_CTL_FLAG_INDICATION, "QMI_VOICE_INFO_REC_IND",
        {F::Tlv(0x01, "CallIdTlv", &Self::callIdTlv, {F::U8(&Self::callId, "CallId")}),
         F::Tlv(0x10, "SignalInformationTlv", &Self::signalInformationTlv,
                {F::U8(&Self::signalType, "SignalType"), F::U8(&Self::signalPitch, "SignalPitch"),
                 F::U8(&Self::signal, "Signal")})
             .PrintAs(" SignalInformationTlv"),
         F::Tlv(0x11, "CallerIdInformationTlv", &Self::callerIdInformationTlv,
                {F::String8(&Self::callerId, "CallerId").LengthName("CallerIdLen").NoNullWord(),
                 F::U8(&Self::pi, "PI")})
             .PrintAs(" UnpackCallerIdInformationTlv"),
         F::Tlv(0x12, "DisplayInformationTlv", &Self::displayInformationTlv,
                {F::String(&Self::displayBuffer, "DisplayBuffer").NoNullWord()})
             .PrintAs(" DisplayInformationTlv"),
         F::Tlv(0x13, "ExtendedDisplayInformationTlv", &Self::extendedDisplayInformationTlv,
                {F::String(&Self::extendedDisplayBuffer, "ExtendedDisplayBuffer").NoNullWord()})
             .PrintAs(" ExtendedDisplayInformationTlv"),
         F::Tlv(0x14, "CallerNameInformationTlv", &Self::callerNameInformationTlv,
                {F::String(&Self::callerName, "CallerName").NoNullWord()})
             .PrintAs(" CallerNameInformationTlv"),
         F::Tlv(0x15, "CallWaitingTlv", &Self::callWaitingTlv, {F::U8(&Self::callWaiting, "CallWaiting")})
             .PrintAs(" CallWaitingTlv")});
    return def;
}

QMI_REGISTER_MESSAGE(VOICEInfoRecInd)
