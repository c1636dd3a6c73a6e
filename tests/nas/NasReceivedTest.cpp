// NAS responses and indications: received bytes to accessor values and printed form.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/nas/NASMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// RESULT_OK is the printed result TLV with result and error codes both 0. Cases splice it in right
// after the opening brace.
const std::string RESULT_OK = "  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n";

// Each case gives a name, the received bytes, a check run on the decoded message, the expected
// printed form and the status texts expected while receiving ({} for none). In the "every TLV"
// case the location area and cell are decoded and readable but left out of the printed form.
TEST(NasReceived, ServingSystem)
{
    ExpectReceived(QMI_SVC_NAS, {
        {"response: the serving system alone", "02 05 00 24 00 11 00  02 04 00 00 00 00 00  01 07 00 01 01 01 02 02 04 05",
         Check<NASGetServingSystemRsp>([](const NASGetServingSystemRsp& m) {
             // The response carries a result TLV and the serving system TLV. The radio interface
             // vector {4, 5} is built from the TLV's count and the entries after it.
             EXPECT_TRUE(m.IsResultCodePresent());
             EXPECT_EQ(m.GetResultCode(), 0);
             EXPECT_TRUE(m.IsServingSystemPresent());
             EXPECT_EQ(m.GetRegistrationState(), 1);
             EXPECT_EQ(m.GetCsAttachState(), 1);
             EXPECT_EQ(m.GetPsAttachState(), 1);
             EXPECT_EQ(m.GetRadioIfs(), (std::vector<uint8_t>{4, 5}));
             // Optional TLVs that were not sent report absent.
             EXPECT_FALSE(m.IsRoamingIndicatorPresent());
             EXPECT_FALSE(m.IsDataServiceCapPresent());
             EXPECT_FALSE(m.IsCurrentPlmnPresent());
             EXPECT_FALSE(m.IsLacPresent());
             EXPECT_FALSE(m.IsCellIdPresent());
         }),
         "QMI_NAS_GET_SERVING_SYSTEM_RESP\n{\n" + RESULT_OK +
             "  ServingSystemTlv \n    RegistrationState 1\n    CsAttachState 1\n    PsAttachState 1\n"
             "    RegisteredNetwork 2\n    NumRadioIfs 2\n    RadioIf 4\n    RadioIf 5\n}\n\n",
         {}},
        {"response: every TLV; the location area and cell never print",
         "02 05 00 24 00 36 00  02 04 00 00 00 00 00  01 06 00 01 01 02 02 01 05  10 01 00 01  11 04 00 03 02 04 05 "
         "12 0C 00 06 01 01 00 07 43 6F 72 76 61 6E 65  1C 02 00 2B 1A  1D 04 00 EE FF C0 00",
         Check<NASGetServingSystemRsp>([](const NASGetServingSystemRsp& m) {
             // This response has every TLV. PsAttachState is 2 here, and the single radio
             // interface gives a one-element vector.
             EXPECT_EQ(m.GetPsAttachState(), 2);
             EXPECT_EQ(m.GetRadioIfs(), std::vector<uint8_t>{5});
             EXPECT_TRUE(m.IsRoamingIndicatorPresent());
             EXPECT_TRUE(m.IsDataServiceCapPresent());
             EXPECT_TRUE(m.IsCurrentPlmnPresent());
             // 262 is 0x0106, sent low byte first as 06 01. The request tests pack 262 the same
             // way.
             EXPECT_EQ(m.GetMobileCountryCode(), 262);
             EXPECT_EQ(m.GetNetworkDesc(), "Corvane");
             EXPECT_TRUE(m.IsLacPresent());
             // The location area code 0x1A2B arrives low byte first as 2B 1A.
             EXPECT_EQ(m.GetLac(), 0x1A2B);
             EXPECT_TRUE(m.IsCellIdPresent());
             EXPECT_EQ(m.GetCellId(), 0x00C0FFEEu);
         }),
         "QMI_NAS_GET_SERVING_SYSTEM_RESP\n{\n" + RESULT_OK +
             "  ServingSystemTlv \n    RegistrationState 1\n    CsAttachState 1\n    PsAttachState 2\n"
             "    RegisteredNetwork 2\n    NumRadioIfs 1\n    RadioIf 5\n  RoamingIndicatorTlv \n    RoamingIndicator 1\n"
             "  DataServiceCapTlv \n    NumDataServiceCaps 3\n    DataServiceCap 2\n    DataServiceCap 4\n"
             "    DataServiceCap 5\n  CurrentPlmnTlv \n    MobileCountryCode 262\n    MobileNetworkCode 1\n"
             "    NetworkDesc Corvane\n}\n\n",
         {}},
        {"response: no result", "02 05 00 24 00 00 00",
         Check<NASGetServingSystemRsp>([](const NASGetServingSystemRsp& m) {
             // With no TLVs at all, the 16-bit getters answer 0xFFFF. The 8-bit ones answer 0xFF
             // (as the indication below shows), and the signal strength answers -1. The home
             // network response is different: its getters answer 0.
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
             EXPECT_EQ(m.GetErrorCode(), 0xFFFF);
             EXPECT_EQ(m.GetLac(), 0xFFFF);
         }),
         "QMI_NAS_GET_SERVING_SYSTEM_RESP\n{\n}\n\n", {}},
        {"indication: the current network with an empty name", "04 00 00 24 00 08 00  12 05 00 06 01 02 00 00",
         Check<NASServingSystemInd>([](const NASServingSystemInd& m) {
             // The indication has only the current network TLV, so the serving system fields keep
             // their all-ones defaults and the radio interface list stays empty.
             EXPECT_FALSE(m.IsServingSystemPresent());
             EXPECT_EQ(m.GetRegistrationState(), 0xFF);
             EXPECT_EQ(m.GetCsAttachState(), 0xFF);
             EXPECT_EQ(m.GetPsAttachState(), 0xFF);
             EXPECT_TRUE(m.GetRadioIfs().empty());
             EXPECT_TRUE(m.IsCurrentPlmnPresent());
             EXPECT_EQ(m.GetMobileCountryCode(), 262);
             EXPECT_EQ(m.GetMobileNetworkCode(), 2);
             // A name length of 0 gives an empty string, which prints as "NetworkDesc " with a
             // trailing space.
             EXPECT_EQ(m.GetNetworkDesc(), "");
         }),
         "QMI_NAS_SERVING_SYSTEM_IND\n{\n  CurrentPlmnTlv \n    MobileCountryCode 262\n    MobileNetworkCode 2\n"
         "    NetworkDesc \n}\n\n",
         {}},
        {"indication: the response's TLVs are unknown to it",
         "04 00 00 24 00 12 00  01 06 00 02 00 02 00 01 04  1C 02 00 2B 1A  02 01 00 00",
         Check<NASServingSystemInd>([](const NASServingSystemInd& m) {
             // The indication reads TLV 0x01 as the response does. Types 0x1C and 0x02, which the
             // response knows, are unknown here. Each one raises an UnknownTlv status, and the
             // type is written without leading zeros ("0x2").
             EXPECT_EQ(m.GetRegistrationState(), 2);
             EXPECT_EQ(m.GetMobileCountryCode(), 0xFFFF);
             EXPECT_EQ(m.GetMobileNetworkCode(), 0xFFFF);
         }),
         "QMI_NAS_SERVING_SYSTEM_IND\n{\n  ServingSystemTlv \n    RegistrationState 2\n    CsAttachState 0\n"
         "    PsAttachState 2\n    RegisteredNetwork 0\n    NumRadioIfs 1\n    RadioIf 4\n}\n\n",
         {UnknownTlv("0x1c"), UnknownTlv("0x2")}},
        {"indication: more radio interfaces counted than sent", "04 00 00 24 00 0A 00  01 07 00 01 01 01 02 03 04 05",
         Check<NASServingSystemInd>([](const NASServingSystemInd& m) {
             // The count asks for more radio interfaces than the 7-byte TLV holds. The whole TLV
             // is dropped rather than read in part, and ShortTlv names it with its type and
             // length.
             EXPECT_FALSE(m.IsServingSystemPresent());
             EXPECT_TRUE(m.GetRadioIfs().empty());
         }),
         "QMI_NAS_SERVING_SYSTEM_IND\n{\n}\n\n", {ShortTlv("ServingSystemTlv", "0x1", 7)}},
        {"indication: a name longer than its TLV", "04 00 00 24 00 0A 00  12 07 00 06 01 02 00 09 41 42",
         Check<NASServingSystemInd>([](const NASServingSystemInd& m) {
             // A name length reaching past the TLV drops the whole current network TLV, so it
             // reports absent and the name is empty.
             EXPECT_FALSE(m.IsCurrentPlmnPresent());
             EXPECT_EQ(m.GetNetworkDesc(), "");
         }),
         "", {ShortTlv("CurrentPlmnTlv", "0x12", 7)}},
    });
}

