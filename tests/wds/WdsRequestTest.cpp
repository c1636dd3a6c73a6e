// WDS requests: text form to packed bytes and printed form, and the texts refused.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/Logger.h"
#include "qmi/wds/WDSMessages.h"
#include "tests/support/TempWorkDir.h"
#include "tests/wds/WdsTestSupport.h"

namespace {

// A function-local static, built on the first call and handed out by reference.
const std::vector<RequestCase>& RequestCases()
{
    static const std::vector<RequestCase> cases = {
        // The main window's start request.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}", "20 00 00 00",
         "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}\n\n"},
        // Every attribute, in an order of their own: packed and printed in the class's order.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { Password secret EnableAutoConnect 1 IpFamilyPref 4 Username user "
         "AuthPref 3 Ipv4AddrPref 192.168.0.1 ApnName internet SecondaryNbnsPref 9.10.11.12 "
         "PrimaryNbnsPref 5.6.7.8 SecondaryDnsPref 1.2.3.4 PrimaryDnsPref 10.11.12.13 ProfileId3gpp2 2 "
         "ProfileId3gpp 1 TechPref 300 }",
         "20 00 56 00  30 01 00 2C  31 01 00 01  32 01 00 02  10 04 00 0D 0C 0B 0A  11 04 00 04 03 02 01 "
         "12 04 00 08 07 06 05  13 04 00 0C 0B 0A 09  14 08 00 69 6E 74 65 72 6E 65 74  15 04 00 01 00 A8 C0 "
         "16 01 00 03  17 04 00 75 73 65 72  18 06 00 73 65 63 72 65 74  19 01 00 04  33 01 00 01",
         "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n"
         "  TechPrefTlv\n    TechPref 44\n"
         "  ConfiguredProfileId3gppTlv\n    Profile3gppIndex 1\n"
         "  ConfiguredProfileId3gpp2Tlv\n    Profile3gpp2Index 2\n"
         "  PrimaryDnsIpv4AddrPrefTlv\n    PrimaryDnsPref 10.11.12.13\n"
         "  SecondaryDnsIpv4AddrPrefTlv\n    SecondaryDnsPref 1.2.3.4\n"
         "  PrimaryNbnsAddrPrefTlv\n    PrimaryNbnsPref 5.6.7.8\n"
         "  SecondaryNbnsAddrPrefTlv\n    SecondaryNbnsPref 9.10.11.12\n"
         "  ApnNameTlv\n    ApnName internet\n"
         "  Ipv4AddrPrefTlv\n    Ipv4AddrPref 192.168.0.1\n"
         "  AuthPrefTlv\n    AuthPref 3\n"
         "  UsernameTlv\n    Username user\n"
         "  PasswordTlv\n    Password ********\n"
         "  IpFamilyPrefTlv\n    IpFamilyPref 4\n"
         "  EnableAutoConnectTlv\n    EnableAutoConnect 1\n}\n\n"},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { Password x TechPref 0x10 }", "20 00 08 00  30 01 00 10  18 01 00 78",
         ""},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { ApnName NULL Username NULL Password NULL }",
         "20 00 09 00  14 00 00  17 00 00  18 00 00",
         "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n  ApnNameTlv\n    ApnName NULL\n  UsernameTlv\n    Username NULL\n"
         "  PasswordTlv\n    Password ********\n}\n\n"},

        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle 258 }", "21 00 07 00  01 04 00 02 01 00 00",
         "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PacketDataHandleTlv\n    PktDataHandle 258\n}\n\n"},
        // A handle at or above 2^31 keeps all its bits and prints signed.
        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle 2587826976 DisableAutoconnect 1 }",
         "21 00 0B 00  01 04 00 20 1B 3F 9A  10 01 00 01",
         "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PacketDataHandleTlv\n    PktDataHandle -1707140320\n"
         "  DisableAutoconnectTlv\n    DisableAutoconnect 1\n}\n\n"},
        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle 0xFFFFFFFF DisableAutoconnect 0 }",
         "21 00 0B 00  01 04 00 FF FF FF FF  10 01 00 00", ""},

        {"QMI_WDS_ABORT_REQ {\n  TxId 7\n}", "02 00 05 00  01 02 00 07 00",
         "QMI_WDS_ABORT_REQ\n{\n  TxIdTlv\n    TxId 7\n}\n\n"},
        {"QMI_WDS_ABORT_REQ { TxId 65537 }", "02 00 05 00  01 02 00 01 00", ""},

        {"QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}", "22 00 00 00", "QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}\n\n"},

        {"QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}", "34 00 00 00", "QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG\n{}\n\n"},
        {"QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 1\n}", "51 00 04 00  01 01 00 01",
         "QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG\n{\n  AutoconnectSettingsTlv\n    autoconnect_settings 1\n}\n\n"},
        {"QMI_WDS_SETAUTOCONNECTSETTINGS_REQ { autoconnect_settings 256 }", "51 00 04 00  01 01 00 00", ""},
        {"QMI_WDS_SETAUTOCONNECTSETTINGS_REQ {}", "51 00 00 00", "QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG\n{}\n\n"},
        {"QMI_WDS_GETAUTOCONNECTSETTINGS_REQ { autoconnect_settings 1 }", "34 00 04 00  01 01 00 01",
         "QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG\n{\n  AutoconnectSettingsTlv\n    autoconnect_settings 1\n}\n\n"},

        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 }", "28 00 05 00  01 02 00 00 01",
         "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 0\n"
         "    ProfileIndex 1\n}\n\n"},
        // The main window's modify request.
        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n  ProfileType 0\n  ProfileIndex 1\n  ApnName internet\n  PdpType 0\n"
         "  Username user\n  Password pass\n  AuthPref 3\n}",
         "28 00 26 00  01 02 00 00 01  11 01 00 00  14 08 00 69 6E 74 65 72 6E 65 74  1B 04 00 75 73 65 72 "
         "1C 04 00 70 61 73 73  1D 01 00 03",
         "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 0\n    ProfileIndex 1\n"
         "  PdpTypeTlv\n    PdpType 0\n  ApnNameTlv\n    ApnName internet\n  UsernameTlv\n    Username user\n"
         "  PasswordTlv\n    Password ********\n  AuthPrefTlv\n    AuthPref 3\n}\n\n"},
        // The authentication TLVs go between the user name and the password and never print;
        // "NULL" is literal text for AuthPassword only.
        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 1 ProfileIndex 2 AuthPassword NULL Password pw "
         "AuthProtocol 2 Username u ProfileName NULL PdpType 257 MinPrecedenceClass 1 MinDelayClass 2 "
         "MinReliabilityClass 3 MinPeakThroughputClass 4 MinMeanThroughputClass 5 PrimaryDnsIpv4AddrPref 1.2.3.4 "
         "Ipv6AddrPref 1:2:3:4:5:6:7:8 }",
         "28 00 51 00  01 02 00 01 02  10 00 00  11 01 00 01  15 04 00 04 03 02 01 "
         "1A 14 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00  1B 01 00 75  9A 01 00 02 "
         "9C 04 00 4E 55 4C 4C  1C 02 00 70 77  22 10 00 08 00 07 00 06 00 05 00 04 00 03 00 02 00 01 00",
         "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 1\n    ProfileIndex 2\n"
         "  ProfileNameTlv\n    ProfileName NULL\n  PdpTypeTlv\n    PdpType 1\n"
         "  PrimaryDnsIpv4AddrPrefTlv\n    PrimaryDnsIpv4AddrPref 1.2.3.4\n"
         "  GprsMinimumQosTlv\n    MinPrecedenceClass 1\n    MinDelayClass 2\n    MinReliabilityClass 3\n"
         "    MinPeakThroughputClass 4\n    MinMeanThroughputClass 5\n"
         "  UsernameTlv\n    Username u\n  PasswordTlv\n    Password ********\n"
         "  Ipv6AddrPrefTlv\n    Ipv6AddrPref 0001:0002:0003:0004:0005:0006:0007:0008\n}\n\n"},

        {"QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n  ProfileType 0\n  ProfileIndex 1\n}", "2B 00 05 00  01 02 00 00 01",
         "QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 0\n    ProfileIndex 1\n}\n\n"},

        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 }", "27 00 04 00  01 01 00 00",
         "QMI_WDS_CREATE_PROFILE_REQ\n{\n  ProfileTypeTlv\n    ProfileType 0\n}\n\n"},
        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 ReqTrafficClass 1 ReqMaxUplinkBitrate 2 ReqMaxDownlinkBitrate 3 "
         "ReqGtdUplinkBitrate 4 ReqGtdDownlinkBitrate 5 ReqQosDeliveryOrder 6 ReqMaxSduSize 7 ReqSduErrorRatio 8 "
         "ReqResidualBerRatio 9 ReqDeliveryErroneousSdu 10 ReqTransferDelay 11 ReqTrafficHandlingPriority 12 }",
         "27 00 28 00  01 01 00 00  17 21 00 01 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 07 00 00 00 "
         "08 09 0A 0B 00 00 00 0C 00 00 00",
         "QMI_WDS_CREATE_PROFILE_REQ\n{\n  ProfileTypeTlv\n    ProfileType 0\n  UmtsRequestedQosTlv\n"
         "    ReqTrafficClass 1\n    ReqMaxUplinkBitrate 2\n    ReqMaxDownlinkBitrate 3\n    ReqGtdUplinkBitrate 4\n"
         "    ReqGtdDownlinkBitrate 5\n    ReqQosDeliveryOrder 6\n    ReqMaxSduSize 7\n    ReqSduErrorRatio 8\n"
         "    ReqResidualBerRatio 9\n    ReqDeliveryErroneousSdu 10\n    ReqTransferDelay 11\n"
         "    ReqTrafficHandlingPriority 12\n}\n\n"},
        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 Password secret PrimaryDnsIpv6AddrPref 2001:db8:0:0:0:0:0:1 "
         "ProfileName NULL }",
         "27 00 23 00  01 01 00 00  10 00 00  1C 06 00 73 65 63 72 65 74 "
         "20 10 00 01 00 00 00 00 00 00 00 00 00 00 00 B8 0D 01 20",
         "QMI_WDS_CREATE_PROFILE_REQ\n{\n  ProfileTypeTlv\n    ProfileType 0\n  ProfileNameTlv\n    ProfileName NULL\n"
         "  PasswordTlv\n    Password ********\n"
         "  PrimaryDnsIpv6AddrPrefTlv\n    PrimaryDnsIpv6AddrPref 2001:0DB8:0000:0000:0000:0000:0000:0001\n}\n\n"},

        {"QMI_WDS_GET_DEFAULT_SETTINGS_REQ { ProfileType 1 }", "2C 00 04 00  01 01 00 01",
         "QMI_WDS_GET_DEFAULT_SETTINGS_REQ\n{\n  ProfileTypeTlv\n    ProfileType 1\n}\n\n"},

        {"QMI_WDS_DELETE_PROFILE_REQ { ProfileType 1 ProfileIndex 3 }", "29 00 05 00  01 02 00 01 03",
         "QMI_WDS_DELETE_PROFILE_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 1\n    ProfileIndex 3\n}\n\n"},
        {"QMI_WDS_DELETE_PROFILE_REQ { ProfileType 257 ProfileIndex 0x10 }", "29 00 05 00  01 02 00 01 10", ""},

        {"QMI_WDS_SET_EVENT_REPORT_REQ {}", "01 00 00 00", "QMI_WDS_SET_EVENT_REPORT_REQ\n{\n}\n\n"},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { ReportDataBearerTech 1 ReportChannelRate 1 }",
         "01 00 08 00  10 01 00 01  12 01 00 01", ""},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { StatsPeriod 10 StatsMask 0x3F }", "01 00 08 00  11 05 00 0A 3F 00 00 00",
         ""},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { ReportCurrentDataBearerTech 1 StatsPeriod 0 StatsMask 0xFFFFFFFF "
         "ReportChannelRate 257 ReportDormancyStatus 1 }",
         "01 00 14 00  10 01 00 01  11 05 00 00 FF FF FF FF  13 01 00 01  14 01 00 01",
         "QMI_WDS_SET_EVENT_REPORT_REQ\n{\n  CurrentChannelRateIndicatorTlv\n    ReportChannelRate 1\n"
         "  TransferStatisticsIndicatorTlv\n    StatsPeriod 0\n    StatsMask -1\n"
         "  DormancyStatusIndicatorTlv\n    ReportDormancyStatus 1\n"
         "  CurrentDataBearerTechIndicatorTlv\n    ReportCurrentDataBearerTech 1\n}\n\n"},

        {"QMI_WDS_GET_PROFILE_LIST_REQ {}", "2A 00 00 00", "QMI_WDS_GET_PROFILE_LIST_REQ\n{}\n\n"},
        {"QMI_WDS_GET_CURRENT_CHANNEL_RATE_REQ {}", "23 00 00 00", "QMI_WDS_GET_CURRENT_CHANNEL_RATE_REQ\n{}\n\n"},
        {"QMI_WDS_GO_DORMANT_REQ {}", "25 00 00 00", "QMI_WDS_GO_DORMANT_REQ\n{}\n\n"},
        {"QMI_WDS_RESET_REQ {}", "00 00 00 00", "QMI_WDS_RESET_REQ\n{}\n\n"},

        {"QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ { IpFamilyPreference 6 }", "4D 00 04 00  01 01 00 06",
         "QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ\n{\n\n  IpFamilyPreferenceTlv\n    IpPreference 6\n}\n\n"},
        {"QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ { IpFamilyPreference 0x104 }", "4D 00 04 00  01 01 00 04", ""},
        {"QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ {}", "4D 00 00 00",
         "QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ\n{\n\n}\n\n"},
    };
    return cases;
}

