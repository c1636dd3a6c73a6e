// The DMS, NAS and VOICE classes against the simulated module's own codec: every request
// the module knows is taken, and every answer it sends is read; the requests it does not
// know are answered with an error the classes read too.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/voice/VOICEMessages.h"
#include "tests/support/SimCrossCheck.h"

namespace {

using DmsNasSimCrossCheck = SimCrossCheck;

// Walks the DMS requests in one fixed order; the event report set comes first because the PIN
// indications checked later are only sent once ReportPinState is switched on there.
TEST_F(DmsNasSimCrossCheck, DeviceRequestsAreTakenAndAnswersRead)
{
    // Held by reference; the answers are compared with the module's own identity rather than with
    // fixed values.
    const sim::Identity& id = module.State().identity;
    Answer<DMSSetEventReportRsp>("QMI_DMS_SET_EVENT_REPORT_REQ { PowerStateReportMode 1 BatteryLvlLowerLimit 10 "
                                 "BatteryLvlUpperLimit 90 ReportPinState 1 }");
    // Each field of the request shows up in the module's state, so the class encoded what the text
    // said.
    EXPECT_TRUE(module.State().reportPowerState);
    EXPECT_TRUE(module.State().reportPinState);
    EXPECT_EQ(module.State().batteryLowerLimit, 10);
    EXPECT_EQ(module.State().batteryUpperLimit, 90);

    TRCPointer<Message> power = Answer<DMSGetPowerStateRsp>("QMI_DMS_GET_POWER_STATE_REQ {}");
    EXPECT_EQ(As<DMSGetPowerStateRsp>(power).GetBatteryLvl(), module.State().batteryLevel);
    TRCPointer<Message> cap = Answer<DMSGetDeviceCapRsp>("QMI_DMS_GET_DEVICE_CAP_REQ {}");
    EXPECT_EQ(As<DMSGetDeviceCapRsp>(cap).GetSimCapability(), id.simCapability);
    EXPECT_EQ(As<DMSGetDeviceCapRsp>(cap).GetRadioIfs(), id.radioIfs);
    TRCPointer<Message> mfr = Answer<DMSGetDeviceMfrRsp>("QMI_DMS_GET_DEVICE_MFR_REQ {}");
    EXPECT_EQ(As<DMSGetDeviceMfrRsp>(mfr).GetDeviceManufacturer(), id.manufacturer);
    TRCPointer<Message> model = Answer<DMSGetDeviceModelIdRsp>("QMI_DMS_GET_DEVICE_MODEL_ID_REQ {}");
    EXPECT_EQ(As<DMSGetDeviceModelIdRsp>(model).GetDeviceModelId(), id.model);
    TRCPointer<Message> revision = Answer<DMSGetDeviceRevIdRsp>("QMI_DMS_GET_DEVICE_REV_ID_REQ {}");
    EXPECT_EQ(As<DMSGetDeviceRevIdRsp>(revision).GetDeviceRevId(), id.revision);
    TRCPointer<Message> msisdn = Answer<DMSGetMsisdnRsp>("QMI_DMS_GET_MSISDN_REQ {}");
    EXPECT_EQ(As<DMSGetMsisdnRsp>(msisdn).GetVoiceNumber(), id.msisdn);
    TRCPointer<Message> serial = Answer<DMSGetDeviceSerialNumbersRsp>("QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_REQ {}");
    // This module reports no ESN, only an IMEI.
    EXPECT_FALSE(As<DMSGetDeviceSerialNumbersRsp>(serial).IsEsnPresent());
    EXPECT_EQ(As<DMSGetDeviceSerialNumbersRsp>(serial).GetImei(), id.imei);

    // PIN1 switched on, changed, a wrong PIN, then switched off; each change reported.
    std::vector<TRCPointer<Message>> on =
        Exchange("QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 ProtectionSetting 1 PinValue 1234 }");
    // Two frames: the response, then the event report indication, sent because PIN state reporting
    // was turned on above.
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(As<DMSUimSetPinProtectionRsp>(on[0]).GetResultCode(), 0);
    EXPECT_EQ(As<DMSEventReportInd>(on[1]).GetPin1Status(), sim::kPinEnabledVerified);
    // Enabling protection that is already on is answered with error 26, No Effect, and the reply
    // is still read as its class.
    Answer<DMSUimSetPinProtectionRsp>("QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 ProtectionSetting 1 PinValue 1234 }",
                                      26);  // No Effect
    // From here on the PIN is 9876, which makes 1234 the wrong PIN in the next step.
    Answer<DMSUimChangePinRsp>("QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 1 OldPinValue 1234 NewPinValue 9876 }");
    EXPECT_EQ(module.State().pin1.pin, "9876");
    std::vector<TRCPointer<Message>> wrong = Exchange("QMI_DMS_UIM_VERIFY_PIN_REQ { PinId 1 PinValue 1234 }");
    ASSERT_EQ(wrong.size(), 2u);
    // A wrong PIN costs a verify retry: 2 are left, and the indication at index 1 reports the same
    // count.
    EXPECT_EQ(As<DMSUimVerifyPinRsp>(wrong[0]).GetErrorCode(), 12);  // Incorrect Pin
    EXPECT_EQ(As<DMSUimVerifyPinRsp>(wrong[0]).GetVerifyRetriesLeft(), 2);
    EXPECT_EQ(As<DMSEventReportInd>(wrong[1]).GetPin1VerifyRetriesLeft(), 2);
    Answer<DMSUimVerifyPinRsp>("QMI_DMS_UIM_VERIFY_PIN_REQ { PinId 1 PinValue 9876 }");
    // Switching protection off takes the new PIN 9876; afterwards PIN1 is disabled.
    Answer<DMSUimSetPinProtectionRsp>("QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 ProtectionSetting 0 PinValue 9876 }");
    EXPECT_EQ(module.State().pin1.status, sim::kPinDisabled);
    Answer<DMSUimUnblockPinRsp>("QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinId 3 PukValue 12345678 NewPinValue 1111 }",
                                11);  // Invalid Pin Id
    TRCPointer<Message> pins = Answer<DMSUimGetPinStatusRsp>("QMI_DMS_UIM_GET_PIN_STATUS_REQ {}");
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(pins).GetPin1Status(), sim::kPinDisabled);
    // PIN2 was never touched, so it is compared with whatever the module state holds.
    EXPECT_EQ(As<DMSUimGetPinStatusRsp>(pins).GetPin2Status(), module.State().pin2.status);

