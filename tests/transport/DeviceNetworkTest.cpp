// The DMS and NAS message classes through the transport, against the simulated module: the
// main window's start-up requests, the PIN retries, and the signal reported on its own.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/wds/WDSGetAutoConnectSettings.h"
#include "qmi/wds/WDSGetProfileSettings.h"
#include "qmi/wds/WDSPktSrvcStatus.h"
#include "tests/transport/TransportFixture.h"

namespace {

// Message UIDs of the responses and indications these tests wait for. They are compared whole
// against Seen::Uid().
constexpr MsgUID kPinStatusRsp = 0x0202002B;
constexpr MsgUID kVerifyPinRsp = 0x02020028;
constexpr MsgUID kUnblockPinRsp = 0x02020029;
constexpr MsgUID kDmsEventReportInd = 0x02040001;
constexpr MsgUID kNasEventReportRsp = 0x03020002;
constexpr MsgUID kNasEventReportInd = 0x03040002;

// Sent both during start-up and in the PIN test, so it is shared.
const char* const kPinStatusReq = "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{\n}\n";
// Five signal thresholds. The threshold test relies on -80 and -86 lying between -78 and -90, and
// the start-up test checks that the module stored all five in the order sent.
const char* const kNasEventReportReq =
    "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  ReportSigStrength 1\n  SignalStrengthThreshold -106\n"
    "  SignalStrengthThreshold -100\n  SignalStrengthThreshold -93\n  SignalStrengthThreshold -86\n"
    "  SignalStrengthThreshold -80\n}";

// Used to prove that no status text was published during the start-up requests.
Match IsStatusNotice() { return [](const Seen& s) { return s.type == NT_STATUS; }; }

using DeviceNetworkTest = TransportTest;

// As the main window does on a new connection: ten requests sent one after the other,
// each answered on its own service and decoded by its class.
TEST_F(DeviceNetworkTest, StartUpRequestsAreAnsweredAndDecoded)
{
    PlugStartConnect();
    // Taken before any request, so the answers can be compared with the values the module held
    // when it answered.
    const sim::ModuleState state = driver->StateSnapshot();
    // Marks where this test's notices begin, so the notices from plugging in and connecting are
    // not counted.
    const size_t from = recorder.Size();
    struct Request {
        std::string text;
        MsgUID response;
        // Filled in by SendMessageWithTxId. Each answer is then picked by UID and transaction id
        // together.
        uint16_t transactionId = 0;
    };
    std::vector<Request> requests = {
        {"QMI_DMS_GET_POWER_STATE_REQ\n{}", 0x02020026},
        {"QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
         "  BatteryLvlUpperLimit 50\n}",
         0x02020001},
        {"QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}", 0x03020024},
        {"QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n", 0x03020020},
        {kNasEventReportReq, kNasEventReportRsp},
        {"QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}", 0x01020034},
        {"QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}", 0x01020022},
        {"QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n ProfileType 0\n ProfileIndex 1\n}\n", 0x0102002B},
        {kPinStatusReq, kPinStatusRsp},
        {"QMI_DMS_GET_DEVICE_REV_ID_REQ\n{\n}\n", 0x02020023},
    };
    // All ten are sent before any answer is awaited, as the main window does, so responses can
    // arrive between later requests.
    for (Request& r : requests)
        ASSERT_TRUE(Manager().SendMessageWithTxId(r.text, r.transactionId)) << r.text;

    // The requests were published in the order sent.
    std::vector<MsgUID> echoed;
    // Only requests are collected, since responses published as NT_MSG arrive interleaved with
    // them.
    for (const Seen& s : recorder.Since(from))
        if (s.type == NT_MSG && s.message.Get()->GetControlType() == QMI_CTL_FLAG_REQUEST)
            echoed.push_back(s.Uid());
    ASSERT_EQ(echoed.size(), requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(echoed[i], requests[i].response & 0xFF00FFFF) << requests[i].text;

    std::vector<std::optional<Seen>> answers;
    for (const Request& r : requests) {
        // Every wait starts from `from` rather than from the previous answer, because answers may
        // arrive in any order.
        answers.push_back(recorder.WaitFor(IsMessage(r.response, r.transactionId), from));
        ASSERT_TRUE(answers.back()) << r.text;
        // As returns null when the message is not of the asked class, so the pointer check also
        // confirms the decoded type.
        const auto* response = As<ResponseMessage>(*answers.back());
        ASSERT_NE(response, nullptr) << r.text;
        EXPECT_EQ(response->GetResultCode(), 0) << r.text;
    }

    // The answers sit in the same order as the requests, so each index names one request above.
    const auto* power = As<DMSGetPowerStateRsp>(*answers[0]);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetPowerStatus(), state.powerStatus);
    EXPECT_EQ(power->GetBatteryLvl(), state.batteryLevel);
    ASSERT_NE(As<DMSSetEventReportRsp>(*answers[1]), nullptr);

    const auto* serving = As<NASGetServingSystemRsp>(*answers[2]);
    ASSERT_NE(serving, nullptr);
    EXPECT_TRUE(serving->IsServingSystemPresent());
    EXPECT_EQ(serving->GetRegistrationState(), state.serving.registration);
    EXPECT_EQ(serving->GetCsAttachState(), state.serving.csAttach);
    EXPECT_EQ(serving->GetPsAttachState(), state.serving.psAttach);
    EXPECT_EQ(serving->GetRadioIfs(), state.serving.radioIfs);
    EXPECT_TRUE(serving->IsRoamingIndicatorPresent());
    EXPECT_TRUE(serving->IsDataServiceCapPresent());
    EXPECT_TRUE(serving->IsCurrentPlmnPresent());
    EXPECT_EQ(serving->GetNetworkDesc(), state.serving.networkDesc);
    EXPECT_TRUE(serving->IsLacPresent());
    EXPECT_EQ(serving->GetLac(), state.serving.lac);
    EXPECT_TRUE(serving->IsCellIdPresent());
    EXPECT_EQ(serving->GetCellId(), state.serving.cellId);

    const auto* signal = As<NASGetSignalStrengthRsp>(*answers[3]);
    ASSERT_NE(signal, nullptr);
    EXPECT_TRUE(signal->IsSignalStrengthPresent());
    EXPECT_EQ(signal->GetSignalStrength(), state.signalStrength);
    EXPECT_EQ(signal->GetRadioIf(), state.signalRadioIf);
    ASSERT_EQ(signal->GetNumSignalStrengthListEntries(), 1);
    EXPECT_EQ(signal->GetListSignalStrength(0), state.signalStrength);
    EXPECT_EQ(signal->GetListRadioIf(0), state.signalRadioIf);
    ASSERT_NE(As<NASSetEventReportRsp>(*answers[4]), nullptr);

    const auto* autoconnect = As<WDSGetAutoConnectSettingsRsp>(*answers[5]);
    ASSERT_NE(autoconnect, nullptr);
    EXPECT_TRUE(autoconnect->IsAutoconnectSettingPresent());
    EXPECT_EQ(autoconnect->GetAutoconnectSetting(), state.autoconnect);
    const auto* packetService = As<WDSGetPktSrvcStatusRsp>(*answers[6]);
    ASSERT_NE(packetService, nullptr);
    // Connection status and APN are compared with fixed values, not with the snapshot.
    EXPECT_EQ(packetService->GetConnectionStatus(), 1);
    const auto* profile = As<WDSGetProfileSettingsRsp>(*answers[7]);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetApnName(), "internet");

