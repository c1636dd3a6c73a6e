/*
 * Defines and registers the QoS reset request and response under message id 0x0000; neither
 * MessageDef lists fields, and the header gives the response a result-only table.
 */
#include "qmi/qos/QOSReset.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSResetReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0000, QMI_CTL_FLAG_REQUEST, "QMI_QOS_RESET_REQ", {});
    return def;
}

const MessageDef& QOSResetRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0000, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_RESET_RSP", {});
    return def;
}

QMI_REGISTER_MESSAGE(QOSResetReq)
QMI_REGISTER_MESSAGE(QOSResetRsp)