TEST(NasReceived, SignalStrength)
{
    ExpectReceived(QMI_SVC_NAS, {
        {"strength", "02 06 00 20 00 0C 00  02 04 00 00 00 00 00  01 02 00 B5 05",
         Check<NASGetSignalStrengthRsp>([](const NASGetSignalStrengthRsp& m) {
             EXPECT_TRUE(m.IsSignalStrengthPresent());
             // 0xB5 is read as a signed byte: 181 - 256 = -75.
             EXPECT_EQ(m.GetSignalStrength(), -75);
             EXPECT_EQ(m.GetRadioIf(), 5);
             EXPECT_FALSE(m.IsSignalStrengthListPresent());
             // With no list TLV the count is 0, and the list getters answer 0 for any index.
             EXPECT_EQ(m.GetNumSignalStrengthListEntries(), 0);
             EXPECT_EQ(m.GetListSignalStrength(0), 0);
             EXPECT_EQ(m.GetListRadioIf(0), 0);
         }),
         "QMI_NAS_GET_SIGNAL_STRENGTH_RESP\n{\n" + RESULT_OK + "  SignalStrengthTlv\n    SignalStrength -75\n"
                                                               "    RadioIf 5\n}\n\n",
         {}},
        {"strength and list", "02 06 00 20 00 15 00  02 04 00 00 00 00 00  01 02 00 B5 05  10 06 00 02 00 B5 05 A6 04",
         Check<NASGetSignalStrengthRsp>([](const NASGetSignalStrengthRsp& m) {
             EXPECT_TRUE(m.IsSignalStrengthListPresent());
             EXPECT_EQ(m.GetNumSignalStrengthListEntries(), 2);
             // 0xA6 is 166 - 256 = -90. Index 2 lies past the two entries, so both getters answer
             // 0.
             EXPECT_EQ(m.GetListSignalStrength(1), -90);
             EXPECT_EQ(m.GetListRadioIf(1), 4);
             EXPECT_EQ(m.GetListSignalStrength(2), 0);
             EXPECT_EQ(m.GetListRadioIf(2), 0);
         }),
         "QMI_NAS_GET_SIGNAL_STRENGTH_RESP\n{\n" + RESULT_OK +
             "  SignalStrengthTlv\n    SignalStrength -75\n    RadioIf 5\n  SignalStrengthListTlv \n"
             "    NumSignalStrengthListEntries 2\n    SignalStrength -75\n    RadioIf 5\n    SignalStrength -90\n"
             "    RadioIf 4\n}\n\n",
         {}},
        {"list: a count larger than its entries", "02 06 00 20 00 09 00  10 06 00 03 00 B5 05 A6 04",
         Check<NASGetSignalStrengthRsp>([](const NASGetSignalStrengthRsp& m) {
             // The count of 3 needs 6 entry bytes but the TLV holds only 4 after the count, so the
             // list is dropped. No other TLV was sent, so the strength falls back to -1 and the
             // radio interface to 0xFF.
             EXPECT_FALSE(m.IsSignalStrengthListPresent());
             EXPECT_EQ(m.GetNumSignalStrengthListEntries(), 0);
             EXPECT_EQ(m.GetListSignalStrength(0), 0);
             EXPECT_EQ(m.GetSignalStrength(), -1);
             EXPECT_EQ(m.GetRadioIf(), 0xFF);
         }),
         "QMI_NAS_GET_SIGNAL_STRENGTH_RESP\n{\n}\n\n", {ShortTlv("SignalStrengthListTlv", "0x10", 6)}},
        {"event report", "02 07 00 02 00 07 00  02 04 00 01 00 30 00",
         Check<NASSetEventReportRsp>([](const NASSetEventReportRsp& m) { EXPECT_EQ(m.GetErrorCode(), 48); }),
         "QMI_NAS_SET_EVENT_REPORT_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 48\n}\n\n", {}},
        {"indication", "04 00 00 02 00 05 00  10 02 00 A6 05",
         Check<NASEventReportInd>([](const NASEventReportInd& m) {
             // The event report indication carries its strength in TLV 0x10, not the 0x01 the
             // response uses, and prints it under the same SignalStrengthTlv name.
             EXPECT_TRUE(m.IsSignalStrengthPresent());
             EXPECT_EQ(m.GetSignalStrength(), -90);
             EXPECT_EQ(m.GetRadioIf(), 5);
         }),
         "QMI_NAS_EVENT_REPORT_IND\n{\n  SignalStrengthTlv \n    SignalStrength -90\n    RadioIf 5\n}\n\n", {}},
        {"indication: no strength", "04 00 00 02 00 00 00",
         Check<NASEventReportInd>([](const NASEventReportInd& m) {
             // An indication with no TLVs gives the same -1 and 0xFF defaults as the response.
             EXPECT_FALSE(m.IsSignalStrengthPresent());
             EXPECT_EQ(m.GetSignalStrength(), -1);
             EXPECT_EQ(m.GetRadioIf(), 0xFF);
         }),
         "QMI_NAS_EVENT_REPORT_IND\n{\n}\n\n", {}},
    });
}

