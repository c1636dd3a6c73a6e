/*
 * Defines the signal strength request, which has no TLVs, and its response, both id 0x0020 on NAS,
 * and registers both.
 */
#include "qmi/nas/NASGetSignalStrength.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NASGetSignalStrengthReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0020, QMI_CTL_FLAG_REQUEST, "QMI_NAS_GET_SIGNAL_STRENGTH_REQ", {});
    return def;
}

const MessageDef& NASGetSignalStrengthRsp::Def()
{
    using F = Fields<NASGetSignalStrengthRsp>;
    using E = Fields<NASSignalStrengthEntry>;
    using Self = F::Self;
    // TLV 0x01 holds the current signed strength and its radio interface; TLV 0x10 holds a 16-bit
    // count and then the entries, each described through Fields of NASSignalStrengthEntry because
    // the entry is its own field host. Only the list TLV's label line ends in a blank.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_SIGNAL_STRENGTH_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "SignalStrengthTlv", &Self::signalStrengthTlv,
                {F::I8(&Self::signalStrength, "SignalStrength"), F::U8(&Self::radioIf, "RadioIf")}),
         F::Tlv(0x10, "SignalStrengthListTlv", &Self::signalStrengthListTlv,
                {F::Count16(&Self::numSignalStrengthListEntries, "NumSignalStrengthListEntries"),
                 F::List(&Self::signalStrengthList, {E::I8(&NASSignalStrengthEntry::signalStrength, "SignalStrength"),
                                                     E::U8(&NASSignalStrengthEntry::radioIf, "RadioIf")})})
             .PrintAs("  SignalStrengthListTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(NASGetSignalStrengthReq)
QMI_REGISTER_MESSAGE(NASGetSignalStrengthRsp)
