/*
 * Defines the NAS abort request and its result-only response, id 0x0001, and registers both.
 */
#include "qmi/nas/NasAbort.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasAbortReq::Def()
{
    using F = Fields<NasAbortReq>;
    using Self = F::Self;
    // TxId, 16 bits, is the id of the request being cancelled, and firstAttribute makes it lead
    // the text form.
    static const MessageDef def(QMI_SVC_NAS, 0x0001, QMI_CTL_FLAG_REQUEST, "QMI_NAS_ABORT_REQ",
                                {F::Tlv(0x01, "TxIdTlv", &Self::txIdTlv, {F::U16(&Self::txId, "TxId")})},
                                {.firstAttribute = "TxId"});
    return def;
}

const MessageDef& NasAbortRsp::Def()
{
    using F = Fields<NasAbortRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0001, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_ABORT_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NasAbortReq)
QMI_REGISTER_MESSAGE(NasAbortRsp)
