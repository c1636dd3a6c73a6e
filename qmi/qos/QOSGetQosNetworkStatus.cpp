/*
 * Defines the QoS network-status request and response, id 0x0027, and an indication with the same
 * id, and registers all three. The request has no TLVs. The response and the indication both read
 * TLV 0x01, a single byte, from a QosTable; the response's table also holds the result.
 */
#include "qmi/qos/QOSGetQosNetworkStatus.h"

#include "qmi/core/MessageFactory.h"

namespace {

// Shared by both tables, so the response and the indication lay out and parse 0x01 the same way.
QosRow SupportStatus()
{
    return QosRow::Leaf<QosU8>(0x01, "NetworkQosSupportStatusTlv", {"NetworkQosSupportStatus"});
}

}  // namespace

const MessageDef& QOSGetQosNetworkStatusReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0027, QMI_CTL_FLAG_REQUEST, "QMI_QOS_GET_QOS_NETWORK_STATUS_REQ", {});
    return def;
}

const MessageDef& QOSGetQosNetworkStatusRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0027, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_GET_QOS_NETWORK_STATUS_RSP", {});
    return def;
}

const QosTable& QOSGetQosNetworkStatusRsp::Tlvs()
{
    static const QosTable table({QosRow::Result(), SupportStatus()}, RECEIVED);
    return table;
}

const MessageDef& QOSNetworkStatusInd::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0027, QMI_CTL_FLAG_INDICATION, "QMI_QOS_NETWORK_STATUS_IND", {},
                                {.printedName = "QMI_QOS_GET_QOS_NETWORK_STATUS_RESP"});
    return def;
}

const QosTable& QOSNetworkStatusInd::Tlvs()
{
    static const QosTable table({SupportStatus()}, RECEIVED);
    return table;
}

QMI_REGISTER_MESSAGE(QOSGetQosNetworkStatusReq)
QMI_REGISTER_MESSAGE(QOSGetQosNetworkStatusRsp)
QMI_REGISTER_MESSAGE(QOSNetworkStatusInd)
