/*
 * Describes the DMS MSISDN request and response (message 0x0024): the request is empty, and the
 * response carries the result code and TLV 0x01, which holds the number.
 */
#include "qmi/dms/DMSGetMsisdn.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetMsisdnReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0024, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_MSISDN_REQ", {});
    return def;
}

// Receiving TLV 0x01 marks voiceNumberTlv present and fills voiceNumber; when the TLV is absent,
// the string stays empty.
const MessageDef& DMSGetMsisdnRsp::Def()
{
    using F = Fields<DMSGetMsisdnRsp>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_DMS, 0x0024, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_MSISDN_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "VoiceNumberTlv", &Self::voiceNumberTlv,
                {F::String(&Self::voiceNumber, "VoiceNumber").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetMsisdnReq)
QMI_REGISTER_MESSAGE(DMSGetMsisdnRsp)
