/*
 * Defines the unblock PIN request and response, both id 0x0029 on DMS and told apart by control
 * flag, and registers both classes.
 */
#include "qmi/dms/DMSUimUnblockPin.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSUimUnblockPinReq::Def()
{
    using F = Fields<DMSUimUnblockPinReq>;
    using Self = F::Self;
    // PukValue comes before NewPinValue inside TLV 0x01, and both are masked in print; swapping
    // the two field entries would swap the bytes sent.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0029, QMI_CTL_FLAG_REQUEST, "QMI_DMS_UIM_UNBLOCK_PIN_REQ",
        {F::Tlv(0x01, "PinUnblockInfoTlv", &Self::pinUnblockInfoTlv,
                {F::U8(&Self::pinId, "PinId"), PinText(&Self::pukValue, "PukValue"),
                 PinText(&Self::newPinValue, "NewPinValue")})},
        {.firstAttribute = "PinId"});
    return def;
}

const MessageDef& DMSUimUnblockPinRsp::Def()
{
    using Self = DMSUimUnblockPinRsp;
    static const MessageDef def(QMI_SVC_DMS, 0x0029, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_UIM_UNBLOCK_PIN_RSP",
                                {Fields<Self>::ResultCodeTlv(), RetriesLeftTlv<Self>("  RetriesLeftTlv")});
    return def;
}

QMI_REGISTER_MESSAGE(DMSUimUnblockPinReq)
QMI_REGISTER_MESSAGE(DMSUimUnblockPinRsp)
