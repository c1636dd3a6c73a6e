/*
 * Defines the wire layout of the NAS network scan request and response, both message id 0x0021,
 * and registers both with the message factory. The request carries no TLVs. The response holds the
 * result code and an optional TLV 0x10. That TLV holds a 16-bit count, then entries of two 16-bit
 * codes, a status byte and a name with its own length field.
 */
#include "qmi/nas/NasPerformNetworkScan.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& NasPerformNetworkScanReq::Def()
{
    // Built once, on first call, as a function-local static; each constructor passes it to its
    // base, so every instance shares one definition.
    static const MessageDef def(QMI_SVC_NAS, 0x0021, QMI_CTL_FLAG_REQUEST, "QMI_NAS_PERFORM_NETWORK_SCAN_REQ", {});
    return def;
}

const MessageDef& NasPerformNetworkScanRsp::Def()
{
    using F = Fields<NasPerformNetworkScanRsp>;
    using E = Fields<NasNetworkInfo3gpp>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_NAS, 0x0021, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_PERFORM_NETWORK_SCAN_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x10, "NetworkInfo3gppTlv", &Self::networkInfo3gppTlv,
                {F::Count16(&Self::numNetworkInfos, "NumNetworkInfos"),
                 F::List(&Self::networks,
                         {E::U16(&NasNetworkInfo3gpp::mobileCountryCode, "MobileCountryCode"),
                          E::U16(&NasNetworkInfo3gpp::mobileNetworkCode, "MobileNetworkCode"),
                          E::U8(&NasNetworkInfo3gpp::networkStatus, "NetworkStatus"),
                          E::String8(&NasNetworkInfo3gpp::networkDesc, "NetworkDesc")
                              .LengthName("NetworkDescLen")
                              .NoNullWord()})})
             .PrintAs("  NetworkInfo3gppTlv ")});
    return def;
}

QMI_REGISTER_MESSAGE(NasPerformNetworkScanReq)
QMI_REGISTER_MESSAGE(NasPerformNetworkScanRsp)
