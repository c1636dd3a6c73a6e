/*
 * Defines the go-dormant pair, id 0x0025: an empty request and a response with only the result
 * code. Both are registered.
 */
#include "qmi/wds/WDSGoDormant.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGoDormantReq::Def()
{
    static const MessageDef def(QMI_SVC_WDS, 0x0025, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GO_DORMANT_REQ", {});
    return def;
}

const MessageDef& WDSGoDormantRsp::Def()
{
    using F = Fields<WDSGoDormantRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0025, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GO_DORMANT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGoDormantReq)
QMI_REGISTER_MESSAGE(WDSGoDormantRsp)
