/*
 * Describes the DMS power-state request and response (message 0x0026); the response's TLV comes
 * from the shared DMSPowerStateTlv layer.
 */
#include "qmi/dms/DMSGetPowerState.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetPowerStateReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0026, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_POWER_STATE_REQ", {});
    return def;
}

const MessageDef& DMSGetPowerStateRsp::Def()
{
    using F = Fields<DMSGetPowerStateRsp>;
    // The response lists the power state as TLV 0x01, whereas the event report indication uses
    // 0x10 for the same fields.
    static const MessageDef def(QMI_SVC_DMS, 0x0026, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_POWER_STATE_RSP",
                                {F::ResultCodeTlv(), PowerStateTlv<DMSGetPowerStateRsp>(0x01)});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetPowerStateReq)
QMI_REGISTER_MESSAGE(DMSGetPowerStateRsp)