    // The keys of every DMS response in RegistryTest's table plus the event report indication:
    // service byte 0x02, control byte 0x02 or 0x04, message 0x0001 or 0x0020 to 0x002B, fourteen
    // in all.
    const std::set<MsgUID> all = {0x02020001, 0x02040001, 0x02020020, 0x02020021, 0x02020022, 0x02020023,
                                  0x02020024, 0x02020025, 0x02020026, 0x02020027, 0x02020028, 0x02020029,
                                  0x0202002A, 0x0202002B};
    // Whole sets are compared: a DMS answer this test never reads, or a key outside the list,
    // fails here.
    EXPECT_EQ(answered, all);
}

// The NAS side: the signal report, the serving system and home network reads, the detach, and the
// requests the module refuses.
TEST_F(DmsNasSimCrossCheck, NetworkRequestsAreTakenAndAnswersRead)
{
    const sim::ModuleState& state = module.State();
    // Repeating SignalStrengthThreshold gives two thresholds; the module keeps both, in the order
    // sent.
    Answer<NASSetEventReportRsp>("QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1 SignalStrengthThreshold -100 "
                                 "SignalStrengthThreshold -80 }");
    EXPECT_EQ(state.signalThresholds, (std::vector<int8_t>{-100, -80}));
    // SetSignal returns the frames the module would send; with reporting on, exactly one event
    // report comes out here.
    std::vector<sim::Outgoing> reports = module.SetSignal(-90, 4);
    ASSERT_EQ(reports.size(), 1u);
    // The report goes back through ReceiveOn on the service it was sent for, as the program would
    // receive it.
    TRCPointer<Message> report = ReceiveOn(reports[0].service, reports[0].bytes);
    ASSERT_FALSE(report.IsNull());
    EXPECT_EQ(As<NASEventReportInd>(report).GetSignalStrength(), -90);
    EXPECT_EQ(As<NASEventReportInd>(report).GetRadioIf(), 4);

    TRCPointer<Message> signal = Answer<NASGetSignalStrengthRsp>("QMI_NAS_GET_SIGNAL_STRENGTH_REQ {}");
    EXPECT_EQ(As<NASGetSignalStrengthRsp>(signal).GetSignalStrength(), -90);
    TRCPointer<Message> serving = Answer<NASGetServingSystemRsp>("QMI_NAS_GET_SERVING_SYSTEM_REQ {}");
    EXPECT_EQ(As<NASGetServingSystemRsp>(serving).GetCellId(), state.serving.cellId);
    TRCPointer<Message> home = Answer<NasGetHomeNetworkRsp>("QMI_NAS_GET_HOME_NETWORK_REQ {}");
    EXPECT_EQ(As<NasGetHomeNetworkRsp>(home).GetMobileCountryCode(), state.homeMcc);
    EXPECT_EQ(As<NasGetHomeNetworkRsp>(home).GetNetworkDesc(), state.homeNetworkDesc);

    // The main window's detach, answered with the serving system that follows from it.
    std::vector<TRCPointer<Message>> detached = Exchange("QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction 2\n}\n");
    // The response, then a serving system indication that reflects the detach.
    ASSERT_EQ(detached.size(), 2u);
    EXPECT_EQ(As<NasInitiateAttachRsp>(detached[0]).GetResultCode(), 0);
    const NASServingSystemInd& indication = As<NASServingSystemInd>(detached[1]);
    EXPECT_EQ(indication.GetPsAttachState(), 2);
    EXPECT_EQ(indication.GetMobileNetworkCode(), state.serving.mnc);
    // A second detach changes nothing, so it is answered with 26, No Effect.
    Answer<NasInitiateAttachRsp>("QMI_NAS_INITIATE_ATTACH_REQ { PsAttachAction 2 }", 26);  // No Effect
    // No transaction 7 is pending, so the abort is answered with 22.
    Answer<NasAbortRsp>("QMI_NAS_ABORT_REQ { TxId 7 }", 22);                              // Invalid Transaction Id

    // What the module does not do, it refuses; the refusal is read all the same.
    Answer<NasInitiateNetworkRegisterRsp>("QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 }", 25);
    // Error 25 for each request the module does not carry out; the reply still decodes as its
    // response class.
    Answer<NasGetPreferredNetworksRsp>("QMI_NAS_GET_PREFERRED_NETWORKS_REQ {}", 25);
    Answer<NasSetForbiddenNetworksRsp>(
        "QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 1 MobileCountryCode 262 MobileNetworkCode 3 }", 25);
    Answer<NasPerformNetworkScanRsp>("QMI_NAS_PERFORM_NETWORK_SCAN_REQ {}", 25);
    Answer<NASSetSystemSelectionPreferenceRsp>("QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ { EmergencyMode 0 }", 25);
    // VOICE dialling is refused the same way, and its response class reads the refusal too.
    Answer<VOICEDialCallRsp>("QMI_VOICE_DIAL_CALL_REQ { CallNumber 112 CallType 0 }", 25);
}

}  // namespace
