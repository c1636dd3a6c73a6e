/*
 * Defines the modify-QoS request and response, id 0x0024, and registers neither. The request table
 * requires the 32-bit identifier at 0x01. It allows transmit and receive flow branches at 0x10 and
 * 0x11 and filter branches at 0x12 and 0x13, marked REQUEST. The response follows its result code
 * with error branches at the same four types.
 */
#include "qmi/qos/QOSModifyQos.h"

// Not registered: no QMI_REGISTER_MESSAGE here.

const MessageDef& QOSModifyQosReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0024, QMI_CTL_FLAG_REQUEST, "QMI_QOS_MODIFY_QOS_REQ", {});
    return def;
}

const QosTable& QOSModifyQosReq::Tlvs()
{
    // The header finds flows by direction from 0x10 and filters from 0x12, so each receive row
    // must sit one type above its transmit row.
    static const QosTable table({QosRow::Leaf<QosU32>(0x01, "QOS_IDENTIFIER_TLV", {"QosIdentifier"}).Required(),
                                 QosRow::Branch<QosFlowTlv>(0x10, "TX_QOS_FLOW_REQUEST_TLV"),
                                 QosRow::Branch<QosFlowTlv>(0x11, "RX_QOS_FLOW_REQUEST_TLV"),
                                 QosRow::Branch<QosFilterTlv>(0x12, "TX_QOS_FILTER_REQUEST_TLV"),
                                 QosRow::Branch<QosFilterTlv>(0x13, "RX_QOS_FILTER_REQUEST_TLV")},
                                REQUEST);
    return table;
}

const MessageDef& QOSModifyQosRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0024, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_MODIFY_QOS_RSP", {});
    return def;
}

const QosTable& QOSModifyQosRsp::Tlvs()
{
    static const QosTable table({QosRow::Result("RESULT_CODE_TLV"),
                                 QosRow::Branch<QosFlowErrorTlv>(0x10, "TX_QOS_FLOW_REQUEST_ERROR_TLV"),
                                 QosRow::Branch<QosFlowErrorTlv>(0x11, "RX_QOS_FLOW_REQUEST_ERROR_TLV"),
                                 QosRow::Branch<QosFilterErrorTlv>(0x12, "TX_QOS_FILTER_REQUEST_ERROR_TLV"),
                                 QosRow::Branch<QosFilterErrorTlv>(0x13, "RX_QOS_FILTER_REQUEST_ERROR_TLV")},
                                RECEIVED);
    return table;
}
