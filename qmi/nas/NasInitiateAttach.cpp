/*
 * Defines the packet domain attach request and its result-only response, id 0x0023 on NAS, and
 * registers both.
 */
#include "qmi/nas/NasInitiateAttach.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasInitiateAttachReq::Def()
{
    using F = Fields<NasInitiateAttachReq>;
    using Self = F::Self;
    // PsAttachAction is the request's only field, in TLV 0x10; no firstAttribute is set, unlike
    // the requests whose text must start with a given field.
    static const MessageDef def(QMI_SVC_NAS, 0x0023, QMI_CTL_FLAG_REQUEST, "QMI_NAS_INITIATE_ATTACH_REQ",
                                {F::Tlv(0x10, "PsAttachActionTlv", &Self::psAttachActionTlv,
                                        {F::U8(&Self::psAttachAction, "PsAttachAction")})});
    return def;
}

const MessageDef& NasInitiateAttachRsp::Def()
{
    using F = Fields<NasInitiateAttachRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0023, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_INITIATE_ATTACH_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NasInitiateAttachReq)
QMI_REGISTER_MESSAGE(NasInitiateAttachRsp)
