/*
 * Defines and registers the get-granted-QoS request and response, id 0x0025. Neither MessageDef
 * lists fields; the response's TLVs live in its own QosTable.
 */
#include "qmi/qos/QOSGetGrantedQos.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSGetGrantedQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0025, QMI_CTL_FLAG_REQUEST, "QMI_QOS_GET_GRANTED_QOS_REQ", {});
    return def;
}

const MessageDef& QOSGetGrantedQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0025, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_GET_GRANTED_QOS_RSP", {});
    return def;
}

// The header finds a flow by direction from base type 0x10, so the transmit row must stay at 0x10
// and the receive row at 0x11.
const QosTable& QOSGetGrantedQosRsp::Tlvs()
{
    static const QosTable table({QosRow::Result(), QosRow::Branch<QosFlowTlv>(0x10, "TxQosFlowGrantedTlv"),
                                 QosRow::Branch<QosFlowTlv>(0x11, "RxQosFlowGrantedTlv")},
                                RECEIVED);
    return table;
}

QMI_REGISTER_MESSAGE(QOSGetGrantedQosReq)
QMI_REGISTER_MESSAGE(QOSGetGrantedQosRsp)
