/*
 * Defines the get-QoS-status request and response, id 0x0026, and an indication with the same id,
 * and registers all three. The response's TLV 0x01 holds one state byte. The indication's 0x01
 * holds a 32-bit identifier, the state byte and an event byte, plus an optional reason byte at
 * 0x10.
 */
#include "qmi/qos/QOSGetQosStatus.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& QOSGetQosStatusReq::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0026, QMI_CTL_FLAG_REQUEST, "QMI_QOS_GET_QOS_STATUS_REQ", {});
    return def;
}

const MessageDef& QOSGetQosStatusRsp::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0026, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_GET_QOS_STATUS_RSP", {});
    return def;
}

const QosTable& QOSGetQosStatusRsp::Tlvs()
{
    static const QosTable table({QosRow::Result(), QosRow::Leaf<QosU8>(0x01, "QosStatusTlv", {"QosStatus"})},
                                RECEIVED);
    return table;
}

const MessageDef& QOSStatusInd::Def()
{
    static const MessageDef def(QMI_SVC_QOS, 0x0026, QMI_CTL_FLAG_INDICATION, "QMI_QOS_STATUS_IND", {},
                                {.printedName = "QMI_QOS_GET_QOS_STATUS_IND"});
    return def;
}

const QosTable& QOSStatusInd::Tlvs()
{
    // The order of the three types sets field positions 0, 1 and 2, which the header's getters
    // read.
    static const QosTable table(
        {QosRow::Leaf<QosU32, QosU8, QosU8>(0x01, "QosStatusTlv", {"QosIdentifier", "QosStatus", "QosEvent"}),
         QosRow::Leaf<QosU8>(0x10, "ReasonCodeTlv", {"ReasonCode"})},
        RECEIVED);
    return table;
}

QMI_REGISTER_MESSAGE(QOSGetQosStatusReq)
QMI_REGISTER_MESSAGE(QOSGetQosStatusRsp)
QMI_REGISTER_MESSAGE(QOSStatusInd)