// The handle 2587826976 packs as 20 1B 3F 9A, which is 0x9A3F1B20, and prints as 2587826976 −
// 4294967296 = −1707140320; StatsMask 0xFFFFFFFF likewise prints −1. Passwords print as eight
// asterisks whatever their length, and NULL for a name or password packs a zero-length TLV.
TEST(WdsRequests, PackAndPrintFromTheTextForm)
{
    // IPv6 addresses pack as their sixteen bytes in reverse, 1:2:3:4:5:6:7:8 as 08 00 07 00 … 01
    // 00, and print as eight four-digit upper-case groups; the UMTS QoS TLV's 33 bytes are a
    // one-byte class, four four-byte bit rates, a one-byte order, a four-byte SDU size, three
    // one-byte fields and two four-byte fields.
    ExpectRequests(RequestCases());
}

TEST(WdsRequests, AbortAnswersTheTransactionItCancels)
{
    // TxId names the transaction to cancel.
    TRCPointer<Message> abort = Build("QMI_WDS_ABORT_REQ { TxId 7 }");
    ASSERT_FALSE(abort.IsNull());
    // The message reports the cancelled id, 7, as its transaction id.
    EXPECT_EQ(abort.Get()->GetTransactionId(), 7);
    const sim::Bytes bytes = PackedBytes(*abort.Get());
    // Bytes 1 and 2 of the packed header, read little-endian.
    EXPECT_NE(bytes[1] | bytes[2] << 8, 7) << "the header carries the abort's own id";
}

