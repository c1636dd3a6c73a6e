/*
 * Defines the preferred networks request, with no TLVs, and its response, id 0x0026 on NAS, and
 * registers both.
 */
#include "qmi/nas/NasGetPreferredNetworks.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasGetPreferredNetworksReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0026, QMI_CTL_FLAG_REQUEST, "QMI_NAS_GET_PREFERRED_NETWORKS_REQ", {});
    return def;
}

const MessageDef& NasGetPreferredNetworksRsp::Def()
{
    using Self = NasGetPreferredNetworksRsp;
    // The list TLV 0x10 comes from the NasPreferredNetworks base, each entry being three 16-bit
    // fields.
    static const MessageDef def(QMI_SVC_NAS, 0x0026, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_PREFERRED_NETWORKS_RSP",
                                {Fields<Self>::ResultCodeTlv(), PreferredNetworks3gppTlv<Self>()});
    return def;
}

QMI_REGISTER_MESSAGE(NasGetPreferredNetworksReq)
QMI_REGISTER_MESSAGE(NasGetPreferredNetworksRsp)
