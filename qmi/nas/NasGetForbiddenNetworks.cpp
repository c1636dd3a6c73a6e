/*
 * Defines the forbidden networks request, which has no TLVs, and its response, id 0x0028 on NAS,
 * and registers both.
 */
#include "qmi/nas/NasGetForbiddenNetworks.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasGetForbiddenNetworksReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0028, QMI_CTL_FLAG_REQUEST, "QMI_NAS_GET_FORBIDDEN_NETWORKS_REQ", {});
    return def;
}

const MessageDef& NasGetForbiddenNetworksRsp::Def()
{
    using Self = NasGetForbiddenNetworksRsp;
    // The list TLV 0x10 comes from the NasForbiddenNetworks base, which fixes its count name and
    // entry fields.
    static const MessageDef def(QMI_SVC_NAS, 0x0028, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_FORBIDDEN_NETWORKS_RSP",
                                {Fields<Self>::ResultCodeTlv(), ForbiddenNetworks3gppTlv<Self>()});
    return def;
}

QMI_REGISTER_MESSAGE(NasGetForbiddenNetworksReq)
QMI_REGISTER_MESSAGE(NasGetForbiddenNetworksRsp)
