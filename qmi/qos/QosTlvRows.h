#pragma once

// The sub-TLVs of the flow and filter entries, once, as lists of rows
//
//     X(Cx, type, Name, (Kind, Field)...)
//
// Name names the sub-TLV: its word in the text form and printed label is Name "Tlv", its
// presence test Is<Name>Present. Each field (Kind, Field) is read, packed and printed as
// Qos<Kind> (QosTlvTable.h), is named Field in the text and printed forms, and has the
// getter Get<Field>. Cx is passed through to X.
//
// From one list come the rows of a QoS entry's table (QOS_TLV_ROW), its own
// accessors (QOS_OWN_ACCESSORS) and the forwarding accessors of every class that reaches a
// entry through a list, a direction or a message (QOS_FORWARD_TLV).

#include <cstdint>

#include "qmi/qos/QosTlvTable.h"

// The index every entry (and entry error) may carry.
#define QOS_INDEX_TLV(X, Cx) X(Cx, 0x10, Index, (U8, Index))

// A flow entry's other sub-TLVs, in pack and print order. The last one's word says
// 3gpp and its field 3gpp2: both as the module names them.
#define QOS_FLOW_SPEC_TLVS(X, Cx)                                                                                  \
    X(Cx, 0x11, IpFlowTrafficClass, (U8, IpFlowTrafficClass))                                                      \
    X(Cx, 0x12, IpFlowDataRateMinMax, (U32, IpFlowDataRateMax), (U32, IpFlowGuaranteedRate))                       \
    X(Cx, 0x13, IpFlowDataRateTokenBucket, (U32, IpFlowPeakRate), (U32, IpFlowTokenRate), (U32, IpFlowBucketSize)) \
    X(Cx, 0x14, IpFlowLatency, (U32, IpFlowLatency))                                                               \
    X(Cx, 0x15, IpFlowJitter, (U32, IpFlowJitter))                                                                 \
    X(Cx, 0x16, IpFlowPacketErrorRate, (U16, IpFlowPacketErrorRateMultiplier),                                     \
      (U16, IpFlowPacketErrorRateExponent))                                                                        \
    X(Cx, 0x17, IpFlowMinPolicedPacketSize, (U32, IpFlowMinPolicedPacketSize))                                     \
    X(Cx, 0x18, IpFlowMaxAllowedPacketSize, (U32, IpFlowMaxAllowedPacketSize))                                     \
    X(Cx, 0x19, IpFlow3gppResidualBitErrorRate, (U8, IpFlow3gppResidualBitErrorRate))                              \
    X(Cx, 0x1A, IpFlow3gppTrafficHandlingPriority, (U8, IpFlow3gppTrafficHandlingPriority))                        \
    X(Cx, 0x1B, IpFlow3gppProfileId, (U16, IpFlow3gpp2ProfileId))

// A filter entry's other sub-TLVs, in pack and print order (the ports before the
// IPv6 sub-TLVs): first the version, IPv4 and port rules...
#define QOS_FILTER_SPEC_TLVS(X, Cx)                                                                                \
    X(Cx, 0x11, IpFilterVersion, (U8, IpFilterVersion))                                                            \
    X(Cx, 0x12, Ipv4FilterSrcAddr, (IPv4, Ipv4FilterSourceAddr), (IPv4, Ipv4FilterSourceAddrSubnetMask))           \
    X(Cx, 0x13, Ipv4FilterDstAddr, (IPv4, Ipv4FilterDestinationAddr), (IPv4, Ipv4FilterDestinationAddrSubnetMask)) \
    X(Cx, 0x14, Ipv4FilterNextHeaderProtocol, (U8, Ipv4FilterNextHeaderProtocol))                                  \
    X(Cx, 0x15, Ipv4FilterTypeOfService, (U8, Ipv4FilterTypeOfService), (U8, Ipv4FilterTypeOfServiceMask))         \
    X(Cx, 0x1B, TcpFilterSrcPort, (U16, TcpFilterSourcePort), (U16, TcpFilterSourcePortRange))                     \
    X(Cx, 0x1C, TcpFilterDstPort, (U16, TcpFilterDestinationPort), (U16, TcpFilterDestinationPortRange))           \
    X(Cx, 0x1D, UdpFilterSrcPort, (U16, UdpFilterSourcePort), (U16, UdpFilterSourcePortRange))                     \
    X(Cx, 0x1E, UdpFilterDstPort, (U16, UdpFilterDestinationPort), (U16, UdpFilterDestinationPortRange))

// ...then the IPv6 rules (no sub-TLV 0x18).
#define QOS_FILTER_SPEC_IPV6_TLVS(X, Cx)                                                                        \
    X(Cx, 0x16, Ipv6FilterSrcAddr, (IPv6, Ipv6FilterSourceAddr), (U8, Ipv6FilterSourceAddrPrefixLen))           \
    X(Cx, 0x17, Ipv6FilterDstAddr, (IPv6, Ipv6FilterDestinationAddr), (U8, Ipv6FilterDestinationAddrPrefixLen)) \
    X(Cx, 0x19, Ipv6FilterTrafficClass, (U8, Ipv6FilterTrafficClass), (U8, Ipv6FilterTrafficClassMask))         \
    X(Cx, 0x1A, Ipv6FilterFlowLabel, (U32, Ipv6FilterFlowLabel))

