/*
 * Defines modify-profile-settings, id 0x0028, and registers both messages. The request holds the
 * profile identifier, the catalogue settings and two hidden authentication TLVs, 0x9A and 0x9C,
 * that only this class declares. The response carries only a result code.
 */
#include "qmi/wds/WDSModifyProfileSettings.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSModifyProfileSettingsReq::Def()
{
    using F = Fields<WDSModifyProfileSettingsReq>;
    using P = WDSProfileCatalogue<WDSModifyProfileSettingsReq>;
    using Self = F::Self;
    // packOrder fixes the packing order apart from the order in which TLVs are listed here: 0x9A
    // and 0x9C go after 0x1B and before 0x1C. It has twenty numbers, as many as the TLVs defined,
    // so a TLV added here also needs a place in packOrder. The text must begin with ProfileType.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0028, QMI_CTL_FLAG_REQUEST, "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ",
        {P::ProfileIdentifier(), P::ProfileName(), P::PdpType(), P::ApnName(), P::PrimaryDnsIpv4AddrPref(),
         P::SecondaryDnsIpv4AddrPref(), P::UmtsRequestedQos(), P::UmtsMinimumQos(), P::GprsRequestedQos(),
         P::GprsMinimumQos(), P::Username(), P::Password(), P::AuthPref(), P::Ipv4AddrPref(), P::PcscfAddrUsingPco(),
         P::PrimaryDnsIpv6AddrPref(), P::SecondaryDnsIpv6AddrPref(), P::Ipv6AddrPref(),
         F::Tlv(0x9A, "AuthProtocolTlv", &Self::authProtocolTlv, {F::U8(&Self::authProtocol, "AuthProtocol")})
             .Hidden(),
         // Carried as given: "NULL" is sent as those four characters.
         F::Tlv(0x9C, "AuthPasswordTlv", &Self::authPasswordTlv,
                {F::String(&Self::authPassword, "AuthPassword").NoNullWord().Masked()})
             .Hidden()},
        {.firstAttribute = "ProfileType",
         .packOrder = {0x01, 0x10, 0x11, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x9A, 0x9C, 0x1C, 0x1D, 0x1E,
                       0x1F, 0x20, 0x21, 0x22}});
    return def;
}

const MessageDef& WDSModifyProfileSettingsRsp::Def()
{
    using F = Fields<WDSModifyProfileSettingsRsp>;
    // Only a result code comes back; the request's settings are not echoed.
    static const MessageDef def(QMI_SVC_WDS, 0x0028, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_MODIFY_PROFILE_SETTINGS_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSModifyProfileSettingsReq)
QMI_REGISTER_MESSAGE(WDSModifyProfileSettingsRsp)
