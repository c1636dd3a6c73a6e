#pragma once

// The QoS TLVs of a request: a QoS entry holds an index and up to four requests
// (transmit and receive flow, transmit and receive filter); a flow request holds a list of
// flow entries, a filter request a list of filter entries.
//
// Accessors never fail: an absent TLV, a direction other than 0 (transmit) or 1 (receive)
// or a list index out of range gives false, 0, or an all-zero IPV6ADDR.

#include <cstdint>

#include "qmi/qos/QosBranchTlv.h"
#include "qmi/qos/QosTlvRows.h"

// One flow entry (type 0x10 in a flow request): the QoS parameters of one IP flow.
// Built from text, packed, received and printed.
class QosFlowSpecTlv : public QosBranchTlv {
public:
    explicit QosFlowSpecTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    QOS_INDEX_TLV(QOS_OWN_ACCESSORS, ~)
    QOS_FLOW_SPEC_TLVS(QOS_OWN_ACCESSORS, ~)

private:
    static const QosTable& Tlvs();
};

// One filter entry (type 0x10 in a filter request): the rules that assign packets
// to a flow. Built from text, packed and printed; never received.
class QosFilterSpecTlv : public QosBranchTlv {
public:
    explicit QosFilterSpecTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    QOS_INDEX_TLV(QOS_OWN_ACCESSORS, ~)
    QOS_FILTER_SPEC_TLVS(QOS_OWN_ACCESSORS, ~)
    QOS_FILTER_SPEC_IPV6_TLVS(QOS_OWN_ACCESSORS, ~)

private:
    static const QosTable& Tlvs();
};

// A flow request or granted flow: a list of flow entries ("QosFlowSpecTlv" each).
class QosFlowTlv : public QosBranchTlv {
public:
    explicit QosFlowTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    uint32_t GetNumFlowSpecs() const { return static_cast<uint32_t>(tlvs.Count(0x10)); }
    QOS_INDEX_TLV(QOS_FORWARD_TLV, ((uint32_t index), Entry(index), ()))
    QOS_FLOW_SPEC_TLVS(QOS_FORWARD_TLV, ((uint32_t index), Entry(index), ()))

private:
    static const QosTable& Tlvs();
    const QosFlowSpecTlv* Entry(uint32_t index) const { return tlvs.Entry<QosFlowSpecTlv>(0x10, index); }
};

// A filter request: a list of filter entries ("QosFilterSpecTlv" each). Never
// received: a received one would skip every entry with a warning.
class QosFilterTlv : public QosBranchTlv {
public:
    explicit QosFilterTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    uint32_t GetNumFilterSpecs() const { return static_cast<uint32_t>(tlvs.Count(0x10)); }
    QOS_INDEX_TLV(QOS_FORWARD_TLV, ((uint32_t index), Entry(index), ()))
    QOS_FILTER_SPEC_TLVS(QOS_FORWARD_TLV, ((uint32_t index), Entry(index), ()))
    QOS_FILTER_SPEC_IPV6_TLVS(QOS_FORWARD_TLV, ((uint32_t index), Entry(index), ()))

private:
    static const QosTable& Tlvs();
    const QosFilterSpecTlv* Entry(uint32_t index) const { return tlvs.Entry<QosFilterSpecTlv>(0x10, index); }
};

// The flow entries of a holder's transmit and receive flow requests, by direction
// and list index. D gives const QosFlowTlv* FlowRequest(uint8_t direction).
template <class D>
class QosFlowRequests {
public:
    bool IsFlowRequestPresent(uint8_t direction) const { return Self().FlowRequest(direction) != nullptr; }
    QOS_FORWARD(uint32_t, GetNumFlowSpecs, GetNumFlowSpecs, (uint8_t direction), Self().FlowRequest(direction), ())
    QOS_FORWARD(bool, IsFlowSpecIndexPresent, IsIndexPresent, (uint8_t direction, uint32_t index),
                Self().FlowRequest(direction), (index))
    QOS_FORWARD(uint8_t, GetFlowSpecIndex, GetIndex, (uint8_t direction, uint32_t index),
                Self().FlowRequest(direction), (index))
    QOS_FLOW_SPEC_TLVS(QOS_FORWARD_TLV, ((uint8_t direction, uint32_t index), Self().FlowRequest(direction), (index)))

private:
    const D& Self() const { return static_cast<const D&>(*this); }
};

// The same for the filter requests: D gives const QosFilterTlv* FilterRequest(uint8_t).
// The IPv6 rules come separately (QosIpv6FilterRequests).
template <class D>
class QosFilterRequests {
public:
    bool IsFilterRequestPresent(uint8_t direction) const { return Self().FilterRequest(direction) != nullptr; }
    QOS_FORWARD(uint32_t, GetNumFilterSpecs, GetNumFilterSpecs, (uint8_t direction), Self().FilterRequest(direction),
                ())
    QOS_FORWARD(bool, IsFilterSpecIndexPresent, IsIndexPresent, (uint8_t direction, uint32_t index),
                Self().FilterRequest(direction), (index))
    QOS_FORWARD(uint8_t, GetFilterSpecIndex, GetIndex, (uint8_t direction, uint32_t index),
                Self().FilterRequest(direction), (index))
    QOS_FILTER_SPEC_TLVS(QOS_FORWARD_TLV,
                         ((uint8_t direction, uint32_t index), Self().FilterRequest(direction), (index)))

private:
    const D& Self() const { return static_cast<const D&>(*this); }
};

template <class D>
class QosIpv6FilterRequests {
public:
    QOS_FILTER_SPEC_IPV6_TLVS(QOS_FORWARD_TLV,
                              ((uint8_t direction, uint32_t index), Self().FilterRequest(direction), (index)))

private:
    const D& Self() const { return static_cast<const D&>(*this); }
};

// One QoS entry (type 0x10 of a request-QoS request): "IndexTlv" and the requests
// "TxQosFlowRequestTlv" (0x11), "RxQosFlowRequestTlv" (0x12), "TxQosFilterRequestTlv"
// (0x13), "RxQosFilterRequestTlv" (0x14). Built from text, packed and printed; never
// received.
class QosSpecTlv : public QosBranchTlv,
                   public QosFlowRequests<QosSpecTlv>,
                   public QosFilterRequests<QosSpecTlv>,
                   public QosIpv6FilterRequests<QosSpecTlv> {
public:
    explicit QosSpecTlv(uint8_t type) : QosBranchTlv(type, Tlvs()) {}

    QOS_INDEX_TLV(QOS_OWN_ACCESSORS, ~)

private:
    friend class QosFlowRequests<QosSpecTlv>;
    friend class QosFilterRequests<QosSpecTlv>;
    friend class QosIpv6FilterRequests<QosSpecTlv>;

    static const QosTable& Tlvs();
    const QosFlowTlv* FlowRequest(uint8_t direction) const { return tlvs.ByDirection<QosFlowTlv>(0x11, direction); }
    const QosFilterTlv* FilterRequest(uint8_t direction) const
    {
        return tlvs.ByDirection<QosFilterTlv>(0x13, direction);
    }
};
