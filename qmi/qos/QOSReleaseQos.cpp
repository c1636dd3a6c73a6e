/*
 * Defines and registers the release-QoS request and response, id 0x0021. The request's table holds
 * only the identifier list, marked required; the response uses the shared result-only table.
 */
#include "qmi/qos/QOSReleaseQos.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSReleaseQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0021, QMI_CTL_FLAG_REQUEST, "QMI_QOS_RELEASE_QOS_REQ", {});
    return def;
}

const QosTable& QOSReleaseQosReq::Tlvs()
{
    static const QosTable table({QosRow::IdentifierList("QosIdentiferListTlv").Required()}, REQUEST);
    return table;
}

const MessageDef& QOSReleaseQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0021, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_RELEASE_QOS_RSP", {});
    return def;
}

QMI_REGISTER_MESSAGE(QOSReleaseQosReq)
QMI_REGISTER_MESSAGE(QOSReleaseQosRsp)
