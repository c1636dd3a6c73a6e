/*
 * Defines and registers the set-preferred-networks request and response, message id 0x0027. The
 * request's only TLV comes from the shared PreferredNetworks3gppTlv helper, and the response
 * carries just the result code.
 */
#include "qmi/nas/NasSetPreferredNetworks.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasSetPreferredNetworksReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0027, QMI_CTL_FLAG_REQUEST, "QMI_NAS_SET_PREFERRED_NETWORKS_REQ",
                                {PreferredNetworks3gppTlv<NasSetPreferredNetworksReq>()});
    return def;
}

const MessageDef& NasSetPreferredNetworksRsp::Def()
{
    using F = Fields<NasSetPreferredNetworksRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0027, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_SET_PREFERRED_NETWORKS_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NasSetPreferredNetworksReq)
QMI_REGISTER_MESSAGE(NasSetPreferredNetworksRsp)
