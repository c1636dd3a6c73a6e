/*
 * Defines the network register request and its result-only response, id 0x0022 on NAS, and
 * registers both.
 */
#include "qmi/nas/NasInitiateNetworkRegister.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasInitiateNetworkRegisterReq::Def()
{
    using F = Fields<NasInitiateNetworkRegisterReq>;
    using Self = F::Self;
    // RegisterAction alone fills TLV 0x01 and must lead the text form; the manual registration
    // fields share TLV 0x10, so the country code, network code and radio access tech travel
    // together, the two codes 16 bits and the tech one byte.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0022, QMI_CTL_FLAG_REQUEST, "QMI_NAS_INITIATE_NETWORK_REGISTER_REQ",
        {F::Tlv(0x01, "RegisterActionTlv", &Self::registerActionTlv,
                {F::U8(&Self::registerAction, "RegisterAction")}),
         F::Tlv(0x10, "ManualNetworkRegisterInfoTlv", &Self::manualNetworkRegisterInfoTlv,
                {F::U16(&Self::mobileCountryCode, "MobileCountryCode"),
                 F::U16(&Self::mobileNetworkCode, "MobileNetworkCode"),
                 F::U8(&Self::radioAccessTech, "RadioAccessTech")})},
        {.firstAttribute = "RegisterAction"});
    return def;
}

const MessageDef& NasInitiateNetworkRegisterRsp::Def()
{
    using F = Fields<NasInitiateNetworkRegisterRsp>;
    static const MessageDef def(QMI_SVC_NAS, 0x0022, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_INITIATE_NETWORK_REGISTER_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(NasInitiateNetworkRegisterReq)
QMI_REGISTER_MESSAGE(NasInitiateNetworkRegisterRsp)
