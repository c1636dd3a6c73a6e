/*
 * Defines the verify PIN request and response, both id 0x0028 on DMS, and registers both classes.
 */
#include "qmi/dms/DMSUimVerifyPin.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSUimVerifyPinReq::Def()
{
    using F = Fields<DMSUimVerifyPinReq>;
    using Self = F::Self;
    // Only PinId and the masked PinValue, in that order.
    static const MessageDef def(QMI_SVC_DMS, 0x0028, QMI_CTL_FLAG_REQUEST, "QMI_DMS_UIM_VERIFY_PIN_REQ",
                                {F::Tlv(0x01, "PinValueTlv", &Self::pinValueTlv,
                                        {F::U8(&Self::pinId, "PinId"), PinText(&Self::pinValue, "PinValue")})},
                                {.firstAttribute = "PinId"});
    return def;
}

const MessageDef& DMSUimVerifyPinRsp::Def()
{
    using Self = DMSUimVerifyPinRsp;
    // Unlike the set protection and unblock responses, this label line ends in a blank, so printed
    // dumps differ by that trailing space.
    static const MessageDef def(QMI_SVC_DMS, 0x0028, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_UIM_VERIFY_PIN_RSP",
                                {Fields<Self>::ResultCodeTlv(), RetriesLeftTlv<Self>("  RetriesLeftTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(DMSUimVerifyPinReq)
QMI_REGISTER_MESSAGE(DMSUimVerifyPinRsp)
