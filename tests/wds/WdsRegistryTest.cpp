// Every WDS class is registered by its name and by its MsgUID.

#include <vector>

#include <gtest/gtest.h>

#include "qmi/wds/WDSMessages.h"
#include "tests/support/RegistryCheck.h"

namespace {

TEST(WdsRegistry, ResolvesAllClassesByNameAndByKey)
{
    // Each entry names a class, the name the factory knows it by and its MsgUID; the low 16 bits
    // equal the message id that packed requests open with, such as 0x20 for the start request, and
    // the byte above them is 00 for requests, 02 for responses and 04 for indications.
    const std::vector<Registration> all = {
        Of<WDSResetReq>("QMI_WDS_RESET_REQ", 0x01000000),
        Of<WDSResetRsp>("QMI_WDS_RESET_RSP", 0x01020000),
        Of<WDSSetEventReportReq>("QMI_WDS_SET_EVENT_REPORT_REQ", 0x01000001),
        Of<WDSSetEventReportRsp>("QMI_WDS_SET_EVENT_REPORT_RSP", 0x01020001),
        Of<WDSEventReportInd>("QMI_WDS_EVENT_REPORT_IND", 0x01040001),
        Of<WDSAbortReq>("QMI_WDS_ABORT_REQ", 0x01000002, "TxId 1"),
        Of<WDSAbortRsp>("QMI_WDS_ABORT_RSP", 0x01020002),
        Of<WDSStartNetworkInterfaceReq>("QMI_WDS_START_NETWORK_INTERFACE_REQ", 0x01000020),
        Of<WDSStartNetworkInterfaceRsp>("QMI_WDS_START_NETWORK_INTERFACE_RSP", 0x01020020),
        Of<WDSStopNetworkInterfaceReq>("QMI_WDS_STOP_NETWORK_INTERFACE_REQ", 0x01000021, "PktDataHandle 1"),
        Of<WDSStopNetworkInterfaceRsp>("QMI_WDS_STOP_NETWORK_INTERFACE_RSP", 0x01020021),
        Of<WDSGetPktSrvcStatusReq>("QMI_WDS_GET_PKT_SRVC_STATUS_REQ", 0x01000022),
        Of<WDSGetPktSrvcStatusRsp>("QMI_WDS_GET_PKT_SRVC_STATUS_RSP", 0x01020022),
        Of<WDSPktSrvcStatusInd>("QMI_WDS_PKT_SRVC_STATUS_IND", 0x01040022),
        Of<WDSGetCurrentChannelRateReq>("QMI_WDS_GET_CURRENT_CHANNEL_RATE_REQ", 0x01000023),
        Of<WDSGetCurrentChannelRateRsp>("QMI_WDS_GET_CURRENT_CHANNEL_RATE_RSP", 0x01020023),
        Of<WDSGoDormantReq>("QMI_WDS_GO_DORMANT_REQ", 0x01000025),
        Of<WDSGoDormantRsp>("QMI_WDS_GO_DORMANT_RSP", 0x01020025),
        Of<WDSCreateProfileReq>("QMI_WDS_CREATE_PROFILE_REQ", 0x01000027, "ProfileType 0"),
        Of<WDSCreateProfileRsp>("QMI_WDS_CREATE_PROFILE_RSP", 0x01020027),
        Of<WDSModifyProfileSettingsReq>("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", 0x01000028,
                                        "ProfileType 0 ProfileIndex 1"),
        Of<WDSModifyProfileSettingsRsp>("QMI_WDS_MODIFY_PROFILE_SETTINGS_RSP", 0x01020028),
        Of<WDSDeleteProfileReq>("QMI_WDS_DELETE_PROFILE_REQ", 0x01000029, "ProfileType 0 ProfileIndex 1"),
        Of<WDSDeleteProfileRsp>("QMI_WDS_DELETE_PROFILE_RSP", 0x01020029),
        Of<WDSGetProfileListReq>("QMI_WDS_GET_PROFILE_LIST_REQ", 0x0100002A),
        Of<WDSGetProfileListRsp>("QMI_WDS_GET_PROFILE_LIST_RSP", 0x0102002A),
        Of<WDSGetProfileSettingsReq>("QMI_WDS_GET_PROFILE_SETTINGS_REQ", 0x0100002B, "ProfileType 0 ProfileIndex 1"),
        Of<WDSGetProfileSettingsRsp>("QMI_WDS_GET_PROFILE_SETTINGS_RSP", 0x0102002B),
        Of<WDSGetDefaultSettingsReq>("QMI_WDS_GET_DEFAULT_SETTINGS_REQ", 0x0100002C, "ProfileType 0"),
        Of<WDSGetDefaultSettingsRsp>("QMI_WDS_GET_DEFAULT_SETTINGS_RSP", 0x0102002C),
        Of<WDSGetAutoConnectSettingsReq>("QMI_WDS_GETAUTOCONNECTSETTINGS_REQ", 0x01000034),
        Of<WDSGetAutoConnectSettingsRsp>("QMI_WDS_GETAUTOCONNECTSETTINGS_RSP", 0x01020034),
        Of<WDSSetClientIpFamilyPrefReq>("QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ", 0x0100004D),
        Of<WDSSetClientIpFamilyPrefRsp>("QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_RSP", 0x0102004D),
        Of<WDSSetAutoConnectSettingsReq>("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ", 0x01000051),
        Of<WDSSetAutoConnectSettingsRsp>("QMI_WDS_SETAUTOCONNECTSETTINGS_RSP", 0x01020051),
    };
    // 17 message ids with a request and a response each, plus two indications, make 36; the count
    // catches an entry dropped from the list.
    ASSERT_EQ(all.size(), 36u);

    // Looks each entry up by its name and again by its MsgUID.
    ExpectRegistered(all);
}

}  // namespace