    const auto* pins = As<DMSUimGetPinStatusRsp>(*answers[8]);
    ASSERT_NE(pins, nullptr);
    ASSERT_TRUE(pins->IsPin1StatusPresent());
    EXPECT_EQ(pins->GetPin1Status(), state.pin1.status);
    EXPECT_EQ(pins->GetPin1VerifyRetriesLeft(), state.pin1.verifyRetriesLeft);
    EXPECT_EQ(pins->GetPin1UnblockRetriesLeft(), state.pin1.unblockRetriesLeft);
    ASSERT_TRUE(pins->IsPin2StatusPresent());
    EXPECT_EQ(pins->GetPin2Status(), state.pin2.status);
    const auto* revision = As<DMSGetDeviceRevIdRsp>(*answers[9]);
    ASSERT_NE(revision, nullptr);
    EXPECT_TRUE(revision->IsDeviceRevisionPresent());
    EXPECT_EQ(revision->GetDeviceRevId(), state.identity.revision);

    // The module took the subscriptions as sent.
    const sim::ModuleState after = driver->StateSnapshot();
    // The DMS subscription switched on power reports and set both battery limits to 50. PIN
    // reports stay off because ReportPinState was not sent.
    EXPECT_TRUE(after.reportPowerState);
    EXPECT_EQ(after.batteryLowerLimit, 50);
    EXPECT_EQ(after.batteryUpperLimit, 50);
    EXPECT_FALSE(after.reportPinState);
    EXPECT_TRUE(after.reportSignalStrength);
    EXPECT_EQ(after.signalThresholds, (std::vector<int8_t>{-106, -100, -93, -86, -80}));
    // Zero status notices means no warning from decoding or sending in the whole exchange.
    EXPECT_EQ(recorder.Count(IsStatusNotice(), from), 0u);
}

