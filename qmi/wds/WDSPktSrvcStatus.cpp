/*
 * Builds the definitions for WDS message 0x0022 in its three forms: request, response and
 * indication. The three are told apart only by the control flag. Each Def() keeps its MessageDef
 * in a function-local static, so it is built on the first call and then shared by every instance.
 */
#include "qmi/wds/WDSPktSrvcStatus.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetPktSrvcStatusReq::Def()
{
    static const MessageDef def(QMI_SVC_WDS, 0x0022, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_PKT_SRVC_STATUS_REQ", {});
    return def;
}

const MessageDef& WDSGetPktSrvcStatusRsp::Def()
{
    using F = Fields<WDSGetPktSrvcStatusRsp>;
    using Self = F::Self;
    // The response carries the result code plus TLV 0x01 with one byte. The indication below has
    // no result code. It reuses number 0x01 for a two-byte record and adds 0x10, a U16, and 0x12.
    static const MessageDef def(QMI_SVC_WDS, 0x0022, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GET_PKT_SRVC_STATUS_RSP",
                                {F::ResultCodeTlv(),
                                 F::Tlv(0x01, "ConnectionStatusTlv", &Self::connectionStatusTlv,
                                        {F::U8(&Self::connectionStatus, "ConnectionStatus")})});
    return def;
}

const MessageDef& WDSPktSrvcStatusInd::Def()
{
    using F = Fields<WDSPktSrvcStatusInd>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_WDS, 0x0022, QMI_CTL_FLAG_INDICATION, "QMI_WDS_PKT_SRVC_STATUS_IND",
        {F::Tlv(0x01, "PacketServiceStatusTlv", &Self::packetServiceStatusTlv,
                {F::U8(&Self::connectionStatus, "ConnectionStatus"),
                 F::U8(&Self::reconfigurationRequired, "ReconfigurationRequired")}),
         F::Tlv(0x10, "CallEndReasonTlv", &Self::callEndReasonTlv, {F::U16(&Self::callEndReason, "CallEndReason")}),
         F::Tlv(0x12, "IpFamilyTlv", &Self::ipFamilyTlv, {F::U8(&Self::ipFamily, "IpFamily")})});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetPktSrvcStatusReq)
QMI_REGISTER_MESSAGE(WDSGetPktSrvcStatusRsp)
QMI_REGISTER_MESSAGE(WDSPktSrvcStatusInd)
