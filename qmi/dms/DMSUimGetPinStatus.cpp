/*
 * Describes the DMS PIN-status request and response (message 0x002B); the response reuses the PIN1
 * and PIN2 TLVs of the DMSPinStatusTlvs layer.
 */
#include "qmi/dms/DMSUimGetPinStatus.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSUimGetPinStatusReq::Def()
{
    // The request carries no TLVs.
    static const MessageDef def(QMI_SVC_DMS, 0x002B, QMI_CTL_FLAG_REQUEST, "QMI_DMS_UIM_GET_PIN_STATUS_REQ", {});
    return def;
}

const MessageDef& DMSUimGetPinStatusRsp::Def()
{
    using Self = DMSUimGetPinStatusRsp;
    // The PIN TLVs' label lines end in a blank here, unlike the event report's.
    static const MessageDef def(QMI_SVC_DMS, 0x002B, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_UIM_GET_PIN_STATUS_RSP",
                                {Fields<Self>::ResultCodeTlv(), Pin1StatusTlv<Self>().PrintAs("  Pin1StatusTlv "),
                                 Pin2StatusTlv<Self>().PrintAs("  Pin2StatusTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(DMSUimGetPinStatusReq)
QMI_REGISTER_MESSAGE(DMSUimGetPinStatusRsp)
