/*
 * Defines WDS message 0x0001 in three forms: a request choosing which reports the module sends, a
 * response with only the result code, and an indication holding the reported values. The request's
 * TLVs 0x10 to 0x14 each carry one switch byte, except 0x11, which pairs the period byte with a
 * 32-bit mask. Every Def() keeps its MessageDef in a function-local static built on the first
 * call.
 */
#include "qmi/wds/WDSSetEventReport.h"

#include "qmi/core/MessageFactory.h"

// Each of the five TLVs is optional, and a field that is never set keeps the 0xFF or 0xFFFFFFFF
// its member starts with.
const MessageDef& WDSSetEventReportReq::Def()
{
    using F = Fields<WDSSetEventReportReq>;
    using Self = F::Self;
    // StatsMask prints signed, so its all-ones default 0xFFFFFFFF shows as -1, while the request's
    // byte fields print unsigned.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0001, QMI_CTL_FLAG_REQUEST, "QMI_WDS_SET_EVENT_REPORT_REQ",
        {F::Tlv(0x10, "CurrentChannelRateIndicatorTlv", &Self::currentChannelRateIndicatorTlv,
                {F::U8(&Self::reportChannelRate, "ReportChannelRate")}),
         F::Tlv(0x11, "TransferStatisticsIndicatorTlv", &Self::transferStatisticsIndicatorTlv,
                {F::U8(&Self::statsPeriod, "StatsPeriod"), F::U32(&Self::statsMask, "StatsMask").Signed()}),
         F::Tlv(0x12, "DataBearerTechIndicatorTlv", &Self::dataBearerTechIndicatorTlv,
                {F::U8(&Self::reportDataBearerTech, "ReportDataBearerTech")}),
         F::Tlv(0x13, "DormancyStatusIndicatorTlv", &Self::dormancyStatusIndicatorTlv,
                {F::U8(&Self::reportDormancyStatus, "ReportDormancyStatus")}),
         F::Tlv(0x14, "CurrentDataBearerTechIndicatorTlv", &Self::currentDataBearerTechIndicatorTlv,
                {F::U8(&Self::reportCurrentDataBearerTech, "ReportCurrentDataBearerTech")})});
    return def;
}

const MessageDef& WDSSetEventReportRsp::Def()
{
    using F = Fields<WDSSetEventReportRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0001, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_SET_EVENT_REPORT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

// The indication's TLV numbers run from 0x10 to 0x18 in turn, then jump to 0x1D. 0x16 holds the
// transmit and receive rates together, and 0x1D holds a network byte followed by two masks, so one
// slot marks all three present or absent.
const MessageDef& WDSEventReportInd::Def()
{
    using F = Fields<WDSEventReportInd>;
    using Self = F::Self;
    // The counters, rates and masks print as signed numbers.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0001, QMI_CTL_FLAG_INDICATION, "QMI_WDS_EVENT_REPORT_IND",
        {F::Tlv(0x10, "TxOkCountTlv", &Self::txOkCountTlv, {F::U32(&Self::txOkCount, "TxOkCount").Signed()}),
         F::Tlv(0x11, "RxOkCountTlv", &Self::rxOkCountTlv, {F::U32(&Self::rxOkCount, "RxOkCount").Signed()}),
         F::Tlv(0x12, "TxErrCountTlv", &Self::txErrCountTlv, {F::U32(&Self::txErrCount, "TxErrCount").Signed()}),
         F::Tlv(0x13, "RxErrCountTlv", &Self::rxErrCountTlv, {F::U32(&Self::rxErrCount, "RxErrCount").Signed()}),
         F::Tlv(0x14, "TxOflCountTlv", &Self::txOflCountTlv, {F::U32(&Self::txOflCount, "TxOflCount").Signed()}),
         F::Tlv(0x15, "RxOflCountTlv", &Self::rxOflCountTlv, {F::U32(&Self::rxOflCount, "RxOflCount").Signed()}),
         F::Tlv(0x16, "CurrentChannelRateTlv", &Self::currentChannelRateTlv,
                {F::U32(&Self::currentChannelTXRate, "CurrentChannelTXRate").Signed(),
                 F::U32(&Self::currentChannelRXRate, "CurrentChannelRXRate").Signed()}),
         F::Tlv(0x17, "DataBearerTechTlv", &Self::dataBearerTechTlv, {F::U8(&Self::dataBearerTech, "DataBearerTech")}),
         F::Tlv(0x18, "DormancyStatusTlv", &Self::dormancyStatusTlv, {F::U8(&Self::dormancyStatus, "DormancyStatus")}),
         F::Tlv(0x1D, "CurrentDataBearerTechTlv", &Self::currentDataBearerTechTlv,
                {F::U8(&Self::currentNw, "CurrentNw"), F::U32(&Self::ratMask, "RatMask").Signed(),
                 F::U32(&Self::soMask, "SoMask").Signed()})});
    return def;
}

QMI_REGISTER_MESSAGE(WDSSetEventReportReq)
QMI_REGISTER_MESSAGE(WDSSetEventReportRsp)
QMI_REGISTER_MESSAGE(WDSEventReportInd)