// A list of 300 entries is read whole; the getters answer 0 past it.
TEST(NasReceived, LongSignalStrengthList)
{
    // The response header is followed by the list TLV's type, length and a 16-bit count of 300 (2C
    // 01). Each loop pass appends one two-byte entry. The strength byte is -(i % 120) taken modulo
    // 256, so i = 1 gives 0xFF, read back as -1. The radio interface is i % 6.
    sim::Bytes bytes = {0x02, 0x06, 0x00, 0x20, 0x00, 0x5B, 0x02, 0x10, 0x5A, 0x02, 0x2C, 0x01};
    for (int i = 0; i < 300; ++i) {
        bytes.push_back(static_cast<uint8_t>(-(i % 120)));
        bytes.push_back(static_cast<uint8_t>(i % 6));
    }
    // StatusCapture collects the status texts raised while it lives. The final check requires that
    // none were raised.
    StatusCapture status;
    TRCPointer<Message> message = ReceiveOn(QMI_SVC_NAS, bytes);
    ASSERT_FALSE(message.IsNull());
    const NASGetSignalStrengthRsp& rsp = As<NASGetSignalStrengthRsp>(message);
    ASSERT_EQ(rsp.GetNumSignalStrengthListEntries(), 300);
    for (unsigned int i = 0; i < 300; ++i) {
        // The getter returns the byte as signed again. For example, i = 121 expects -(121 % 120) =
        // -1.
        EXPECT_EQ(rsp.GetListSignalStrength(i), -static_cast<int>(i % 120));
        EXPECT_EQ(rsp.GetListRadioIf(i), i % 6);
    }
    // Index 300 is the first past the end, so both getters answer 0.
    EXPECT_EQ(rsp.GetListSignalStrength(300), 0);
    EXPECT_EQ(rsp.GetListRadioIf(300), 0);
    EXPECT_TRUE(status.texts.empty());
}

