#pragma once

#include <cstdint>

#include "qmi/qos/QosMessage.h"
#include "qmi/qos/QosSpecTlv.h"

// Asks for the QoS granted for one identifier.
class QOSGetGrantedQosReq : public QosIdentifierRequest {
public:
    QOSGetGrantedQosReq() : QosIdentifierRequest(Def()) {}
    static const MessageDef& Def();
};

// The granted transmit flow "TxQosFlowGrantedTlv" (0x10) and receive flow
// "RxQosFlowGrantedTlv" (0x11). The flow accessors take a direction (0 transmit, 1
// receive) and read the flow's first entry; another direction, or an absent flow,
// gives false or 0.
class QOSGetGrantedQosRsp : public QosResponse {
public:
    QOSGetGrantedQosRsp() : QosResponse(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsFlowGrantedPresent(uint8_t direction) const { return Flow(direction) != nullptr; }
    QOS_FORWARD(bool, IsFlowSpecIndexPresent, IsIndexPresent, (uint8_t direction), Flow(direction), (0))
    QOS_FORWARD(uint8_t, GetFlowSpecIndex, GetIndex, (uint8_t direction), Flow(direction), (0))
    QOS_FLOW_SPEC_TLVS(QOS_FORWARD_TLV, ((uint8_t direction), Flow(direction), (0)))

private:
    static const QosTable& Tlvs();
    const QosFlowTlv* Flow(uint8_t direction) const { return tlvs.ByDirection<QosFlowTlv>(0x10, direction); }
};
