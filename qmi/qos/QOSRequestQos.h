#pragma once

#include <cstdint>
#include <vector>

#include "qmi/qos/QosErrorTlv.h"
#include "qmi/qos/QosMessage.h"
#include "qmi/qos/QosSpecTlv.h"

// The request accessors of the flow (Kind Flow) or filter (Kind Filter) requests of
// entry `position`.
#define QOS_SPEC_REQUEST_FORWARDERS(Kind)                                                                         \
    QOS_FORWARD(bool, Is##Kind##RequestPresent, Is##Kind##RequestPresent, (uint32_t position, uint8_t direction), \
                QosSpec(position), (direction))                                                                   \
    QOS_FORWARD(uint32_t, GetNum##Kind##Specs, GetNum##Kind##Specs, (uint32_t position, uint8_t direction),       \
                QosSpec(position), (direction))                                                                   \
    QOS_FORWARD(bool, Is##Kind##SpecIndexPresent, Is##Kind##SpecIndexPresent,                                     \
                (uint32_t position, uint8_t direction, uint32_t index), QosSpec(position), (direction, index))    \
    QOS_FORWARD(uint8_t, Get##Kind##SpecIndex, Get##Kind##SpecIndex,                                              \
                (uint32_t position, uint8_t direction, uint32_t index), QosSpec(position), (direction, index))

// The error accessors of the flow (Kind Flow) or filter (Kind Filter) request errors of
// error `position`.
#define QOS_SPEC_ERROR_FORWARDERS(Kind)                                                                               \
    QOS_FORWARD(bool, Is##Kind##ErrorPresent, Is##Kind##ErrorPresent, (uint32_t position, uint8_t direction),         \
                Error(position), (direction))                                                                         \
    QOS_FORWARD(uint32_t, GetNum##Kind##SpecErrors, GetNum##Kind##SpecErrors, (uint32_t position, uint8_t direction), \
                Error(position), (direction))                                                                         \
    QOS_FORWARD(bool, Is##Kind##SpecErrorIndexPresent, Is##Kind##SpecErrorIndexPresent,                               \
                (uint32_t position, uint8_t direction, uint32_t index), Error(position), (direction, index))          \
    QOS_FORWARD(uint8_t, Get##Kind##SpecErrorIndex, Get##Kind##SpecErrorIndex,                                        \
                (uint32_t position, uint8_t direction, uint32_t index), Error(position), (direction, index))          \
    QOS_FORWARD(bool, Is##Kind##SpecFailedTlvListPresent, Is##Kind##SpecFailedTlvListPresent,                         \
                (uint32_t position, uint8_t direction, uint32_t index), Error(position), (direction, index))          \
    QOS_FORWARD(std::vector<uint8_t>, Get##Kind##SpecFailedTlvList, Get##Kind##SpecFailedTlvList,                     \
                (uint32_t position, uint8_t direction, uint32_t index), Error(position), (direction, index))

// Asks for QoS: any number of QoS entries, "QosSpecTlv" (0x10) each, in text order.
// Each accessor takes the entry's position first, then the arguments of the
// QosSpecTlv accessor of the same name; a position out of range gives false, 0 or an
// all-zero address.
class QOSRequestQosReq : public QosMessage {
public:
    QOSRequestQosReq() : QosMessage(Def(), Tlvs()) {}
    static const MessageDef& Def();

    uint32_t GetNumQosSpecs() const { return static_cast<uint32_t>(tlvs.Count(0x10)); }
    bool IsQosSpecPresent(uint32_t position) const { return QosSpec(position) != nullptr; }

    QOS_FORWARD(bool, IsIndexPresent, IsIndexPresent, (uint32_t position), QosSpec(position), ())
    QOS_FORWARD(uint8_t, GetIndex, GetIndex, (uint32_t position), QosSpec(position), ())
    QOS_SPEC_REQUEST_FORWARDERS(Flow)
    QOS_FLOW_SPEC_TLVS(QOS_FORWARD_TLV,
                       ((uint32_t position, uint8_t direction, uint32_t index), QosSpec(position), (direction, index)))
    QOS_SPEC_REQUEST_FORWARDERS(Filter)
    QOS_FILTER_SPEC_TLVS(QOS_FORWARD_TLV, ((uint32_t position, uint8_t direction, uint32_t index),
                                           QosSpec(position), (direction, index)))
    QOS_FILTER_SPEC_IPV6_TLVS(QOS_FORWARD_TLV, ((uint32_t position, uint8_t direction, uint32_t index),
                                                QosSpec(position), (direction, index)))

private:
    static const QosTable& Tlvs();
    const QosSpecTlv* QosSpec(uint32_t position) const { return tlvs.Entry<QosSpecTlv>(0x10, position); }
};

// The answer: the result, the identifiers of the granted QoS ("QosIdentifierListTlv",
// 0x01) and one QosSpecErrorTlv (0x10, printed without a label) per refused entry,
// in the order received. Each error accessor takes the error's position first, then the
// arguments of the QosSpecErrorTlv accessor of the same name.
class QOSRequestQosRsp : public QosResponse {
public:
    QOSRequestQosRsp() : QosResponse(Def(), Tlvs()) {}
    static const MessageDef& Def();

    bool IsQosIdentifierListPresent() const { return tlvs.Has(0x01); }
    uint8_t GetNumQosIdentifiers() const { return tlvs.Field<QosCount8>(0x01, 0); }
    std::vector<uint32_t> GetQosIdentifiers() const { return tlvs.Field<QosIdList>(0x01, 1); }

    uint32_t GetNumQosSpecErrors() const { return static_cast<uint32_t>(tlvs.Count(0x10)); }
    bool IsQosSpecErrorPresent(uint32_t position) const { return Error(position) != nullptr; }

    QOS_FORWARD(bool, IsIndexPresent, IsIndexPresent, (uint32_t position), Error(position), ())
    QOS_FORWARD(uint8_t, GetIndex, GetIndex, (uint32_t position), Error(position), ())
    QOS_SPEC_ERROR_FORWARDERS(Flow)
    QOS_SPEC_ERROR_FORWARDERS(Filter)

private:
    static const QosTable& Tlvs();
    const QosSpecErrorTlv* Error(uint32_t position) const { return tlvs.Entry<QosSpecErrorTlv>(0x10, position); }
};
