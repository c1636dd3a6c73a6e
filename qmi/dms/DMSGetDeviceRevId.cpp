/*
 * Describes the DMS revision-id request and response (message 0x0023): the request is empty, and
 * the response carries the result code and TLV 0x01, which holds one string.
 */
#include "qmi/dms/DMSGetDeviceRevId.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetDeviceRevIdReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0023, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_DEVICE_REV_ID_REQ", {});
    return def;
}

// Receiving TLV 0x01 marks deviceRevisionTlv present and fills deviceRevId; when the TLV is
// absent, the string stays empty.
const MessageDef& DMSGetDeviceRevIdRsp::Def()
{
    using F = Fields<DMSGetDeviceRevIdRsp>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_DMS, 0x0023, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_DEVICE_REV_ID_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "DeviceRevisionTlv", &Self::deviceRevisionTlv,
                {F::String(&Self::deviceRevId, "DeviceRevId").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetDeviceRevIdReq)
QMI_REGISTER_MESSAGE(DMSGetDeviceRevIdRsp)
