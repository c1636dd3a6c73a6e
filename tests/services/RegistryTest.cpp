// Every DMS, NAS and VOICE class is registered by its name and by its MsgUID, and no two
// classes share a name or a key.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/voice/VOICEMessages.h"
#include "tests/support/RegistryCheck.h"

namespace {

// Built once, on the first call, as a function-local static shared by both tests. A key holds the
// service in its top byte, the control byte next and the message type in the low 16 bits, the
// layout other tests split with key >> 24 and key >> 16 & 0xFF: 0x02020027 is service 0x02,
// control 0x02, message 0x0027. The third argument, given to some requests only, is field text in
// the notation the cross-check tests send.
const std::vector<Registration>& Registrations()
{
    static const std::vector<Registration> all = {
        // DMS
        Of<DMSSetEventReportReq>("QMI_DMS_SET_EVENT_REPORT_REQ", 0x02000001),
        Of<DMSSetEventReportRsp>("QMI_DMS_SET_EVENT_REPORT_RSP", 0x02020001),
        Of<DMSEventReportInd>("QMI_DMS_EVENT_REPORT_IND", 0x02040001),
        Of<DMSGetDeviceCapReq>("QMI_DMS_GET_DEVICE_CAP_REQ", 0x02000020),
        Of<DMSGetDeviceCapRsp>("QMI_DMS_GET_DEVICE_CAP_RSP", 0x02020020),
        Of<DMSGetDeviceMfrReq>("QMI_DMS_GET_DEVICE_MFR_REQ", 0x02000021),
        Of<DMSGetDeviceMfrRsp>("QMI_DMS_GET_DEVICE_MFR_RSP", 0x02020021),
        Of<DMSGetDeviceModelIdReq>("QMI_DMS_GET_DEVICE_MODEL_ID_REQ", 0x02000022),
        Of<DMSGetDeviceModelIdRsp>("QMI_DMS_GET_DEVICE_MODEL_ID_RSP", 0x02020022),
        Of<DMSGetDeviceRevIdReq>("QMI_DMS_GET_DEVICE_REV_ID_REQ", 0x02000023),
        Of<DMSGetDeviceRevIdRsp>("QMI_DMS_GET_DEVICE_REV_ID_RSP", 0x02020023),
        Of<DMSGetMsisdnReq>("QMI_DMS_GET_MSISDN_REQ", 0x02000024),
        Of<DMSGetMsisdnRsp>("QMI_DMS_GET_MSISDN_RSP", 0x02020024),
        Of<DMSGetDeviceSerialNumbersReq>("QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_REQ", 0x02000025),
        Of<DMSGetDeviceSerialNumbersRsp>("QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_RSP", 0x02020025),
        Of<DMSGetPowerStateReq>("QMI_DMS_GET_POWER_STATE_REQ", 0x02000026),
        Of<DMSGetPowerStateRsp>("QMI_DMS_GET_POWER_STATE_RSP", 0x02020026),
        Of<DMSUimSetPinProtectionReq>("QMI_DMS_UIM_SET_PIN_PROTECTION_REQ", 0x02000027,
                                      "PinId 1 ProtectionSetting 1 PinValue 1234"),
        Of<DMSUimSetPinProtectionRsp>("QMI_DMS_UIM_SET_PIN_PROTECTION_RSP", 0x02020027),
        Of<DMSUimVerifyPinReq>("QMI_DMS_UIM_VERIFY_PIN_REQ", 0x02000028, "PinId 1 PinValue 1234"),
        Of<DMSUimVerifyPinRsp>("QMI_DMS_UIM_VERIFY_PIN_RSP", 0x02020028),
        Of<DMSUimUnblockPinReq>("QMI_DMS_UIM_UNBLOCK_PIN_REQ", 0x02000029,
                                "PinId 1 PukValue 12345678 NewPinValue 1234"),
        Of<DMSUimUnblockPinRsp>("QMI_DMS_UIM_UNBLOCK_PIN_RSP", 0x02020029),
        Of<DMSUimChangePinReq>("QMI_DMS_UIM_CHANGE_PIN_REQ", 0x0200002A, "PinId 1 OldPinValue 1234 NewPinValue 4321"),
        Of<DMSUimChangePinRsp>("QMI_DMS_UIM_CHANGE_PIN_RSP", 0x0202002A),
        Of<DMSUimGetPinStatusReq>("QMI_DMS_UIM_GET_PIN_STATUS_REQ", 0x0200002B),
        Of<DMSUimGetPinStatusRsp>("QMI_DMS_UIM_GET_PIN_STATUS_RSP", 0x0202002B),
        // NAS
        Of<NasAbortReq>("QMI_NAS_ABORT_REQ", 0x03000001, "TxId 1"),
        Of<NasAbortRsp>("QMI_NAS_ABORT_RSP", 0x03020001),
        Of<NASSetEventReportReq>("QMI_NAS_SET_EVENT_REPORT_REQ", 0x03000002),
        Of<NASSetEventReportRsp>("QMI_NAS_SET_EVENT_REPORT_RSP", 0x03020002),
        Of<NASEventReportInd>("QMI_NAS_EVENT_REPORT_IND", 0x03040002),
        Of<NASGetSignalStrengthReq>("QMI_NAS_GET_SIGNAL_STRENGTH_REQ", 0x03000020),
        Of<NASGetSignalStrengthRsp>("QMI_NAS_GET_SIGNAL_STRENGTH_RSP", 0x03020020),
        Of<NasPerformNetworkScanReq>("QMI_NAS_PERFORM_NETWORK_SCAN_REQ", 0x03000021),
        Of<NasPerformNetworkScanRsp>("QMI_NAS_PERFORM_NETWORK_SCAN_RSP", 0x03020021),
        Of<NasInitiateNetworkRegisterReq>("QMI_NAS_INITIATE_NETWORK_REGISTER_REQ", 0x03000022, "RegisterAction 1"),
        Of<NasInitiateNetworkRegisterRsp>("QMI_NAS_INITIATE_NETWORK_REGISTER_RSP", 0x03020022),
        Of<NasInitiateAttachReq>("QMI_NAS_INITIATE_ATTACH_REQ", 0x03000023),
        Of<NasInitiateAttachRsp>("QMI_NAS_INITIATE_ATTACH_RSP", 0x03020023),
        Of<NASGetServingSystemReq>("QMI_NAS_GET_SERVING_SYSTEM_REQ", 0x03000024),
        Of<NASGetServingSystemRsp>("QMI_NAS_GET_SERVING_SYSTEM_RSP", 0x03020024),
        Of<NASServingSystemInd>("QMI_NAS_GET_SERVING_SYSTEM_IND", 0x03040024),
        Of<NasGetHomeNetworkReq>("QMI_NAS_GET_HOME_NETWORK_REQ", 0x03000025),
        Of<NasGetHomeNetworkRsp>("QMI_NAS_GET_HOME_NETWORK_RSP", 0x03020025),
        Of<NasGetPreferredNetworksReq>("QMI_NAS_GET_PREFERRED_NETWORKS_REQ", 0x03000026),
        Of<NasGetPreferredNetworksRsp>("QMI_NAS_GET_PREFERRED_NETWORKS_RSP", 0x03020026),
        Of<NasSetPreferredNetworksReq>("QMI_NAS_SET_PREFERRED_NETWORKS_REQ", 0x03000027),
        Of<NasSetPreferredNetworksRsp>("QMI_NAS_SET_PREFERRED_NETWORKS_RSP", 0x03020027),
        Of<NasGetForbiddenNetworksReq>("QMI_NAS_GET_FORBIDDEN_NETWORKS_REQ", 0x03000028),
        Of<NasGetForbiddenNetworksRsp>("QMI_NAS_GET_FORBIDDEN_NETWORKS_RSP", 0x03020028),
        Of<NasSetForbiddenNetworksReq>("QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ", 0x03000029),
        Of<NasSetForbiddenNetworksRsp>("QMI_NAS_SET_FORBIDDEN_NETWORKS_RSP", 0x03020029),
        Of<NASSetSystemSelectionPreferenceReq>("QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ", 0x03000033),
        Of<NASSetSystemSelectionPreferenceRsp>("QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_RSP", 0x03020033),
        // VOICE
        Of<VOICEDialCallReq>("QMI_VOICE_DIAL_CALL_REQ", 0x09000020),
        Of<VOICEDialCallRsp>("QMI_VOICE_DIAL_CALL_RSP", 0x09020020),
        Of<VOICEEndCallReq>("QMI_VOICE_END_CALL_REQ", 0x09000021),
        Of<VOICEEndCallRsp>("QMI_VOICE_END_CALL_RSP", 0x09020021),
        Of<VOICEAnswerCallReq>("QMI_VOICE_ANSWER_CALL_REQ", 0x09000022),
        Of<VOICEAnswerCallRsp>("QMI_VOICE_ANSWER_CALL_RSP", 0x09020022),
        Of<VOICECallStatusInd>("QMI_VOICE_CALL_STATUS_IND", 0x09040023),
        Of<VOICEGetCallInfoReq>("QMI_VOICE_GET_CALL_INFO_REQ", 0x09000024),
        Of<VOICEGetCallInfoRsp>("QMI_VOICE_GET_CALL_INFO_RSP", 0x09020024),
        Of<VOICEInfoRecInd>("QMI_VOICE_INFO_REC_IND", 0x09040026),
        Of<VOICEAllCallStatusInd>("QMI_VOICE_ALL_CALL_STATUS_IND", 0x0904002E),
    };
    return all;
}

TEST(ServiceRegistry, ResolvesEveryClassByNameAndByKey)
{
    const std::vector<Registration>& all = Registrations();
    // 27 + 28 + 11, counted from the table; a line dropped or added trips this before the
    // per-entry checks.
    ASSERT_EQ(all.size(), 66u);  // 27 DMS, 28 NAS, 11 VOICE

    // The per-entry lookups are left to ExpectRegistered, which takes the whole table.
    ExpectRegistered(all);
}

// No two classes claim one name or one key: the table's names and keys are all distinct,
// and the registry holds no other name or key of these services (a class registered over
// another would be missing or found in its place).
TEST(ServiceRegistry, NoNameOrKeyIsShared)
{
    // Distinctness within the table itself: insert().second is false on a repeat, and the streamed
    // name shows which entry.
    std::set<std::string> names;
    std::set<MsgUID> keys;
    for (const Registration& r : Registrations()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        // The name is streamed, not the key, so a repeated key still points at a readable entry.
        EXPECT_TRUE(keys.insert(r.key).second) << r.name;
    }

    MessageFactory& factory = MessageFactory::Instance();
    std::set<std::string> registeredNames;
    // The factory holds other families too (WholeRegistry counts 120), so only names with the
    // three service prefixes are kept; rfind(prefix, 0) == 0 is a prefix test.
    for (const std::string& name : factory.GetRegisteredNames())
        if (name.rfind("QMI_DMS_", 0) == 0 || name.rfind("QMI_NAS_", 0) == 0 || name.rfind("QMI_VOICE_", 0) == 0)
            registeredNames.insert(name);
    // Set equality fails both ways: on a registered name missing from the table, and on a table
    // name the factory lacks.
    EXPECT_EQ(registeredNames, names);
    std::set<MsgUID> registeredKeys;
    // Keys are filtered by their service byte, not by name, so a class registered under a DMS, NAS
    // or VOICE key with some other name is still caught.
    for (MsgUID key : factory.GetRegisteredUIDs()) {
        const uint8_t service = key >> 24;
        if (service == QMI_SVC_DMS || service == QMI_SVC_NAS || service == QMI_SVC_VOICE)
            registeredKeys.insert(key);
    }
    EXPECT_EQ(registeredKeys, keys);
    // Across all families, the registry lists as many names as keys.
    EXPECT_EQ(factory.GetRegisteredNames().size(), factory.GetRegisteredUIDs().size());
}

}  // namespace
