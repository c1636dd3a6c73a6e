/*
 * Defines and registers the set-forbidden-networks request and response, message id 0x0029. The
 * request's only TLV comes from the shared ForbiddenNetworks3gppTlv helper, and the response
 * carries just the result code.
 */
#include "qmi/nas/NasSetForbiddenNetworks.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasSetForbiddenNetworksReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0029, QMI_CTL_FLAG_REQUEST, "QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ",
                                {ForbiddenNetworks3gppTlv<NasSetForbiddenNetworksReq>()});
    return def;
}

const MessageDef& NasSetForbiddenNetworksRsp::Def()
{
    using F = Fields<NasSetForbiddenNetworksRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0029, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_SET_FORBIDDEN_NETWORKS_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NasSetForbiddenNetworksReq)
QMI_REGISTER_MESSAGE(NasSetForbiddenNetworksRsp)
