/*
 * Defines the home network request, with no TLVs, and its response, id 0x0025 on NAS, and
 * registers both.
 */
#include "qmi/nas/NasGetHomeNetwork.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasGetHomeNetworkReq::Def()
{
    static const MessageDef def(QMI_SVC_NAS, 0x0025, QMI_CTL_FLAG_REQUEST, "QMI_NAS_GET_HOME_NETWORK_REQ", {});
    return def;
}

const MessageDef& NasGetHomeNetworkRsp::Def()
{
    using F = Fields<NasGetHomeNetworkRsp>;
    using Self = F::Self;
    // TLV 0x01 holds two 16-bit codes and then a length-prefixed name; LengthName labels that
    // length byte NetworkDescLen, and the TLV prints under a label line ending in a blank.
    static const MessageDef def(
        QMI_SVC_NAS, 0x0025, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_HOME_NETWORK_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "HomeNetworkTlv", &Self::homeNetworkTlv,
                {F::U16(&Self::mobileCountryCode, "MobileCountryCode"),
                 F::U16(&Self::mobileNetworkCode, "MobileNetworkCode"),
                 F::String8(&Self::networkDesc, "NetworkDesc").LengthName("NetworkDescLen").NoNullWord()})
             .PrintAs("  HomeNetworkTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(NasGetHomeNetworkReq)
QMI_REGISTER_MESSAGE(NasGetHomeNetworkRsp)
