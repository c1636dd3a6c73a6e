#pragma once

#include <cstdint>

#include "qmi/qos/QosErrorTlv.h"
#include "qmi/qos/QosMessage.h"
#include "qmi/qos/QosSpecTlv.h"

// Changes the flows and filters of one granted QoS. Neither class is registered: they are
// made directly (THeapObject<QOSModifyQosReq>), never from a text or a received buffer.
//
// The request: "QOS_IDENTIFIER_TLV" (0x01, required), "TX_QOS_FLOW_REQUEST_TLV" (0x10),
// "RX_QOS_FLOW_REQUEST_TLV" (0x11), "TX_QOS_FILTER_REQUEST_TLV" (0x12),
// "RX_QOS_FILTER_REQUEST_TLV" (0x13). The flow and filter accessors take a direction and a
// entry index; the filters' IPv6 rules have none here.
class QOSModifyQosReq : public QosMessage,
                        public QosFlowRequests<QOSModifyQosReq>,
                        public QosFilterRequests<QOSModifyQosReq> {
public:
    QOSModifyQosReq() : QosMessage(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsQosIdentifierPresent() const { return tlvs.Has(0x01); }
    uint32_t GetQosIdentifier() const { return tlvs.Field<QosU32>(0x01, 0); }

private:
    friend class QosFlowRequests<QOSModifyQosReq>;
    friend class QosFilterRequests<QOSModifyQosReq>;

    static const QosTable& Tlvs();
    const QosFlowTlv* FlowRequest(uint8_t direction) const { return tlvs.ByDirection<QosFlowTlv>(0x10, direction); }
    const QosFilterTlv* FilterRequest(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFilterTlv>(0x12, direction);
    }
};

// The answer: "RESULT_CODE_TLV" and the refused entries of each request,
// "TX_QOS_FLOW_REQUEST_ERROR_TLV" (0x10), "RX_QOS_FLOW_REQUEST_ERROR_TLV" (0x11),
// "TX_QOS_FILTER_REQUEST_ERROR_TLV" (0x12), "RX_QOS_FILTER_REQUEST_ERROR_TLV" (0x13).
class QOSModifyQosRsp : public QosResponse, public QosRequestErrors<QOSModifyQosRsp> {
public:
    QOSModifyQosRsp() : QosResponse(Def(), Tlvs()) {}
    static const MessageDef& Def();

private:
    friend class QosRequestErrors<QOSModifyQosRsp>;

    static const QosTable& Tlvs();
    const QosFlowErrorTlv* FlowError(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFlowErrorTlv>(0x10, direction);
    }
    const QosFilterErrorTlv* FilterError(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFilterErrorTlv>(0x12, direction);
    }
};
