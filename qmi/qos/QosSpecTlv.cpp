/*
 * Defines the row tables of the QoS request entries. Flow entries and flow lists are both sent and
 * received, so their rows also get parsers. Filter entries, filter lists and the QoS entry are
 * only sent, so they get text builders alone. Each table joins row macros, whose expansions end in
 * a comma, into one braced list.
 */
#include "qmi/qos/QosSpecTlv.h"

namespace {

constexpr QosTableOptions SENT_AND_RECEIVED{.built = true, .received = true};
constexpr QosTableOptions SENT{.built = true};

}  // namespace

const QosTable& QosFlowSpecTlv::Tlvs()
{
    static const QosTable table({QOS_INDEX_TLV(QOS_TLV_ROW, ~) QOS_FLOW_SPEC_TLVS(QOS_TLV_ROW, ~)}, SENT_AND_RECEIVED);
    return table;
}

const QosTable& QosFilterSpecTlv::Tlvs()
{
    static const QosTable table({QOS_INDEX_TLV(QOS_TLV_ROW, ~) QOS_FILTER_SPEC_TLVS(QOS_TLV_ROW, ~)
                                     QOS_FILTER_SPEC_IPV6_TLVS(QOS_TLV_ROW, ~)},
                                SENT);
    return table;
}

const QosTable& QosFlowTlv::Tlvs()
{
    static const QosTable table({QosRow::List<QosFlowSpecTlv>(0x10, "QosFlowSpecTlv")}, SENT_AND_RECEIVED);
    return table;
}

const QosTable& QosFilterTlv::Tlvs()
{
    static const QosTable table({QosRow::List<QosFilterSpecTlv>(0x10, "QosFilterSpecTlv")}, SENT);
    return table;
}

const QosTable& QosSpecTlv::Tlvs()
{
    // The index row comes first, then the four direction requests. The flow pair starts at 0x11
    // and the filter pair at 0x13, where FlowRequest and FilterRequest look them up by direction.
    static const QosTable table({QOS_INDEX_TLV(QOS_TLV_ROW, ~)                               //
                                 QosRow::Branch<QosFlowTlv>(0x11, "TxQosFlowRequestTlv"),    //
                                 QosRow::Branch<QosFlowTlv>(0x12, "RxQosFlowRequestTlv"),    //
                                 QosRow::Branch<QosFilterTlv>(0x13, "TxQosFilterRequestTlv"),  //
                                 QosRow::Branch<QosFilterTlv>(0x14, "RxQosFilterRequestTlv")},
                                SENT);
    return table;
}
