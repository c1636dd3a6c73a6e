// The program's WDS classes against the simulated module's own codec, without the
// transport: the module decodes every request the classes pack, and the classes decode
// every answer the module sends.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/wds/WDSMessages.h"
#include "tests/support/SimCrossCheck.h"

namespace {

using WdsSimCrossCheck = SimCrossCheck;

TEST_F(WdsSimCrossCheck, EveryRequestIsTakenAndEveryAnswerRead)
{
    // The module keeps the decoded stats period and mask in its state, so reading them back shows
    // that every field the classes packed arrived where the module expects it.
    Answer<WDSSetEventReportRsp>("QMI_WDS_SET_EVENT_REPORT_REQ { ReportChannelRate 1 StatsPeriod 10 StatsMask 0x3F "
                                 "ReportDataBearerTech 1 ReportDormancyStatus 1 ReportCurrentDataBearerTech 1 }");
    EXPECT_EQ(module.State().statsPeriod, 10);
    EXPECT_EQ(module.State().statsMask, 0x3Fu);

    TRCPointer<Message> autoconnect =
        Answer<WDSGetAutoConnectSettingsRsp>("QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}");
    EXPECT_EQ(As<WDSGetAutoConnectSettingsRsp>(autoconnect).GetAutoconnectSetting(), 0);
    Answer<WDSSetAutoConnectSettingsRsp>("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 1\n}");
    EXPECT_EQ(module.State().autoconnect, 1);
    Answer<WDSSetClientIpFamilyPrefRsp>("QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ { IpFamilyPreference 6 }");
    EXPECT_EQ(module.State().ipFamilyPreference, 6);

    // Profiles: what one codec writes, the other reads back.
    Answer<WDSModifyProfileSettingsRsp>(
        "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 ProfileName Work ApnName web.example "
        "PdpType 3 Username user Password pass AuthPref 3 PrimaryDnsIpv4AddrPref 8.8.4.4 "
        "Ipv6AddrPref fe80:0:0:0:0:0:0:1 "
        "ReqTrafficClass 1 ReqMaxUplinkBitrate 2 ReqMaxDownlinkBitrate 3 ReqGtdUplinkBitrate 4 ReqGtdDownlinkBitrate 5 "
        "ReqQosDeliveryOrder 6 ReqMaxSduSize 7 ReqSduErrorRatio 8 ReqResidualBerRatio 9 ReqDeliveryErroneousSdu 10 "
        "ReqTransferDelay 11 ReqTrafficHandlingPriority 4294967295 MinPrecedenceClass 1 MinDelayClass 2 "
        "MinReliabilityClass 3 MinPeakThroughputClass 4 MinMeanThroughputClass 5 PcscfAddrUsingPco 1 AuthProtocol 1 "
        "AuthPassword x }");
    TRCPointer<Message> settings =
        Answer<WDSGetProfileSettingsRsp>("QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n  ProfileType 0\n  ProfileIndex 1\n}");
    const WDSGetProfileSettingsRsp& profile = As<WDSGetProfileSettingsRsp>(settings);
    EXPECT_EQ(profile.GetApnName(), "web.example");
    EXPECT_EQ(profile.GetUsername(), "user");
    EXPECT_EQ(profile.GetPassword(), "pass");
    EXPECT_EQ(profile.GetPdpType(), 3);
    EXPECT_EQ(profile.GetAuthPref(), 3);
    // The printed form indents each field by four spaces; the IPv6 address given as
    // fe80:0:0:0:0:0:0:1 prints as eight upper-case groups of four digits; 4294967295 (2^32 - 1)
    // must survive as a full unsigned 32-bit value.
    const std::string printed = Printed(*settings.Get());
    for (const char* line : {"    ProfileName Work\n", "    PrimaryDnsIpv4AddrPref 8.8.4.4\n", "    ReqMaxSduSize 7\n",
                             "    ReqTrafficHandlingPriority 4294967295\n", "    MinMeanThroughputClass 5\n",
                             "    PcscfAddrUsingPco 1\n", "    Ipv6AddrPref FE80:0000:0000:0000:0000:0000:0000:0001\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    // The printout must not contain the password "pass", though the profile holds it.
    EXPECT_EQ(printed.find("pass"), std::string::npos);

    TRCPointer<Message> created = Answer<WDSCreateProfileRsp>(
        "QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 ProfileName second ApnName other Password pw "
        "SecondaryDnsIpv6AddrPref 1:2:3:4:5:6:7:8 }");
    // Profile 1 already exists, so the new profile is expected to take index 2.
    EXPECT_EQ(As<WDSCreateProfileRsp>(created).GetProfileIndex(), 2);
    TRCPointer<Message> defaults =
        Answer<WDSGetDefaultSettingsRsp>("QMI_WDS_GET_DEFAULT_SETTINGS_REQ { ProfileType 0 }");
    // The defaults answer carries an IPv6 address preference but no password field.
    EXPECT_TRUE(As<WDSGetDefaultSettingsRsp>(defaults).IsIpv6AddrPrefPresent());
    EXPECT_FALSE(As<WDSGetDefaultSettingsRsp>(defaults).IsPasswordPresent());

    TRCPointer<Message> list = Answer<WDSGetProfileListRsp>("QMI_WDS_GET_PROFILE_LIST_REQ {}");
    std::vector<ProfileListEntry> entries = As<WDSGetProfileListRsp>(list).GetProfileList();
    // Exactly the two profiles made above: index 1 named Work and index 2 named second, in that
    // order.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].GetProfileName(), "Work");
    EXPECT_EQ(entries[1].GetProfileIndex(), 2);
    EXPECT_EQ(entries[1].GetProfileName(), "second");
    Answer<WDSDeleteProfileRsp>("QMI_WDS_DELETE_PROFILE_REQ { ProfileType 0 ProfileIndex 2 }");
    // The same delete again fails because index 2 is already gone; the second argument is the
    // result code expected instead of success.
    Answer<WDSDeleteProfileRsp>("QMI_WDS_DELETE_PROFILE_REQ { ProfileType 0 ProfileIndex 2 }", 10);  // Invalid Profile

    // A data call: started, asked about, made dormant and stopped.
    TRCPointer<Message> status = Answer<WDSGetPktSrvcStatusRsp>("QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}");
    // Before the start the connection status is 1; the start indication turns it to 2 and the stop
    // indication returns it to 1.
    EXPECT_EQ(As<WDSGetPktSrvcStatusRsp>(status).GetConnectionStatus(), 1);
    std::vector<TRCPointer<Message>> started = Exchange(
        "QMI_WDS_START_NETWORK_INTERFACE_REQ { TechPref 1 ProfileId3gpp 1 ProfileId3gpp2 1 PrimaryDnsPref 1.1.1.1 "
        "SecondaryDnsPref 1.0.0.1 PrimaryNbnsPref 10.0.0.1 SecondaryNbnsPref 10.0.0.2 ApnName web.example "
        "Ipv4AddrPref 10.0.0.9 AuthPref 1 Username user Password pass IpFamilyPref 4 EnableAutoConnect 0 }");
    // Exchange returns every message the module sends for one request, in order, so the count also
    // checks that nothing extra arrives.
    ASSERT_EQ(started.size(), 3u);  // the response, the status indication, the event report
    const WDSStartNetworkInterfaceRsp& start = As<WDSStartNetworkInterfaceRsp>(started[0]);
    EXPECT_EQ(start.GetResultCode(), 0);
    EXPECT_EQ(start.GetPktDataHandle(), module.State().packetDataHandle);
    // The module hands out handles with the top bit set, so any valid handle is at least
    // 0x80000000.
    EXPECT_GE(start.GetPktDataHandle(), 0x80000000u);
    EXPECT_EQ(As<WDSPktSrvcStatusInd>(started[1]).GetConnectionStatus(), 2);
    // Only checks that the third message decodes as an event report.
    As<WDSEventReportInd>(started[2]);

    TRCPointer<Message> rate = Answer<WDSGetCurrentChannelRateRsp>("QMI_WDS_GET_CURRENT_CHANNEL_RATE_REQ {}");
    EXPECT_EQ(As<WDSGetCurrentChannelRateRsp>(rate).GetCurrentChannelRXRate(), module.State().currentRxRate);
    EXPECT_EQ(As<WDSGetCurrentChannelRateRsp>(rate).GetMaxChannelTXRate(), module.State().identity.maxTxChannelRate);
    EXPECT_EQ(Exchange("QMI_WDS_GO_DORMANT_REQ {}").size(), 2u);  // the response and the dormancy report
    Answer<WDSGoDormantRsp>("QMI_WDS_GO_DORMANT_REQ {}", 26);       // No Effect

    std::vector<TRCPointer<Message>> stopped = Exchange("QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle " +
                                                        std::to_string(start.GetPktDataHandle()) +
                                                        "\n  DisableAutoconnect 1\n}");
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_EQ(As<WDSStopNetworkInterfaceRsp>(stopped[0]).GetResultCode(), 0);
    EXPECT_EQ(As<WDSPktSrvcStatusInd>(stopped[1]).GetConnectionStatus(), 1);
    EXPECT_TRUE(As<WDSPktSrvcStatusInd>(stopped[1]).IsCallEndReasonPresent());
    EXPECT_EQ(module.State().autoconnect, 0);

    // An outstanding start request, aborted by its transaction id.
    module.AddRule(sim::AnswerRule{sim::kWds, 0x0020});
    EXPECT_TRUE(Exchange("QMI_WDS_START_NETWORK_INTERFACE_REQ {}").empty());
    std::vector<TRCPointer<Message>> aborted =
        Exchange("QMI_WDS_ABORT_REQ {\n  TxId " + std::to_string(lastTransactionId) + "\n}");
    // The abort answers twice: its own response, then the held start response, which now carries
    // an error.
    ASSERT_EQ(aborted.size(), 2u);
    EXPECT_EQ(As<WDSAbortRsp>(aborted[0]).GetResultCode(), 0);
    EXPECT_EQ(As<WDSStartNetworkInterfaceRsp>(aborted[1]).GetErrorCode(), 4);  // Aborted

    Answer<WDSResetRsp>("QMI_WDS_RESET_REQ {}");
    EXPECT_EQ(module.State().statsMask, 0u);

    const std::set<MsgUID> all = {0x01020000, 0x01020001, 0x01040001, 0x01020002, 0x01020020, 0x01020021,
                                  0x01020022, 0x01040022, 0x01020023, 0x01020025, 0x01020027, 0x01020028,
                                  0x01020029, 0x0102002A, 0x0102002B, 0x0102002C, 0x01020034, 0x0102004D,
                                  0x01020051};
    // Every message id the classes decoded during the test must be in this set and every id in it
    // must have been seen, so a message type that was never exercised, or one that was not
    // expected, fails the test.
    EXPECT_EQ(answered, all);
}

}  // namespace
