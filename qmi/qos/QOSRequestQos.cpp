/*
 * Defines and registers the request-QoS messages, id 0x0020. The request may repeat QosSpecTlv at
 * 0x10, one per entry. The response holds the result, the granted identifier list, and one
 * QosSpecErrorTlv at 0x10 per refused entry, read by position.
 */
#include "qmi/qos/QOSRequestQos.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSRequestQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0020, QMI_CTL_FLAG_REQUEST, "QMI_QOS_REQUEST_QOS_REQ", {});
    return def;
}

const QosTable& QOSRequestQosReq::Tlvs()
{
    static const QosTable table({QosRow::List<QosSpecTlv>(0x10, "QosSpecTlv")}, REQUEST);
    return table;
}

const MessageDef& QOSRequestQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_REQUEST_QOS_RSP", {});
    return def;
}

const QosTable& QOSRequestQosRsp::Tlvs()
{
    static const QosTable table({QosRow::Result(), QosRow::IdentifierList("QosIdentifierListTlv"),
                                 QosRow::List<QosSpecErrorTlv>(0x10, "QosSpecErrorTlv").NoLabel()},
                                RECEIVED);
    return table;
}

QMI_REGISTER_MESSAGE(QOSRequestQosReq)
QMI_REGISTER_MESSAGE(QOSRequestQosRsp)
