/*
 * Describes the DMS model-id request and response (message 0x0022): the request is empty, and the
 * response carries the result code and TLV 0x01, which holds one string.
 */
#include "qmi/dms/DMSGetDeviceModelId.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetDeviceModelIdReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0022, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_DEVICE_MODEL_ID_REQ", {});
    return def;
}

// Receiving TLV 0x01 marks deviceModelTlv present and fills deviceModelId; when the TLV is absent,
// the string stays empty.
const MessageDef& DMSGetDeviceModelIdRsp::Def()
{
    using F = Fields<DMSGetDeviceModelIdRsp>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_DMS, 0x0022, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_DEVICE_MODEL_ID_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "DeviceModelTlv", &Self::deviceModelTlv,
                {F::String(&Self::deviceModelId, "DeviceModelId").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetDeviceModelIdReq)
QMI_REGISTER_MESSAGE(DMSGetDeviceModelIdRsp)
