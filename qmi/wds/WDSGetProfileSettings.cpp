/*
 * Defines get-profile-settings, id 0x002B, and registers both messages. The request is the
 * catalogue's profile identifier. The response has a result code and the widest set of catalogue
 * settings: it adds compression types, access control, flags, context numbers and a primary id
 * that no other profile message here carries.
 */
#include "qmi/wds/WDSGetProfileSettings.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetProfileSettingsReq::Def()
{
    using P = WDSProfileCatalogue<WDSGetProfileSettingsReq>;
    // The text must begin with ProfileType, the first part of the identifier.
    static const MessageDef def(QMI_SVC_WDS, 0x002B, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_PROFILE_SETTINGS_REQ",
                                {P::ProfileIdentifier()}, {.firstAttribute = "ProfileType"});
    return def;
}

const MessageDef& WDSGetProfileSettingsRsp::Def()
{
    using F = Fields<WDSGetProfileSettingsRsp>;
    using P = WDSProfileCatalogue<WDSGetProfileSettingsRsp>;
    // Only here is the password marked Hidden; the create and modify requests use Password()
    // without it. The IPv6 entries take explicit numbers 0x23, 0x24 and 0x28 instead of the
    // catalogue's defaults.
    static const MessageDef def(
        QMI_SVC_WDS, 0x002B, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GET_PROFILE_SETTINGS_RSP",
        {F::ResultCodeTlv(), P::ProfileName(), P::PdpType(), P::PdpHeaderCompressionType(),
         P::PdpDataCompressionType(), P::ApnName(), P::PrimaryDnsIpv4AddrPref(), P::SecondaryDnsIpv4AddrPref(),
         P::UmtsRequestedQos(), P::UmtsMinimumQos(), P::GprsRequestedQos(), P::GprsMinimumQos(), P::Username(),
         P::Password().Hidden(), P::AuthPref(), P::Ipv4AddrPref(), P::PcscfAddrUsingPco(), P::PdpAccessControlType(),
         P::PCscfAddressUsingDhcpFlagType(), P::ImCnFlag(), P::PdpContextNumber(), P::PdpContextSecondaryFlag(),
         P::PrimaryId(), P::PrimaryDnsIpv6AddrPref(0x23), P::SecondaryDnsIpv6AddrPref(0x24), P::Ipv6AddrPref(0x28)});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetProfileSettingsReq)
QMI_REGISTER_MESSAGE(WDSGetProfileSettingsRsp)
