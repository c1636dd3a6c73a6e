#pragma once

#include <cstdint>

#include "qmi/qos/QosMessage.h"

// Asks whether the network supports QoS. The request carries no TLV.
class QOSGetQosNetworkStatusReq : public QosMessage {
public:
    QOSGetQosNetworkStatusReq() : QosMessage(Def(), NoTlvs()) {}
    static const MessageDef& Def();
};

// "NetworkQosSupportStatusTlv" (0x01), a plain number.
class QOSGetQosNetworkStatusRsp : public QosResponse {
public:
    QOSGetQosNetworkStatusRsp() : QosResponse(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsNetworkQosSupportStatusPresent() const { return tlvs.Has(0x01); }
    uint8_t GetNetworkQosSupportStatus() const { return tlvs.Field<QosU8>(0x01, 0); }

private:
    static const QosTable& Tlvs();
};

// A change of the network's QoS support. Prints under the response's name,
// "QMI_QOS_GET_QOS_NETWORK_STATUS_RESP".
class QOSNetworkStatusInd : public QosMessage {
public:
    QOSNetworkStatusInd() : QosMessage(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsNetworkQosSupportStatusPresent() const { return tlvs.Has(0x01); }
    uint8_t GetNetworkQosSupportStatus() const { return tlvs.Field<QosU8>(0x01, 0); }

private:
    static const QosTable& Tlvs();
};
