#pragma once

#include <cstdint>

#include "qmi/qos/QosMessage.h"

// Asks for the state of the QoS of one identifier.
class QOSGetQosStatusReq : public QosIdentifierRequest {
public:
    QOSGetQosStatusReq() : QosIdentifierRequest(Def()) {}
    static const MessageDef& Def();
};

// "QosStatusTlv" (0x01): the state, a plain number.
class QOSGetQosStatusRsp : public QosResponse {
public:
    QOSGetQosStatusRsp() : QosResponse(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsQosStatusPresent() const { return tlvs.Has(0x01); }
    uint8_t GetQosStatus() const { return tlvs.Field<QosU8>(0x01, 0); }

private:
    static const QosTable& Tlvs();
};

// A change of the state of one QoS: "QosStatusTlv" (0x01: identifier, state, event) and
// "ReasonCodeTlv" (0x10). Prints as "QMI_QOS_GET_QOS_STATUS_IND".
class QOSStatusInd : public QosMessage {
public:
    QOSStatusInd() : QosMessage(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsQosStatusPresent() const { return tlvs.Has(0x01); }
    uint32_t GetQosIdentifier() const { return tlvs.Field<QosU32>(0x01, 0); }
    uint8_t GetQosStatus() const { return tlvs.Field<QosU8>(0x01, 1); }
    uint8_t GetQosEvent() const { return tlvs.Field<QosU8>(0x01, 2); }
    bool IsReasonCodePresent() const { return tlvs.Has(0x10); }
    uint8_t GetReasonCode() const { return tlvs.Field<QosU8>(0x10, 0); }

private:
    static const QosTable& Tlvs();
};
