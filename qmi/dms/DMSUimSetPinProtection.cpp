/*
 * Defines the set PIN protection request and response, both id 0x0027 on the DMS service and told
 * apart only by their control flag, and registers both classes.
 */
#include "qmi/dms/DMSUimSetPinProtection.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSUimSetPinProtectionReq::Def()
{
    using F = Fields<DMSUimSetPinProtectionReq>;
    using Self = F::Self;
    // ProtectionSetting sits between PinId and the masked PinValue inside TLV 0x01, and
    // firstAttribute makes PinId lead the text form.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0027, QMI_CTL_FLAG_REQUEST, "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ",
        {F::Tlv(0x01, "PinProtectionInfoTlv", &Self::pinProtectionInfoTlv,
                {F::U8(&Self::pinId, "PinId"), F::U8(&Self::protectionSetting, "ProtectionSetting"),
                 PinText(&Self::pinValue, "PinValue")})},
        {.firstAttribute = "PinId"});
    return def;
}

const MessageDef& DMSUimSetPinProtectionRsp::Def()
{
    using Self = DMSUimSetPinProtectionRsp;
    // The retries label line here has no trailing blank.
    static const MessageDef def(QMI_SVC_DMS, 0x0027, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_UIM_SET_PIN_PROTECTION_RSP",
                                {Fields<Self>::ResultCodeTlv(), RetriesLeftTlv<Self>("  RetriesLeftTlv")});
    return def;
}

QMI_REGISTER_MESSAGE(DMSUimSetPinProtectionReq)
QMI_REGISTER_MESSAGE(DMSUimSetPinProtectionRsp)
