/*
 * Defines and registers the resume-QoS request and response, id 0x0023; the request's identifier
 * list and the response's result come from shared base classes.
 */
#include "qmi/qos/QOSResumeQos.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSResumeQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0023, QMI_CTL_FLAG_REQUEST, "QMI_QOS_RESUME_QOS_REQ", {});
    return def;
}

const MessageDef& QOSResumeQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0023, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_RESUME_QOS_RSP", {});
    return def;
}

QMI_REGISTER_MESSAGE(QOSResumeQosReq)
QMI_REGISTER_MESSAGE(QOSResumeQosRsp)
