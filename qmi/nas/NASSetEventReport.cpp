/*
 * Defines the event report request, its result-only response and the signal strength indication,
 * all id 0x0002 on NAS, and registers all three.
 */
#include "qmi/nas/NASSetEventReport.h"

#include "qmi/core/MessageFactory.h"

// ReportSignalStrength is read and written under the shorter attribute name ReportSigStrength;
// NoAttr gives the count no attribute of its own, so the text form lists only the thresholds, one
// SignalStrengthThreshold each.
const MessageDef& NASSetEventReportReq::Def()
{
    using F = Fields<NASSetEventReportReq>;
    using Self = F::Self;
    // The number of thresholds is the list's size; it does not print.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0002, QMI_CTL_FLAG_REQUEST, "QMI_NAS_SET_EVENT_REPORT_REQ",
        {F::Tlv(0x10, "SignalStrengthIndicatorTlv", &Self::signalStrengthIndicatorTlv,
                {F::U8(&Self::reportSignalStrength, "ReportSignalStrength").Attr("ReportSigStrength"),
                 F::Count8(&Self::numThresholds, "NumThresholds").NoAttr().Hidden(),
                 F::List(&Self::thresholds, {Item::I8("SignalStrengthThreshold")})})});
    return def;
}

const MessageDef& NASSetEventReportRsp::Def()
{
    using F = Fields<NASSetEventReportRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0002, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_SET_EVENT_REPORT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

const MessageDef& NASEventReportInd::Def()
{
    using F = Fields<NASEventReportInd>;
    using Self = F::Self;
    // The indication reuses tag 0x10 but holds a signed strength and its radio interface rather
    // than the request's thresholds; its label line ends in a blank.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0002, QMI_CTL_FLAG_INDICATION, "QMI_NAS_EVENT_REPORT_IND",
        {F::Tlv(0x10, "SignalStrengthTlv", &Self::signalStrengthTlv,
                {F::I8(&Self::signalStrength, "SignalStrength"), F::U8(&Self::radioIf, "RadioIf")})
             .PrintAs("  SignalStrengthTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(NASSetEventReportReq)
QMI_REGISTER_MESSAGE(NASSetEventReportRsp)
QMI_REGISTER_MESSAGE(NASEventReportInd)
