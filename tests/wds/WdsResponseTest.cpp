// WDS responses and indications: received bytes to accessor values and printed form.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/wds/WDSMessages.h"
#include "tests/wds/WdsTestSupport.h"

namespace {

const std::string UNPACK = "Warning: unable to unpack tlv:\n";

const std::vector<ReceivedCase>& ReceivedCases()
{
    static const std::vector<ReceivedCase> cases = {
        {"start: success with a handle whose top bit is set",
         "02 01 00 20 00 0E 00  02 04 00 00 00 00 00  01 04 00 20 1B 3F 9A",
         Check<WDSStartNetworkInterfaceRsp>([](const WDSStartNetworkInterfaceRsp& m) {
             EXPECT_EQ(m.GetResultCode(), 0);
             EXPECT_TRUE(m.IsPktDataHandlePresent());
             // The handle bytes 20 1B 3F 9A read little-endian give 0x9A3F1B20. The accessor
             // returns it unsigned, but the printed form shows it signed as -1707140320 because
             // its top bit is set.
             EXPECT_EQ(m.GetPktDataHandle(), 0x9A3F1B20u);
             // No 0x10 TLV is in these bytes, so the call end reason reads as absent.
             EXPECT_FALSE(m.IsCallEndReasonPresent());
         }),
         "QMI_WDS_START_NETWORK_INTERFACE_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  PacketDataHandleTlv\n    PktDataHandle -1707140320\n}\n\n",
         {}},
        {"start: failure with a call end reason and an unknown TLV",
         "02 01 00 20 00 10 00  02 04 00 01 00 0E 00  11 01 00 05  10 02 00 01 00",
         Check<WDSStartNetworkInterfaceRsp>([](const WDSStartNetworkInterfaceRsp& m) {
             // The result TLV 02 04 00 01 00 0E 00 holds ResultCode 1 and then ErrorCode 0x000E,
             // which is 14.
             EXPECT_EQ(m.GetResultCode(), 1);
             EXPECT_EQ(m.GetErrorCode(), 14);
             EXPECT_FALSE(m.IsPktDataHandlePresent());
             // With no handle TLV, the getter returns all ones instead of zero. Callers must test
             // IsPktDataHandlePresent before trusting the value.
             EXPECT_EQ(m.GetPktDataHandle(), 0xFFFFFFFFu);
             // The 0x10 TLV carrying 01 00 is decoded even though the unknown 0x11 TLV comes
             // before it. The unknown TLV adds one warning but does not end the read.
             EXPECT_TRUE(m.IsCallEndReasonPresent());
         }),
         "QMI_WDS_START_NETWORK_INTERFACE_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 14\n"
         "  CallEndReasonTlv\n    CallEndReason 1\n}\n\n",
         {UnknownTlv("0x11")}},
        {"start: a result TLV cut short reads as failure",
         "02 01 00 20 00 05 00  02 02 00 00 00",
         Check<WDSStartNetworkInterfaceRsp>([](const WDSStartNetworkInterfaceRsp& m) {
             // The result TLV declares 2 bytes, but the result and error codes need 4. The whole
             // TLV is dropped with a warning, and the printed form has empty braces.
             EXPECT_FALSE(m.IsResultCodePresent());
             // An absent result reads as 0xFFFF, not 0, so a cut-short TLV is never taken for
             // success.
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
         }),
         "QMI_WDS_START_NETWORK_INTERFACE_RESP\n{\n}\n\n",
         {UNPACK + "Tlv 'ResultCodeTlv' (type 0x2) holds 2 bytes, too few for its fields.\nTlv disregarded.\n\n"}},

        {"stop: failure",
         "02 05 00 21 00 07 00  02 04 00 01 00 0F 00",
         Check<WDSStopNetworkInterfaceRsp>([](const WDSStopNetworkInterfaceRsp& m) {
             // The error code bytes 0F 00 give 15.
             EXPECT_EQ(m.GetResultCode(), 1);
             EXPECT_EQ(m.GetErrorCode(), 15);
         }),
         "QMI_WDS_STOP_NETWORK_INTERFACE_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 15\n}\n\n",
         {}},
        {"abort: no result TLV",
         "02 01 00 02 00 00 00",
         Check<WDSAbortRsp>([](const WDSAbortRsp& m) {
             // The header's length bytes are 00 00, so no TLV follows at all. Unlike a short TLV,
             // this produces no warning.
             EXPECT_FALSE(m.IsResultCodePresent());
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
             // Both codes fall back to 0xFFFF when the result TLV is missing.
             EXPECT_EQ(m.GetErrorCode(), 0xFFFF);
         }),
         "QMI_WDS_ABORT_RESP\n{\n}\n\n",
         {}},

        {"packet service status: connected",
         "02 07 00 22 00 0B 00  02 04 00 00 00 00 00  01 01 00 02",
         Check<WDSGetPktSrvcStatusRsp>([](const WDSGetPktSrvcStatusRsp& m) {
             // TLV 0x01 holds a single byte, 02, which is the connection status.
             EXPECT_TRUE(m.IsConnectionStatusPresent());
             EXPECT_EQ(m.GetConnectionStatus(), 2);
         }),
         "QMI_WDS_GET_PKT_SRVC_STATUS_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  ConnectionStatusTlv\n    ConnectionStatus 2\n}\n\n",
         {}},
        {"packet service status: the status without a result",
         "02 07 00 22 00 04 00  01 01 00 01",
         Check<WDSGetPktSrvcStatusRsp>([](const WDSGetPktSrvcStatusRsp& m) {
             // Only TLV 0x01 is present. The status is still decoded, so the other fields do not
             // depend on a result TLV being there.
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
             EXPECT_EQ(m.GetConnectionStatus(), 1);
         }),
         "QMI_WDS_GET_PKT_SRVC_STATUS_RESP\n{\n  ConnectionStatusTlv\n    ConnectionStatus 1\n}\n\n",
         {}},
        {"packet service indication: status only",
         "04 00 00 22 00 05 00  01 02 00 02 00",
         Check<WDSPktSrvcStatusInd>([](const WDSPktSrvcStatusInd& m) {
             // In the indication, TLV 0x01 holds two bytes: the connection status first, then the
             // reconfiguration flag.
             EXPECT_TRUE(m.IsPacketServiceStatusPresent());
             EXPECT_EQ(m.GetConnectionStatus(), 2);
             // The second byte of TLV 0x01 is 00, so no reconfiguration is required.
             EXPECT_EQ(m.GetReconfigurationRequired(), 0);
             EXPECT_FALSE(m.IsCallEndReasonPresent());
             // Neither 0x10 nor 0x12 appears in these bytes.
             EXPECT_FALSE(m.IsIpFamilyPresent());
         }),
         "QMI_WDS_PKT_SRVC_STATUS_IND\n{\n  PacketServiceStatusTlv\n    ConnectionStatus 2\n"
         "    ReconfigurationRequired 0\n}\n\n",
         {}},
        {"packet service indication: every TLV after an unknown one",
         "04 00 00 22 00 12 00  11 01 00 09  01 02 00 01 01  10 02 00 02 00  12 01 00 04",
         Check<WDSPktSrvcStatusInd>([](const WDSPktSrvcStatusInd& m) {
             // After the unknown 0x11, the bytes 01 02 00 01 01 give status 1 and reconfiguration
             // 1.
             EXPECT_EQ(m.GetConnectionStatus(), 1);
             EXPECT_EQ(m.GetReconfigurationRequired(), 1);
             // TLV 0x10 carries 02 00, giving CallEndReason 2. TLV 0x12 carries 04, giving
             // IpFamily 4.
             EXPECT_TRUE(m.IsCallEndReasonPresent());
             EXPECT_TRUE(m.IsIpFamilyPresent());
         }),
         "QMI_WDS_PKT_SRVC_STATUS_IND\n{\n  PacketServiceStatusTlv\n    ConnectionStatus 1\n"
         "    ReconfigurationRequired 1\n  CallEndReasonTlv\n    CallEndReason 2\n  IpFamilyTlv\n    IpFamily 4\n}\n\n",
         {UnknownTlv("0x11")}},
        {"packet service indication: no status",
         "04 00 00 22 00 04 00  12 01 00 04",
         Check<WDSPktSrvcStatusInd>([](const WDSPktSrvcStatusInd& m) {
             // Only the IP family TLV arrives. A missing one-byte field reads as 0xFF, while the
             // two-byte result code reads as 0xFFFF.
             EXPECT_FALSE(m.IsPacketServiceStatusPresent());
             EXPECT_EQ(m.GetConnectionStatus(), 0xFF);
         }),
         "", {}},

        {"get automatic connect: on",
         "02 08 00 34 00 0B 00  02 04 00 00 00 00 00  01 01 00 02",
         Check<WDSGetAutoConnectSettingsRsp>([](const WDSGetAutoConnectSettingsRsp& m) {
             // The setting byte 02 is returned and printed without translation.
             EXPECT_TRUE(m.IsAutoconnectSettingPresent());
             EXPECT_EQ(m.GetAutoconnectSetting(), 2);
         }),
         "QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  AutoconnectSettingTlv\n    AutoconnectSetting 2\n}\n\n",
         {}},
        {"get automatic connect: no setting",
         "02 08 00 34 00 07 00  02 04 00 00 00 00 00",
         Check<WDSGetAutoConnectSettingsRsp>([](const WDSGetAutoConnectSettingsRsp& m) {
             EXPECT_FALSE(m.IsAutoconnectSettingPresent());
             // Only the result TLV arrives, so the one-byte setting reads as 0xFF.
             EXPECT_EQ(m.GetAutoconnectSetting(), 0xFF);
         }),
         "", {}},
        {"set automatic connect",
         "02 09 00 51 00 07 00  02 04 00 00 00 00 00",
         Check<WDSSetAutoConnectSettingsRsp>([](const WDSSetAutoConnectSettingsRsp& m) {
             // The set request's response uses message id 0x51, whereas the get uses 0x34.
             EXPECT_EQ(m.GetResultCode(), 0);
         }),
         "QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n}\n\n",
         {}},

        {"modify profile: invalid PDP type",
         "02 0A 00 28 00 07 00  02 04 00 01 00 1C 00",
         Check<WDSModifyProfileSettingsRsp>([](const WDSModifyProfileSettingsRsp& m) {
             // The error code bytes 1C 00 give 28.
             EXPECT_EQ(m.GetErrorCode(), 28);
         }),
         "QMI_WDS_MODIFY_PROFILE_SETTINGS_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 28\n}\n\n",
         {}},
        {"get profile settings: what the main window reads, in the printed order",
         "02 0B 00 2B 00 63 00  02 04 00 00 00 00 00  10 08 00 49 6E 74 65 72 6E 65 74  11 01 00 00  14 00 00 "
         "1A 14 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00  1B 01 00 75  1C 02 00 70 77 "
         "1D 01 00 03  20 01 00 00  21 01 00 00  26 01 00 01  15 04 00 04 03 02 01 "
         "23 10 00 01 00 00 00 00 00 00 00 00 00 00 00 B8 0D 01 20",
         Check<WDSGetProfileSettingsRsp>([](const WDSGetProfileSettingsRsp& m) {
             // The printed form follows the message's own field order, not the order of the bytes.
             // For example, 0x15 arrives after 0x26 yet prints ahead of GprsMinimumQosTlv.
             EXPECT_TRUE(m.IsPdpTypePresent());
             EXPECT_EQ(m.GetPdpType(), 0);
             EXPECT_TRUE(m.IsApnNamePresent());
             // TLV 14 00 00 has length zero. The APN reads as present with an empty value, and the
             // printed form shows it as NULL.
             EXPECT_EQ(m.GetApnName(), "");
             EXPECT_TRUE(m.IsUsernamePresent());
             // TLV 1B 01 00 75 holds a one-byte username.
             EXPECT_EQ(m.GetUsername(), "u");
             EXPECT_TRUE(m.IsPasswordPresent());
             // The 0x1C TLV is decoded and readable here, yet it is left out of the expected
             // printed form.
             EXPECT_EQ(m.GetPassword(), "pw");
             EXPECT_TRUE(m.IsAuthPrefPresent());
             // TLV 1D 01 00 03 gives AuthPref 3.
             EXPECT_EQ(m.GetAuthPref(), 3);
             // Addresses arrive in reverse byte order. IPv4 bytes 04 03 02 01 print as 1.2.3.4.
             // The 16 IPv6 bytes ending B8 0D 01 20 print starting 2001:0DB8, with four hex digits
             // per group.
             EXPECT_FALSE(m.IsPrimaryIdPresent());
         }),
         "QMI_WDS_GET_PROFILE_SETTINGS_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  ProfileNameTlv\n    ProfileName Internet\n  PdpTypeTlv\n    PdpType 0\n  ApnNameTlv\n    ApnName NULL\n"
         "  PrimaryDnsIpv4AddrPrefTlv\n    PrimaryDnsIpv4AddrPref 1.2.3.4\n"
         "  GprsMinimumQosTlv\n    MinPrecedenceClass 1\n    MinDelayClass 2\n    MinReliabilityClass 3\n"
         "    MinPeakThroughputClass 4\n    MinMeanThroughputClass 5\n  UsernameTlv\n    Username u\n"
         "  AuthPrefTlv\n    AuthPref 3\n  PdpAccessControlTypeTlv\n    PdpAccessControlType 0\n"
         "  PCscfAddressUsingDhcpFlagTypeTlv\n    PCscfAddressUsingDhcpFlagType 0\n"
         "  PdpContextSecondaryFlagTlv\n    PdpContextSecondaryFlag 1\n"
         "  PrimaryDnsIpv6AddrPrefTlv\n    PrimaryDnsIpv6AddrPref 2001:0DB8:0000:0000:0000:0000:0000:0001\n}\n\n",
         {}},
        {"get profile settings: the result alone",
         "02 0B 00 2B 00 07 00  02 04 00 00 00 00 00",
         Check<WDSGetProfileSettingsRsp>([](const WDSGetProfileSettingsRsp& m) {
             // Only the result arrives, so every one-byte field falls back to 0xFF.
             EXPECT_FALSE(m.IsPdpTypePresent());
             // A missing PdpType reads as 0xFF.
             EXPECT_EQ(m.GetPdpType(), 0xFF);
             EXPECT_EQ(m.GetAuthPref(), 0xFF);
             // Neither string TLV is present, which is distinct from the zero-length APN in the
             // previous case.
             EXPECT_FALSE(m.IsApnNamePresent());
             EXPECT_FALSE(m.IsPasswordPresent());
         }),
         "", {}},
        {"get profile settings: a UMTS QoS TLV declared 20 bytes long is not read as 33",
         "02 0B 00 2B 00 22 00  02 04 00 00 00 00 00  17 14 00 01 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 "
         "06 07 00  11 01 00 02",
         Check<WDSGetProfileSettingsRsp>([](const WDSGetProfileSettingsRsp& m) {
             // The 0x17 TLV declares 20 bytes, but its fields need 33. The TLV is dropped instead
             // of reading the 13 missing bytes out of the TLV that follows.
             EXPECT_FALSE(m.IsUmtsRequestedQosPresent());
             // The 0x11 TLV right after it still decodes to PdpType 2. This shows the reader moves
             // on by the declared length, not by the fields' size.
             EXPECT_EQ(m.GetPdpType(), 2);
         }),
         "", {UNPACK + "Tlv 'UmtsRequestedQosTlv' (type 0x17) holds 20 bytes, too few for its fields.\n"
                       "Tlv disregarded.\n\n"}},

        {"create profile: the new identifier",
         "02 0C 00 27 00 0C 00  02 04 00 00 00 00 00  01 02 00 00 03",
         Check<WDSCreateProfileRsp>([](const WDSCreateProfileRsp& m) {
             // The bytes 01 02 00 00 03 give profile type 00 and profile index 03.
             EXPECT_TRUE(m.IsProfileIdentifierPresent());
             EXPECT_EQ(m.GetProfileType(), 0);
             EXPECT_EQ(m.GetProfileIndex(), 3);
         }),
         "QMI_WDS_CREATE_PROFILE_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  ProfileIdentifierTlv\n    ProfileType 0\n    ProfileIndex 3\n}\n\n",
         {}},
        {"default settings: no password, no header compression",
         "02 0D 00 2C 00 2A 00  02 04 00 00 00 00 00  10 00 00  1C 02 00 70 77  12 01 00 01 "
         "1A 14 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00",
         Check<WDSGetDefaultSettingsRsp>([](const WDSGetDefaultSettingsRsp& m) {
             // ProfileName comes in a zero-length TLV, 10 00 00, so it reads as present and prints
             // as NULL. The 0x1C and 0x12 TLVs are not fields of this response, so each yields an
             // unknown-TLV warning in byte order. The password therefore stays absent even though
             // a 0x1C TLV arrived.
             EXPECT_TRUE(m.IsProfileNamePresent());
             EXPECT_FALSE(m.IsPasswordPresent());
             EXPECT_TRUE(m.IsGprsMinimumQosPresent());
         }),
         "QMI_WDS_GET_DEFAULT_SETTINGS_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  ProfileNameTlv\n    ProfileName NULL\n  GprsMinimumQosTlv\n    MinPrecedenceClass 1\n    MinDelayClass 2\n"
         "    MinReliabilityClass 3\n    MinPeakThroughputClass 4\n    MinMeanThroughputClass 5\n}\n\n",
         {UnknownTlv("0x1c"), UnknownTlv("0x12")}},
        {"delete profile: failure, then a TLV of another type",
         "02 0E 00 29 00 0B 00  02 04 00 01 00 29 00  05 01 00 00",
         Check<WDSDeleteProfileRsp>([](const WDSDeleteProfileRsp& m) {
             // TLV 0x05 is unknown here and produces one warning. The error code bytes 29 00 give
             // 41.
             EXPECT_EQ(m.GetResultCode(), 1);
             EXPECT_EQ(m.GetErrorCode(), 41);
         }),
         "QMI_WDS_DELETE_PROFILE_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 41\n}\n\n",
         {UnknownTlv("0x5")}},

        {"set event report",
         "02 0F 00 01 00 07 00  02 04 00 00 00 00 00",
         Check<WDSSetEventReportRsp>([](const WDSSetEventReportRsp& m) { EXPECT_EQ(m.GetResultCode(), 0); }),
         "QMI_WDS_SET_EVENT_REPORT_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n}\n\n",
         {}},
        {"event report indication: signed counters, rates and masks",
         "04 00 00 01 00 26 00  19 01 00 00  16 08 00 00 4B 00 00 00 00 FA 00  10 04 00 FE FF FF FF "
         "1D 09 00 05 00 80 00 00 00 00 00 00  18 01 00 01",
         Check<WDSEventReportInd>([](const WDSEventReportInd&) {}),
         "QMI_WDS_EVENT_REPORT_IND\n{\n  TxOkCountTlv\n    TxOkCount -2\n  CurrentChannelRateTlv\n"
         "    CurrentChannelTXRate 19200\n    CurrentChannelRXRate 16384000\n"
         "  DormancyStatusTlv\n    DormancyStatus 1\n"
         "  CurrentDataBearerTechTlv\n    CurrentNw 5\n    RatMask 32768\n    SoMask 0\n}\n\n",
         {UnknownTlv("0x19")}},

        {"profile list: two entries, the second without a name",
         "02 10 00 2A 00 19 00  02 04 00 00 00 00 00  01 0F 00 02 00 01 08 49 6E 74 65 72 6E 65 74 01 02 00",
         Check<WDSGetProfileListRsp>([](const WDSGetProfileListRsp& m) {
             // ASSERT leaves the lambda early, so the list is never read when the TLV is missing.
             ASSERT_TRUE(m.IsProfileListPresent());
             // The TLV's 15 bytes break down as a count byte (02), then type, index, name length
             // and name for each entry. That is 00 01 08 plus 8 name bytes, then 01 02 00: 1 + 11
             // + 3 = 15.
             EXPECT_EQ(m.GetNumInstances(), 2);
             const std::vector<ProfileListEntry> list = m.GetProfileList();
             ASSERT_EQ(list.size(), 2u);
             EXPECT_EQ(list[0].GetProfileName(), "Internet");
             EXPECT_EQ(list[0].GetProfileNameLen(), 8);
             EXPECT_EQ(list[1].GetProfileType(), 1);
             EXPECT_EQ(list[1].GetProfileIndex(), 2);
             // A name length of 00 gives an empty string, which prints as "ProfileName " with a
             // trailing space.
             EXPECT_EQ(list[1].GetProfileName(), "");
         }),
         "QMI_WDS_GET_PROFILE_LIST_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n  ProfileListTlv\n"
         "    NumInstances 2\n    ProfileType 0\n    ProfileIndex 1\n    ProfileNameLen 8\n    ProfileName Internet\n"
         "    ProfileType 1\n    ProfileIndex 2\n    ProfileNameLen 0\n    ProfileName \n}\n\n",
         {}},
        {"profile list: empty",
         "02 10 00 2A 00 04 00  01 01 00 00",
         Check<WDSGetProfileListRsp>([](const WDSGetProfileListRsp& m) {
             // A one-byte TLV holding a count of 00 is present and yields an empty list.
             EXPECT_TRUE(m.IsProfileListPresent());
             EXPECT_TRUE(m.GetProfileList().empty());
         }),
         "QMI_WDS_GET_PROFILE_LIST_RESP\n{\n  ProfileListTlv\n    NumInstances 0\n}\n\n",
         {}},
        {"profile list: a name holding a zero byte",
         "02 10 00 2A 00 0A 00  01 07 00 01 00 03 03 61 00 62",
         Check<WDSGetProfileListRsp>([](const WDSGetProfileListRsp& m) {
             // Name length 03 covers 61 00 62. The zero byte stays inside the name instead of
             // ending it, which is why the comparison builds its string with an explicit length of
             // 3.
             ASSERT_EQ(m.GetProfileList().size(), 1u);
             EXPECT_EQ(m.GetProfileList()[0].GetProfileName(), std::string("a\0b", 3));
         }),
         "", {}},
        {"profile list: a TLV given twice holds the later entries only",
         "02 10 00 2A 00 14 00  01 09 00 02 00 01 01 61 00 02 01 62  01 05 00 01 01 05 01 63",
         Check<WDSGetProfileListRsp>([](const WDSGetProfileListRsp& m) {
             // Both TLVs have type 0x01. The second one replaces the first instead of adding to
             // it, so the count and the one entry come from 01 05 00 01 01 05 01 63.
             EXPECT_EQ(m.GetNumInstances(), 1);
             const std::vector<ProfileListEntry> list = m.GetProfileList();
             ASSERT_EQ(list.size(), 1u);
             EXPECT_EQ(list[0].GetProfileType(), 1);
             EXPECT_EQ(list[0].GetProfileIndex(), 5);
             EXPECT_EQ(list[0].GetProfileName(), "c");
         }),
         "", {}},
        {"profile list: a count promising more entries than its bytes hold",
         "02 10 00 2A 00 0A 00  01 07 00 C8 00 01 03 61 62 63",
         Check<WDSGetProfileListRsp>([](const WDSGetProfileListRsp& m) {
             // The count C8 promises 200 entries, but the 7 bytes hold only one. The whole TLV is
             // disregarded instead of keeping a partial list.
             EXPECT_FALSE(m.IsProfileListPresent());
             EXPECT_TRUE(m.GetProfileList().empty());
         }),
         "", {UNPACK + "Tlv 'ProfileListTlv' (type 0x1) holds 7 bytes, too few for its fields.\nTlv disregarded.\n\n"}},

        {"channel rate: a rate with the top bit set prints unsigned",
         "02 11 00 23 00 1A 00  02 04 00 00 00 00 00  01 10 00 E8 03 00 00 D0 07 00 00 B8 0B 00 00 00 00 00 80",
         Check<WDSGetCurrentChannelRateRsp>([](const WDSGetCurrentChannelRateRsp& m) {
             // Each rate is four little-endian bytes: E8 03 is 1000, D0 07 is 2000, B8 0B is 3000.
             EXPECT_EQ(m.GetCurrentChannelTXRate(), 1000u);
             EXPECT_EQ(m.GetCurrentChannelRXRate(), 2000u);
             EXPECT_EQ(m.GetMaxChannelTXRate(), 3000u);
             // The bytes 00 00 00 80 give 0x80000000, which prints unsigned as 2147483648.
             EXPECT_EQ(m.GetMaxChannelRXRate(), 0x80000000u);
         }),
         "QMI_WDS_GET_CURRENT_CHANNEL_RATE_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
         "  ChannelRateTlv\n    CurrentChannelTXRate 1000\n    CurrentChannelRXRate 2000\n"
         "    MaxChannelTXRate 3000\n    MaxChannelRXRate 2147483648\n}\n\n",
         {}},
        {"channel rate: out of call, no rates",
         "02 11 00 23 00 07 00  02 04 00 01 00 0F 00",
         Check<WDSGetCurrentChannelRateRsp>([](const WDSGetCurrentChannelRateRsp& m) {
             // Without the rate TLV these getters return 0, unlike the all-ones fallback used for
             // the packet data handle.
             EXPECT_EQ(m.GetCurrentChannelTXRate(), 0u);
             EXPECT_EQ(m.GetMaxChannelRXRate(), 0u);
         }),
         "QMI_WDS_GET_CURRENT_CHANNEL_RATE_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 15\n}\n\n",
         {}},
        {"go dormant",
         "02 12 00 25 00 07 00  02 04 00 00 00 00 00",
         Check<WDSGoDormantRsp>([](const WDSGoDormantRsp& m) { EXPECT_EQ(m.GetResultCode(), 0); }),
         "QMI_WDS_GO_DORMANT_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n}\n\n",
         {}},
        {"reset",
         "02 13 00 00 00 07 00  02 04 00 00 00 00 00",
         Check<WDSResetRsp>([](const WDSResetRsp& m) { EXPECT_EQ(m.GetResultCode(), 0); }),
         "QMI_WDS_RESET_RESP\n{\n  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n}\n\n",
         {}},
        {"client IP family preference",
         "02 14 00 4D 00 07 00  02 04 00 01 00 19 00",
         Check<WDSSetClientIpFamilyPrefRsp>([](const WDSSetClientIpFamilyPrefRsp& m) {
             // The error code bytes 19 00 give 25.
             EXPECT_EQ(m.GetErrorCode(), 25);
         }),
         "QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 25\n}\n\n",
         {}},
    };
    return cases;
}

TEST(WdsReceived, AccessorsAndPrintedForm)
{
    // Every entry in the table is checked as a WDS message.
    ExpectReceived(QMI_SVC_WDS, ReceivedCases());
}

// A response's printed form and dump never show the password it carries.
TEST(WdsReceived, ReceivedPasswordIsKeptButNeverShown)
{
    // The 0x1C TLV carries a four-byte password after the successful result TLV.
    TRCPointer<Message> message =
        Receive(sim::FromHex("02 0B 00 2B 00 0E 00  02 04 00 00 00 00 00  1C 04 00 73 33 63 72"));
    // A null pointer would mean the bytes were not decoded, and the checks below could not run.
    ASSERT_FALSE(message.IsNull());
    // The value itself is kept and readable through the accessor.
    EXPECT_EQ(As<WDSGetProfileSettingsRsp>(message).GetPassword(), "s3cr");
    std::ostringstream dump;
    // The raw dump is captured separately from the printed form, because the password bytes must
    // be absent from both.
    message.Get()->PrintBuffer(dump);
    EXPECT_EQ(Printed(*message.Get()).find("s3cr"), std::string::npos);
    // Even the field's label is left out of the printed form, not just its value.
    EXPECT_EQ(Printed(*message.Get()).find("Password"), std::string::npos);
    // The password's hex bytes must not show up in the dump either.
    EXPECT_EQ(dump.str().find("73 33 63 72"), std::string::npos);
}

}  // namespace
