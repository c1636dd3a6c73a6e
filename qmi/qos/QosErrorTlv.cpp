/*
 * Builds the row tables of an answer that refuses QoS entries: a refused flow or filter entry, the
 * flow and filter lists of such entries, and the error of one QoS entry, which holds four lists by
 * direction. Each table is a function-local static built on the first call. Its options set only
 * received, so its rows get parsers and no text builders.
 */
#include "qmi/qos/QosErrorTlv.h"

namespace {

constexpr QosTableOptions RECEIVED{.received = true};

}  // namespace

const QosTable& QosFlowFilterSpecErrorTlv::Tlvs()
{
    static const QosTable table({QOS_SPEC_ERROR_TLVS(QOS_TLV_ROW, ~)}, RECEIVED);
    return table;
}

const QosTable& QosFlowErrorTlv::Tlvs()
{
    // The flow and filter lists differ only in the label their entries print under. Both keep
    // every 0x10 entry in arrival order.
    static const QosTable table({QosRow::List<QosFlowFilterSpecErrorTlv>(0x10, "QosFlowSpecErrorTlv")}, RECEIVED);
    return table;
}

const QosTable& QosFilterErrorTlv::Tlvs()
{
    static const QosTable table({QosRow::List<QosFlowFilterSpecErrorTlv>(0x10, "QosFilterSpecErrorTlv")}, RECEIVED);
    return table;
}

// The index line of an entry error has one blank before its value.
const QosTable& QosSpecErrorTlv::Tlvs()
{
    static const QosTable table({QosRow::Leaf<QosU8>(0x10, "IndexTlv", {"Index"}).Separator(" "),
                                 QosRow::Branch<QosFlowErrorTlv>(0x11, "TxQosFlowRequestErrorTlv"),
                                 QosRow::Branch<QosFlowErrorTlv>(0x12, "RxQosFlowRequestErrorTlv"),
                                 QosRow::Branch<QosFilterErrorTlv>(0x13, "TxQosFilterRequestErrorTlv"),
                                 QosRow::Branch<QosFilterErrorTlv>(0x14, "RxQosFilterRequestErrorTlv")},
                                RECEIVED);
    return table;
}
