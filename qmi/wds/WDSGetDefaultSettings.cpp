/*
 * Defines the default-settings query, id 0x002C, and registers both messages. The request carries
 * the profile type at 0x01, and its text must begin with it. The response has a result code
 * followed by the catalogue's setting TLVs.
 */
#include "qmi/wds/WDSGetDefaultSettings.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetDefaultSettingsReq::Def()
{
    using F = Fields<WDSGetDefaultSettingsReq>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_WDS, 0x002C, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_DEFAULT_SETTINGS_REQ",
        {F::Tlv(0x01, "ProfileTypeTlv", &Self::profileTypeTlv, {F::U8(&Self::profileType, "ProfileType")})},
        {.firstAttribute = "ProfileType"});
    return def;
}

const MessageDef& WDSGetDefaultSettingsRsp::Def()
{
    using F = Fields<WDSGetDefaultSettingsRsp>;
    using P = WDSProfileCatalogue<WDSGetDefaultSettingsRsp>;
    // These are the create request's settings, in the same order, without ProfileType and
    // Password; Username is kept. The IPv6 TLVs use the catalogue's default numbers, unlike the
    // get-profile-settings response.
    static const MessageDef def(
        QMI_SVC_WDS, 0x002C, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GET_DEFAULT_SETTINGS_RSP",
        {F::ResultCodeTlv(), P::ProfileName(), P::PdpType(), P::ApnName(), P::PrimaryDnsIpv4AddrPref(),
         P::SecondaryDnsIpv4AddrPref(), P::UmtsRequestedQos(), P::UmtsMinimumQos(), P::GprsRequestedQos(),
         P::GprsMinimumQos(), P::Username(), P::AuthPref(), P::Ipv4AddrPref(), P::PcscfAddrUsingPco(),
         P::PrimaryDnsIpv6AddrPref(), P::SecondaryDnsIpv6AddrPref(), P::Ipv6AddrPref()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetDefaultSettingsReq)
QMI_REGISTER_MESSAGE(WDSGetDefaultSettingsRsp)
