/*
 * Defines the voice indication 0x0023 for one call event. TLV 0x01 carries the call id and event.
 * TLVs 0x10, 0x11 and 0x12 carry the end reason, the call type and the four retry order fields.
 * Those three print under their PrintAs labels.
 */
#include "qmi/voice/VOICECallStatus.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICECallStatusInd::Def()
{
    using F = Fields<VOICECallStatusInd>;
    using Self = F::Self;
    // The label lines after the call status's are indented by one blank.
    static const MessageDef def(
        QMI_SVC_VOICE, 0x0023, QMI_CTL_FLAG_INDICATION, "QMI_VOICE_CALL_STATUS_IND",
        {F::Tlv(0x01, "CallStatusTlv", &Self::callStatusTlv,
                {F::U8(&Self::callId, "CallId"), F::U8(&Self::callEvent, "CallEvent")}),
         F::Tlv(0x10, "CallEndReasonTlv", &Self::callEndReasonTlv, {F::U16(&Self::callEndReason, "CallEndReason")})
             .PrintAs(" CallEndReasonTlv"),
         F::Tlv(0x11, "CallTypeTlv", &Self::callTypeTlv, {F::U8(&Self::callType, "CallType")}).PrintAs(" CallTypeTlv"),
         F::Tlv(0x12, "RetryOrderInformationTlv", &Self::retryOrderInformationTlv,
                {F::U8(&Self::retryDelayType, "RetryDelayType"), F::U16(&Self::srvOpt, "SrvOpt"),
                 F::U8(&Self::infiniteDelay, "InfiniteDelay"), F::U16(&Self::retryDelayInMs, "RetryDelayInMs")})
             .PrintAs(" RetryOrderInformationTlv")});
    // Static, so the four TLV rows are built once and shared by every VOICECallStatusInd.
    return def;
}

QMI_REGISTER_MESSAGE(VOICECallStatusInd)
