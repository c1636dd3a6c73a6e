/*
 * Defines the emergency mode request and its result-only response, id 0x0033 on NAS, and registers
 * both.
 */
#include "qmi/nas/NASSetSystemSelectionPreference.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NASSetSystemSelectionPreferenceReq::Def()
{
    using F = Fields<NASSetSystemSelectionPreferenceReq>;
    using Self = F::Self;
    // The request carries a single TLV 0x10 holding the one-byte EmergencyMode, printed under a
    // label line that ends in a blank.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0033, QMI_CTL_FLAG_REQUEST, "QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ",
        {F::Tlv(0x10, "EmergencyModeTlv", &Self::emergencyModeTlv, {F::U8(&Self::emergencyMode, "EmergencyMode")})
             .PrintAs("  EmergencyModeTlv ")});
    return def;
}

const MessageDef& NASSetSystemSelectionPreferenceRsp::Def()
{
    using F = Fields<NASSetSystemSelectionPreferenceRsp>;
    // Only the result TLV.
    static const MessageDef def(QMI_SVC_NAS, 0x0033, QMI_CTL_FLAG_RESPONSE,
                                "QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_RSP", {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NASSetSystemSelectionPreferenceReq)
QMI_REGISTER_MESSAGE(NASSetSystemSelectionPreferenceRsp)
