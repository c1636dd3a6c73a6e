/*
 * Shares the profile fields among several WDS messages by inheritance. WDSProfileIdentifier and
 * WDSProfileSettings sit over a message base class, and each pairs a TlvSlot with the value
 * members it governs. WDSProfileCatalogue turns those members into TlvDef records, through
 * pointers to members of the final class C, and a message lists these records in its MessageDef. A
 * message therefore picks which settings it carries, and under which numbers, by the catalogue
 * functions it calls and the ids it passes. The mixins hold every setting regardless of that
 * choice.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qmi/core/Message.h"

// The identifier of a stored profile: its type (0 3GPP, 1 3GPP2) and its index.
template <class Base>
class WDSProfileIdentifier : public Base {
public:
    // Type and index share this one slot, so they are present together or absent together.
    bool IsProfileIdentifierPresent() const { return profileIdentifierTlv.Present(); }
    uint8_t GetProfileType() const { return profileType; }
    uint8_t GetProfileIndex() const { return profileIndex; }

    // These members are public so that WDSProfileCatalogue, which is not a friend of C, can form
    // &C::profileIdentifierTlv and the others through the derived class.
    TlvSlot profileIdentifierTlv;
    // 0xFF is outside both profile types 0 and 1, so an unset identifier never reads as a real
    // 3GPP or 3GPP2 profile.
    uint8_t profileType = 0xFF;
    uint8_t profileIndex = 0xFF;

protected:
    using Base::Base;
};

// The settings of a packet-data profile, as the create-profile and modify-profile requests
// and the get-profile-settings and get-default-settings responses carry them. Every one of
// those messages holds the same TLV records; each picks the settings it carries from
// WDSProfileCatalogue, under its own TLV numbers (the default arguments are the numbers of
// the create and modify requests).
//
// A setting the message does not carry stays absent: its presence test is false and its
// getter returns the value below.
template <class Base>
class WDSProfileSettings : public Base {
public:
    // Only PdpType, ApnName, Username, Password and AuthPref have getters below; every other
    // setting is read through its public member. Test the matching presence first, since an absent
    // value and a received value equal to the default look alike.
    bool IsProfileNamePresent() const { return profileNameTlv.Present(); }
    bool IsPdpTypePresent() const { return pdpTypeTlv.Present(); }
    bool IsPdpHeaderCompressionTypePresent() const { return pdpHeaderCompressionTypeTlv.Present(); }
    bool IsPdpDataCompressionTypePresent() const { return pdpDataCompressionTypeTlv.Present(); }
    bool IsApnNamePresent() const { return apnNameTlv.Present(); }
    bool IsPrimaryDnsIpv4AddrPrefPresent() const { return primaryDnsIpv4AddrPrefTlv.Present(); }
    bool IsSecondaryDnsIpv4AddrPrefPresent() const { return secondaryDnsIpv4AddrPrefTlv.Present(); }
    bool IsUmtsRequestedQosPresent() const { return umtsRequestedQosTlv.Present(); }
    bool IsUmtsMinimumQosPresent() const { return umtsMinimumQosTlv.Present(); }
    bool IsGprsRequestedQosPresent() const { return gprsRequestedQosTlv.Present(); }
    bool IsGprsMinimumQosPresent() const { return gprsMinimumQosTlv.Present(); }
    bool IsUsernamePresent() const { return usernameTlv.Present(); }
    bool IsPasswordPresent() const { return passwordTlv.Present(); }
    bool IsAuthPrefPresent() const { return authPrefTlv.Present(); }
    bool IsIpv4AddrPrefPresent() const { return ipv4AddrPrefTlv.Present(); }
    bool IsPcscfAddrUsingPcoPresent() const { return pcscfAddrUsingPcoTlv.Present(); }
    bool IsPdpAccessControlTypePresent() const { return pdpAccessControlTypeTlv.Present(); }
    bool IsPCscfAddressUsingDhcpFlagTypePresent() const { return pCscfAddressUsingDhcpFlagTypeTlv.Present(); }
    bool IsImCnFlagPresent() const { return imCnFlagTlv.Present(); }
    bool IsPdpContextNumberPresent() const { return pdpContextNumberTlv.Present(); }
    bool IsPdpContextSecondaryFlagPresent() const { return pdpContextSecondaryFlagTlv.Present(); }
    bool IsPrimaryIdPresent() const { return primaryIdTlv.Present(); }
    bool IsPrimaryDnsIpv6AddrPrefPresent() const { return primaryDnsIpv6AddrPrefTlv.Present(); }
    bool IsSecondaryDnsIpv6AddrPrefPresent() const { return secondaryDnsIpv6AddrPrefTlv.Present(); }
    bool IsIpv6AddrPrefPresent() const { return ipv6AddrPrefTlv.Present(); }

    // PdpType: 0 PDP-IP (IPv4), 1 PDP-PPP, 2 PDP-IPv6, 3 PDP-IPv4v6.
    uint8_t GetPdpType() const { return pdpType; }
    // Returns the stored string by value, so the caller's copy does not follow later changes to
    // the message.
    std::string GetApnName() const { return apnName; }
    std::string GetUsername() const { return username; }
    std::string GetPassword() const { return password; }
    // AuthPref: bit 0 PAP, bit 1 CHAP.
    uint8_t GetAuthPref() const { return authPref; }

    // Each TlvSlot is followed by the one or more members its TLV fills, and that slot records
    // presence for all of them together.
    TlvSlot profileNameTlv;
    std::string profileName;
    TlvSlot pdpTypeTlv;
    // 0xFF lies outside the four PdpType codes 0 to 3, so it cannot be mistaken for a received
    // type.
    uint8_t pdpType = 0xFF;
    TlvSlot pdpHeaderCompressionTypeTlv;
    uint8_t pdpHeaderCompressionType = 0xFF;
    TlvSlot pdpDataCompressionTypeTlv;
    uint8_t pdpDataCompressionType = 0xFF;
    TlvSlot apnNameTlv;
    std::string apnName;
    TlvSlot primaryDnsIpv4AddrPrefTlv;
    // The IPv4 preferences default to 0 rather than all ones. A received address of 0 and an
    // absent one therefore read the same, and only the slot tells them apart.
    uint32_t primaryDnsIpv4AddrPref = 0;
    TlvSlot secondaryDnsIpv4AddrPrefTlv;
    uint32_t secondaryDnsIpv4AddrPref = 0;

    // The UMTS requested-QoS record holds twelve members, U8 and U32 mixed, under one slot. The
    // minimum-QoS block below has the same twelve fields, with min in place of req.
    TlvSlot umtsRequestedQosTlv;
    uint8_t reqTrafficClass = 0xFF;
    uint32_t reqMaxUplinkBitrate = 0xFFFFFFFF;
    uint32_t reqMaxDownlinkBitrate = 0xFFFFFFFF;
    uint32_t reqGtdUplinkBitrate = 0xFFFFFFFF;
    uint32_t reqGtdDownlinkBitrate = 0xFFFFFFFF;
    uint8_t reqQosDeliveryOrder = 0xFF;
    uint32_t reqMaxSduSize = 0xFFFFFFFF;
    uint8_t reqSduErrorRatio = 0xFF;
    uint8_t reqResidualBerRatio = 0xFF;
    uint8_t reqDeliveryErroneousSdu = 0xFF;
    uint32_t reqTransferDelay = 0xFFFFFFFF;
    uint32_t reqTrafficHandlingPriority = 0xFFFFFFFF;

    TlvSlot umtsMinimumQosTlv;
    uint8_t minTrafficClass = 0xFF;
    uint32_t minMaxUplinkBitrate = 0xFFFFFFFF;
    uint32_t minMaxDownlinkBitrate = 0xFFFFFFFF;
    uint32_t minGtdUplinkBitrate = 0xFFFFFFFF;
    uint32_t minGtdDownlinkBitrate = 0xFFFFFFFF;
    uint8_t minQosDeliveryOrder = 0xFF;
    uint32_t minMaxSduSize = 0xFFFFFFFF;
    uint8_t minSduErrorRatio = 0xFF;
    uint8_t minResidualBerRatio = 0xFF;
    uint8_t minDeliveryErroneousSdu = 0xFF;
    uint32_t minTransferDelay = 0xFFFFFFFF;
    uint32_t minTrafficHandlingPriority = 0xFFFFFFFF;

    // Each GPRS QoS block is five 32-bit classes under one slot, with the requested block first
    // and the minimum block below.
    TlvSlot gprsRequestedQosTlv;
    uint32_t reqPrecedenceClass = 0xFFFFFFFF;
    uint32_t reqDelayClass = 0xFFFFFFFF;
    uint32_t reqReliabilityClass = 0xFFFFFFFF;
    uint32_t reqPeakThroughputClass = 0xFFFFFFFF;
    uint32_t reqMeanThroughputClass = 0xFFFFFFFF;

    TlvSlot gprsMinimumQosTlv;
    uint32_t minPrecedenceClass = 0xFFFFFFFF;
    uint32_t minDelayClass = 0xFFFFFFFF;
    uint32_t minReliabilityClass = 0xFFFFFFFF;
    uint32_t minPeakThroughputClass = 0xFFFFFFFF;
    uint32_t minMeanThroughputClass = 0xFFFFFFFF;

    TlvSlot usernameTlv;
    std::string username;
    TlvSlot passwordTlv;
    std::string password;
    TlvSlot authPrefTlv;
    // Under the bit layout at GetAuthPref, 3 means PAP and CHAP together and 0 means neither. The
    // default 0xFF also has bits 0 and 1 set, so check IsAuthPrefPresent before testing bits.
    uint8_t authPref = 0xFF;
    TlvSlot ipv4AddrPrefTlv;
    uint32_t ipv4AddrPref = 0;
    TlvSlot pcscfAddrUsingPcoTlv;
    uint8_t pcscfAddrUsingPco = 0xFF;
    TlvSlot pdpAccessControlTypeTlv;
    uint8_t pdpAccessControlType = 0xFF;
    TlvSlot pCscfAddressUsingDhcpFlagTypeTlv;
    uint8_t pCscfAddressUsingDhcpFlagType = 0xFF;
    TlvSlot imCnFlagTlv;
    uint8_t imCnFlag = 0xFF;
    TlvSlot pdpContextNumberTlv;
    uint8_t pdpContextNumber = 0xFF;
    TlvSlot pdpContextSecondaryFlagTlv;
    uint8_t pdpContextSecondaryFlag = 0xFF;
    TlvSlot primaryIdTlv;
    uint8_t primaryId = 0xFF;
    TlvSlot primaryDnsIpv6AddrPrefTlv;
    // IPv6 preferences are held as vectors of 16-bit values and start empty.
    std::vector<uint16_t> primaryDnsIpv6AddrPref;
    TlvSlot secondaryDnsIpv6AddrPrefTlv;
    std::vector<uint16_t> secondaryDnsIpv6AddrPref;
    TlvSlot ipv6AddrPrefTlv;
    std::vector<uint16_t> ipv6AddrPref;

protected:
    using Base::Base;
};

// The descriptions of the profile TLVs for the message class C. Field names are the
// attribute names of the text form and the names of the printed lines.
template <class C>
struct WDSProfileCatalogue {
    using F = Fields<C>;

    // For a class derived from WDSProfileIdentifier.
    static TlvDef ProfileIdentifier(uint8_t id = 0x01)
    {
        // The default number 0x01 sits below the 0x10 start of the settings numbers, so at the
        // defaults the identifier never clashes with a setting.
        return F::Tlv(id, "ProfileIdentifierTlv", &C::profileIdentifierTlv,
                      {F::U8(&C::profileType, "ProfileType"), F::U8(&C::profileIndex, "ProfileIndex")});
    }
    // The TLVs below are for a class derived from WDSProfileSettings.
    static TlvDef ProfileName(uint8_t id = 0x10)
    {
        // Builds a fresh TlvDef on each call. ProfileName has a presence test but no getter, so
        // readers use the profileName member.
        return F::Tlv(id, "ProfileNameTlv", &C::profileNameTlv, {F::String(&C::profileName, "ProfileName")});
    }
    static TlvDef PdpType(uint8_t id = 0x11)
    {
        // One U8 at 0x11, whose values are the PdpType codes listed at GetPdpType.
        return F::Tlv(id, "PdpTypeTlv", &C::pdpTypeTlv, {F::U8(&C::pdpType, "PdpType")});
    }
    static TlvDef PdpHeaderCompressionType(uint8_t id = 0x12)
    {
        return F::Tlv(id, "PdpHeaderCompressionTypeTlv", &C::pdpHeaderCompressionTypeTlv,
                      {F::U8(&C::pdpHeaderCompressionType, "PdpHeaderCompressionType")});
    }
    static TlvDef PdpDataCompressionType(uint8_t id = 0x13)
    {
        return F::Tlv(id, "PdpDataCompressionTypeTlv", &C::pdpDataCompressionTypeTlv,
                      {F::U8(&C::pdpDataCompressionType, "PdpDataCompressionType")});
    }
    static TlvDef ApnName(uint8_t id = 0x14)
    {
        return F::Tlv(id, "ApnNameTlv", &C::apnNameTlv, {F::String(&C::apnName, "ApnName")});
    }
    static TlvDef PrimaryDnsIpv4AddrPref(uint8_t id = 0x15)
    {
        // PrimaryDnsIpv4AddrPref at 0x15 and SecondaryDnsIpv4AddrPref at 0x16 each describe one
        // IPv4 field held in a uint32_t member.
        return F::Tlv(id, "PrimaryDnsIpv4AddrPrefTlv", &C::primaryDnsIpv4AddrPrefTlv,
                      {F::IPv4(&C::primaryDnsIpv4AddrPref, "PrimaryDnsIpv4AddrPref")});
    }
    static TlvDef SecondaryDnsIpv4AddrPref(uint8_t id = 0x16)
    {
        return F::Tlv(id, "SecondaryDnsIpv4AddrPrefTlv", &C::secondaryDnsIpv4AddrPrefTlv,
                      {F::IPv4(&C::secondaryDnsIpv4AddrPref, "SecondaryDnsIpv4AddrPref")});
    }
    // The twelve entries follow the member order of the UMTS block. UmtsMinimumQos at 0x18
    // describes the same shape over the min members.
    static TlvDef UmtsRequestedQos(uint8_t id = 0x17)
    {
        return F::Tlv(id, "UmtsRequestedQosTlv", &C::umtsRequestedQosTlv,
                      {F::U8(&C::reqTrafficClass, "ReqTrafficClass"),
                       F::U32(&C::reqMaxUplinkBitrate, "ReqMaxUplinkBitrate"),
                       F::U32(&C::reqMaxDownlinkBitrate, "ReqMaxDownlinkBitrate"),
                       F::U32(&C::reqGtdUplinkBitrate, "ReqGtdUplinkBitrate"),
                       F::U32(&C::reqGtdDownlinkBitrate, "ReqGtdDownlinkBitrate"),
                       F::U8(&C::reqQosDeliveryOrder, "ReqQosDeliveryOrder"),
                       F::U32(&C::reqMaxSduSize, "ReqMaxSduSize"),
                       F::U8(&C::reqSduErrorRatio, "ReqSduErrorRatio"),
                       F::U8(&C::reqResidualBerRatio, "ReqResidualBerRatio"),
                       F::U8(&C::reqDeliveryErroneousSdu, "ReqDeliveryErroneousSdu"),
                       F::U32(&C::reqTransferDelay, "ReqTransferDelay"),
                       F::U32(&C::reqTrafficHandlingPriority, "ReqTrafficHandlingPriority")});
    }
    static TlvDef UmtsMinimumQos(uint8_t id = 0x18)
    {
        return F::Tlv(id, "UmtsMinimumQosTlv", &C::umtsMinimumQosTlv,
                      {F::U8(&C::minTrafficClass, "MinTrafficClass"),
                       F::U32(&C::minMaxUplinkBitrate, "MinMaxUplinkBitrate"),
                       F::U32(&C::minMaxDownlinkBitrate, "MinMaxDownlinkBitrate"),
                       F::U32(&C::minGtdUplinkBitrate, "MinGtdUplinkBitrate"),
                       F::U32(&C::minGtdDownlinkBitrate, "MinGtdDownlinkBitrate"),
                       F::U8(&C::minQosDeliveryOrder, "MinQosDeliveryOrder"),
                       F::U32(&C::minMaxSduSize, "MinMaxSduSize"),
                       F::U8(&C::minSduErrorRatio, "MinSduErrorRatio"),
                       F::U8(&C::minResidualBerRatio, "MinResidualBerRatio"),
                       F::U8(&C::minDeliveryErroneousSdu, "MinDeliveryErroneousSdu"),
                       F::U32(&C::minTransferDelay, "MinTransferDelay"),
                       F::U32(&C::minTrafficHandlingPriority, "MinTrafficHandlingPriority")});
    }
    // GprsRequestedQos at 0x19 and GprsMinimumQos at 0x1A each describe five U32 classes.
    static TlvDef GprsRequestedQos(uint8_t id = 0x19)
    {
        return F::Tlv(id, "GprsRequestedQosTlv", &C::gprsRequestedQosTlv,
                      {F::U32(&C::reqPrecedenceClass, "ReqPrecedenceClass"),
                       F::U32(&C::reqDelayClass, "ReqDelayClass"),
                       F::U32(&C::reqReliabilityClass, "ReqReliabilityClass"),
                       F::U32(&C::reqPeakThroughputClass, "ReqPeakThroughputClass"),
                       F::U32(&C::reqMeanThroughputClass, "ReqMeanThroughputClass")});
    }
    static TlvDef GprsMinimumQos(uint8_t id = 0x1A)
    {
        return F::Tlv(id, "GprsMinimumQosTlv", &C::gprsMinimumQosTlv,
                      {F::U32(&C::minPrecedenceClass, "MinPrecedenceClass"),
                       F::U32(&C::minDelayClass, "MinDelayClass"),
                       F::U32(&C::minReliabilityClass, "MinReliabilityClass"),
                       F::U32(&C::minPeakThroughputClass, "MinPeakThroughputClass"),
                       F::U32(&C::minMeanThroughputClass, "MinMeanThroughputClass")});
    }
    static TlvDef Username(uint8_t id = 0x1B)
    {
        return F::Tlv(id, "UsernameTlv", &C::usernameTlv, {F::String(&C::username, "Username")});
    }
    // Printed as eight asterisks, whatever the password.
    static TlvDef Password(uint8_t id = 0x1C)
    {
        return F::Tlv(id, "PasswordTlv", &C::passwordTlv, {F::String(&C::password, "Password").Masked()});
    }
    static TlvDef AuthPref(uint8_t id = 0x1D)
    {
        return F::Tlv(id, "AuthPrefTlv", &C::authPrefTlv, {F::U8(&C::authPref, "AuthPref")});
    }
    static TlvDef Ipv4AddrPref(uint8_t id = 0x1E)
    {
        return F::Tlv(id, "Ipv4AddrPrefTlv", &C::ipv4AddrPrefTlv, {F::IPv4(&C::ipv4AddrPref, "Ipv4AddrPref")});
    }
    // At the defaults, ProfileName through PcscfAddrUsingPco take the sixteen numbers 0x10 to 0x1F
    // in turn, one each, with no gaps or repeats.
    static TlvDef PcscfAddrUsingPco(uint8_t id = 0x1F)
    {
        return F::Tlv(id, "PcscfAddrUsingPcoTlv", &C::pcscfAddrUsingPcoTlv,
                      {F::U8(&C::pcscfAddrUsingPco, "PcscfAddrUsingPco")});
    }
    // The flags below only the get-profile-settings response carries.
    static TlvDef PdpAccessControlType(uint8_t id = 0x20)
    {
        // The defaults 0x20, 0x21 and 0x22 are also the defaults of PrimaryDnsIpv6AddrPref,
        // SecondaryDnsIpv6AddrPref and Ipv6AddrPref below. A message that lists a flag together
        // with the IPv6 preference sharing its number must pass an explicit id to one of them.
        return F::Tlv(id, "PdpAccessControlTypeTlv", &C::pdpAccessControlTypeTlv,
                      {F::U8(&C::pdpAccessControlType, "PdpAccessControlType")});
    }
    static TlvDef PCscfAddressUsingDhcpFlagType(uint8_t id = 0x21)
    {
        return F::Tlv(id, "PCscfAddressUsingDhcpFlagTypeTlv", &C::pCscfAddressUsingDhcpFlagTypeTlv,
                      {F::U8(&C::pCscfAddressUsingDhcpFlagType, "PCscfAddressUsingDhcpFlagType")});
    }
    static TlvDef ImCnFlag(uint8_t id = 0x22)
    {
        return F::Tlv(id, "ImCnFlagTlv", &C::imCnFlagTlv, {F::U8(&C::imCnFlag, "ImCnFlag")});
    }
    // The defaults skip from 0x22 to 0x25, so this catalogue leaves 0x23 and 0x24 unassigned.
    static TlvDef PdpContextNumber(uint8_t id = 0x25)
    {
        return F::Tlv(id, "PdpContextNumberTlv", &C::pdpContextNumberTlv,
                      {F::U8(&C::pdpContextNumber, "PdpContextNumber")});
    }
    static TlvDef PdpContextSecondaryFlag(uint8_t id = 0x26)
    {
        return F::Tlv(id, "PdpContextSecondaryFlagTlv", &C::pdpContextSecondaryFlagTlv,
                      {F::U8(&C::pdpContextSecondaryFlag, "PdpContextSecondaryFlag")});
    }
    static TlvDef PrimaryId(uint8_t id = 0x27)
    {
        return F::Tlv(id, "PrimaryIdTlv", &C::primaryIdTlv, {F::U8(&C::primaryId, "PrimaryId")});
    }
    // Each IPv6 preference fills its vector of 16-bit values through F::IPv6.
    static TlvDef PrimaryDnsIpv6AddrPref(uint8_t id = 0x20)
    {
        return F::Tlv(id, "PrimaryDnsIpv6AddrPrefTlv", &C::primaryDnsIpv6AddrPrefTlv,
                      {F::IPv6(&C::primaryDnsIpv6AddrPref, "PrimaryDnsIpv6AddrPref")});
    }
    static TlvDef SecondaryDnsIpv6AddrPref(uint8_t id = 0x21)
    {
        return F::Tlv(id, "SecondaryDnsIpv6AddrPrefTlv", &C::secondaryDnsIpv6AddrPrefTlv,
                      {F::IPv6(&C::secondaryDnsIpv6AddrPref, "SecondaryDnsIpv6AddrPref")});
    }
    static TlvDef Ipv6AddrPref(uint8_t id = 0x22)
    {
        return F::Tlv(id, "Ipv6AddrPrefTlv", &C::ipv6AddrPrefTlv, {F::IPv6(&C::ipv6AddrPref, "Ipv6AddrPref")});
    }
};
