/*
 * Defines the serving system request, its response and the unsolicited indication, all id 0x0024
 * on NAS and told apart by control flag, and registers all three.
 */
#include "qmi/nas/NASGetServingSystem.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NASGetServingSystemReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0024, QMI_CTL_FLAG_REQUEST, "QMI_NAS_GET_SERVING_SYSTEM_REQ", {});
    return def;
}

const MessageDef& NASGetServingSystemRsp::Def()
{
    using F = Fields<NASGetServingSystemRsp>;
    using Self = F::Self;
    // After the shared TLVs the response adds the location area code (0x1C, 16 bits) and cell id
    // (0x1D, 32 bits); Hidden keeps both out of printed output.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0024, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_SERVING_SYSTEM_RSP",
        {F::ResultCodeTlv(), ServingSystemTlv<Self>(), RoamingIndicatorTlv<Self>(), DataServiceCapTlv<Self>(),
         CurrentPlmnTlv<Self>(), F::Tlv(0x1C, "LacTlv", &Self::lacTlv, {F::U16(&Self::lac, "Lac")}).Hidden(),
         F::Tlv(0x1D, "CellIdTlv", &Self::cellIdTlv, {F::U32(&Self::cellId, "CellId")}).Hidden()});
    return def;
}

const MessageDef& NASServingSystemInd::Def()
{
    using Self = NASServingSystemInd;
    // The indication has no result TLV, and printedName replaces its registered name when
    // printing, so it shows without GET_.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0024, QMI_CTL_FLAG_INDICATION, "QMI_NAS_GET_SERVING_SYSTEM_IND",
        {ServingSystemTlv<Self>(), RoamingIndicatorTlv<Self>(), DataServiceCapTlv<Self>(), CurrentPlmnTlv<Self>()},
        {.printedName = "QMI_NAS_SERVING_SYSTEM_IND"});
    return def;
}

QMI_REGISTER_MESSAGE(NASGetServingSystemReq)
QMI_REGISTER_MESSAGE(NASGetServingSystemRsp)
QMI_REGISTER_MESSAGE(NASServingSystemInd)
