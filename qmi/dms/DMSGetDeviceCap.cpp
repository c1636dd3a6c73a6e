/*
 * Describes the DMS device-capabilities request and response (message 0x0020) as static field
 * tables for the shared message code, and registers both classes with the message factory at the
 * end.
 */
#include "qmi/dms/DMSGetDeviceCap.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetDeviceCapReq::Def()
{
    // A function-local static, built once on the first call; the request sends no TLVs, so its
    // list is empty.
    static const MessageDef def(QMI_SVC_DMS, 0x0020, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_DEVICE_CAP_REQ", {});
    return def;
}

// TLV 0x01 fills the private members in the listed order: the two rates, the two capability bytes,
// the hidden radio-interface count, then the radio-interface list.
const MessageDef& DMSGetDeviceCapRsp::Def()
{
    using F = Fields<DMSGetDeviceCapRsp>;
    using Self = F::Self;
    // The rates print as signed numbers; the radio-interface count does not print.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_DEVICE_CAP_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "DeviceCapabilitiesTlv", &Self::deviceCapabilitiesTlv,
                {F::U32(&Self::maxTxChannelRate, "MaxTxChannelRate").Signed(),
                 F::U32(&Self::maxRxChannelRate, "MaxRxChannelRate").Signed(),
                 F::U8(&Self::dataServiceCapability, "DataServiceCapability"),
                 F::U8(&Self::simCapability, "SimCapability"), F::Count8(&Self::numRadioIfs, "NumRadioIfs").Hidden(),
                 F::List(&Self::radioIfs, {Item::U8("RadioIf")})})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetDeviceCapReq)
QMI_REGISTER_MESSAGE(DMSGetDeviceCapRsp)
