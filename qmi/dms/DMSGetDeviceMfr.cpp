/*
 * Describes the DMS manufacturer request and response (message 0x0021): the request carries no
 * TLVs, and the response carries the result code and TLV 0x01, which holds one string.
 */
#include "qmi/dms/DMSGetDeviceMfr.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetDeviceMfrReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0021, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_DEVICE_MFR_REQ", {});
    return def;
}

// Receiving TLV 0x01 marks deviceManufacturerTlv present and fills deviceManufacturer with its
// text.
const MessageDef& DMSGetDeviceMfrRsp::Def()
{
    using F = Fields<DMSGetDeviceMfrRsp>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_DMS, 0x0021, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_DEVICE_MFR_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "DeviceManufacturerTlv", &Self::deviceManufacturerTlv,
                {F::String(&Self::deviceManufacturer, "DeviceManufacturer").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetDeviceMfrReq)
QMI_REGISTER_MESSAGE(DMSGetDeviceMfrRsp)