// Three wrong PINs block PIN1, the PUK unblocks it; the attempts left come with every
// answer and with the module's own PIN reports.
TEST_F(DeviceNetworkTest, PinVerifiedWrongThreeTimesThenUnblocked)
{
    // PIN1 starts enabled and unverified with 3 verify and 10 unblock attempts left. The wrong PIN
    // sent below is not 2468, and the PUK used later is 13572468.
    driver->ConfigureState([](sim::ModuleState& s) {
        s.pin1 = sim::PinState{sim::kPinEnabledNotVerified, 3, 10, "2468", "13572468"};
    });
    PlugStartConnect();
    const size_t start = recorder.Size();
    // Subscribing to PIN reports first makes every wrong attempt also produce a DMS event report,
    // which the loop checks.
    ASSERT_TRUE(Exchange("QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  ReportPinState 1\n}", 0x02020001));

    // Each wrong PIN lowers the verify attempts by one, 3 to 2 to 1 to 0. The unblock attempts
    // stay at 10 throughout.
    for (uint8_t left : {2, 1, 0}) {
        SCOPED_TRACE(int(left));
        // Taken per attempt, so the report found below belongs to this attempt and not to an
        // earlier one.
        const size_t from = recorder.Size();
        const std::optional<Seen> answer =
            Exchange("QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 1111\n}", kVerifyPinRsp);
        ASSERT_TRUE(answer);
        const auto* verify = As<DMSUimVerifyPinRsp>(*answer);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify->GetResultCode(), 1);
        EXPECT_EQ(verify->GetErrorCode(), 12);  // Incorrect Pin
        ASSERT_TRUE(verify->IsRetriesLeftPresent());
        EXPECT_EQ(verify->GetVerifyRetriesLeft(), left);
        EXPECT_EQ(verify->GetUnblockRetriesLeft(), 10);

        const std::optional<Seen> report = recorder.WaitFor(IsMessage(kDmsEventReportInd), from);
        ASSERT_TRUE(report);
        const auto* indication = As<DMSEventReportInd>(*report);
        ASSERT_NE(indication, nullptr);
        ASSERT_TRUE(indication->IsPin1StatusPresent());
        EXPECT_EQ(indication->GetPin1VerifyRetriesLeft(), left);
        // PIN1 turns blocked only on the attempt that leaves 0 tries.
        EXPECT_EQ(indication->GetPin1Status(), left == 0 ? sim::kPinBlocked : sim::kPinEnabledNotVerified);
    }

    std::optional<Seen> status = Exchange(kPinStatusReq, kPinStatusRsp);
    ASSERT_TRUE(status);
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(*status)->GetPin1Status(), sim::kPinBlocked);
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(*status)->GetPin1VerifyRetriesLeft(), 0);

    // The PUK with a new PIN resets the verify attempts to 3 and leaves PIN1 verified, as the next
    // status shows. The new PIN then verifies with result 0.
    const std::optional<Seen> unblocked = Exchange(
        "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId 1\n  PukValue 13572468\n  NewPinValue 8642\n}", kUnblockPinRsp);
    ASSERT_TRUE(unblocked);
    const auto* unblock = As<DMSUimUnblockPinRsp>(*unblocked);
    ASSERT_NE(unblock, nullptr);
    EXPECT_EQ(unblock->GetResultCode(), 0);
    EXPECT_EQ(unblock->GetVerifyRetriesLeft(), 3);
    EXPECT_EQ(unblock->GetUnblockRetriesLeft(), 10);

    status = Exchange(kPinStatusReq, kPinStatusRsp);
    ASSERT_TRUE(status);
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(*status)->GetPin1Status(), sim::kPinEnabledVerified);
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(*status)->GetPin1VerifyRetriesLeft(), 3);
    const std::optional<Seen> verified =
        Exchange("QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 8642\n}", kVerifyPinRsp);
    ASSERT_TRUE(verified);
    EXPECT_EQ(As<DMSUimVerifyPinRsp>(*verified)->GetResultCode(), 0);

    // No notice showed a PIN or PUK: the requests published print them masked.
    for (const Seen& s : recorder.Since(start)) {
        // Notices carrying a message are checked in both printed forms, Print and the PrintBuffer
        // byte dump. Other notices are checked by their text.
        const std::string shown = s.message.IsNull() ? s.text : [&] {
            std::ostringstream os;
            s.message.Get()->Print(os);
            s.message.Get()->PrintBuffer(os);
            return os.str();
        }();
        // The last two entries are hex byte runs, the form a buffer dump would show a PIN in.
        for (const char* secret : {"1111", "2468", "13572468", "8642", "31 31 31 31", "38 36 34 32"})
            EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    }
}

// Once subscribed, the module reports the signal when it crosses a threshold, and only then.
TEST_F(DeviceNetworkTest, SignalIsReportedWhenItCrossesAThreshold)
{
    PlugStartConnect();
    // Subscribes with the five thresholds of kNasEventReportReq, so from here on only a crossing
    // produces a report.
    ASSERT_TRUE(Exchange(kNasEventReportReq, kNasEventReportRsp));
    const size_t from = recorder.Size();
    driver->SetSignal(-78, 5);  // above -80 as before: no report
    driver->SetSignal(-90, 5);  // below -86 and -80
    // The -90 report must carry both values just set, including radio interface 5.
    const std::optional<Seen> report = recorder.WaitFor(IsMessage(kNasEventReportInd), from);
    ASSERT_TRUE(report);
    const auto* indication = As<NASEventReportInd>(*report);
    ASSERT_NE(indication, nullptr);
    EXPECT_TRUE(indication->IsSignalStrengthPresent());
    EXPECT_EQ(indication->GetSignalStrength(), -90);
    EXPECT_EQ(indication->GetRadioIf(), 5);
    // Exactly one report since `from`: the move to -78 crossed no threshold.
    EXPECT_EQ(recorder.Count(IsMessage(kNasEventReportInd), from), 1u);
}

}  // namespace
