/*
 * Defines create-profile, id 0x0027, and registers both messages. The request has the profile type
 * at 0x01, followed by the setting TLVs taken from WDSProfileCatalogue. The response has the
 * result code and the catalogue's identifier TLV, under which the new profile was stored.
 */
#include "qmi/wds/WDSCreateProfile.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSCreateProfileReq::Def()
{
    using F = Fields<WDSCreateProfileReq>;
    using P = WDSProfileCatalogue<WDSCreateProfileReq>;
    using Self = F::Self;
    // Because the settings come from the catalogue, their numbers and layout match the modify
    // request. This request includes Password, which the default-settings response leaves out. Its
    // text must begin with ProfileType.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0027, QMI_CTL_FLAG_REQUEST, "QMI_WDS_CREATE_PROFILE_REQ",
        {F::Tlv(0x01, "ProfileTypeTlv", &Self::profileTypeTlv, {F::U8(&Self::profileType, "ProfileType")}),
         P::ProfileName(), P::PdpType(), P::ApnName(), P::PrimaryDnsIpv4AddrPref(), P::SecondaryDnsIpv4AddrPref(),
         P::UmtsRequestedQos(), P::UmtsMinimumQos(), P::GprsRequestedQos(), P::GprsMinimumQos(), P::Username(),
         P::Password(), P::AuthPref(), P::Ipv4AddrPref(), P::PcscfAddrUsingPco(), P::PrimaryDnsIpv6AddrPref(),
         P::SecondaryDnsIpv6AddrPref(), P::Ipv6AddrPref()},
        {.firstAttribute = "ProfileType"});
    return def;
}

const MessageDef& WDSCreateProfileRsp::Def()
{
    using F = Fields<WDSCreateProfileRsp>;
    using P = WDSProfileCatalogue<WDSCreateProfileRsp>;
    // The identifier TLV fills the fields of the WDSProfileIdentifier base of the response.
    static const MessageDef def(QMI_SVC_WDS, 0x0027, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_CREATE_PROFILE_RSP",
                                {F::ResultCodeTlv(), P::ProfileIdentifier()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSCreateProfileReq)
QMI_REGISTER_MESSAGE(WDSCreateProfileRsp)
