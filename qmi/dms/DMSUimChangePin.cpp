/*
 * Describes the DMS PIN-change request and response (message 0x002A); the response's retries TLV
 * and the PinText fields come from the shared PIN-operation header.
 */
#include "qmi/dms/DMSUimChangePin.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSUimChangePinReq::Def()
{
    using F = Fields<DMSUimChangePinReq>;
    using Self = F::Self;
    // TLV 0x01 holds the PIN id and then the old and new PIN texts in that order; the trailing
    // option names PinId as the first attribute.
    static const MessageDef def(
        QMI_SVC_DMS, 0x002A, QMI_CTL_FLAG_REQUEST, "QMI_DMS_UIM_CHANGE_PIN_REQ",
        {F::Tlv(0x01, "PinChangeInfoTlv", &Self::pinChangeInfoTlv,
                {F::U8(&Self::pinId, "PinId"), PinText(&Self::oldPinValue, "OldPinValue"),
                 PinText(&Self::newPinValue, "NewPinValue")})},
        {.firstAttribute = "PinId"});
    return def;
}

const MessageDef& DMSUimChangePinRsp::Def()
{
    using Self = DMSUimChangePinRsp;
    // The retries TLV comes from the DMSUimPinOperationRsp layer, and the quoted text is passed
    // with its blanks as its label.
    static const MessageDef def(QMI_SVC_DMS, 0x002A, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_UIM_CHANGE_PIN_RSP",
                                {Fields<Self>::ResultCodeTlv(), RetriesLeftTlv<Self>("  RetriesLeftTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(DMSUimChangePinReq)
QMI_REGISTER_MESSAGE(DMSUimChangePinRsp)