TEST(WdsRequests, CredentialsOfTheStartRequestAreBoundedTheApnIsNot)
{
    // 300 characters, past the 255 the credentials allow, to show the APN has no such limit.
    const std::string longApn(300, 'a');
    TRCPointer<Message> start = Build("QMI_WDS_START_NETWORK_INTERFACE_REQ { ApnName " + longApn + " Username " +
                                      std::string(255, 'u') + " }");
    ASSERT_FALSE(start.IsNull());
    const sim::Bytes bytes = PackedBytes(*start.Get());
    // 7 header bytes, the APN TLV at 3 + 300 and the user name TLV at 3 + 255 make 568.
    ASSERT_EQ(bytes.size(), 7u + 3 + 300 + 3 + 255);
    // The first TLV follows the header at byte 7: type 0x14 with a two-byte length of 300.
    EXPECT_EQ(bytes[7], 0x14);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 300);
    // The next TLV starts at 7 + 3 + 300 = 310: type 0x17 with the full 255.
    EXPECT_EQ(bytes[310], 0x17);
    EXPECT_EQ(bytes[311] | bytes[312] << 8, 255);

    // One character past the limit refuses the whole text, for either credential.
    for (const char* attribute : {"Username", "Password"}) {
        StatusCapture status;
        EXPECT_TRUE(Build(std::string("QMI_WDS_START_NETWORK_INTERFACE_REQ { ") + attribute + " " +
                          std::string(256, 'x') + " }")
                        .IsNull());
        // The first captured text is the build warning naming the attribute and the 256 it was
        // given.
        ASSERT_FALSE(status.texts.empty());
        EXPECT_EQ(status.texts.front(), std::string("Warning: unable to build message:\nThe value of attribute '") +
                                            attribute +
                                            "' is 256 characters long; its length field holds at most 255.\n\n");
    }
}

