#pragma once

// The QoS TLVs of an answer that refuses entries. They mirror the request: per
// refused QoS entry an index and up to four request errors, each a list of the
// refused flow or filter entries, each of those its index and the types of its
// sub-TLVs that failed. Only ever received: Pack gives false.
//
// Accessors never fail: an absent TLV, a direction other than 0 (transmit) or 1 (receive)
// or an entry index out of range gives false, 0 or an empty list.

#include <cstdint>
#include <vector>

#include "qmi/qos/QosBranchTlv.h"
#include "qmi/qos/QosTlvRows.h"

// One refused flow or filter entry (type 0x10 in a request error): "IndexTlv" and
// "FailedTlvListTlv", the latter one byte per refused sub-TLV type.
class QosFlowFilterSpecErrorTlv : public QosBranchTlv {
public:
    explicit QosFlowFilterSpecErrorTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    QOS_SPEC_ERROR_TLVS(QOS_OWN_ACCESSORS, ~)

private:
    static const QosTable& Tlvs();
};

// The refused entries of one flow or filter request, in the order received.
class QosSpecErrorListTlv : public QosBranchTlv {
public:
    uint32_t GetNumSpecErrors() const { return static_cast<uint32_t>(tlvs.Count(0x10)); }
    QOS_FORWARD(bool, IsSpecErrorIndexPresent, IsIndexPresent, (uint32_t index), Entry(index), ())
    QOS_FORWARD(uint8_t, GetSpecErrorIndex, GetIndex, (uint32_t index), Entry(index), ())
    QOS_FORWARD(bool, IsSpecErrorFailedTlvListPresent, IsFailedTlvListPresent, (uint32_t index), Entry(index), ())
    QOS_FORWARD(std::vector<uint8_t>, GetSpecErrorFailedTlvList, GetFailedTlvList, (uint32_t index), Entry(index), ())

protected:
    using QosBranchTlv::QosBranchTlv;

private:
    const QosFlowFilterSpecErrorTlv* Entry(uint32_t index) const
    {
        return tlvs.Entry<QosFlowFilterSpecErrorTlv>(0x10, index);
    }
};

// Entries printed as "QosFlowSpecErrorTlv".
class QosFlowErrorTlv : public QosSpecErrorListTlv {
public:
    explicit QosFlowErrorTlv(uint8_t type) : QosSpecErrorListTlv(type, Tlvs()) {}

private:
    static const QosTable& Tlvs();
};

// Entries printed as "QosFilterSpecErrorTlv".
class QosFilterErrorTlv : public QosSpecErrorListTlv {
public:
    explicit QosFilterErrorTlv(uint8_t type) : QosSpecErrorListTlv(type, Tlvs()) {}

private:
    static const QosTable& Tlvs();
};

// The accessors of the flow (Kind Flow) or filter (Kind Filter) request errors of a holder,
// by direction and entry index, through Self().<Kind>Error(direction).
#define QOS_REQUEST_ERROR_ACCESSORS(Kind)                                                                            \
    bool Is##Kind##ErrorPresent(uint8_t direction) const { return Self().Kind##Error(direction) != nullptr; }        \
    QOS_FORWARD(uint32_t, GetNum##Kind##SpecErrors, GetNumSpecErrors, (uint8_t direction),                           \
                Self().Kind##Error(direction), ())                                                                   \
    QOS_FORWARD(bool, Is##Kind##SpecErrorIndexPresent, IsSpecErrorIndexPresent, (uint8_t direction, uint32_t index), \
                Self().Kind##Error(direction), (index))                                                              \
    QOS_FORWARD(uint8_t, Get##Kind##SpecErrorIndex, GetSpecErrorIndex, (uint8_t direction, uint32_t index),          \
                Self().Kind##Error(direction), (index))                                                              \
    QOS_FORWARD(bool, Is##Kind##SpecFailedTlvListPresent, IsSpecErrorFailedTlvListPresent,                           \
                (uint8_t direction, uint32_t index), Self().Kind##Error(direction), (index))                         \
    QOS_FORWARD(std::vector<uint8_t>, Get##Kind##SpecFailedTlvList, GetSpecErrorFailedTlvList,                       \
                (uint8_t direction, uint32_t index), Self().Kind##Error(direction), (index))

// The request errors of a holder that keeps a transmit and a receive flow error and filter
// error. D gives const QosFlowErrorTlv* FlowError(uint8_t direction) and
// const QosFilterErrorTlv* FilterError(uint8_t direction).
template <class D>
class QosRequestErrors {
public:
    QOS_REQUEST_ERROR_ACCESSORS(Flow)
    QOS_REQUEST_ERROR_ACCESSORS(Filter)

private:
    const D& Self() const { return static_cast<const D&>(*this); }
};

// The errors of one refused QoS entry (type 0x10 of a request-QoS response):
// "IndexTlv" and "TxQosFlowRequestErrorTlv" (0x11), "RxQosFlowRequestErrorTlv" (0x12),
// "TxQosFilterRequestErrorTlv" (0x13), "RxQosFilterRequestErrorTlv" (0x14).
class QosSpecErrorTlv : public QosBranchTlv, public QosRequestErrors<QosSpecErrorTlv> {
public:
    explicit QosSpecErrorTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    QOS_INDEX_TLV(QOS_OWN_ACCESSORS, ~)

private:
    friend class QosRequestErrors<QosSpecErrorTlv>;

    static const QosTable& Tlvs();
    const QosFlowErrorTlv* FlowError(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFlowErrorTlv>(0x11, direction);
    }
    const QosFilterErrorTlv* FilterError(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFilterErrorTlv>(0x13, direction);
    }
};
