// The accessors the main window reads, with the names, widths and signedness it is written
// against: checked when this file compiles. Strings and lists are returned as copies, which
// outlive the message.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/wds/WDSMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// Checks at compile time that calling Accessor on a const Class, with any extra arguments passed
// through, yields exactly Type; std::is_same_v admits no reference or cv difference, so a getter
// returning const std::string& where std::string is expected, or int where uint16_t is, stops the
// build with a message naming class, accessor and type. The call sits inside decltype, so it is
// never run.
#define ACCESSOR(Class, Accessor, Type, ...)                                                              \
    static_assert(std::is_same_v<decltype(std::declval<const Class&>().Accessor(__VA_ARGS__)), Type>, \
                  #Class "::" #Accessor " returns " #Type)

using Bytes = std::vector<uint8_t>;

// Every response.
ACCESSOR(ResponseMessage, GetResultCode, uint16_t);
// Checked on ResponseMessage itself, so these widths hold for any response read through that type.
ACCESSOR(ResponseMessage, GetErrorCode, uint16_t);
ACCESSOR(ResponseMessage, IsResultCodePresent, bool);

ACCESSOR(DMSGetDeviceRevIdRsp, IsDeviceRevisionPresent, bool);
// The revision comes back as a std::string value, not a reference; CopiesOutliveTheMessage relies
// on the copy.
ACCESSOR(DMSGetDeviceRevIdRsp, GetDeviceRevId, std::string);
ACCESSOR(DMSGetDeviceCapRsp, GetSimCapability, uint8_t);
// Bytes is std::vector<uint8_t>, so the radio interface list is also handed back as the caller's
// own copy.
ACCESSOR(DMSGetDeviceCapRsp, GetRadioIfs, Bytes);
ACCESSOR(DMSGetPowerStateRsp, GetPowerStatus, uint8_t);
ACCESSOR(DMSGetPowerStateRsp, GetBatteryLvl, uint8_t);
ACCESSOR(DMSEventReportInd, IsPowerStatePresent, bool);
ACCESSOR(DMSEventReportInd, IsPin1StatusPresent, bool);
ACCESSOR(DMSEventReportInd, GetPin1Status, uint8_t);
ACCESSOR(DMSEventReportInd, GetPin1VerifyRetriesLeft, uint8_t);
ACCESSOR(DMSEventReportInd, GetPin1UnblockRetriesLeft, uint8_t);
ACCESSOR(DMSEventReportInd, IsPin2StatusPresent, bool);
ACCESSOR(DMSEventReportInd, GetPin2Status, uint8_t);
ACCESSOR(DMSEventReportInd, GetPin2VerifyRetriesLeft, uint8_t);
ACCESSOR(DMSEventReportInd, GetPin2UnblockRetriesLeft, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, IsPin1StatusPresent, bool);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin1Status, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin1VerifyRetriesLeft, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin1UnblockRetriesLeft, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, IsPin2StatusPresent, bool);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin2Status, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin2VerifyRetriesLeft, uint8_t);
ACCESSOR(DMSUimGetPinStatusRsp, GetPin2UnblockRetriesLeft, uint8_t);
ACCESSOR(DMSUimVerifyPinRsp, GetVerifyRetriesLeft, uint8_t);
ACCESSOR(DMSUimVerifyPinRsp, GetUnblockRetriesLeft, uint8_t);

