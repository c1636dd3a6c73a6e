/*
 * Defines WDS message 0x0020. The request has fourteen optional TLVs that set up a packet-data
 * call. The response returns the call's handle or an end reason alongside the result code. Each
 * Def() keeps its MessageDef in a function-local static built on the first call.
 */
#include "qmi/wds/WDSStartNetworkInterface.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSStartNetworkInterfaceReq::Def()
{
    using F = Fields<WDSStartNetworkInterfaceReq>;
    using Self = F::Self;
    // The list is not in number order: 0x30 to 0x32 come first, then 0x10 to 0x19, then 0x33. The
    // two profile fields print as Profile3gppIndex and Profile3gpp2Index but take ProfileId3gpp
    // and ProfileId3gpp2 as their text attributes.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0020, QMI_CTL_FLAG_REQUEST, "QMI_WDS_START_NETWORK_INTERFACE_REQ",
        {F::Tlv(0x30, "TechPrefTlv", &Self::techPrefTlv, {F::U8(&Self::techPref, "TechPref")}),
         F::Tlv(0x31, "ConfiguredProfileId3gppTlv", &Self::profileId3gppTlv,
                {F::U8(&Self::profileId3gpp, "Profile3gppIndex").Attr("ProfileId3gpp")}),
         F::Tlv(0x32, "ConfiguredProfileId3gpp2Tlv", &Self::profileId3gpp2Tlv,
                {F::U8(&Self::profileId3gpp2, "Profile3gpp2Index").Attr("ProfileId3gpp2")}),
         F::Tlv(0x10, "PrimaryDnsIpv4AddrPrefTlv", &Self::primaryDnsPrefTlv,
                {F::IPv4(&Self::primaryDnsPref, "PrimaryDnsPref")}),
         F::Tlv(0x11, "SecondaryDnsIpv4AddrPrefTlv", &Self::secondaryDnsPrefTlv,
                {F::IPv4(&Self::secondaryDnsPref, "SecondaryDnsPref")}),
         F::Tlv(0x12, "PrimaryNbnsAddrPrefTlv", &Self::primaryNbnsPrefTlv,
                {F::IPv4(&Self::primaryNbnsPref, "PrimaryNbnsPref")}),
         F::Tlv(0x13, "SecondaryNbnsAddrPrefTlv", &Self::secondaryNbnsPrefTlv,
                {F::IPv4(&Self::secondaryNbnsPref, "SecondaryNbnsPref")}),
         F::Tlv(0x14, "ApnNameTlv", &Self::apnNameTlv, {F::String(&Self::apnName, "ApnName")}),
         F::Tlv(0x15, "Ipv4AddrPrefTlv", &Self::ipv4AddrPrefTlv, {F::IPv4(&Self::ipv4AddrPref, "Ipv4AddrPref")}),
         F::Tlv(0x16, "AuthPrefTlv", &Self::authPrefTlv, {F::U8(&Self::authPref, "AuthPref")}),
         F::Tlv(0x17, "UsernameTlv", &Self::usernameTlv,
                {F::String(&Self::username, "Username").MaxLength(0xFF)}),
         F::Tlv(0x18, "PasswordTlv", &Self::passwordTlv,
                {F::String(&Self::password, "Password").Masked().MaxLength(0xFF)}),
         F::Tlv(0x19, "IpFamilyPrefTlv", &Self::ipFamilyPrefTlv, {F::U8(&Self::ipFamilyPref, "IpFamilyPref")}),
         F::Tlv(0x33, "EnableAutoConnectTlv", &Self::enableAutoConnectTlv,
                {F::U8(&Self::enableAutoConnect, "EnableAutoConnect")})});
    return def;
}

const MessageDef& WDSStartNetworkInterfaceRsp::Def()
{
    using F = Fields<WDSStartNetworkInterfaceRsp>;
    using Self = F::Self;
    // The handle at 0x01 prints signed, so a handle of 0xFFFFFFFF shows as -1. CallEndReason at
    // 0x10 is a U16 whose default is 0xFFFF.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_START_NETWORK_INTERFACE_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "PacketDataHandleTlv", &Self::packetDataHandleTlv,
                {F::U32(&Self::pktDataHandle, "PktDataHandle").Signed()}),
         F::Tlv(0x10, "CallEndReasonTlv", &Self::callEndReasonTlv, {F::U16(&Self::callEndReason, "CallEndReason")})});
    return def;
}

QMI_REGISTER_MESSAGE(WDSStartNetworkInterfaceReq)
QMI_REGISTER_MESSAGE(WDSStartNetworkInterfaceRsp)
