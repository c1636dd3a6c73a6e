/*
 * Defines the WDS abort pair, id 0x0002, and registers both. The request carries a 16-bit
 * transaction id in TLV 0x01; the response carries only the result code.
 */
#include "qmi/wds/WDSAbort.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSAbortReq::Def()
{
    using F = Fields<WDSAbortReq>;
    using Self = F::Self;
    // firstAttribute requires the request's text to begin with TxId, the one attribute it has.
    static const MessageDef def(QMI_SVC_WDS, 0x0002, QMI_CTL_FLAG_REQUEST, "QMI_WDS_ABORT_REQ",
                                {F::Tlv(0x01, "TxIdTlv", &Self::txIdTlv, {F::U16(&Self::txId, "TxId")})},
                                {.firstAttribute = "TxId"});
    return def;
}

const MessageDef& WDSAbortRsp::Def()
{
    using F = Fields<WDSAbortRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0002, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_ABORT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSAbortReq)
QMI_REGISTER_MESSAGE(WDSAbortRsp)