TEST(NasReceived, RegistrationAttachAbortAndSelection)
{
    // failed(error) builds a check for any ResponseMessage. The result code must be 0 for error 0,
    // 0xFFFF for 0xFFFF (no result TLV sent) and 1 for any other error. The error code must equal
    // error.
    auto failed = [](uint16_t error) {
        return [error](const TRCPointer<Message>& message) {
            const ResponseMessage& m = As<ResponseMessage>(message);
            EXPECT_EQ(m.GetResultCode(), error == 0 ? 0 : error == 0xFFFF ? 0xFFFF : 1);
            EXPECT_EQ(m.GetErrorCode(), error);
        };
    };
    // These responses carry nothing but the result TLV, or no TLV at all in the "no result" case.
    ExpectReceived(QMI_SVC_NAS, {
        {"abort", "02 08 00 01 00 07 00  02 04 00 01 00 16 00", failed(22),
         "QMI_NAS_ABORT_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 22\n}\n\n", {}},
        {"registration", "02 09 00 22 00 07 00  02 04 00 00 00 00 00", failed(0),
         "QMI_NAS_INITIATE_NETWORK_REGISTER_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
        {"attach", "02 0A 00 23 00 07 00  02 04 00 01 00 1A 00", failed(26),
         "QMI_NAS_INITIATE_ATTACH_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 26\n}\n\n", {}},
        {"attach: no result", "02 0A 00 23 00 00 00", failed(0xFFFF), "QMI_NAS_INITIATE_ATTACH_RESP\n{\n}\n\n", {}},
        {"system selection", "02 0B 00 33 00 07 00  02 04 00 00 00 00 00", failed(0),
         "QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
        {"set preferred networks", "02 0C 00 27 00 07 00  02 04 00 00 00 00 00", failed(0),
         "QMI_NAS_SET_PREFERRED_NETWORKS_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
        {"set forbidden networks", "02 0D 00 29 00 07 00  02 04 00 00 00 00 00", failed(0),
         "QMI_NAS_SET_FORBIDDEN_NETWORKS_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
    });
}

TEST(NasReceived, NetworkListsHomeNetworkAndScan)
{
    ExpectReceived(QMI_SVC_NAS, {
        {"preferred networks", "02 0A 00 26 00 18 00  02 04 00 00 00 00 00  10 0E 00 02 00 06 01 01 00 03 00 06 01 02 00 04 00",
         Check<NasGetPreferredNetworksRsp>([](const NasGetPreferredNetworksRsp& m) {
             EXPECT_TRUE(m.IsPreferredNetworksPresent());
             // Each preferred entry is country code, network code and access technology, two bytes
             // each, low byte first. Two entries plus the 2-byte count fill the TLV's 0x0E = 2 + 2
             // * 6 bytes.
             EXPECT_EQ(m.GetListMobileCountryCode(1), 262);
             EXPECT_EQ(m.GetListMobileNetworkCode(1), 2);
             EXPECT_EQ(m.GetListRadioAccessTech(0), 3);
             EXPECT_EQ(m.GetListRadioAccessTech(1), 4);
             // Index 2 lies past the two entries and answers 0.
             EXPECT_EQ(m.GetListMobileCountryCode(2), 0);
         }),
         "QMI_NAS_GET_PREFERRED_NETWORKS_RESP\n{\n" + RESULT_OK +
             "  PreferredNetworks3gppTlv \n    NumPreferredNetworks 2\n    MobileCountryCode 262\n"
             "    MobileNetworkCode 1\n    RadioAccessTech 3\n    MobileCountryCode 262\n    MobileNetworkCode 2\n"
             "    RadioAccessTech 4\n}\n\n",
         {}},
        {"forbidden networks: none", "02 0B 00 28 00 0C 00  02 04 00 00 00 00 00  10 02 00 00 00",
         Check<NasGetForbiddenNetworksRsp>([](const NasGetForbiddenNetworksRsp& m) {
             // A count of 0 still makes the TLV present. The getters answer 0 for index 0.
             EXPECT_TRUE(m.IsForbiddenNetworksPresent());
             EXPECT_EQ(m.GetListMobileCountryCode(0), 0);
             EXPECT_EQ(m.GetListMobileNetworkCode(0), 0);
         }),
         "QMI_NAS_GET_FORBIDDEN_NETWORKS_RESP\n{\n" + RESULT_OK +
             "  ForbiddenNetworks3gppTlv \n    NumForbiddenNetworks 0\n}\n\n",
         {}},
        {"forbidden networks: two counted, one sent", "02 0B 00 28 00 09 00  10 06 00 02 00 06 01 03 00",
         Check<NasGetForbiddenNetworksRsp>([](const NasGetForbiddenNetworksRsp& m) {
             // A forbidden entry is 4 bytes with no access technology. A count of 2 needs 2 + 8
             // bytes but the TLV has 6, so it is dropped.
             EXPECT_FALSE(m.IsForbiddenNetworksPresent());
             EXPECT_EQ(m.GetListMobileCountryCode(0), 0);
         }),
         "QMI_NAS_GET_FORBIDDEN_NETWORKS_RESP\n{\n}\n\n", {ShortTlv("ForbiddenNetworks3gppTlv", "0x10", 6)}},
        {"home network", "02 0C 00 25 00 13 00  02 04 00 00 00 00 00  01 09 00 06 01 01 00 04 41 42 43 44",
         Check<NasGetHomeNetworkRsp>([](const NasGetHomeNetworkRsp& m) {
             // The TLV's 9 bytes are country code, network code, a one-byte name length of 4 and
             // the 4 name bytes. Unlike CurrentPlmnTlv, the printed form shows NetworkDescLen.
             EXPECT_TRUE(m.IsHomeNetworkPresent());
             EXPECT_EQ(m.GetMobileCountryCode(), 262);
             EXPECT_EQ(m.GetMobileNetworkCode(), 1);
             EXPECT_EQ(m.GetNetworkDesc(), "ABCD");
         }),
         "QMI_NAS_GET_HOME_NETWORK_RESP\n{\n" + RESULT_OK +
             "  HomeNetworkTlv \n    MobileCountryCode 262\n    MobileNetworkCode 1\n    NetworkDescLen 4\n"
             "    NetworkDesc ABCD\n}\n\n",
         {}},
        {"home network: not sent", "02 0C 00 25 00 07 00  02 04 00 01 00 03 00",
         Check<NasGetHomeNetworkRsp>([](const NasGetHomeNetworkRsp& m) {
             // An absent home network leaves both codes at 0, not the 0xFFFF the serving system
             // messages use.
             EXPECT_FALSE(m.IsHomeNetworkPresent());
             EXPECT_EQ(m.GetMobileCountryCode(), 0);
             EXPECT_EQ(m.GetMobileNetworkCode(), 0);
         }),
         "", {}},
        {"scan: two networks, the second without a name",
         "02 0D 00 21 00 1B 00  02 04 00 00 00 00 00  10 11 00 02 00 06 01 01 00 01 03 41 42 43 06 01 02 00 02 00",
         Check<NasPerformNetworkScanRsp>([](const NasPerformNetworkScanRsp& m) {
             // Each scan entry is country code, network code, a status byte, a name length and the
             // name. The entries take 9 and 6 bytes, which with the 2-byte count fill the TLV's
             // 0x11 = 17.
             EXPECT_TRUE(m.IsNetworkInfo3gppPresent());
             EXPECT_EQ(m.GetListNetworkDesc(0), "ABC");
             EXPECT_EQ(m.GetListNetworkDescLen(0), 3);
             EXPECT_EQ(m.GetListNetworkStatus(0), 1);
             EXPECT_EQ(m.GetListMobileNetworkCode(1), 2);
             EXPECT_EQ(m.GetListNetworkStatus(1), 2);
             EXPECT_EQ(m.GetListNetworkDesc(1), "");
             // Past the last entry, the name getter answers an empty string and the numeric
             // getters answer 0.
             EXPECT_EQ(m.GetListNetworkDesc(2), "");
             EXPECT_EQ(m.GetListMobileCountryCode(2), 0);
             EXPECT_EQ(m.GetListNetworkDescLen(2), 0);
         }),
         "QMI_NAS_PERFORM_NETWORK_SCAN_RESP\n{\n" + RESULT_OK +
             "  NetworkInfo3gppTlv \n    NumNetworkInfos 2\n    MobileCountryCode 262\n    MobileNetworkCode 1\n"
             "    NetworkStatus 1\n    NetworkDescLen 3\n    NetworkDesc ABC\n    MobileCountryCode 262\n"
             "    MobileNetworkCode 2\n    NetworkStatus 2\n    NetworkDescLen 0\n    NetworkDesc \n}\n\n",
         {}},
        {"scan: a name running past its TLV", "02 0D 00 21 00 0E 00  10 0B 00 01 00 06 01 01 00 01 09 41 42 43",
         Check<NasPerformNetworkScanRsp>([](const NasPerformNetworkScanRsp& m) {
             // A name length of 9 with only 3 bytes left drops the whole TLV.
             EXPECT_FALSE(m.IsNetworkInfo3gppPresent());
             EXPECT_EQ(m.GetListNetworkDesc(0), "");
         }),
         "", {ShortTlv("NetworkInfo3gppTlv", "0x10", 11)}},
    });
}

}  // namespace