ACCESSOR(NASGetSignalStrengthRsp, IsSignalStrengthPresent, bool);
// int8_t, signed: signal strengths are negative dBm, such as the -90 the cross-check reads back,
// which an unsigned byte would show as 166.
ACCESSOR(NASGetSignalStrengthRsp, GetSignalStrength, int8_t);
ACCESSOR(NASGetSignalStrengthRsp, GetRadioIf, uint8_t);
ACCESSOR(NASGetSignalStrengthRsp, IsSignalStrengthListPresent, bool);
ACCESSOR(NASGetSignalStrengthRsp, GetNumSignalStrengthListEntries, uint16_t);
// The list getters take an index; 0u only makes the call well formed inside decltype, so no list
// entry has to exist.
ACCESSOR(NASGetSignalStrengthRsp, GetListSignalStrength, int8_t, 0u);
ACCESSOR(NASGetSignalStrengthRsp, GetListRadioIf, uint8_t, 0u);
ACCESSOR(NASGetServingSystemRsp, IsServingSystemPresent, bool);
ACCESSOR(NASGetServingSystemRsp, GetRegistrationState, uint8_t);
ACCESSOR(NASGetServingSystemRsp, GetCsAttachState, uint8_t);
ACCESSOR(NASGetServingSystemRsp, GetPsAttachState, uint8_t);
ACCESSOR(NASGetServingSystemRsp, GetRadioIfs, Bytes);
ACCESSOR(NASGetServingSystemRsp, IsRoamingIndicatorPresent, bool);
ACCESSOR(NASGetServingSystemRsp, IsDataServiceCapPresent, bool);
ACCESSOR(NASGetServingSystemRsp, IsCurrentPlmnPresent, bool);
ACCESSOR(NASGetServingSystemRsp, IsLacPresent, bool);
ACCESSOR(NASGetServingSystemRsp, GetLac, uint16_t);
ACCESSOR(NASGetServingSystemRsp, IsCellIdPresent, bool);
// The cell id is 32 bits wide, unlike the 16-bit LAC just above.
ACCESSOR(NASGetServingSystemRsp, GetCellId, uint32_t);
ACCESSOR(NASServingSystemInd, IsServingSystemPresent, bool);
ACCESSOR(NASServingSystemInd, GetRegistrationState, uint8_t);
ACCESSOR(NASServingSystemInd, GetCsAttachState, uint8_t);
ACCESSOR(NASServingSystemInd, GetPsAttachState, uint8_t);
ACCESSOR(NASServingSystemInd, GetRadioIfs, Bytes);
ACCESSOR(NASServingSystemInd, IsCurrentPlmnPresent, bool);
ACCESSOR(NASServingSystemInd, GetMobileCountryCode, uint16_t);
ACCESSOR(NASServingSystemInd, GetMobileNetworkCode, uint16_t);
ACCESSOR(NASServingSystemInd, GetNetworkDesc, std::string);
ACCESSOR(NASEventReportInd, GetSignalStrength, int8_t);
ACCESSOR(NASEventReportInd, GetRadioIf, uint8_t);
ACCESSOR(NasGetHomeNetworkRsp, IsHomeNetworkPresent, bool);
ACCESSOR(NasGetHomeNetworkRsp, GetMobileCountryCode, uint16_t);
ACCESSOR(NasGetHomeNetworkRsp, GetMobileNetworkCode, uint16_t);
ACCESSOR(NasGetHomeNetworkRsp, GetNetworkDesc, std::string);

ACCESSOR(WDSStartNetworkInterfaceRsp, GetPktDataHandle, uint32_t);
ACCESSOR(WDSGetPktSrvcStatusRsp, IsConnectionStatusPresent, bool);
ACCESSOR(WDSGetPktSrvcStatusRsp, GetConnectionStatus, uint8_t);
ACCESSOR(WDSPktSrvcStatusInd, GetConnectionStatus, uint8_t);
ACCESSOR(WDSGetAutoConnectSettingsRsp, IsAutoconnectSettingPresent, bool);
ACCESSOR(WDSGetAutoConnectSettingsRsp, GetAutoconnectSetting, uint8_t);
ACCESSOR(WDSGetProfileSettingsRsp, IsPdpTypePresent, bool);
ACCESSOR(WDSGetProfileSettingsRsp, GetPdpType, uint8_t);
ACCESSOR(WDSGetProfileSettingsRsp, IsApnNamePresent, bool);
ACCESSOR(WDSGetProfileSettingsRsp, GetApnName, std::string);
ACCESSOR(WDSGetProfileSettingsRsp, IsUsernamePresent, bool);
ACCESSOR(WDSGetProfileSettingsRsp, GetUsername, std::string);
ACCESSOR(WDSGetProfileSettingsRsp, IsPasswordPresent, bool);
ACCESSOR(WDSGetProfileSettingsRsp, GetPassword, std::string);
ACCESSOR(WDSGetProfileSettingsRsp, IsAuthPrefPresent, bool);
ACCESSOR(WDSGetProfileSettingsRsp, GetAuthPref, uint8_t);

#undef ACCESSOR

// The copies a getter returns stay valid once the message is gone.
TEST(MainWindowAccessors, CopiesOutliveTheMessage)
{
    // Declared outside the inner block so they are still in scope after the indication is gone.
    std::string network;
    std::vector<uint8_t> radioIfs;
    {
        // The indication exists only inside this block; the copies below are taken before its
        // closing brace.
        TRCPointer<Message> indication =
            ReceiveOn(QMI_SVC_NAS, sim::FromHex("04 00 00 24 00 15 00  01 07 00 01 01 01 02 02 04 05 "
                                                "12 09 00 06 01 01 00 04 4E 65 74 31"));
        // ASSERT ends the test here if decoding failed, so the As calls below are never reached
        // with a null pointer.
        ASSERT_FALSE(indication.IsNull());
        // Each getter is called on its own and its result is assigned into the outer variable.
        network = As<NASServingSystemInd>(indication).GetNetworkDesc();
        radioIfs = As<NASServingSystemInd>(indication).GetRadioIfs();
    }
    // Read after the block, when the indication pointer no longer exists; the expected values are
    // those the frame above carries.
    EXPECT_EQ(network, "Net1");
    EXPECT_EQ(radioIfs, (std::vector<uint8_t>{4, 5}));
}

}  // namespace