TEST(WdsRequests, PasswordsNeverAppearInPrintsDumpsOrWarnings)
{
    // AuthPassword is set as well; its TLV is packed but never printed.
    TRCPointer<Message> modify =
        Build("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 Password s3cr3t AuthPassword "
              "hidden }");
    ASSERT_FALSE(modify.IsNull());
    std::ostringstream dump;
    // The dump is searched for the secrets' hex as well as their text, and must show a mask
    // instead.
    modify.Get()->PrintBuffer(dump);
    const std::string texts = Printed(*modify.Get()) + dump.str();
    EXPECT_EQ(texts.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(texts.find("73 33 63"), std::string::npos);  // "s3c"
    EXPECT_EQ(texts.find("68 69 64"), std::string::npos);  // "hid"
    EXPECT_NE(dump.str().find("**"), std::string::npos);

    // A refused text is repeated in the factory's warning with the password masked.
    StatusCapture status;
    // TechPref x does not read as a number, and the warning that quotes the value must not show
    // the password given before it.
    EXPECT_TRUE(Build("QMI_WDS_START_NETWORK_INTERFACE_REQ { Password s3cr3t TechPref x }").IsNull());
    ASSERT_FALSE(status.texts.empty());
    // Every captured text, not only the first.
    for (const std::string& text : status.texts)
        EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
}

TEST(WdsRequests, RefusedTextsAndTheirWarnings)
{
    const std::string build = "Warning: unable to build message:\n";
    // A class's required first attribute must come first, and the fields of one TLV must come
    // together and in order; the warning names the attribute that came before or instead.
    const std::vector<RefusedCase> cases = {
        // Required first attributes.
        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ {}", build + "Expected attribute 'PktDataHandle'.\n\n"},
        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ { DisableAutoconnect 1 PktDataHandle 2 }",
         build + "Expected attribute 'PktDataHandle'.\nAttribute found was 'DisableAutoconnect'.\n\n"},
        {"QMI_WDS_ABORT_REQ {}", build + "Expected attribute 'TxId'.\n\n"},
        {"QMI_WDS_CREATE_PROFILE_REQ { ApnName x }",
         build + "Expected attribute 'ProfileType'.\nAttribute found was 'ApnName'.\n\n"},
        {"QMI_WDS_GET_DEFAULT_SETTINGS_REQ {}", build + "Expected attribute 'ProfileType'.\n\n"},
        {"QMI_WDS_DELETE_PROFILE_REQ { ProfileIndex 3 ProfileType 1 }",
         build + "Expected attribute 'ProfileType'.\nAttribute found was 'ProfileIndex'.\n\n"},
        // Fields of one TLV together and in order.
        {"QMI_WDS_DELETE_PROFILE_REQ { ProfileType 1 }",
         build + "Expected attribute 'ProfileIndex' to follow attribute 'ProfileType'.\n"
                 "Reached end of message string.\n\n"},
        {"QMI_WDS_GET_PROFILE_SETTINGS_REQ { ProfileType 0 ApnName x }",
         build + "Expected attribute 'ProfileIndex' to follow attribute 'ProfileType'.\n"
                 "Attribute found was 'ApnName'.\n\n"},
        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 ReqMaxUplinkBitrate 5 }",
         build + "Expected attribute 'ReqMaxUplinkBitrate' to follow attribute 'ReqTrafficClass'.\n"
                 "Previous attribute was 'ProfileIndex'.\n\n"},
        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 ReqTrafficClass 1 ApnName x }",
         build + "Expected attribute 'ReqMaxUplinkBitrate' to follow attribute 'ReqTrafficClass'.\n"
                 "Attribute found was 'ApnName'.\n\n"},
        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 MinMaxUplinkBitrate 1 }",
         build + "Expected attribute 'MinMaxUplinkBitrate' to follow attribute 'MinTrafficClass'.\n"
                 "Previous attribute was 'ProfileType'.\n\n"},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { StatsMask 1 }",
         build + "Expected attribute 'StatsMask' to follow attribute 'StatsPeriod'.\nPrevious attribute was ''.\n\n"},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { ReportChannelRate 1 StatsMask 1 StatsPeriod 1 }",
         build + "Expected attribute 'StatsMask' to follow attribute 'StatsPeriod'.\n"
                 "Previous attribute was 'ReportChannelRate'.\n\n"},
        {"QMI_WDS_SET_EVENT_REPORT_REQ { StatsPeriod 1 ReportChannelRate 1 }",
         build + "Expected attribute 'StatsMask' to follow attribute 'StatsPeriod'.\n"
                 "Attribute found was 'ReportChannelRate'.\n\n"},
        // Names the classes do not have, values that do not read, repetitions.
        {"QMI_WDS_GET_PKT_SRVC_STATUS_REQ { ConnectionStatus 2 }",
         build + "Unknown attribute 'ConnectionStatus' found.\n\n"},
        {"QMI_WDS_GETAUTOCONNECTSETTINGS_REQ { AutoconnectSetting 1 }",
         build + "Unknown attribute 'AutoconnectSetting' found.\n\n"},
        {"QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ { IpPreference 4 }",
         build + "Unknown attribute 'IpPreference' found.\n\n"},
        // A class with a password: a word that names no attribute may be the password itself.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { Profile3gppIndex 1 }",
         build + "Unknown attribute '********' found.\n\n"},
        {"QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle 1 DisableAutoconnect }",
         build + "The message string attribute, DisableAutoconnect, has no associated value.\n\n"},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { TechPref fast }",
         build + "The value of attribute 'TechPref', '********', is not a number.\n\n"},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { TechPref 1 AuthPref 0 TechPref 2 }",
         build + "Attribute 'TechPref' found more than once.\n\n"},
        {"QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 ApnName a ApnName b }",
         build + "Attribute 'ApnName' found more than once.\n\n"},
        // Addresses, in classes with a password: the value refused may be the password.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { PrimaryDnsPref 1.2.3.256 }",
         "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the values of "
         "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '********'.\n\n"},
        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 Ipv6AddrPref ::1 }",
         "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
         "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '********'.\n\n"},
    };
    // In classes with a password, a refused value or an unknown word is printed as eight asterisks
    // since it may be the password, while classes without one name the word; address errors open
    // with their own warning line instead of the build line.
    ExpectRefused(cases);
}

}  // namespace

namespace {

// Runs in a fresh current directory, where the log file is written.
using WdsStopRequestLog = TempWorkDir;

TEST_F(WdsStopRequestLog, PackingWritesTheHeaderAndHandleToTheLog)
{
    // Build alone is enough to write the line.
    ASSERT_FALSE(Build("QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle 258 }").IsNull());
    const std::string log = ReadFile(m_dir / Logger::FILE_NAME);
    // The log prints numbers in hex without a prefix: message 0x21 and handle 258 = 0x102;
    // m_length 7 is the handle TLV's 3 + 4 bytes.
    EXPECT_NE(log.find(" :m_msgType = 21, m_length = 7, m_packetDataHandlerType = 1, m_packDataHandleLen = 4, "
                       "m_pktDataHanle = 102"),
              std::string::npos)
        << log;
}

}  // namespace
