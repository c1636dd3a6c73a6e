/*
 * Defines and registers the suspend-QoS request and response, id 0x0022; the request's identifier
 * list and the response's result come from shared base classes.
 */
#include "qmi/qos/QOSSuspendQos.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSSuspendQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0022, QMI_CTL_FLAG_REQUEST, "QMI_QOS_SUSPEND_QOS_REQ", {});
    return def;
}

const MessageDef& QOSSuspendQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0022, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_SUSPEND_QOS_RSP", {});
    return def;
}

QMI_REGISTER_MESSAGE(QOSSuspendQosReq)
QMI_REGISTER_MESSAGE(QOSSuspendQosRsp)