// A failed entry's sub-TLVs: its index and the types of its sub-TLVs that failed.
#define QOS_SPEC_ERROR_TLVS(X, Cx) QOS_INDEX_TLV(X, Cx) X(Cx, 0x11, FailedTlvList, (Bytes, FailedTlvList))

// --- The consumers -------------------------------------------------------------------------

// A table row (followed by a comma, for a braced list of rows).
#define QOS_TLV_ROW(Cx, Id, Nm, ...)                                              \
    QosRow::Leaf<QOS_EACH_FIELD(QOS_ROW_KIND_, QOS_COMMA_, Cx, Nm, __VA_ARGS__)>( \
        Id, #Nm "Tlv", {QOS_EACH_FIELD(QOS_ROW_FIELD_NAME_, QOS_COMMA_, Cx, Nm, __VA_ARGS__)}),
#define QOS_ROW_KIND_(Cx, Nm, Ix, Kd, Fd) Qos##Kd
#define QOS_ROW_FIELD_NAME_(Cx, Nm, Ix, Kd, Fd) #Fd

// The presence test and getters of a holder that keeps the sub-TLV in its QosTlvSet `tlvs`.
#define QOS_OWN_ACCESSORS(Cx, Id, Nm, ...)                \
    bool Is##Nm##Present() const { return tlvs.Has(Id); } \
    QOS_EACH_FIELD(QOS_OWN_GETTER_, QOS_NOTHING_, Id, Nm, __VA_ARGS__)
#define QOS_OWN_GETTER_(Id, Nm, Ix, Kd, Fd) \
    Qos##Kd::type Get##Fd() const { return tlvs.Field<Qos##Kd>(Id, Ix); }

// Accessors that reach a QoS entry through another object. Cx is
// (Params, Target, Args): each accessor takes Params, evaluates Target (a pointer to the
// object that has the accessor, or null) and calls the accessor of the same name with Args;
// with a null target it gives false, 0, an all-zero address or an empty list.
#define QOS_FORWARD_TLV(Cx, Id, Nm, ...)                                                   \
    QOS_FORWARD_WITH_(QOS_FORWARD, bool, Is##Nm##Present, Is##Nm##Present, QOS_UNWRAP_ Cx) \
    QOS_EACH_FIELD(QOS_FORWARD_GETTER_, QOS_NOTHING_, Cx, Nm, __VA_ARGS__)
#define QOS_FORWARD_GETTER_(Cx, Nm, Ix, Kd, Fd) \
    QOS_FORWARD_WITH_(QOS_FORWARD, Qos##Kd::type, Get##Fd, Get##Fd, QOS_UNWRAP_ Cx)
// (QOS_APPLY_ is being expanded around QOS_FORWARD_GETTER_, so it needs a call of its own.)
#define QOS_FORWARD_WITH_(M, ...) M(__VA_ARGS__)

// One forwarding accessor: Type Name Params, calling Target->Call Args.
#define QOS_FORWARD(Type, Name, Call, Params, Target, Args)          \
    Type Name Params const                                           \
    {                                                                \
        const auto* target = Target;                                 \
        return target != nullptr ? Type(target->Call Args) : Type{}; \
    }

// --- Macro plumbing ------------------------------------------------------------------------

// M(Cx, Nm, index, Kind, Field) for each field (Kind, Field) of a row, separated by S().
#define QOS_EACH_FIELD(M, S, Cx, Nm, ...) QOS_JOIN_(QOS_EACH_FIELD_, QOS_COUNT_(__VA_ARGS__))(M, S, Cx, Nm, __VA_ARGS__)
#define QOS_EACH_FIELD_1(M, S, Cx, Nm, a) QOS_APPLY_(M, Cx, Nm, 0, QOS_UNWRAP_ a)
#define QOS_EACH_FIELD_2(M, S, Cx, Nm, a, b) \
    QOS_EACH_FIELD_1(M, S, Cx, Nm, a) S() QOS_APPLY_(M, Cx, Nm, 1, QOS_UNWRAP_ b)
#define QOS_EACH_FIELD_3(M, S, Cx, Nm, a, b, c) \
    QOS_EACH_FIELD_2(M, S, Cx, Nm, a, b) S() QOS_APPLY_(M, Cx, Nm, 2, QOS_UNWRAP_ c)
#define QOS_COUNT_(...) QOS_COUNT_PICK_(__VA_ARGS__, 3, 2, 1, 0)
#define QOS_COUNT_PICK_(a, b, c, n, ...) n
#define QOS_JOIN_(a, b) QOS_JOIN_NOW_(a, b)
#define QOS_JOIN_NOW_(a, b) a##b
#define QOS_APPLY_(M, ...) M(__VA_ARGS__)
#define QOS_UNWRAP_(...) __VA_ARGS__
#define QOS_COMMA_() ,
#define QOS_NOTHING_()
