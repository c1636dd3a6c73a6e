/*
 * Defines WDS message 0x0000: a request with no TLVs and a response holding only the result code.
 * Each is built once in a static and registered below.
 */
#include "qmi/wds/WDSReset.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSResetReq::Def()
{
    static const MessageDef def(QMI_SVC_WDS, 0x0000, QMI_CTL_FLAG_REQUEST, "QMI_WDS_RESET_REQ", {});
    return def;
}

const MessageDef& WDSResetRsp::Def()
{
    using F = Fields<WDSResetRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0000, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_RESET_RSP", {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSResetReq)
QMI_REGISTER_MESSAGE(WDSResetRsp)
