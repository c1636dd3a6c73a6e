/*
 * Describes the DMS event-report request, its response and the indication, all message 0x0001 and
 * told apart by their request, response or indication flag.
 */
#include "qmi/dms/DMSSetEventReport.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSSetEventReportReq::Def()
{
    using F = Fields<DMSSetEventReportReq>;
    using Self = F::Self;
    // Each of the three TLVs has its own slot, so any of them may be left out; a field whose TLV
    // is never given keeps its 0xFF default.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0001, QMI_CTL_FLAG_REQUEST, "QMI_DMS_SET_EVENT_REPORT_REQ",
        {F::Tlv(0x10, "PowerStateReportingTlv", &Self::powerStateReportingTlv,
                {F::U8(&Self::reportPowerState, "ReportPowerState").Attr("PowerStateReportMode")}),
         F::Tlv(0x11, "BatteryLvlReportLimitsTlv", &Self::batteryLvlReportLimitsTlv,
                {F::U8(&Self::batteryLvlLowerLimit, "BatteryLvlLowerLimit"),
                 F::U8(&Self::batteryLvlUpperLimit, "BatteryLvlUpperLimit")}),
         F::Tlv(0x12, "PinStateReportingTlv", &Self::pinStateReportingTlv,
                {F::U8(&Self::reportPinState, "ReportPinState")})});
    return def;
}

const MessageDef& DMSSetEventReportRsp::Def()
{
    using F = Fields<DMSSetEventReportRsp>;
    // The response carries only the result code.
    static const MessageDef def(QMI_SVC_DMS, 0x0001, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_SET_EVENT_REPORT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

const MessageDef& DMSEventReportInd::Def()
{
    using Self = DMSEventReportInd;
    // The indication has no result code; its power state is TLV 0x10 from the shared layer, and
    // the PIN1 and PIN2 states are TLVs 0x11 and 0x12.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0001, QMI_CTL_FLAG_INDICATION, "QMI_DMS_EVENT_REPORT_IND",
        {PowerStateTlv<Self>(0x10), Pin1StatusTlv<Self>(), Pin2StatusTlv<Self>()});
    return def;
}

QMI_REGISTER_MESSAGE(DMSSetEventReportReq)
QMI_REGISTER_MESSAGE(DMSSetEventReportRsp)
QMI_REGISTER_MESSAGE(DMSEventReportInd)
